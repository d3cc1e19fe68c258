// SPDX-License-Identifier: MIT
#include "undo/windows_private_files.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>

namespace tarvine {
namespace {

std::wstring UserSid() {
  const ProcessUser user = UserOfThisProcess();
  wchar_t* sid = nullptr;
  EXPECT_TRUE(ConvertSidToStringSidW(user.sid(), &sid));
  std::wstring text = sid;
  LocalFree(sid);
  return text;
}

// Whether the security `sddl` describes, "$" standing for the user, is the
// user's alone.
bool UsersAlone(std::wstring sddl) {
  const std::wstring user = UserSid();
  for (std::size_t at; (at = sddl.find(L'$')) != sddl.npos;) sddl.replace(at, 1, user);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  ACL* dacl = nullptr;
  PSID owner = nullptr;
  EXPECT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
  EXPECT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
  const bool alone = IsUsersAlone(owner, present ? dacl : nullptr, UserOfThisProcess().sid());
  LocalFree(descriptor);
  return alone;
}

TEST(WindowsPrivateFilesTest, OnlyTheUserSystemAndTheAdministratorsMayWrite) {
  struct Case {
    const wchar_t* sddl;
    bool users_alone;
  };
  const Case cases[] = {
      {L"O:$D:P(A;OICI;FA;;;$)", true},
      {L"O:$D:P(A;;FA;;;$)(A;;FA;;;SY)(A;;FA;;;BA)", true},
      {L"O:$D:P(A;;FA;;;$)(A;;FR;;;WD)", true},        // Everyone may read
      {L"O:$D:P(A;;FA;;;$)(A;OICIIO;FA;;;WD)", true},  // only what is made inside
      {L"O:$D:P(A;;FA;;;$)(D;;FA;;;WD)", true},        // a denial grants nothing
      {L"O:$D:P(A;;FA;;;$)(A;;FW;;;WD)", false},       // Everyone may write
      {L"O:$D:P(A;;FA;;;$)(A;;0x4;;;BU)", false},      // append, or add a file
      {L"O:$D:P(A;;FA;;;$)(A;;SD;;;AU)", false},       // delete
      {L"O:$D:P(A;;FA;;;$)(A;;WD;;;WD)", false},       // change who may
      {L"O:$D:P(A;;FA;;;$)(A;;GA;;;BG)", false},       // all
      {L"O:SYD:P(A;;FA;;;$)", false},                  // not the user's
      {L"O:$", false},                                 // no DACL: anyone may
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.users_alone, UsersAlone(c.sddl)) << c.sddl;
  }
}

}  // namespace
}  // namespace tarvine
