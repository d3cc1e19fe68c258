// SPDX-License-Identifier: MIT
// Whether a file or folder is the user's alone, as OpenSSH asks it of its
// keys on Windows: its owner is the user the process runs as, and its DACL
// lets nobody else write it but SYSTEM and the Administrators, who may
// anyway. Another user who could plant a record could have any file of the
// user's renamed. And the security a record folder and its files are made
// with: the user's alone, whatever the folder around them lets others do.
#ifndef TARVINE_UNDO_WINDOWS_PRIVATE_FILES_H_
#define TARVINE_UNDO_WINDOWS_PRIVATE_FILES_H_

#include <windows.h>

#include <memory>
#include <vector>

#include "directory/system_error.h"

namespace tarvine {

// Whether `owner` is `user` and no entry of `dacl` lets another write. A
// null DACL lets everyone do anything; an entry that only passes to what is
// made inside applies to nothing here; an allowing entry of a kind whose
// trustee this does not read is taken to let another write.
bool IsUsersAlone(PSID owner, const ACL* dacl, PSID user);

// The user the process runs as, or the error of asking.
struct ProcessUser {
  std::vector<unsigned char> token_user;  // a TOKEN_USER and its SID
  SystemError error{};
  PSID sid() const;
};
ProcessUser UserOfThisProcess();

// Whether `handle`, opened with READ_CONTROL, is the user's alone: nothing
// where it is, false where not, or the error of reading its security.
SystemError ReadWhetherUsersAlone(HANDLE handle, bool& users_alone);

// The security of a folder or file made for the user alone: the user its
// owner and the one trustee of a protected DACL, with full control, which a
// folder's files and folders inherit.
class UsersAloneSecurity {
 public:
  explicit UsersAloneSecurity(bool folder);
  ~UsersAloneSecurity();
  UsersAloneSecurity(const UsersAloneSecurity&) = delete;
  UsersAloneSecurity& operator=(const UsersAloneSecurity&) = delete;

  // Nothing where it could not be made: error() says why.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }
  SystemError error() const { return error_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
  SystemError error_{};
};

}  // namespace tarvine

#endif  // TARVINE_UNDO_WINDOWS_PRIVATE_FILES_H_
