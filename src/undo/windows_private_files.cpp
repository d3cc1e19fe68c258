// SPDX-License-Identifier: MIT
#include "undo/windows_private_files.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "undo/windows_last_error.h"

namespace tarvine {
namespace {

// Every right that changes a file or a folder's entries, or who may.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                     FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// SYSTEM and the Administrators, who may write anything of the user's.
bool MayWriteAnyway(PSID sid) {
  // Matches these two SIDs themselves, not their members: an entry naming another administrator's
  // own account still counts as another writer.
  return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

// Includes kinds IsUsersAlone cannot read, so that they reach its refusal instead of being passed
// over like denials.
bool IsAllowing(BYTE type) {
  switch (type) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsUsersAlone(PSID owner, const ACL* dacl, PSID user) {
  // The owner counts before any entry does, since an owner may rewrite the DACL whatever it says.
  // A DACL with no entries passes: it grants nobody anything.
  if (owner == nullptr || !EqualSid(owner, user) || dacl == nullptr) return false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(const_cast<ACL*>(dacl), i, &entry)) return false;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    // Denials are skipped, not weighed against grants: a write grant to Everyone fails the file
    // even behind a denial to Everyone.
    if (!IsAllowing(header->AceType) || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    // The one kind of allowing entry whose trustee stands at its start.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kWriteRights) == 0) continue;
    // The SID lies inside the entry from this field on, so it lasts only as long as the ACL.
    auto* trustee = const_cast<DWORD*>(&allowed->SidStart);
    if (!EqualSid(trustee, user) && !MayWriteAnyway(trustee)) return false;
  }
  return true;
}

// Points into token_user's buffer, so the ProcessUser must outlive the pointer, and error must be
// checked first.
PSID ProcessUser::sid() const {
  return reinterpret_cast<const TOKEN_USER*>(token_user.data())->User.Sid;
}

ProcessUser UserOfThisProcess() {
  ProcessUser user;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    user.error = LastError();
    return user;
  }
  DWORD size = 0;
  // Expected to fail: with no buffer it only reports the size needed. If size stays 0, the error
  // read below is this call's.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  user.token_user.resize(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.token_user.data(), size, &size)) {
    // Read before CloseHandle, which could replace it.
    user.error = LastError();
  }
  CloseHandle(token);
  return user;
}

SystemError ReadWhetherUsersAlone(HANDLE handle, bool& users_alone) {
  const ProcessUser user = UserOfThisProcess();
  if (user.error.failed()) return user.error;
  PSID owner = nullptr;
  ACL* dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      &owner, nullptr, &dacl, nullptr, &descriptor);
  // GetSecurityInfo returns its error code rather than leaving it for GetLastError. users_alone is
  // left untouched on failure.
  if (error != ERROR_SUCCESS) return {static_cast<int>(error)};
  // owner and dacl point into descriptor, so the verdict must come before it is freed.
  users_alone = IsUsersAlone(owner, dacl, user.sid());
  LocalFree(descriptor);
  return {};
}

UsersAloneSecurity::UsersAloneSecurity(bool folder) {
  const ProcessUser user = UserOfThisProcess();
  wchar_t* sid = nullptr;
  if (user.error.failed()) {
    error_ = user.error;
    return;
  }
  if (!ConvertSidToStringSidW(user.sid(), &sid)) {
    error_ = LastError();
    return;
  }
  // For a folder and SID S this gives O:SD:P(A;OICI;FA;;;S); for a file the inheritance flags stay
  // empty.
  const std::wstring text =
      std::wstring(L"O:") + sid + L"D:P(A;" + (folder ? L"OICI" : L"") + L";FA;;;" + sid + L")";
  LocalFree(sid);
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                            &descriptor_, nullptr)) {
    error_ = LastError();
    return;
  }
  // Borrows descriptor_, so attributes() is good only while this object lives. FALSE keeps child
  // processes from inheriting the handle.
  attributes_ = {sizeof attributes_, descriptor_, FALSE};
}

// Does nothing where the constructor gave up early and descriptor_ is still null.
UsersAloneSecurity::~UsersAloneSecurity() { LocalFree(descriptor_); }

}  // namespace tarvine
