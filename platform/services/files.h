// SPDX-License-Identifier: GPL-2.0-or-later
// File services for the table of best scores: a text file of numbers and names in code page 437.
// A service that fails prints "<label><file name>. Dos Error Code <errno>" on standard output and
// ends the program with exit status 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

using FileHandle = std::uint16_t;

// Opens an existing file for reading and writing, at its start. A missing file opens as an
// empty one, so that a first game on a new install keeps its score. Only a regular file opens,
// at once, whatever is there instead: a FIFO or a device (EINVAL) or a folder (EISDIR) fails. A
// link is followed only when it belongs to the player or to root and leads to a regular file of
// the player's; any other fails with ELOOP, so that a link planted in a shared folder can neither
// show the game another's file nor have it replaced.
FileHandle OpenFile(std::string_view name);
// Starts the file's new content in a temporary file beside it (beside a link's target, for a
// link), with the old file's mode and group; CloseFile puts it in place.
FileHandle CreateFile(std::string_view name);
// Closes the file. For a file from CreateFile: flushed to disk, then renamed over the old one,
// so that the old content stays whole until the new one is complete.
void CloseFile(FileHandle handle);

// Takes the lock that lets one program at a time replace the file: what is read after LockFile
// and written back before UnlockFile loses nothing that another game saved meanwhile. The lock is
// "<name>.lock" beside the file (beside a link's target); while another game holds it, LockFile
// waits, with the window and Ctrl-C answered. Temporary files of the file's new contents that no
// game holds any more are removed once the lock is taken. Where no lock can be had at all (a
// file system without locks, a lock file that cannot be opened), the write-back goes on without.
FileHandle LockFile(std::string_view name);
void UnlockFile(FileHandle handle);
// Deletes the file.
void EraseFile(std::string_view name);

// Skips separators (blank, TAB, LF, CR, 0x1A), takes the token up to the next separator (which is
// consumed) and converts it as ReadNumber converts a word.
std::uint16_t ReadFileNumber(FileHandle handle);
// The rest of the line up to LF (consumed), 0x1A or the end; CRs dropped, at most size
// characters kept, a NUL after them when there is room.
void ReadFileLine(FileHandle handle, char* buffer, std::uint16_t size);

void WriteFileNumber(FileHandle handle, std::uint16_t number);
// The characters before the first NUL, or all size of them when there is none.
void WriteFileString(FileHandle handle, const char* text, std::uint16_t size);
// CR LF.
void WriteFileLine(FileHandle handle);
void WriteFileChar(FileHandle handle, char c);

}  // namespace platform
