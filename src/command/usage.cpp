// SPDX-License-Identifier: MIT
#include "command/usage.h"

namespace tarvine {

// The adjacent literals join into one string, so each piece needs its own line feed and no comma
// may stand between them. The facts are written out by hand: the range 1 to 8 repeats the limits
// ParseCommandLine checks for INSERT, and the exit codes repeat what the runs return. A change
// there has to be made here too.
std::string Usage() {
  return "This is the help screen; nothing went wrong.\n"
         "\n"
         "Usage: tarvine MASK TEXT FRONT|END [OPTION]...\n"
         "       tarvine MASK TEXT INSERT|NEW NUMBER [OPTION]...\n"
         "       tarvine --undo [--dry-run]\n"
         "Renames each entry of the current directory whose 8.3 name matches MASK,\n"
         "with TEXT in front, at position NUMBER (1 to 8), at the end, or as a new\n"
         "name of TEXT and a running number from NUMBER. Quote a MASK with * or ?.\n"
         "\n"
         "Options, anywhere on the command line:\n"
         "  --dry-run   renames nothing, but goes through the run and lists its outcome\n"
         "  --help      shows the help screen and this usage, and exits with 0\n"
         "  --undo      takes back the latest run in this directory; --dry-run lists it\n"
         "  --verbose   lists after a real run what it did\n"
         "  --version   prints the version\n"
         "\n"
         "The exit status tells how the run ended: 0 all renamed, 1 some refused,\n"
         "2 to 4 and 6 nothing renamed, 5 the output not written. EXIT STATUS in\n"
         "the manual explains each; the whole manual: man tarvine\n";
}

}  // namespace tarvine
