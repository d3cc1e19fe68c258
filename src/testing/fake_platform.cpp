#include "testing/fake_platform.h"

namespace tarvine::testing {

int FakePlatform::PendingSignal() const {
  const bool arrived =
      signal_after_renames_ >= 0 && directory_.rename_calls() >= signal_after_renames_;
  return arrived ? signal_ : 0;
}

void FakePlatform::SignalAfterRenames(int renames, int signal) {
  signal_after_renames_ = renames;
  signal_ = signal;
}

}  // namespace tarvine::testing
