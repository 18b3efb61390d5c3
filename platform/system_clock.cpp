#include "platform/system_clock.h"

#include <ctime>

namespace orbel::platform {
namespace {

class ComputerClock final : public SystemClock {
public:
  LocalDateTime Now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  }
  // Without the privilege to set the clock (the program never runs as root) the call fails.
  bool Set(const LocalDateTime& l) override {
    std::tm t{};
    t.tm_year = l.year - 1900;
    t.tm_mon = l.month - 1;
    t.tm_mday = l.day;
    t.tm_hour = l.hour;
    t.tm_min = l.minute;
    t.tm_sec = l.second;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1)) return false;
    const timespec ts{when, 0};
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
  }
};

ComputerClock gComputerClock;
SystemClock* gInstalled = nullptr;

}  // namespace

SystemClock& InstalledSystemClock() { return gInstalled ? *gInstalled : gComputerClock; }
void InstallSystemClock(SystemClock* clock) { gInstalled = clock; }

}  // namespace orbel::platform
