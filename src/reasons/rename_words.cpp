// SPDX-License-Identifier: MIT
#include "reasons/rename_words.h"

#include "base/as_typed.h"
#include "base/text.h"

namespace tarvine {

// Words the outcome of renames for the user. RefusalReason and CautionReason each switch on a kind
// and pass the system error, where the kind carries one to explain, to SystemReason. That goes by
// the error's DOS code and falls back on the error's own text, so an error without a phrase here
// is still explained.
std::string SystemReason(SystemError error) {
  switch (error.code()) {
    case DosError::kFileNotFound:
      return "the entry is gone";
    case DosError::kWriteProtected:
      return "read-only file system";
    case DosError::kAccessDenied:
      // Of the refusals DOS calls access denied, only a permission is worded
      // here; the rest (a name that exists, a directory not empty) are told
      // in the system's own words.
      if (error.denied()) return "permission denied";
      break;
    case DosError::kNotSameDevice:
      return "on another device";
    case DosError::kIoError:
      return "an input/output error";
    default:
      break;
  }
  return error.text();
}

std::string RefusalReason(const RenameRecord& record) {
  switch (record.refusal) {
    case Refusal::kNone:
      return "";
    case Refusal::kInvalidName:
      return "not a valid 8.3 name";
    case Refusal::kDeviceName:
      return "the name of a device";
    case Refusal::kTaken:
      // A NEW run can give an entry its own number again.
      if (EqualIgnoringCase(record.old_name, record.new_name)) return "already has that name";
      // Reached when the two names differ by more than case, so the holder is named.
      return "taken by " + std::string(record.taken_by.view());
    case Refusal::kCreatedMeanwhile:
      return "created by another program meanwhile";
    case Refusal::kSystem:
      return SystemReason(record.error);
    case Refusal::kNoSafeRename:
      // The error's own text is used here, not the shorter wording of SystemReason.
      return "the file system cannot rename without replacing, nor claim the new name first: " +
             record.error.text();
    case Refusal::kNoSafeDirectoryRename:
      return "the file system cannot rename a directory without replacing, nor onto the claim of "
             "its new name";
    case Refusal::kWrittenIntoClaim:
      // The error decides the ending: a failed one means the copy was not made and the data is
      // lost, otherwise the data is still under the new name.
      return "another program wrote into " + record.new_name + " as it was claimed; " +
             (record.error.failed() ? "what it wrote is lost, as it could not be copied: " +
                                          SystemReason(record.error)
                                    : "what it wrote is kept there");
  }
  // With no default above, a compiler can warn when a new enumerator has no case; this return
  // covers a value outside them.
  return "";
}

std::string CautionReason(Caution caution, SystemError error) {
  switch (caution) {
    case Caution::kNone:
      return "";
    case Caution::kFull:
      return "the file system is full";
    case Caution::kOverlayDirectory:
      return "a directory of an overlay file system";
    case Caution::kFuse:
      return "on a FUSE file system";
    case Caution::kCannotTell:
      // The one caution that reads the error; the others ignore it.
      return "cannot tell: " + SystemReason(error);
  }
  return "";
}

std::string Counted(std::size_t done, std::size_t entries) {
  // The noun follows the total, not the number done: "0 of 1 entry", but "1 of 3 entries" and "0
  // of 0 entries".
  return std::to_string(done) + " of " + std::to_string(entries) +
         (entries == 1 ? " entry" : " entries");
}

std::string RenameArrow(std::string_view old_name, std::string_view new_name) {
  return AsTyped(old_name) + " -> " + AsTyped(new_name);
}

}  // namespace tarvine
