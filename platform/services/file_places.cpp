// SPDX-License-Identifier: GPL-2.0-or-later
// Finding a file by the rule for links, keeping the attributes of a file that is replaced, and
// holding back the signals that end the program while a temporary file exists.
#include "platform/services/file_places.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/statfs.h>
#endif

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace platform {
namespace {

constexpr int kMostLinks = 8;
constexpr mode_t kOrdinaryMode = 0666;
constexpr mode_t kPermissionBits = 0777;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler may touch: flags, one for each ending signal.
std::array<volatile std::sig_atomic_t, kEndingSignals.size()> arrived{};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
int holdDepth = 0;

void NoteArrival(int signal) {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal) arrived[i] = 1;
  }
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The text of the link at path; false with errno set when it cannot be read.
bool ReadLink(const std::string& path, std::string& target) {
  target.assign(256, '\0');
  for (;;) {
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return true;
    }
    target.resize(target.size() * 2);
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the link at path is one of /proc's, such as /dev/stdout leads to: the kernel's name of
// an open file (a pipe, a terminal, a file opened and perhaps deleted since), which the text of
// the link only describes.
bool DescriptorLink([[maybe_unused]] const std::string& path) {
#ifdef __linux__
  constexpr long kProcFileSystem = 0x9fa0;
  struct statfs folder {};
  return statfs(FolderOf(path).c_str(), &folder) == 0 && folder.f_type == kProcFileSystem;
#else
  return false;
#endif
}

}  // namespace

int FindFile(std::string_view name, FilePlace& place) {
  const uid_t player = geteuid();
  std::string path(name);
  for (int links = 0;; ++links) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      place = {path, false, links > 0, {}};
      return 0;
    }
    if (!S_ISLNK(info.st_mode) || DescriptorLink(path)) {
      place = {path, true, links > 0, info};
      return 0;
    }
    if (links == kMostLinks || (info.st_uid != player && info.st_uid != 0)) return ELOOP;
    std::string target;
    if (!ReadLink(path, target)) return errno;
    // The text read must be that of the link whose owner was checked, not of one put there since.
    struct stat again {};
    if (lstat(path.c_str(), &again) != 0 || !SameFile(info, again)) return ELOOP;
    if (!target.starts_with('/')) {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) target.insert(0, path, 0, slash + 1);
    }
    path = std::move(target);
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view LastPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPattern(const std::string& path) {
  return path + std::string(kTemporaryInfix) + std::string(kTemporaryRandomPart, 'X');
}

void KeepAttributes(int fd, const FilePlace& replaced) {
  // mkstemp makes the file private; an ordinary new file has 0666 less the umask.
  if (!replaced.exists) {
    fchmod(fd, kOrdinaryMode & ~CurrentUmask());
    return;
  }
  const struct stat& old = replaced.info;
  // Only root may give a file away; anyone may give it a group of their own.
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  fchmod(fd, old.st_mode & kPermissionBits);
}

void HoldEndingSignals() {
  if (holdDepth++ > 0) return;
  struct sigaction noting {};
  noting.sa_handler = NoteArrival;
  noting.sa_flags = SA_RESTART;
  sigemptyset(&noting.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    arrived[i] = 0;
    sigaction(kEndingSignals[i], &noting, &previousActions[i]);
  }
}

void ReleaseEndingSignals() {
  if (holdDepth == 0 || --holdDepth > 0) return;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
  // A signal that was ignored before stays ignored when raised.
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (arrived[i] == 0) continue;
    arrived[i] = 0;
    raise(kEndingSignals[i]);
  }
}

void SyncFolderOf(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace platform
