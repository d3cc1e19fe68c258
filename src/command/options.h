// SPDX-License-Identifier: MIT
// The options a Linux user expects on top of the program's own command line:
// the whole words --dry-run, --help, --version, --undo and --verbose,
// wherever they stand and however their look-alikes were pasted, are taken
// out before the command tail is formed, so the other words are read
// exactly as the program reads them.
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
  // it as something else, or empty. Each word is looked at with look-alikes
  // folded (FoldLookAlikes): a word whose dash they hide is an option
  // wherever it stands; a word beginning with a plain dash is one after the
  // words the mode reads (the third for FRONT and END, the fourth for INSERT
  // and NEW), or in NEW's number position unless it is a number there. A
  // user who types -n or --dryrun, or pastes an option, does not want a real
  // run.
  std::string unknown_option;
  // For standard error, a line "tarvine: read WORD as OPTION" for each
  // option given in look-alikes, which the user should know was taken.
  std::string read_as;
};

Options ReadOptions(const std::vector<std::string>& arguments);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_OPTIONS_H_
