// SPDX-License-Identifier: MIT
// The runs still to be sorted wait on a stack of index pairs: each
// partition puts its right-hand run there and goes on with the left-hand
// one. Runs on the stack never overlap, so FileCount pairs always suffice.
#include "files/sort.h"

#include <utility>
#include <vector>

#include "screens/progress_screen.h"

namespace tarvine {
namespace {

struct Run {
  int left;
  int right;
};

// Where the two scans of a partition stopped: i beyond j.
struct Crossing {
  int i;
  int j;
};

// Partitions run.left..run.right around a copy of its middle entry.
Crossing Partition(Program& p, Run run) {
  int i = run.left;
  int j = run.right;
  const FileName pivot = p.NameTable[(run.left + run.right) / 2];
  do {
    while (p.NameTable[i] < pivot) ++i;
    while (pivot < p.NameTable[j]) --j;
    if (i <= j) {
      std::swap(p.NameTable[i], p.NameTable[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  return {i, j};
}

}  // namespace

void SortNames(Program& p) {
  if (p.FileCount < 1) return;
  std::vector<Run> pending;
  pending.reserve(static_cast<std::size_t>(p.FileCount));
  pending.push_back({1, p.FileCount});
  std::size_t turns = 0;
  do {
    Run run = pending.back();
    pending.pop_back();
    do {
      TurnSortSpinner(p, turns++);

      const Crossing crossing = Partition(p, run);
      if (crossing.i < run.right) pending.push_back({crossing.i, run.right});
      run.right = crossing.j;
    } while (run.left < run.right);
  } while (!pending.empty());
}

}  // namespace tarvine
