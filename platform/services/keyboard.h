// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard: a type-ahead queue of keys as the PC's BIOS kept them, and ReadKey.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// One key as typed: a character code, or 0 (or the 0xE0 prefix) with the scan code of an
// extended key such as an arrow.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
};

inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;

bool IsExtended(Key key);

// 15 keys deep, like the PC's: a key typed while it is full is dropped.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 15;
  bool Push(Key key);
  Key Pop();
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == kCapacity; }
  std::size_t Size() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  std::array<Key, kCapacity> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

KeyQueue& TheKeyQueue();

// Waits for a key, without echo. An extended key gives 0, and the next call its scan code.
std::uint8_t ReadKey();

}  // namespace platform
