// SPDX-License-Identifier: MIT
// The least the Windows program must do for a run of renames, against
// which the benchmark measures it under wine; in C, so that no language
// runtime adds to its start-up. "floor.exe rename SUFFIX" lists the current
// directory as the program lists it (FindFirstFileExW with the short names,
// in large fetches) and renames every entry whose name ends in SUFFIX to
// "X" + its name, in ascending order of the names (the order the program
// must keep), through MoveFileExW without a flag, which never replaces. The
// program keeps no undo record on Windows, so neither does this.
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static int compare_names(const void* a, const void* b) {
  return wcscmp(*(wchar_t* const*)a, *(wchar_t* const*)b);
}

static int ends_with(const wchar_t* name, const wchar_t* suffix) {
  const size_t length = wcslen(name);
  const size_t suffix_length = wcslen(suffix);
  return length >= suffix_length && wcscmp(name + length - suffix_length, suffix) == 0;
}

// The names that end in `suffix`.
static size_t read_names(const wchar_t* suffix, wchar_t*** names) {
  size_t count = 0;
  size_t capacity = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(L"*", FindExInfoStandard, &found, FindExSearchNameMatch, NULL,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!ends_with(found.cFileName, suffix)) continue;
    if (count == capacity) {
      capacity = capacity == 0 ? 1024 : capacity * 2;
      *names = realloc(*names, capacity * sizeof **names);
    }
    (*names)[count++] = _wcsdup(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

static int rename_all(const wchar_t* suffix) {
  wchar_t** names = NULL;
  const size_t count = read_names(suffix, &names);
  qsort(names, count, sizeof *names, compare_names);
  int failures = 0;
  wchar_t new_name[MAX_PATH + 1] = L"X";
  for (size_t i = 0; i < count; ++i) {
    wcsncpy(new_name + 1, names[i], MAX_PATH - 1);
    if (!MoveFileExW(names[i], new_name, 0)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && wcscmp(argv[1], L"rename") == 0) return rename_all(argv[2]);
  return 2;
}
