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
// empty one, so that a first game on a new install keeps its score.
FileHandle OpenFile(std::string_view name);
// Starts the file's new content in a temporary file beside it; CloseFile puts it in place.
FileHandle CreateFile(std::string_view name);
// Closes the file. For a file from CreateFile: flushed to disk, then renamed over the old one,
// so that the old content stays whole until the new one is complete.
void CloseFile(FileHandle handle);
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
