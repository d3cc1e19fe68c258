// SPDX-License-Identifier: MIT
// The state of one run. The program is a set of plain routines over what it
// calls its globals; here they are the fields of one Program, named as the
// program names them and zeroed when the run starts, so every run (and every
// test) begins from the same state.
#ifndef TARVINE_PROGRAM_PROGRAM_H_
#define TARVINE_PROGRAM_PROGRAM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/command_tail.h"
#include "platform/platform.h"
#include "program/name_table.h"

namespace tarvine {

enum class Mode : std::int16_t { kNone = 0, kFront = 1, kInsert = 2, kEnd = 3, kNew = 4 };

struct Program {
  Program(Platform& run_platform, const std::vector<std::string>& arguments)
      : platform(run_platform), console(run_platform.console()), command_tail(arguments) {}

  Platform& platform;
  Console& console;
  CommandTail command_tail;

  // Display and the console as the run found it.
  std::uint8_t SavedTextAttr = 0;
  bool ColourDisplay = false;

  // The command line as understood.
  Text<12> FileMask;
  Text<8> AddText;
  Text<8> ModeWord;
  Mode RenameMode = Mode::kNone;
  std::int16_t InsertPos = 0;
  Text<12> NumberText;
  double StartNumber = 0;

  // The matched names and the passes over them.
  FileNameTable NameTable;
  std::int16_t FileCount = 0;
  std::int16_t NameIndex = 0;
  std::int16_t RefusedCount = 0;

  // The help screen was asked for (--help), so nothing is missing.
  bool HelpAsked = false;
};

}  // namespace tarvine

#endif  // TARVINE_PROGRAM_PROGRAM_H_
