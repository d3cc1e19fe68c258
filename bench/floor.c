// SPDX-License-Identifier: MIT
// The least a renamer must do, against which the benchmark measures the
// program; in C, so that no language runtime adds to its start-up. "floor
// rename SUFFIX" reads the current directory and renames every entry whose
// name ends in SUFFIX to "X" + its name, in ascending order of the names (the
// order the program must keep), never replacing anything, once it has kept a
// record of the renames as the program keeps its undo record. "floor read"
// only reads the directory: the floor of a run that reads it whole and then
// renames nothing.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int compare_names(const void* a, const void* b) {
  return strcmp(*(char* const*)a, *(char* const*)b);
}

static int ends_with(const char* name, const char* suffix) {
  const size_t length = strlen(name);
  const size_t suffix_length = strlen(suffix);
  return length >= suffix_length && strcmp(name + length - suffix_length, suffix) == 0;
}

// The names ending in `suffix`, or with `suffix` NULL only their count.
static size_t read_names(const char* suffix, char*** names) {
  size_t count = 0;
  size_t capacity = 0;
  DIR* directory = opendir(".");
  if (directory == NULL) return 0;
  struct dirent* entry;
  while ((entry = readdir(directory)) != NULL) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    if (suffix == NULL) {
      ++count;
      continue;
    }
    if (!ends_with(entry->d_name, suffix)) continue;
    if (count == capacity) {
      capacity = capacity == 0 ? 1024 : capacity * 2;
      *names = realloc(*names, capacity * sizeof **names);
    }
    (*names)[count++] = strdup(entry->d_name);
  }
  closedir(directory);
  return count;
}

// A file of the undo record's size, written as the program writes it: whole
// under a temporary name in $XDG_STATE_HOME, then renamed into place.
static void keep_record(char** names, size_t count) {
  const char* state = getenv("XDG_STATE_HOME");
  if (state == NULL) return;
  char path[4096];
  char temporary[4096];
  snprintf(path, sizeof path, "%s/floor.record", state);
  snprintf(temporary, sizeof temporary, "%s/.floor.record.tmp", state);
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

static int rename_all(const char* suffix) {
  char** names = NULL;
  const size_t count = read_names(suffix, &names);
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

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "rename") == 0) return rename_all(argv[2]);
  if (argc == 2 && strcmp(argv[1], "read") == 0) return read_names(NULL, NULL) > 0 ? 0 : 1;
  return 2;
}
