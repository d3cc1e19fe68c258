// SPDX-License-Identifier: MIT
// Preloaded into the program by the end-to-end tests: one of the calls that
// only read a fact about a file fails, every time, with a chosen errno, as
// a kernel without the call, a file system that lacks it, a failing disk
// or a security module may make it fail.
//
// TARVINE_FACT_FAULT_CALL names the call: statx; statfs (with statvfs,
// fstatfs and fstatvfs); faccessat (with access); lstat (with lstat64,
// fstatat and fstatat64); capget (called as such or through syscall(2)).
// TARVINE_FACT_FAULT_ERRNO is the errno, by its name (EIO) or its number.
// A call by name fails only for a name in the current directory, one
// without a slash: the program's undo records, which it reads by absolute
// path, stay readable. A call on a descriptor alone is left alone, except
// for the file system calls, whose descriptor can only be the directory's.
//
// With TARVINE_FACT_FAULT_LOG naming a file the test made, each failed call
// adds a line "CALL NAME" to it, so that a test can tell that the fault
// reached the program at all.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

static const char* chosen_call;
static int chosen_errno;

static const struct {
  const char* name;
  int value;
} kErrnos[] = {
    {"EPERM", EPERM},   {"ENOENT", ENOENT}, {"EIO", EIO},         {"EACCES", EACCES},
    {"EINVAL", EINVAL}, {"ENOSYS", ENOSYS}, {"ENOTSUP", ENOTSUP}, {"EOPNOTSUPP", EOPNOTSUPP},
    {"EROFS", EROFS},   {"ENOMEM", ENOMEM}, {"ESTALE", ESTALE},   {"EOVERFLOW", EOVERFLOW},
};

static const char* const kCalls[] = {"statx", "statfs", "faccessat", "lstat", "capget"};

// A test that names a call or an errno the shim does not know would test
// nothing, so the program does not even start.
static void Refuse(const char* what, const char* value) {
  fprintf(stderr, "fact_fault: unknown %s: %s\n", what, value);
  _exit(125);
}

__attribute__((constructor)) static void ReadChoice(void) {
  const char* call = getenv("TARVINE_FACT_FAULT_CALL");
  if (call == NULL || *call == '\0') return;
  for (size_t i = 0; i < sizeof kCalls / sizeof kCalls[0]; ++i) {
    if (strcmp(call, kCalls[i]) == 0) chosen_call = kCalls[i];
  }
  if (chosen_call == NULL) Refuse("call", call);
  const char* error = getenv("TARVINE_FACT_FAULT_ERRNO");
  if (error == NULL) Refuse("errno", "(not set)");
  for (size_t i = 0; i < sizeof kErrnos / sizeof kErrnos[0]; ++i) {
    if (strcmp(error, kErrnos[i].name) == 0) chosen_errno = kErrnos[i].value;
  }
  if (chosen_errno == 0) {
    char* end = NULL;
    const long number = strtol(error, &end, 10);
    if (end == error || *end != '\0' || number <= 0) Refuse("errno", error);
    chosen_errno = (int)number;
  }
}

static void Log(const char* call, const char* name) {
  static int log = -2;  // -2: not opened yet
  if (log == -2) {
    const char* path = getenv("TARVINE_FACT_FAULT_LOG");
    log = path == NULL ? -1 : open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (log < 0) return;
  char line[512];
  const int length = snprintf(line, sizeof line, "%s %s\n", call, name);
  if (length > 0 && (size_t)length < sizeof line && write(log, line, (size_t)length) < 0) {
    errno = 0;
  }
}

// Whether this call of `call` on `name` (NULL for a descriptor) fails; if
// so errno is set and the failure logged.
static bool Fails(const char* call, const char* name, bool on_descriptor) {
  if (chosen_call == NULL || strcmp(call, chosen_call) != 0) return false;
  if (name == NULL ? !on_descriptor : (*name == '\0' || strchr(name, '/') != NULL)) return false;
  Log(call, name == NULL ? "(descriptor)" : name);
  errno = chosen_errno;
  return true;
}

// ISO C has no cast from dlsym's object pointer to a function pointer.
#define NEXT(type, symbol)                  \
  static __typeof__(type) next;             \
  if (next == NULL) {                       \
    void* found = dlsym(RTLD_NEXT, symbol); \
    memcpy(&next, &found, sizeof next);     \
  }

int statx(int directory, const char* name, int flags, unsigned int mask, struct statx* status) {
  NEXT(int (*)(int, const char*, int, unsigned int, struct statx*), "statx");
  if (Fails("statx", name, false)) return -1;
  return next(directory, name, flags, mask, status);
}

#define BY_NAME(call, symbol, result_type)             \
  int symbol(const char* name, result_type* result) {  \
    NEXT(int (*)(const char*, result_type*), #symbol); \
    if (Fails(call, name, false)) return -1;           \
    return next(name, result);                         \
  }
#define BY_DESCRIPTOR(call, symbol, result_type) \
  int symbol(int fd, result_type* result) {      \
    NEXT(int (*)(int, result_type*), #symbol);   \
    if (Fails(call, NULL, true)) return -1;      \
    return next(fd, result);                     \
  }

BY_NAME("statfs", statfs, struct statfs)
BY_NAME("statfs", statfs64, struct statfs64)
BY_NAME("statfs", statvfs, struct statvfs)
BY_NAME("statfs", statvfs64, struct statvfs64)
BY_DESCRIPTOR("statfs", fstatfs, struct statfs)
BY_DESCRIPTOR("statfs", fstatfs64, struct statfs64)
BY_DESCRIPTOR("statfs", fstatvfs, struct statvfs)
BY_DESCRIPTOR("statfs", fstatvfs64, struct statvfs64)
BY_NAME("lstat", lstat, struct stat)
BY_NAME("lstat", lstat64, struct stat64)

int fstatat(int directory, const char* name, struct stat* status, int flags) {
  NEXT(int (*)(int, const char*, struct stat*, int), "fstatat");
  if (Fails("lstat", name, false)) return -1;
  return next(directory, name, status, flags);
}

int fstatat64(int directory, const char* name, struct stat64* status, int flags) {
  NEXT(int (*)(int, const char*, struct stat64*, int), "fstatat64");
  if (Fails("lstat", name, false)) return -1;
  return next(directory, name, status, flags);
}

int faccessat(int directory, const char* name, int mode, int flags) {
  NEXT(int (*)(int, const char*, int, int), "faccessat");
  if (Fails("faccessat", name, false)) return -1;
  return next(directory, name, mode, flags);
}

int access(const char* name, int mode) {
  NEXT(int (*)(const char*, int), "access");
  if (Fails("faccessat", name, false)) return -1;
  return next(name, mode);
}

// Declared here, as its header comes with libcap and not with the C library.
int capget(void* header, void* data);

int capget(void* header, void* data) {
  NEXT(int (*)(void*, void*), "capget");
  if (Fails("capget", NULL, true)) return -1;
  return next(header, data);
}

// Every other call goes through as made: the kernel reads no more arguments
// than the call has, so passing six is harmless.
long syscall(long number, ...) {
  NEXT(long (*)(long, ...), "syscall");
  va_list arguments;
  va_start(arguments, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(arguments, long);
  va_end(arguments);
  if (number == SYS_capget && Fails("capget", NULL, true)) return -1;
  return next(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
