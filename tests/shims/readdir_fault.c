// SPDX-License-Identifier: MIT
// Preloaded into the program by the tests: once readdir has given
// TARVINE_READDIR_FAULT_AFTER entries besides "." and "..", it fails once
// with EIO, then reads on, as a directory on a failing disk or a stale
// network mount may.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

static int IsDotEntry(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

struct dirent* readdir(DIR* directory) {
  static struct dirent* (*real_readdir)(DIR*);
  static long before_fault = -1;  // -1: no fault to come
  if (real_readdir == NULL) {
    // ISO C has no cast from dlsym's object pointer to a function pointer.
    void* symbol = dlsym(RTLD_NEXT, "readdir");
    memcpy(&real_readdir, &symbol, sizeof real_readdir);
    const char* after = getenv("TARVINE_READDIR_FAULT_AFTER");
    if (after != NULL) before_fault = atol(after);
  }
  if (before_fault == 0) {
    before_fault = -1;
    errno = EIO;
    return NULL;
  }
  struct dirent* entry = real_readdir(directory);
  if (entry != NULL && before_fault > 0 && !IsDotEntry(entry->d_name)) --before_fault;
  return entry;
}
