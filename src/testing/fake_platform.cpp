// SPDX-License-Identifier: MIT
#include "testing/fake_platform.h"

namespace tarvine::testing {

FakePlatform::FakePlatform(std::vector<std::string> entries) : directory_(std::move(entries)) {
  console_.set_observer(this);
  directory_.set_call_observer([this] { file_call_steps_.push_back(++steps_); });
}

int FakePlatform::PendingSignal() const {
  signal_check_steps_.push_back(steps_);
  const bool arrived = signal_after_steps_ >= 0 && steps_ >= signal_after_steps_;
  return arrived ? signal_ : 0;
}

void FakePlatform::SignalAfterSteps(int steps, int signal) {
  signal_after_steps_ = steps;
  signal_ = signal;
}

}  // namespace tarvine::testing
