// SPDX-License-Identifier: MIT
#include "testing/fake_platform.h"

namespace tarvine::testing {

// Counts console changes and file calls on one counter, so that a test can order them and time a
// signal. The observers set here hold this object's address, so it must stay where it was built.
FakePlatform::FakePlatform(std::vector<std::string> entries) : directory_(std::move(entries)) {
  console_.set_observer(this);
  directory_.set_call_observer([this] { file_call_steps_.push_back(++steps_); });
}

int FakePlatform::PendingSignal() const {
  signal_check_steps_.push_back(steps_);
  // Set to 3, the signal is absent at step 2 and pending from step 3 on; a negative setting means
  // none.
  const bool arrived = signal_after_steps_ >= 0 && steps_ >= signal_after_steps_;
  return arrived ? signal_ : 0;
}

DosError FakePlatform::BeforeRenames(const std::vector<AcceptedRename>& renames) {
  file_calls_before_renames_ = static_cast<int>(directory_.log().size());
  for (const AcceptedRename& rename : renames) {
    accepted_renames_.push_back(std::string(rename.old_name.view()) + " " +
                                std::string(rename.new_name.view()));
  }
  return DosError::kNone;
}

void FakePlatform::SignalAfterSteps(int steps, int signal) {
  signal_after_steps_ = steps;
  signal_ = signal;
}

}  // namespace tarvine::testing
