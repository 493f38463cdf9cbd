// SPDX-License-Identifier: GPL-2.0-or-later
// File services for the table of best scores: a fixed table of open files, reading a buffer at a
// time by the table's reading rules, and a new content that replaces the old one only when it is
// whole (written to a temporary file beside it, flushed to disk, then renamed over it), under a
// lock that lets one game at a time save.
#include "platform/services/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/run/device.h"
#include "platform/run/run.h"
#include "platform/run_tools/file_faults.h"
#include "platform/services/checks.h"
#include "platform/services/file_places.h"
#include "platform/state/number_words.h"

namespace platform {
namespace {

constexpr std::size_t kMaxOpenFiles = 8;
constexpr std::size_t kReadBufferSize = 65536;
constexpr int kNoFile = -1;  // a missing file, opened as an empty one
constexpr int kEndOfFile = -1;
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndMark = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLockSuffix = ".lock";
constexpr mode_t kLockMode = 0644;  // anyone who shares the table may take its lock
// How often a lock that another game holds is tried again, and after how many tries (3 s) the
// wait is said.
constexpr std::int64_t kLockRetryUs = 20'000;
constexpr int kTriesBeforeNotice = 150;

constexpr std::string_view kOpenLabel = "Open : ";
constexpr std::string_view kCreateLabel = "Create : ";
constexpr std::string_view kCloseLabel = "Close : ";
constexpr std::string_view kEraseLabel = "Erase : ";
constexpr std::string_view kWriteLabel = "Write : ";
constexpr std::string_view kReadLabel = "Read : ";
constexpr std::string_view kErrorCode = ". Dos Error Code ";

enum class Use {
  Reading,  // from OpenFile
  Writing,  // from CreateFile: written to tempPath, put in place at path by CloseFile
  Locking,  // from LockFile: fd holds the lock, or is kNoFile when there is none to hold
};

struct OpenedFile {
  bool inUse = false;
  Use use = Use::Reading;
  int fd = kNoFile;
  std::string name;  // as the game named it
  std::string path;  // where the file is: the name, or the target of the player's link
  std::string tempPath;
  std::array<char, kReadBufferSize> buffer{};
  std::size_t length = 0;    // bytes held in buffer
  std::size_t position = 0;  // the next of them to read
  bool atEnd = false;
};

std::array<OpenedFile, kMaxOpenFiles> files;

// The failure line on standard output, then the end of the program.
[[noreturn]] void Fail(std::string_view label, std::string_view name, int error) {
  std::string line;
  line.append(label).append(name).append(kErrorCode).append(std::to_string(error)).append("\n");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  EndProgram(kExitFileError);
}

// The system call, or in its place the failure that a test has injected.
template <class Call>
auto Step(FileStep step, Call call) -> decltype(call()) {
  if (FileFaultDue(step)) return -1;
  return call();
}

FileHandle Claim(std::string_view label, std::string_view name) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    OpenedFile& file = files[i];
    if (file.inUse) continue;
    file.inUse = true;
    file.use = Use::Reading;
    file.fd = kNoFile;
    file.name = name;
    file.path = name;
    file.tempPath.clear();
    file.length = 0;
    file.position = 0;
    file.atEnd = false;
    return static_cast<FileHandle>(i + 1);
  }
  Fail(label, name, EMFILE);
}

// Handles count from 1, so that 0, which no service gives, is caught as well.
OpenedFile& FileOf(FileHandle handle) {
  if (handle == 0 || handle > files.size() || !files[handle - 1].inUse) {
    RunTimeError("bad file handle");
  }
  return files[handle - 1];
}

OpenedFile& FileFor(FileHandle handle, Use use) {
  OpenedFile& file = FileOf(handle);
  if (file.use != use) RunTimeError("file not open for that");
  return file;
}

OpenedFile& ReadableFile(FileHandle handle) {
  return FileFor(handle, Use::Reading);
}

OpenedFile& WritableFile(FileHandle handle) {
  return FileFor(handle, Use::Writing);
}

// A failed step of writing a new content: the temporary file goes, so the old file stays whole.
[[noreturn]] void FailDiscarding(OpenedFile& file, std::string_view label, std::string shownName) {
  const int error = errno;
  if (file.fd != kNoFile) close(file.fd);
  unlink(file.tempPath.c_str());
  ReleaseEndingSignals();
  file.inUse = false;
  Fail(label, shownName, error);
}

// The table's file by the rule for folders that others may write: 0 with where it is, or the
// error that refuses it. A link must lead to a regular file of the player's.
int FindTable(std::string_view name, FilePlace& place) {
  if (const int error = FindFile(name, place)) return error;
  if (place.throughLink) {
    const bool players =
        place.exists && S_ISREG(place.info.st_mode) && place.info.st_uid == geteuid();
    return players ? 0 : ELOOP;
  }
  if (!place.exists || S_ISREG(place.info.st_mode)) return 0;
  return S_ISDIR(place.info.st_mode) ? EISDIR : EINVAL;
}

// The next byte without taking it, or kEndOfFile.
int PeekByte(OpenedFile& file) {
  if (file.position == file.length) {
    if (file.fd == kNoFile || file.atEnd) return kEndOfFile;
    ssize_t got = 0;
    do {
      got = read(file.fd, file.buffer.data(), file.buffer.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) Fail(kReadLabel, file.name, errno);
    if (got == 0) {
      file.atEnd = true;
      return kEndOfFile;
    }
    file.length = static_cast<std::size_t>(got);
    file.position = 0;
  }
  return static_cast<unsigned char>(file.buffer[file.position]);
}

int TakeByte(OpenedFile& file) {
  const int byte = PeekByte(file);
  if (byte != kEndOfFile) ++file.position;
  return byte;
}

bool IsSeparator(int byte) {
  return byte == ' ' || byte == '\t' || byte == kLineFeed || byte == kCarriageReturn ||
         byte == kEndMark;
}

constexpr std::string_view kSeparators = " \t\n\r\x1A";
constexpr std::string_view kNameEnds = "\n\x1A";

// With the buffer used up: moves past a hole of a sparse file, which reads as NULs, without
// reading it. Where holes are unknown (a system without SEEK_DATA, such as the browser's), nothing
// moves.
void SkipHole([[maybe_unused]] OpenedFile& file) {
#ifdef SEEK_DATA
  if (file.position < file.length || file.fd == kNoFile || file.atEnd) return;
  const off_t here = lseek(file.fd, 0, SEEK_CUR);
  if (here >= 0 && lseek(file.fd, here, SEEK_DATA) < 0 && errno == ENXIO) {
    lseek(file.fd, 0, SEEK_END);  // nothing but a hole is left
  }
#endif
}

// Drops the bytes before the next of stops (never NUL), which stays to be read, or all up to the
// end of the file: the long runs that the reading rules read through and drop, a buffer at a time
// at memchr's speed and holes unread, so that a file of any size reads in bounded memory and
// little time.
void SkipUntilAny(OpenedFile& file, std::string_view stops) {
  for (SkipHole(file); PeekByte(file) != kEndOfFile; SkipHole(file)) {
    const char* rest = file.buffer.data() + file.position;
    std::size_t before = file.length - file.position;
    for (const char stop : stops) {
      if (const void* found = std::memchr(rest, stop, before)) {
        before = static_cast<std::size_t>(static_cast<const char*>(found) - rest);
      }
    }
    file.position += before;
    if (file.position < file.length) return;
  }
}

void WriteBytes(FileHandle handle, std::string_view bytes) {
  OpenedFile& file = WritableFile(handle);
  while (!bytes.empty()) {
    const ssize_t written =
        Step(FileStep::Write, [&] { return write(file.fd, bytes.data(), bytes.size()); });
    if (written < 0) {
      if (errno == EINTR) continue;
      FailDiscarding(file, kWriteLabel, file.name);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The file found or opened is refused: the slot goes back, and the program ends.
[[noreturn]] void FailUnclaimed(OpenedFile& file, std::string_view label, int error) {
  file.inUse = false;
  Fail(label, file.name, error);
}

}  // namespace

FileHandle OpenFile(std::string_view name) {
  const FileHandle handle = Claim(kOpenLabel, name);
  OpenedFile& file = FileOf(handle);
  FilePlace place;
  if (const int error = FindTable(name, place)) FailUnclaimed(file, kOpenLabel, error);
  if (!place.exists) return handle;  // a missing file reads as an empty one
  file.path = place.path;
  // Without blocking, and never through a link: what was checked is what opens, or nothing.
  const int fd = open(file.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return handle;  // gone since it was found
  if (fd < 0) FailUnclaimed(file, kOpenLabel, errno);
  struct stat opened {};
  int refused = fstat(fd, &opened) != 0 ? errno : 0;
  if (refused == 0 && !S_ISREG(opened.st_mode)) refused = S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
  if (refused == 0 && place.throughLink && opened.st_uid != geteuid()) refused = ELOOP;
  if (refused != 0) {
    close(fd);
    FailUnclaimed(file, kOpenLabel, refused);
  }
  file.fd = fd;
  return handle;
}

FileHandle CreateFile(std::string_view name) {
  const FileHandle handle = Claim(kCreateLabel, name);
  OpenedFile& file = FileOf(handle);
  file.use = Use::Writing;
  FilePlace place;
  if (const int error = FindTable(name, place)) FailUnclaimed(file, kCreateLabel, error);
  file.path = place.path;
  file.tempPath = TemporaryPattern(file.path);
  // Until the new content is in place or gone, a signal that would end the program waits.
  HoldEndingSignals();
  const int fd = Step(FileStep::Create, [&] { return mkstemp(file.tempPath.data()); });
  if (fd < 0) {
    const int error = errno;
    ReleaseEndingSignals();
    FailUnclaimed(file, kCreateLabel, error);
  }
  file.fd = fd;
  KeepAttributes(fd, place);
  return handle;
}

void CloseFile(FileHandle handle) {
  OpenedFile& file = FileOf(handle);
  if (file.use == Use::Locking) RunTimeError("a lock is given back with UnlockFile");
  if (file.use == Use::Reading) {
    file.inUse = false;
    if (file.fd != kNoFile && Step(FileStep::Close, [&] { return close(file.fd); }) != 0) {
      Fail(kCloseLabel, "", errno);
    }
    return;
  }
  if (Step(FileStep::Sync, [&] { return fsync(file.fd); }) != 0) {
    FailDiscarding(file, kCloseLabel, "");
  }
  const int closed = Step(FileStep::Close, [&] { return close(file.fd); });
  file.fd = kNoFile;  // gone even when close reports an error
  if (closed != 0) FailDiscarding(file, kCloseLabel, "");
  // The step that takes the old content away, hence its label.
  const auto replaceOld = [&] { return rename(file.tempPath.c_str(), file.path.c_str()); };
  if (Step(FileStep::Rename, replaceOld) != 0) FailDiscarding(file, kEraseLabel, file.name);
  ReleaseEndingSignals();
  SyncFolderOf(file.path);
  file.inUse = false;
}

namespace {

// The lock beside the file, opened for reading alone (all that flock needs, so that players who
// share the table share its lock whoever made it), and never through a link; kNoFile when it
// cannot be opened, or is no regular file.
int OpenLock(const std::string& lockPath) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, kLockMode);
  if (fd >= 0) {
    fchmod(fd, kLockMode);  // whatever the umask
  } else if (errno == EEXIST) {
    fd = open(lockPath.c_str(), kFlags);
  }
  struct stat info {};
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    fd = kNoFile;
  }
  return fd < 0 ? kNoFile : fd;
}

// Between two tries for the lock. A live run waits through the run loop, so that the window
// and the terminal keep answering (Ctrl-C, the close button); a virtual clock must not run on
// for a wait that is no part of the game, so there the program sleeps, Ctrl-C ending it as ever.
void PauseForLock() {
  if (!TheDevice().VirtualClock()) {
    WaitUntil(NowUs() + kLockRetryUs);
    return;
  }
  const timespec pause{0, kLockRetryUs * 1000};
  nanosleep(&pause, nullptr);
}

// Under the lock no game is writing a new content, so any temporary file of one is left over
// from a game that was killed.
void RemoveLeftovers(const std::string& path) {
  const std::string prefix = std::string(LastPart(path)) + std::string(kTemporaryInfix);
  DIR* folder = opendir(FolderOf(path).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view entryName(entry->d_name);
    if (entryName.size() == prefix.size() + kTemporaryRandomPart && entryName.starts_with(prefix)) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

}  // namespace

FileHandle LockFile(std::string_view name) {
  const FileHandle handle = Claim(kOpenLabel, name);
  OpenedFile& file = FileOf(handle);
  file.use = Use::Locking;
  // A file that is refused is reported by the open that follows; its lock is beside its name.
  FilePlace place;
  if (FindTable(name, place) == 0) file.path = place.path;
  file.fd = OpenLock(file.path + std::string(kLockSuffix));
  for (int tries = 1; file.fd != kNoFile && flock(file.fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      close(file.fd);  // no locks here: the write-back goes on without
      file.fd = kNoFile;
      break;
    }
    if (tries == kTriesBeforeNotice) {
      std::fprintf(stderr, "tolimoza: waiting for another game to save %s\n", file.name.c_str());
    }
    PauseForLock();
  }
  if (file.fd != kNoFile) RemoveLeftovers(file.path);
  return handle;
}

void UnlockFile(FileHandle handle) {
  OpenedFile& file = FileFor(handle, Use::Locking);
  if (file.fd != kNoFile) close(file.fd);
  file.inUse = false;
}

void EraseFile(std::string_view name) {
  const std::string path(name);
  if (unlink(path.c_str()) != 0) Fail(kEraseLabel, name, errno);
}

std::uint16_t ReadFileNumber(FileHandle handle) {
  OpenedFile& file = ReadableFile(handle);
  int byte = TakeByte(file);
  while (IsSeparator(byte)) byte = TakeByte(file);
  // The token converts as ReadNumber converts a word: a sign first, then the run of "0".."F".
  // Only the last 16 characters of that run count, since 10^16 is a multiple of 65536, so a
  // token of any length converts in bounded memory: the conversion simply continues over the
  // whole token modulo 65536, stopping at the first character that is not a digit, as always.
  constexpr std::size_t kDigitsThatCount = 16;
  std::array<char, 2 * kDigitsThatCount> digits{};
  std::size_t digitCount = 0;
  bool converting = true;
  for (bool first = true; byte != kEndOfFile && !IsSeparator(byte); first = false) {
    const bool sign = first && (byte == '+' || byte == '-');
    if (!sign && (byte < '0' || byte > 'F')) {
      converting = false;
      SkipUntilAny(file, kSeparators);  // the rest of the token counts for nothing
    }
    if (converting && !sign) {
      if (digitCount == digits.size()) {
        std::copy(digits.end() - kDigitsThatCount, digits.end(), digits.begin());
        digitCount = kDigitsThatCount;
      }
      digits[digitCount++] = static_cast<char>(byte);
    }
    byte = TakeByte(file);  // the separator that ends the token is taken as well
  }
  return ConvertNumber(std::string_view(digits.data(), digitCount));
}

void ReadFileLine(FileHandle handle, char* buffer, std::uint16_t size) {
  OpenedFile& file = ReadableFile(handle);
  std::uint16_t kept = 0;
  // The rest of a long line is read through and dropped, a buffer at a time.
  for (int byte = PeekByte(file); byte != kEndOfFile && byte != kEndMark; byte = PeekByte(file)) {
    ++file.position;
    if (byte == kLineFeed) break;
    if (byte != kCarriageReturn && kept < size) buffer[kept++] = static_cast<char>(byte);
    if (kept == size) SkipUntilAny(file, kNameEnds);
  }
  if (kept < size) buffer[kept] = '\0';
}

void WriteFileNumber(FileHandle handle, std::uint16_t number) {
  std::array<char, 5> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  WriteBytes(handle, std::string_view(digits.data(), result.ptr - digits.data()));
}

void WriteFileString(FileHandle handle, const char* text, std::uint16_t size) {
  const std::string_view all(text, size);
  WriteBytes(handle, all.substr(0, all.find('\0')));
}

void WriteFileLine(FileHandle handle) {
  WriteBytes(handle, kLineEnd);
}

void WriteFileChar(FileHandle handle, char c) {
  WriteBytes(handle, std::string_view(&c, 1));
}

}  // namespace platform
