#pragma once
// The computer's clock as the remote and automation SYSTem date and time reach it: the local
// date and time now, and setting them. Setting needs the system's permission; a refusal is
// reported, never worked around. Tests install a fake.
#include <cstdint>

namespace orbel::platform {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class SystemClock {
public:
  virtual ~SystemClock() = default;
  virtual LocalDateTime Now() const = 0;
  // The fields come checked (a day that exists, a time of day); false when the system refuses.
  virtual bool Set(const LocalDateTime& local) = 0;
};

// The installed clock; the computer's own while none is installed. Null puts it back.
SystemClock& InstalledSystemClock();
void InstallSystemClock(SystemClock* clock);

}  // namespace orbel::platform
