#pragma once
// A computer clock for tests: installed for the object's life, it answers the date and time it
// was given or last set, and refuses changes as the system does without the privilege when
// told to.
#include "platform/system_clock.h"

namespace orbel::test {

class FakeSystemClock final : public platform::SystemClock {
public:
  FakeSystemClock() { platform::InstallSystemClock(this); }
  ~FakeSystemClock() override { platform::InstallSystemClock(nullptr); }
  FakeSystemClock(const FakeSystemClock&) = delete;
  FakeSystemClock& operator=(const FakeSystemClock&) = delete;

  platform::LocalDateTime Now() const override { return now; }
  bool Set(const platform::LocalDateTime& local) override {
    ++setCalls;
    if (refuse) return false;
    now = local;
    return true;
  }

  platform::LocalDateTime now{2024, 6, 30, 23, 59, 58};
  bool refuse = false;
  int setCalls = 0;
};

}  // namespace orbel::test
