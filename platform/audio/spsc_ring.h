// SPDX-License-Identifier: GPL-2.0-or-later
// A fixed ring that one thread fills and another empties, without locks or allocation: the
// speaker's changes travel through it from the game to the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace platform::audio {

template <typename T, std::size_t Capacity>
class SpscRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

 public:
  // Producer: false when the ring is full and the item was not added.
  bool Push(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    items_[tail % Capacity] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer: the oldest item, left in place.
  std::optional<T> Peek() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    return items_[head % Capacity];
  }
  // Consumer: removes the oldest item; only after a Peek that found one.
  void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  bool Empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, Capacity> items_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace platform::audio
