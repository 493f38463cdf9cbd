// SPDX-License-Identifier: GPL-2.0-or-later
// Where a named file really is, and how a new content takes its place, for the table's file
// services and the run's output files alike. A folder that other users may write must be safe for
// both: a link is followed only when it is the player's own or root's, and a new content is
// written beside the file it replaces, with that file's attributes, while the signals that end the
// program wait, so that none of them ever leaves the temporary file behind.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform {

// A file as found by its name.
struct FilePlace {
  std::string path;          // the name itself, or where its links lead
  bool exists = false;       // whether path names anything
  bool throughLink = false;  // whether a link led there
  struct stat info {};       // what path names, when it exists (not followed if it is a link)
};

// Finds the file that name stands for, following each link that belongs to the player or to root
// (a few at most): 0 with the place, or the error number that stops the search, ELOOP for a link
// of anybody else's. A missing file is no error: the place then tells where it would be. The
// links of /proc that stand for open files (/dev/stdout leads to one) are not followed: the place
// is then the link itself.
int FindFile(std::string_view name, FilePlace& place);

// The folder of path, "." for a plain name.
std::string FolderOf(const std::string& path);
// The part of path after its last slash.
std::string_view LastPart(std::string_view path);

// A new content of path is written to "<path>.saving-XXXXXX", the X's chosen by mkstemp: a
// pattern that no other file of a player's is likely to follow, so that temporary files a game
// left behind (killed with SIGKILL, or at a power cut) can be told apart and removed.
inline constexpr std::string_view kTemporaryInfix = ".saving-";
inline constexpr std::size_t kTemporaryRandomPart = 6;
std::string TemporaryPattern(const std::string& path);

// Gives a new content's file the mode, group and (where the player may) owner of the file it is
// to replace, or a new file's usual mode when there is none. A file system that keeps no such
// attributes (vfat, exFAT) refuses them, which costs the attributes and nothing else.
void KeepAttributes(int fd, const FilePlace& replaced);

// From HoldEndingSignals until the matching ReleaseEndingSignals, SIGINT, SIGTERM, SIGHUP and
// SIGQUIT only take note of their arrival, whichever thread they reach; ReleaseEndingSignals then
// raises the ones that came, to do what they would have done at once. Held while a temporary file
// exists, so that it is always either put in place or removed first.
void HoldEndingSignals();
void ReleaseEndingSignals();

// Flushes to disk the folder that holds path, so that a rename in it lasts through a power cut.
void SyncFolderOf(const std::string& path);

}  // namespace platform
