// SPDX-License-Identifier: GPL-2.0-or-later
// The run's output files: the screenshot, the sound log, the text dump, the recording, the trace
// and the shots of a key script. Each is checked before the game starts, so that none overwrites
// an input of the run (the table of scores, the key script) or anything through another user's
// link, and each is written whole or not at all: a regular file, or a new one, through a
// temporary file renamed over it; an existing pipe or device (standard output, /dev/null) as it
// stands. A failure to write one is said in one line, and the run then ends with status 1.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file the run reads, with what it is for the messages ("the table of scores").
void AddInput(const std::string& path, std::string_view what);

// Checks that the output what ("screenshot") can be written at path and would overwrite no
// input; false with the reason in error. With insideFolder, path must also lie in the run's
// folder, links resolved.
bool CheckOutput(const std::string& path, std::string_view what, std::string& error,
                 bool insideFolder = false);

// Writes content whole at path; a failure is said on stderr, "tolimoza: cannot write the <what>
// <path>: <reason>", and the run will end with status 1.
void WriteOutput(const std::string& path, std::string_view what, std::string_view content);

// An output written as the run goes (the recording, the trace), so that it holds everything up to
// however the run ends: a new file is put in place as soon as it is opened. A failure is said
// once, as for WriteOutput.
class OutputStream {
 public:
  // False with the reason in error when the file cannot be created.
  bool Open(const std::string& path, std::string_view what, std::string& error);
  bool IsOpen() const { return fd_ >= 0; }
  void Write(std::string_view bytes);
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
  std::string what_;
  bool failed_ = false;
};

// Whether an output could not be written: a run that would end with status 0 or 3 then ends
// with status 1.
bool OutputFailed();
// No inputs, no failures: a fresh run.
void ResetOutputs();

}  // namespace platform
