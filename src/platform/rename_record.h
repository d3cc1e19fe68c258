// SPDX-License-Identifier: MIT
// What became of each rename the program asked for, in the platform's own
// terms: the program's routines see only the DOS code, while the user is
// told the reason in plain words once the run is over.
#ifndef TARVINE_PLATFORM_RENAME_RECORD_H_
#define TARVINE_PLATFORM_RENAME_RECORD_H_

#include <cstdint>
#include <string>

#include "platform/dos_error.h"

namespace tarvine {

enum class Refusal : std::uint8_t {
  kNone,              // renamed
  kInvalidName,       // the new name is no valid 8.3 name
  kTaken,             // an entry holds the new name, ignoring case
  kCreatedMeanwhile,  // another program created the new name since the read
  kSystem,            // the system refused it, for `error`
};

struct RenameRecord {
  std::string old_name;
  std::string new_name;
  Refusal refusal = Refusal::kNone;
  int error = 0;       // the errno, for kSystem
  std::string holder;  // the entry that holds the name, for kTaken

  bool renamed() const { return refusal == Refusal::kNone; }
  // The code DOS gives for the same outcome.
  DosError code() const;
};

// Why a refused rename was refused, in plain words.
std::string RefusalReason(const RenameRecord& record);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_RENAME_RECORD_H_
