// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a program in a folder and prints its exit status, its peak resident memory in KB and its
// wall time in seconds. Started from this small process, the program's peak is its own: a child
// exec'd straight from a large test process would be charged with that process's memory.
//   peak_memory FOLDER PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: peak_memory FOLDER PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // What the program prints would mix with the figures.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    if (chdir(argv[1]) == 0) execv(argv[2], argv + 2);
    std::perror("peak_memory");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 2;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %ld %.3f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
              seconds);
  return 0;
}
