// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a key script's text in chunks: a file by its offsets, so that any number of readings
// go through it at once, each at its own place, and each chunk checked against its first reading.
#include "platform/run_tools/script_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

namespace platform {

// Hands out a script as numbered chunks and joins them again into single bytes. When its buffer
// runs short, ScriptBytes asks the shared ScriptText for the next chunk, which Read copies from
// memory or, when fd_ is set, gets through ReadFile. Readings of one file share its hashes,
// chunksSeen_ and endSeen_: the first to reach a chunk records it, and later ones are compared
// with that record.
ScriptText::ScriptText(std::string text, std::size_t chunkSize)
    : text_(std::move(text)), chunkSize_(chunkSize) {}

ScriptText::ScriptText(int fd, std::string path)
    : chunkSize_(kChunkSize),
      fd_(fd),
      path_(std::move(path)),
      hashes_(std::make_unique<std::array<std::size_t, kLargestChunkCount>>()) {}

ScriptText::~ScriptText() {
  if (fd_ >= 0) close(fd_);
}

std::shared_ptr<ScriptText> ScriptText::Open(const std::string& path, std::string& error) {
  // Without blocking: a FIFO nobody writes to is refused at once, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the key script " + path;
    if (errno != ENOENT) error.append(": ").append(std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (fstat(fd, &info) != 0) {
    error = "cannot read the key script " + path + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "the key script " + path + " is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    error = "the key script " + path + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > kLargestKeyScript) {
    error = "the key script " + path + " is larger than 16 MiB";
  } else {
    return std::shared_ptr<ScriptText>(new ScriptText(fd, path));
  }
  close(fd);
  return nullptr;
}

bool ScriptText::Read(std::size_t index, std::string& into, std::string& error) {
  if (fd_ >= 0) return ReadFile(index, into, error);
  const std::size_t start = index * chunkSize_;
  // append throws when start lies past the end, hence the test. With 10 bytes in chunks of 4,
  // chunk 2 gives the last 2 bytes, and chunk 3 would start at 12 and gives none.
  if (start < text_.size()) into.append(text_, start, chunkSize_);
  return true;
}

std::string ScriptText::Located(std::string_view fault) const {
  std::string located;
  if (fd_ >= 0) located.append("key script ").append(path_).append(", ");
  return located.append(fault);
}

bool ScriptText::ReadFile(std::size_t index, std::string& into, std::string& error) {
  if (endSeen_ && index >= chunksSeen_) return true;
  const std::size_t before = into.size();
  into.resize(before + chunkSize_);
  std::size_t got = 0;
  const auto offset = static_cast<off_t>(index * chunkSize_);
  while (got < chunkSize_) {
    const ssize_t length =
        pread(fd_, into.data() + before + got, chunkSize_ - got, offset + static_cast<off_t>(got));
    if (length < 0 && errno == EINTR) continue;
    if (length < 0) {
      into.resize(before);
      error = "cannot read the key script " + path_ + ": " + std::strerror(errno);
      return false;
    }
    if (length == 0) break;
    got += static_cast<std::size_t>(length);
  }
  into.resize(before + got);
  const std::size_t hash = std::hash<std::string_view>{}(std::string_view(into).substr(before));
  if (index < chunksSeen_) {
    // A file of 40000 bytes has two chunks of 16384 and a last one of 7232, the only one compared
    // with lastLength_.
    const bool last = endSeen_ && index + 1 == chunksSeen_;
    if ((*hashes_)[index] == hash && got == (last ? lastLength_ : chunkSize_)) return true;
    into.resize(before);
    error = "cannot read the key script " + path_ + ": it changed after the game began reading it";
    return false;
  }
  // Chunks are first read in order: a reading has seen every chunk before the one it asks for.
  if (got > 0 && index >= kLargestKeyScript / chunkSize_) {
    // 16 MiB fill chunks 0 to 1023. Chunk 1024 may only be the empty one that ends a file of
    // exactly that size, in the table's last slot; bytes there mean the file grew after Open
    // measured it.
    into.resize(before);
    error = "the key script " + path_ + " is larger than 16 MiB";
    return false;
  }
  (*hashes_)[index] = hash;
  ++chunksSeen_;
  if (got < chunkSize_) {
    endSeen_ = true;
    lastLength_ = got;
  }
  return true;
}

ScriptBytes::ScriptBytes(std::shared_ptr<ScriptText> text) : text_(std::move(text)) {
  buffer_.reserve(text_->ChunkSize() + kLookAhead);
}

int ScriptBytes::PeekFurther(std::size_t ahead) {
  // Loops because a chunk can be shorter than the look-ahead: from an empty buffer with chunks of
  // 1 byte, Peek(3) needs four reads.
  while (at_ + ahead >= buffer_.size()) {
    if (lastRead_ || !failure_.empty()) return -1;
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t before = buffer_.size();
    if (!text_->Read(nextChunk_++, buffer_, failure_)) {
      buffer_.clear();
      return -1;
    }
    // A text that fills its chunks exactly ends only with one more, empty read.
    lastRead_ = buffer_.size() - before < text_->ChunkSize();
  }
  // The cast keeps byte 0xFF at 255, apart from the -1 that means no byte.
  return static_cast<unsigned char>(buffer_[at_ + ahead]);
}

}  // namespace platform
