// SPDX-License-Identifier: GPL-2.0-or-later
// Checking and writing the run's output files. Where an output goes is found the same way each
// time: an open descriptor named as a file (/dev/stdout, /dev/fd/N), an existing file that is no
// regular one, written as it stands, or a regular or new file, replaced whole.
#include "platform/run_tools/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/services/file_places.h"

namespace platform {
namespace {

// A file, or the place of one not made yet, told apart from every other: by device and inode
// when it exists, and by its folder's device and inode and its name, links resolved.
struct FileId {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  bool placed = false;  // the folder and the name are known
  dev_t folderDevice = 0;
  ino_t folderInode = 0;
  std::string name;
};

bool Same(const FileId& a, const FileId& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return a.placed && b.placed && a.folderDevice == b.folderDevice &&
         a.folderInode == b.folderInode && a.name == b.name;
}

FileId IdOf(const std::string& path) {
  FileId id;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
  }
  std::string where = path;
  if (char* real = realpath(path.c_str(), nullptr)) {
    where = real;
    std::free(real);
  }
  struct stat folder {};
  if (stat(FolderOf(where).c_str(), &folder) == 0) {
    id.placed = true;
    id.folderDevice = folder.st_dev;
    id.folderInode = folder.st_ino;
    id.name = LastPart(where);
  }
  return id;
}

struct Input {
  FileId id;
  std::string what;
};

std::vector<Input> inputs;
bool failed = false;

// The descriptor that a name such as /dev/stdout stands for, or -1.
int DescriptorNamed(std::string_view path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix)) continue;
    const std::string_view digits = path.substr(prefix.size());
    int fd = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) return fd;
  }
  return -1;
}

enum class How {
  Replace,     // a regular file or a new one: a temporary file renamed over it
  AsItStands,  // a pipe, a device: opened and written
  Descriptor,  // an open descriptor named as a file: written, as the shell would
};

struct Destination {
  How how = How::Replace;
  FilePlace place;
  int descriptor = -1;
};

// 0 with where and how the output named path is written, or the error that forbids it.
int Find(const std::string& path, Destination& to) {
  to.descriptor = DescriptorNamed(path);
  if (to.descriptor < 0) {
    if (const int error = FindFile(path, to.place)) return error;
    if (to.place.exists && S_ISLNK(to.place.info.st_mode)) {
      to.descriptor = DescriptorNamed(to.place.path);
    }
  }
  if (to.descriptor >= 0) {
    to.how = How::Descriptor;
    const int flags = fcntl(to.descriptor, F_GETFL);
    return flags < 0 || (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
  }
  if (to.place.exists && !S_ISREG(to.place.info.st_mode)) {
    struct stat followed {};
    if (stat(to.place.path.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode)) return EISDIR;
    to.how = How::AsItStands;
    return faccessat(AT_FDCWD, to.place.path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
  to.how = How::Replace;
  const std::string folder = FolderOf(to.place.path);
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

FileId IdOf(const Destination& to) {
  if (to.how != How::Descriptor) return IdOf(to.place.path);
  FileId id;
  struct stat info {};
  if (fstat(to.descriptor, &info) == 0) {
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
  }
  return id;
}

// Whether the folder of the place lies inside the run's folder, links resolved.
bool InsideRunFolder(const FilePlace& place) {
  char* folder = realpath(FolderOf(place.path).c_str(), nullptr);
  char* run = realpath(".", nullptr);
  bool inside = false;
  if (folder != nullptr && run != nullptr) {
    const std::string_view within(folder), top(run);
    inside = within == top || (within.starts_with(top) &&
                               (top.ends_with('/') || within.substr(top.size()).starts_with('/')));
  }
  std::free(folder);
  std::free(run);
  return inside;
}

std::string CannotWrite(std::string_view what, const std::string& path, int error) {
  std::string line = "cannot write the ";
  return line.append(what).append(" ").append(path).append(": ").append(std::strerror(error));
}

void Report(std::string_view what, const std::string& path, int error) {
  const std::string line = "tolimoza: " + CannotWrite(what, path, error) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  failed = true;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Opened without waiting for a reader (a FIFO that nobody reads is an error), then written with
// the usual blocking.
int OpenAsItStands(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The new file in a temporary file beside the one it replaces, with its attributes and what
// comes first; renamed into place. The descriptor stays open in fd for more when keepOpen.
int Replace(const FilePlace& place, std::string_view content, bool keepOpen, int& fd) {
  std::string temp = TemporaryPattern(place.path);
  HoldEndingSignals();
  fd = mkstemp(temp.data());
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    KeepAttributes(fd, place);
    error = WriteAll(fd, content);
    if (!keepOpen && close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temp.c_str(), place.path.c_str()) != 0) error = errno;
    if (error != 0) {
      if (keepOpen) close(fd);
      unlink(temp.c_str());
    }
  }
  ReleaseEndingSignals();
  if (error != 0 || !keepOpen) fd = -1;
  return error;
}

int Put(const Destination& to, std::string_view content) {
  switch (to.how) {
    case How::Descriptor:
      return WriteAll(to.descriptor, content);
    case How::AsItStands: {
      const int fd = OpenAsItStands(to.place.path);
      if (fd < 0) return errno;
      int error = WriteAll(fd, content);
      if (close(fd) != 0 && error == 0) error = errno;
      return error;
    }
    case How::Replace:
      break;
  }
  int unused = -1;
  return Replace(to.place, content, false, unused);
}

}  // namespace

void AddInput(const std::string& path, std::string_view what) {
  inputs.push_back({IdOf(path), std::string(what)});
}

bool CheckOutput(const std::string& path, std::string_view what, std::string& error,
                 bool insideFolder) {
  Destination to;
  if (const int refused = Find(path, to)) {
    error = CannotWrite(what, path, refused);
    return false;
  }
  if (insideFolder && (to.how == How::Descriptor || !InsideRunFolder(to.place))) {
    error = "the " + std::string(what) + " " + path + " is not inside the run's folder";
    return false;
  }
  const FileId id = IdOf(to);
  for (const Input& input : inputs) {
    if (!Same(id, input.id)) continue;
    error = "the " + std::string(what) + " " + path + " would overwrite " + input.what;
    return false;
  }
  return true;
}

void WriteOutput(const std::string& path, std::string_view what, std::string_view content) {
  Destination to;
  int error = Find(path, to);
  if (error == 0) error = Put(to, content);
  if (error != 0) Report(what, path, error);
}

bool OutputStream::Open(const std::string& path, std::string_view what, std::string& error) {
  path_ = path;
  what_ = what;
  failed_ = false;
  Destination to;
  int refused = Find(path, to);
  if (refused == 0) {
    switch (to.how) {
      case How::Descriptor:
        fd_ = fcntl(to.descriptor, F_DUPFD_CLOEXEC, 0);
        break;
      case How::AsItStands:
        fd_ = OpenAsItStands(to.place.path);
        break;
      case How::Replace:
        refused = Replace(to.place, {}, true, fd_);
        break;
    }
    if (refused == 0 && fd_ < 0) refused = errno;
  }
  if (refused != 0) {
    error = CannotWrite(what, path, refused);
    return false;
  }
  return true;
}

void OutputStream::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (const int error = WriteAll(fd_, bytes)) {
    failed_ = true;
    Report(what_, path_, error);
  }
}

void OutputStream::Close() {
  if (fd_ < 0) return;
  if (close(fd_) != 0 && !failed_) Report(what_, path_, errno);
  fd_ = -1;
}

bool OutputFailed() {
  return failed;
}

void ResetOutputs() {
  inputs.clear();
  failed = false;
}

}  // namespace platform
