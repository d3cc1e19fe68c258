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
// Where the file system lacks RENAME_NOREPLACE, a rename is made of other
// calls, each counted on its own, from 1, and only for a name of the
// current directory (one without a slash, relative to it), so that the
// program's undo records, which it writes by absolute path, never count:
//
// - HOLD_PLAIN_RENAME_AT: rename and renameat, held before the call, told
//   as "held rename N";
// - HOLD_LOOK_AT: the looks by name (lstat, stat, fstatat, statx, or an
//   open that creates nothing) at the claims listed, each held before the
//   call: "held look N" for the Nth claim. A claim is the making of a name
//   that must not exist yet (open or openat with O_CREAT | O_EXCL, mkdir or
//   mkdirat), counted whatever it answered; the last one made is looked at
//   until a rename onto it succeeds.
//
// The program's handlers do not restart calls, so a signal ends the wait
// with EINTR. By default the call then goes on, as one under way when the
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
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// ISO C has no cast from dlsym's object pointer to a function pointer.
#define NEXT(type, name)                          \
  static type next;                               \
  if (next == NULL) {                             \
    void* symbol = dlsym(RTLD_NEXT, name);        \
    memcpy(&next, &symbol, sizeof next);          \
  }

typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenAtFunction)(int, const char*, int, ...);
typedef int (*StatFunction)(const char*, struct stat*);
typedef int (*StatAtFunction)(int, const char*, struct stat*, int);

static unsigned long calls, plain_renames, claims;

// The last name claimed in the current directory, "" once renamed onto,
// and its number among the claims.
static char claimed[NAME_MAX + 1];
static unsigned long claimed_number;

static bool IsHeld(const char* variable, unsigned long call) {
  const char* list = getenv(variable);
  while (list != NULL && *list != '\0') {
    char* end = NULL;
    const unsigned long held = strtoul(list, &end, 10);
    if (end == list) return false;
    if (held == call) return true;
    list = *end == ',' ? end + 1 : end;
  }
  return false;
}

static int RealOpen(const char* path, int flags) {
  NEXT(OpenFunction, "open");
  return next(path, flags);
}

static int RealStat(const char* path, struct stat* status) {
  NEXT(StatFunction, "stat");
  return next(path, status);
}

static int OpenFifo(const char* name, int flags) {
  const char* directory = getenv("HOLD_RENAME_FIFOS");
  char path[PATH_MAX];
  if (directory == NULL || snprintf(path, sizeof path, "%s/%s", directory, name) >= PATH_MAX) {
    return -1;
  }
  return RealOpen(path, flags | O_CLOEXEC);
}

// A failed write means the test has gone: nothing is held any longer.
static bool Tell(int fd, const char* message) {
  const size_t length = strlen(message);
  return write(fd, message, length) == (ssize_t)length;
}

// Every signal stays blocked from before the test hears of the hold until
// ppoll waits, which unblocks them as it starts: a signal the test sends
// once it has heard always ends a wait.
static void Hold(const char* kind, unsigned long call) {
  const int saved = errno;
  const int notify = OpenFifo("held", O_WRONLY | O_NONBLOCK);
  const int release = OpenFifo("release", O_RDONLY | O_NONBLOCK);
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  char message[60];
  snprintf(message, sizeof message, "held %s%lu\n", kind, call);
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
  errno = saved;
}

// Whether `path` names an entry of the current directory: no slash, and
// relative to the current directory, whether as AT_FDCWD or as a
// descriptor of it.
static bool InCurrentDirectory(int directory, const char* path) {
  if (path == NULL || *path == '\0' || strchr(path, '/') != NULL) return false;
  if (directory == AT_FDCWD) return true;
  struct stat here, there;
  return fstat(directory, &there) == 0 && RealStat(".", &here) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

static void CountPlainRename(int directory, const char* path) {
  if (!InCurrentDirectory(directory, path)) return;
  if (IsHeld("HOLD_PLAIN_RENAME_AT", ++plain_renames)) Hold("rename ", plain_renames);
}

static void RenamedOnto(int directory, const char* path, int result) {
  if (result == 0 && InCurrentDirectory(directory, path) && strcmp(path, claimed) == 0) {
    claimed[0] = '\0';
  }
}

static void CountClaim(int directory, const char* path, int result) {
  if (!InCurrentDirectory(directory, path)) return;
  ++claims;
  if (result >= 0 && strlen(path) < sizeof claimed) {
    strcpy(claimed, path);
    claimed_number = claims;
  }
}

static void CountLook(int directory, const char* path) {
  if (claimed[0] == '\0' || !InCurrentDirectory(directory, path) || strcmp(path, claimed) != 0) {
    return;
  }
  if (IsHeld("HOLD_LOOK_AT", claimed_number)) Hold("look ", claimed_number);
}

static bool Claims(int flags) { return (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL); }

int renameat2(int old_directory, const char* old_path, int new_directory, const char* new_path,
              unsigned int flags) {
  typedef int (*RenameFunction)(int, const char*, int, const char*, unsigned int);
  NEXT(RenameFunction, "renameat2");
  const int saved = errno;
  if (IsHeld("HOLD_RENAME_AT", ++calls)) Hold("", calls);
  errno = saved;
  return next(old_directory, old_path, new_directory, new_path, flags);
}

int rename(const char* old_path, const char* new_path) {
  typedef int (*RenameFunction)(const char*, const char*);
  NEXT(RenameFunction, "rename");
  CountPlainRename(AT_FDCWD, new_path);
  const int result = next(old_path, new_path);
  const int error = errno;
  RenamedOnto(AT_FDCWD, new_path, result);
  errno = error;
  return result;
}

int renameat(int old_directory, const char* old_path, int new_directory, const char* new_path) {
  typedef int (*RenameFunction)(int, const char*, int, const char*);
  NEXT(RenameFunction, "renameat");
  CountPlainRename(new_directory, new_path);
  const int result = next(old_directory, old_path, new_directory, new_path);
  const int error = errno;
  RenamedOnto(new_directory, new_path, result);
  errno = error;
  return result;
}

// The mode is there only with O_CREAT or O_TMPFILE, as an int once passed
// through the ellipsis.
#define MODE(flags)                               \
  mode_t mode = 0;                                \
  if (((flags) & (O_CREAT | __O_TMPFILE)) != 0) { \
    va_list arguments;                            \
    va_start(arguments, flags);                   \
    mode = (mode_t)va_arg(arguments, int);        \
    va_end(arguments);                            \
  }

// An open is a claim or a look, never both.
#define OPEN(directory, path, flags, call)               \
  if (!Claims(flags)) CountLook(directory, path);        \
  const int result = call;                               \
  if (Claims(flags)) {                                   \
    const int error = errno;                             \
    CountClaim(directory, path, result);                 \
    errno = error;                                       \
  }                                                      \
  return result;

int open(const char* path, int flags, ...) {
  NEXT(OpenFunction, "open");
  MODE(flags);
  OPEN(AT_FDCWD, path, flags, next(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  NEXT(OpenFunction, "open64");
  MODE(flags);
  OPEN(AT_FDCWD, path, flags, next(path, flags, mode));
}

int openat(int directory, const char* path, int flags, ...) {
  NEXT(OpenAtFunction, "openat");
  MODE(flags);
  OPEN(directory, path, flags, next(directory, path, flags, mode));
}

int openat64(int directory, const char* path, int flags, ...) {
  NEXT(OpenAtFunction, "openat64");
  MODE(flags);
  OPEN(directory, path, flags, next(directory, path, flags, mode));
}

int mkdir(const char* path, mode_t mode) {
  typedef int (*MkdirFunction)(const char*, mode_t);
  NEXT(MkdirFunction, "mkdir");
  const int result = next(path, mode);
  const int error = errno;
  CountClaim(AT_FDCWD, path, result);
  errno = error;
  return result;
}

int mkdirat(int directory, const char* path, mode_t mode) {
  typedef int (*MkdirAtFunction)(int, const char*, mode_t);
  NEXT(MkdirAtFunction, "mkdirat");
  const int result = next(directory, path, mode);
  const int error = errno;
  CountClaim(directory, path, result);
  errno = error;
  return result;
}

int lstat(const char* path, struct stat* status) {
  NEXT(StatFunction, "lstat");
  CountLook(AT_FDCWD, path);
  return next(path, status);
}

int stat(const char* path, struct stat* status) {
  CountLook(AT_FDCWD, path);
  return RealStat(path, status);
}

int fstatat(int directory, const char* path, struct stat* status, int flags) {
  NEXT(StatAtFunction, "fstatat");
  CountLook(directory, path);
  return next(directory, path, status, flags);
}

int statx(int directory, const char* path, int flags, unsigned int mask, struct statx* status) {
  typedef int (*StatxFunction)(int, const char*, int, unsigned int, struct statx*);
  NEXT(StatxFunction, "statx");
  CountLook(directory, path);
  return next(directory, path, flags, mask, status);
}
