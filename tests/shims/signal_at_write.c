// SPDX-License-Identifier: MIT
// Preloaded into the program by the end-to-end tests, so that a stop signal
// comes exactly as a chosen write completes: what a user's Ctrl-C does when
// it lands just as the reader takes the last bytes of a pipe, a moment no
// timing can catch.
//
// SIGNAL_AT_WRITE_FD names the descriptor, SIGNAL_AT_WRITE_ENDING the text
// that the bytes the write wrote (not those it was asked to write) end
// with, and SIGNAL_AT_WRITE_NUMBER the signal. The first such write sends
// the signal to the process once it has returned, before the program sees
// what it returned.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdbool.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static bool sent;

static bool EndsWith(const char* bytes, ssize_t length, const char* ending) {
  const size_t ending_length = strlen(ending);
  return ending_length > 0 && length >= 0 && (size_t)length >= ending_length &&
         memcmp(bytes + length - ending_length, ending, ending_length) == 0;
}

ssize_t write(int fd, const void* bytes, size_t count) {
  typedef ssize_t (*WriteFunction)(int, const void*, size_t);
  static WriteFunction next;
  if (next == NULL) {
    // ISO C has no cast from dlsym's object pointer to a function pointer.
    void* symbol = dlsym(RTLD_NEXT, "write");
    memcpy(&next, &symbol, sizeof next);
  }
  const ssize_t written = next(fd, bytes, count);
  const char* chosen_fd = getenv("SIGNAL_AT_WRITE_FD");
  const char* ending = getenv("SIGNAL_AT_WRITE_ENDING");
  const char* number = getenv("SIGNAL_AT_WRITE_NUMBER");
  if (!sent && chosen_fd != NULL && ending != NULL && number != NULL && fd == atoi(chosen_fd) &&
      EndsWith(bytes, written, ending)) {
    sent = true;
    const int saved = errno;
    raise(atoi(number));
    errno = saved;
  }
  return written;
}
