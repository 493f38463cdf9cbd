// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time checks that the game's arithmetic and indexing rely on, and the heap. A failed check
// stops the program with a "run-time error" line on stderr and exit status 4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

[[noreturn]] void RunTimeError(const char* what);

// a + b, a - b and a * b as unsigned 16-bit numbers, stopping when the result does not fit.
std::uint16_t Add16(std::uint16_t a, std::uint16_t b);
std::uint16_t Sub16(std::uint16_t a, std::uint16_t b);
std::uint16_t Mul16(std::uint16_t a, std::uint16_t b);

// Element i of an array, stopping when i lies outside it.
template <class T, std::size_t N>
T& At(std::array<T, N>& items, std::size_t i) {
  if (i >= N) RunTimeError("array index out of range");
  return items[i];
}
template <class T, std::size_t N>
const T& At(const std::array<T, N>& items, std::size_t i) {
  if (i >= N) RunTimeError("array index out of range");
  return items[i];
}

// What a handle names, stopping on a handle that names nothing.
template <class T>
T& Deref(T* handle) {
  if (handle == nullptr) RunTimeError("dereference of a nil handle");
  return *handle;
}

// Stores the handle of a new, zeroed record in the caller's variable.
template <class T>
void Allocate(T*& handle) {
  handle = new (std::nothrow) T{};
  if (handle == nullptr) RunTimeError("heap overflow");
}

// Gives back the record that a handle from Allocate names; the handle is nil afterwards.
template <class T>
void Dispose(T*& handle) {
  delete handle;
  handle = nullptr;
}

}  // namespace platform
