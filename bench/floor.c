// SPDX-License-Identifier: MIT
// The least a renamer must do, against which the benchmark measures the
// program; in C, so that no language runtime adds to its start-up. "floor
// rename SUFFIX" reads the current directory and renames every entry whose
// name ends in SUFFIX to "X" + its name, in ascending order of the names (the
// order the program must keep), never replacing anything, once it has kept a
// record of the renames as the program keeps its undo record. "floor back
// PREFIX" takes such a run back as the program's undo does: it reads that
// record whole, then renames every entry whose name begins with PREFIX to its
// name without it, latest first (in descending order of the names), each
// after an lstat of it (the program checks each entry's identity before it
// renames it back), never replacing anything. "floor refuse SUFFIX" reads
// the directory as far as the 3001st entry whose name ends in SUFFIX and
// exits with 3, as a run refuses more matches than its table holds.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int compare_names(const void* a, const void* b) {
  return strcmp(*(char* const*)a, *(char* const*)b);
}

static int ends_with(const char* name, const char* suffix) {
  const size_t length = strlen(name);
  const size_t suffix_length = strlen(suffix);
  return length >= suffix_length && strcmp(name + length - suffix_length, suffix) == 0;
}

static int starts_with(const char* name, const char* prefix) {
  return strncmp(name, prefix, strlen(prefix)) == 0;
}

typedef int (*name_test)(const char* name, const char* part);

// The names that pass `test` with `part`.
static size_t read_names(name_test test, const char* part, char*** names) {
  size_t count = 0;
  size_t capacity = 0;
  DIR* directory = opendir(".");
  if (directory == NULL) return 0;
  struct dirent* entry;
  while ((entry = readdir(directory)) != NULL) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    if (!test(entry->d_name, part)) continue;
    if (count == capacity) {
      capacity = capacity == 0 ? 1024 : capacity * 2;
      *names = realloc(*names, capacity * sizeof **names);
    }
    (*names)[count++] = strdup(entry->d_name);
  }
  closedir(directory);
  return count;
}

// The path of `name` in $XDG_STATE_HOME, where the program keeps its undo
// records; 0, or -1 without that folder.
static int state_path(char* path, size_t size, const char* name) {
  const char* state = getenv("XDG_STATE_HOME");
  if (state == NULL) return -1;
  snprintf(path, size, "%s/%s", state, name);
  return 0;
}

// A file of the undo record's size, written as the program writes it: whole
// under a temporary name in $XDG_STATE_HOME, then renamed into place.
static void keep_record(char** names, size_t count) {
  char path[4096];
  char temporary[4096];
  if (state_path(path, sizeof path, "floor.record") != 0 ||
      state_path(temporary, sizeof temporary, ".floor.record.tmp") != 0) {
    return;
  }
  FILE* record = fopen(temporary, "w");
  if (record == NULL) return;
  fprintf(record, "tarvine undo record 1\ndirectory 65024 10953457 /tmp/bench\n"
                  "state pending\nentries %zu\n", count);
  for (size_t i = 0; i < count; ++i) {
    fprintf(record, "entry 65024 10953473 %s X%s\n", names[i], names[i]);
  }
  fputs("checksum d607340ab58073a1\n", record);
  if (fclose(record) == 0) rename(temporary, path);
}

// Reads the file keep_record wrote into memory, whole, as the program reads
// an undo record before it takes a run back; 0, or -1 when it cannot.
static int read_record(void) {
  char path[4096];
  if (state_path(path, sizeof path, "floor.record") != 0) return -1;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    close(fd);
    return -1;
  }
  // A byte beyond its size, so that the last read finds the end.
  const size_t capacity = (size_t)status.st_size + 1;
  char* text = malloc(capacity);
  size_t taken = 0;
  ssize_t n = -1;
  while (text != NULL && (n = read(fd, text + taken, capacity - taken)) > 0) taken += (size_t)n;
  free(text);
  close(fd);
  return n == 0 ? 0 : -1;
}

static int rename_all(const char* suffix) {
  char** names = NULL;
  const size_t count = read_names(ends_with, suffix, &names);
  qsort(names, count, sizeof *names, compare_names);
  keep_record(names, count);
  int failures = 0;
  char new_name[300];
  for (size_t i = 0; i < count; ++i) {
    snprintf(new_name, sizeof new_name, "X%s", names[i]);
    if (renameat2(AT_FDCWD, names[i], AT_FDCWD, new_name, RENAME_NOREPLACE) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

static int back_all(const char* prefix) {
  if (read_record() != 0) return 1;
  char** names = NULL;
  const size_t count = read_names(starts_with, prefix, &names);
  qsort(names, count, sizeof *names, compare_names);
  const size_t prefix_length = strlen(prefix);
  int failures = 0;
  struct stat status;
  for (size_t i = count; i-- > 0;) {
    if (lstat(names[i], &status) != 0 ||
        renameat2(AT_FDCWD, names[i], AT_FDCWD, names[i] + prefix_length, RENAME_NOREPLACE) != 0) {
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

// The most matches a run takes.
enum { kMostMatches = 3000 };

static int refuse_too_many(const char* suffix) {
  DIR* directory = opendir(".");
  if (directory == NULL) return 1;
  size_t matches = 0;
  struct dirent* entry;
  while (matches <= kMostMatches && (entry = readdir(directory)) != NULL) {
    if (ends_with(entry->d_name, suffix)) ++matches;
  }
  closedir(directory);
  return matches > kMostMatches ? 3 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "rename") == 0) return rename_all(argv[2]);
  if (argc == 3 && strcmp(argv[1], "back") == 0) return back_all(argv[2]);
  if (argc == 3 && strcmp(argv[1], "refuse") == 0) return refuse_too_many(argv[2]);
  return 2;
}
