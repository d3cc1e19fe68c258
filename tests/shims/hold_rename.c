// SPDX-License-Identifier: MIT
// Preloaded into the program by the end-to-end tests, so that a test can
// catch a run at an exact rename instead of hoping to be quick enough.
//
// HOLD_RENAME_AT lists the renameat2 calls to hold, counted from 1 and
// separated by commas. HOLD_RENAME_FIFOS names a directory with two FIFOs
// that the test made and keeps open for reading and writing: at each held
// call the shim writes "held N" to `held`, then waits, before the rename is
// made, for one byte on `release`. It writes "going on" just before it
// makes the rename. A test that closes its ends lets every hold go on.
//
// The program's handlers do not restart calls, so a signal ends the wait
// with EINTR. By default the rename then goes on, as one under way when the
// signal came would. With HOLD_RENAME_THROUGH_SIGNALS set the shim writes
// "signal" and keeps waiting, so the test can see what the signal did (the
// terminal's echo of a key, say) before the program goes on.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*RenameFunction)(int, const char*, int, const char*, unsigned int);

static unsigned long calls;

static bool IsHeld(unsigned long call) {
  const char* list = getenv("HOLD_RENAME_AT");
  while (list != NULL && *list != '\0') {
    char* end = NULL;
    const unsigned long held = strtoul(list, &end, 10);
    if (end == list) return false;
    if (held == call) return true;
    list = *end == ',' ? end + 1 : end;
  }
  return false;
}

static int OpenFifo(const char* name, int flags) {
  const char* directory = getenv("HOLD_RENAME_FIFOS");
  char path[PATH_MAX];
  if (directory == NULL || snprintf(path, sizeof path, "%s/%s", directory, name) >= PATH_MAX) {
    return -1;
  }
  return open(path, flags | O_CLOEXEC);
}

// A failed write means the test has gone: nothing is held any longer.
static bool Tell(int fd, const char* message) {
  const size_t length = strlen(message);
  return write(fd, message, length) == (ssize_t)length;
}

// Every signal stays blocked from before the test hears of the hold until
// ppoll waits, which unblocks them as it starts: a signal the test sends
// once it has heard always ends a wait.
static void Hold(unsigned long call) {
  const int notify = OpenFifo("held", O_WRONLY | O_NONBLOCK);
  const int release = OpenFifo("release", O_RDONLY | O_NONBLOCK);
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  char message[40];
  snprintf(message, sizeof message, "held %lu\n", call);
  if (notify >= 0 && release >= 0 && Tell(notify, message)) {
    const bool through_signals = getenv("HOLD_RENAME_THROUGH_SIGNALS") != NULL;
    struct pollfd wait = {.fd = release, .events = POLLIN};
    while (ppoll(&wait, 1, NULL, &previous) < 0 && errno == EINTR && through_signals &&
           Tell(notify, "signal\n")) {
    }
    // Either a byte or the test's end of the FIFO closed lets it go on.
    char byte;
    if ((wait.revents & POLLIN) != 0 && read(release, &byte, 1) < 0) errno = 0;
    Tell(notify, "going on\n");
  } else {
    fprintf(stderr, "hold_rename: the test's FIFOs cannot be opened\n");
  }
  sigprocmask(SIG_SETMASK, &previous, NULL);
  if (notify >= 0) close(notify);
  if (release >= 0) close(release);
}

int renameat2(int old_directory, const char* old_path, int new_directory, const char* new_path,
              unsigned int flags) {
  static RenameFunction next;
  if (next == NULL) {
    // ISO C has no cast from dlsym's object pointer to a function pointer.
    void* symbol = dlsym(RTLD_NEXT, "renameat2");
    memcpy(&next, &symbol, sizeof next);
  }
  const int saved = errno;
  if (IsHeld(++calls)) Hold(calls);
  errno = saved;
  return next(old_directory, old_path, new_directory, new_path, flags);
}
