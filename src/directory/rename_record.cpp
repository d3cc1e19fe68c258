// SPDX-License-Identifier: MIT
#include "directory/rename_record.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/as_typed.h"
#include "base/text.h"
#include "directory/errno_to_dos.h"

namespace tarvine {

std::string SystemReason(int error) {
  switch (error) {
    case ENOENT:
      return "the entry is gone";
    case EROFS:
      return "read-only file system";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EXDEV:
      return "on another device";
    case EIO:
      return "an input/output error";
    default:
      return std::strerror(error);
  }
}


DosError RenameRecord::code() const {
  switch (refusal) {
    case Refusal::kNone:
      return DosError::kNone;
    case Refusal::kSystem:
      return DosErrorFromErrno(error);
    default:
      return DosError::kAccessDenied;
  }
}

std::string RefusalReason(const RenameRecord& record) {
  switch (record.refusal) {
    case Refusal::kNone:
      return "";
    case Refusal::kInvalidName:
      return "not a valid 8.3 name";
    case Refusal::kTaken:
      // A NEW run can give an entry its own number again.
      if (EqualIgnoringCase(record.old_name, record.new_name)) return "already has that name";
      return "taken by " + std::string(record.taken_by.view());
    case Refusal::kCreatedMeanwhile:
      return "created by another program meanwhile";
    case Refusal::kSystem:
      return SystemReason(record.error);
    case Refusal::kNoSafeRename:
      return std::string("the file system cannot rename without replacing, nor claim the new "
                         "name first: ") +
             std::strerror(record.error);
    case Refusal::kNoSafeDirectoryRename:
      return "the file system cannot rename a directory without replacing, nor onto the claim of "
             "its new name";
    case Refusal::kWrittenIntoClaim:
      return "another program wrote into " + record.new_name + " as it was claimed; " +
             (record.error == 0 ? "what it wrote is kept there"
                                : "what it wrote is lost, as it could not be copied: " +
                                      SystemReason(record.error));
  }
  return "";
}

std::string CautionReason(Caution caution, int error) {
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
      return "cannot tell: " + SystemReason(error);
  }
  return "";
}

std::string Counted(std::size_t done, std::size_t entries) {
  return std::to_string(done) + " of " + std::to_string(entries) +
         (entries == 1 ? " entry" : " entries");
}

std::string RenameArrow(std::string_view old_name, std::string_view new_name) {
  return AsTyped(old_name) + " -> " + AsTyped(new_name);
}

}  // namespace tarvine
