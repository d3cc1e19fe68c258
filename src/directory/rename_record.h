// SPDX-License-Identifier: MIT
// What became of each rename the program asked for, in the platform's own
// terms: the program's routines see only the DOS code, while the user is
// told the reason in plain words once the run is over.
#ifndef TARVINE_DIRECTORY_RENAME_RECORD_H_
#define TARVINE_DIRECTORY_RENAME_RECORD_H_

#include <cstdint>
#include <string>

#include "base/text.h"
#include "directory/dos_error.h"
#include "directory/system_error.h"

namespace tarvine {

enum class Refusal : std::uint8_t {
  kNone,              // renamed
  kInvalidName,       // the new name is no valid 8.3 name
  kDeviceName,        // the new name is a device's, which the system keeps for it
  kTaken,             // an entry holds the new name, ignoring case
  kCreatedMeanwhile,  // another program created the new name since the read
  kSystem,            // the system refused it, for `error`
  // The file system can neither rename without replacing nor claim the new
  // name first (`error` says which call it lacks).
  kNoSafeRename,
  // The file system renames no directory onto the claim of its new name
  // (`error` is its answer), and cannot rename it without replacing.
  kNoSafeDirectoryRename,
  // Another program wrote into the claim of the new name: what it wrote is
  // kept there, unless `error` says why not.
  kWrittenIntoClaim,
};

// Why a rename that a dry run judged possible may still be refused when it is
// made: what only trying can tell.
enum class Caution : std::uint8_t {
  kNone,
  kFull,              // the file system has (nearly) no space left for the user
  kOverlayDirectory,  // a directory of an overlay, which may come from its lower layer
  kFuse,              // a FUSE file system, whose support of renames is unknown
  kCannotTell,        // a fact the rename hinges on could not be read, for `error`
};

struct RenameRecord {
  std::string old_name;
  std::string new_name;
  Refusal refusal = Refusal::kNone;
  // For kSystem, kNoSafeRename, kNoSafeDirectoryRename, kWrittenIntoClaim
  // and kCannotTell.
  SystemError error{};
  Text<12> taken_by{};               // the entry that has the name, for kTaken
  Caution caution = Caution::kNone;  // of a dry rename judged possible; never of a real one

  bool renamed() const { return refusal == Refusal::kNone; }
  void Refuse(Refusal why, SystemError system_error = {}) {
    refusal = why;
    error = system_error;
  }
  // The code DOS gives for the same outcome.
  DosError code() const;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_RENAME_RECORD_H_
