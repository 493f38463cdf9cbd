// SPDX-License-Identifier: GPL-2.0-or-later
// A seam for tests only: makes one step of the file services fail as the operating system would,
// with a given error number, so that every failure path can be tried without a full disk.
#pragma once

namespace platform {

// The system calls of the file services that a test can make fail.
enum class FileStep { Create, Write, Sync, Close, Rename };

// The call of step that follows afterCalls successful ones fails once with errnoValue.
void InjectFileFault(FileStep step, int errnoValue, int afterCalls = 0);
// No faults pending: a fresh run.
void ClearFileFaults();

// For the file services, before each real system call of step: true when this one is to fail,
// with errno set.
bool FileFaultDue(FileStep step);

}  // namespace platform
