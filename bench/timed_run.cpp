// SPDX-License-Identifier: MIT
// Runs a command and appends its wall time (seconds), peak resident memory
// (KiB) and exit code to a file. Built static and small: the child's peak
// memory includes what it had before the exec, which here is next to
// nothing, so the figure is the command's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: timed_run RESULT_FILE COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double elapsed = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* result = std::fopen(argv[1], "a");
  if (result == nullptr) return 1;
  std::fprintf(result, "%.9f %ld %d\n", elapsed, usage.ru_maxrss, code);
  std::fclose(result);
  return 0;
}
