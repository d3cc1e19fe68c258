// SPDX-License-Identifier: MIT
// What sets a real run apart from a dry one, and both from --help: chosen
// once, from the options, into the services the run is given. Nothing the
// run calls asks which it is: a dry run's renames can only judge, and it
// keeps no record, because it is given none that writes.
#ifndef TARVINE_COMMAND_RUN_SERVICES_H_
#define TARVINE_COMMAND_RUN_SERVICES_H_

#include <memory>
#include <string>
#include <vector>

#include "command/options.h"
#include "directory/rename_maker.h"
#include "directory/run_directory.h"
#include "program/halt.h"
#include "program/program.h"

namespace tarvine {

// The record a run keeps of its renames, for --undo to take them back.
class RunRecord {
 public:
  virtual ~RunRecord() = default;
  // Keeps it before the first of `renames` is made in `directory`.
  virtual void Keep(const std::vector<AcceptedRename>& renames, const RunDirectory& directory) = 0;
  // Writes it again with what became of each rename in `made`: the lines
  // for standard error that say it was not kept or not finished, or none.
  virtual std::string Finish(const std::vector<RenameRecord>& made) = 0;
};

// What a run tells after its final screen, besides why it ended.
class RunReport {
 public:
  virtual ~RunReport() = default;
  // Takes what only the state the run ended in tells, before it is left.
  virtual void NoteTheEnd(const Program& /*program*/, const RunResult& /*result*/) {}
  // For standard error: why renames in `directory` were refused.
  virtual std::string Refusals(const RunDirectory& directory) const = 0;
  // For standard output: the list for a run that ended as `result`, or
  // nothing.
  virtual std::string List(const RunDirectory& directory, const RunResult& result) const = 0;
  // What the list is called where it cannot be written.
  virtual const char* list_name() const = 0;
};

struct RunServices {
  std::unique_ptr<RenameMaker> renames;
  std::unique_ptr<RunRecord> record;
  std::unique_ptr<RunReport> report;
};

// The services of the run `options` ask for.
RunServices ServicesFor(const Options& options);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_RUN_SERVICES_H_
