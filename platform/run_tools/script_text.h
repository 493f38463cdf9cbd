// SPDX-License-Identifier: GPL-2.0-or-later
// A key script's text, read from its start a chunk at a time, as often as the run needs it: from
// a regular file kept open, or from memory. A reading holds one chunk, however long the script.
// The first time a chunk of a file is read its hash is kept, in a table of 8 KiB with room for
// the largest script, and a later reading that finds other bytes there fails: a script changed
// on disk after the game checked it never types a key that the check did not see.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The largest key script read: 16 MiB, thousands of times what a long game's recording takes.
inline constexpr std::size_t kLargestKeyScript = std::size_t{16} << 20;

class ScriptText {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{16} << 10;

  // A text in memory, read in chunks of chunkSize bytes (tests try small ones).
  explicit ScriptText(std::string text, std::size_t chunkSize = kChunkSize);
  // Opens the script at path, which must be a regular file of at most kLargestKeyScript bytes;
  // nullptr with the reason, naming the file, in error.
  static std::shared_ptr<ScriptText> Open(const std::string& path, std::string& error);
  ~ScriptText();
  ScriptText(const ScriptText&) = delete;
  ScriptText& operator=(const ScriptText&) = delete;

  // Appends chunk index (from 0) to into: a whole chunk, fewer bytes for the last, none past the
  // end. False with the reason in error when the file cannot be read, or not as at first.
  bool Read(std::size_t index, std::string& into, std::string& error);
  std::size_t ChunkSize() const { return chunkSize_; }
  // A fault found in the text as a message names it: "key script <path>, <fault>" for a file.
  std::string Located(std::string_view fault) const;

 private:
  ScriptText(int fd, std::string path);
  bool ReadFile(std::size_t index, std::string& into, std::string& error);

  static constexpr std::size_t kLargestChunkCount = kLargestKeyScript / kChunkSize + 1;

  const std::string text_;  // a script in memory
  const std::size_t chunkSize_;
  const int fd_ = -1;  // a script in a file
  const std::string path_;
  // Of the chunks read so far, each one's hash, and how long the last is once the end was read.
  std::unique_ptr<std::array<std::size_t, kLargestChunkCount>> hashes_;
  std::size_t chunksSeen_ = 0;
  bool endSeen_ = false;
  std::size_t lastLength_ = 0;
};

// A script's bytes in order from its start, with a few bytes of look-ahead across chunks.
class ScriptBytes {
 public:
  static constexpr std::size_t kLookAhead = 4;

  explicit ScriptBytes(std::shared_ptr<ScriptText> text);

  // The byte ahead places on (fewer than kLookAhead), or -1 past the end and after a failed read.
  int Peek(std::size_t ahead = 0) {
    if (at_ + ahead < buffer_.size()) return static_cast<unsigned char>(buffer_[at_ + ahead]);
    return PeekFurther(ahead);
  }
  void Skip() { ++at_; }
  // Why the reading stopped before the end, or empty.
  const std::string& Failure() const { return failure_; }
  const ScriptText& Text() const { return *text_; }

 private:
  int PeekFurther(std::size_t ahead);

  std::shared_ptr<ScriptText> text_;
  std::string buffer_;  // the end of one chunk that is still ahead, and the next
  std::size_t at_ = 0;
  std::size_t nextChunk_ = 0;
  bool lastRead_ = false;
  std::string failure_;
};

}  // namespace platform
