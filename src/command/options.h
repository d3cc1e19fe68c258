// SPDX-License-Identifier: MIT
// The options a Linux user expects on top of the program's own command line:
// the whole words --dry-run, --help, --version, --undo and --verbose,
// wherever they stand, are taken out before the command tail is formed, so
// the other words are read exactly as the program reads them.
#ifndef TARVINE_COMMAND_OPTIONS_H_
#define TARVINE_COMMAND_OPTIONS_H_

#include <string>
#include <vector>

namespace tarvine {

struct Options {
  bool dry_run = false;
  bool help = false;
  bool version = false;
  bool undo = false;
  bool verbose = false;
  std::vector<std::string> arguments;  // the rest, in order
  // The first word that looks like an option where the program would read
  // it as something else, or empty: a word beginning with a dash (or an en
  // or em dash) after the words the mode reads (the third for FRONT and END,
  // the fourth for INSERT and NEW), or in NEW's number position unless it is
  // a number there. A user who types -n or --dryrun does not want a real run.
  std::string unknown_option;
};

Options ReadOptions(const std::vector<std::string>& arguments);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_OPTIONS_H_
