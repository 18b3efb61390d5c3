#include "vovizor/remote/remote_standards.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/data/class_data.h"
#include "calkit/data/measured_standards.h"
#include "foundation/abort.h"
#include "platform/event_loop.h"
#include "platform/stopwatch.h"
#include "vovizor/remote/remote_schedule.h"

namespace orbel {
// Named, not anonymous: the coroutines' frames hold a DeadlineRecheck (GCC warns of a frame
// whose member has internal linkage).
namespace remote_standards {

// The loop clock's count `ms` after start, in the stopwatch's ticks (whole nanoseconds up).
std::int64_t TicksAfter(std::int64_t start, double ms) {
  return start + static_cast<std::int64_t>(std::ceil(ms * 1e6));
}

// A single-shot timer asking the runner to look again at a deadline, so a wait ends there and
// not at the next slice; stopped when the wait ends first.
class DeadlineRecheck {
public:
  DeadlineRecheck(const ModuleProcedureSetting& s, std::int64_t deadline) {
    if (!platform::hasMainLoop() || !s.recheck) return;
    const std::int64_t left = deadline - platform::stopwatchTicks();
    if (left <= 0) return;
    timer_ = platform::mainLoop().startTimer(std::chrono::nanoseconds(left), s.recheck);
  }
  ~DeadlineRecheck() {
    if (timer_ && platform::hasMainLoop()) platform::mainLoop().stopTimer(*timer_);
  }
  DeadlineRecheck(const DeadlineRecheck&) = delete;
  DeadlineRecheck& operator=(const DeadlineRecheck&) = delete;

private:
  std::optional<platform::TimerId> timer_;
};

bool Stored(TCalData& cal, const RemoteStandardStep& step, int port) {
  if (step.subclass == 1) {
    const StdClass kind = step.calClass == kCalLoad ? StdClass::Load : StdClass::Open;
    return cal.Standards().Get(PortKey(kind, port)).IsSubclassDefined(1);
  }
  return step.calClass == kCalShort ? cal.IsShortMeasured(port)
         : step.calClass == kCalOpen ? cal.IsOpenMeasured(port)
                                     : cal.IsLoadMeasured(port);
}

}  // namespace remote_standards
using namespace remote_standards;

ProcedureTask<bool> WaitUntilElapsed(const ModuleProcedureSetting& s, std::int64_t start, double ms) {
  const std::int64_t deadline = TicksAfter(start, ms);
  const auto stopped = [&s] { return s.Stopped(); };
  DeadlineRecheck wake(s, deadline);
  WaitWhile waiting{[deadline, stopped] { return !stopped() && platform::stopwatchTicks() < deadline; }};
  co_await waiting;
  co_return !stopped();
}

ProcedureTask<bool> MeasureRemoteStandards(const ModuleProcedureSetting& s, TChannel& channel, int port, int type,
                                           std::int64_t start, int dwellMs) {
  TCalData& cal = GetTCalData(channel);
  CalMeasureState& state = *s.calMeasure;
  const auto stopped = [&s] { return s.Stopped(); };
  for (const RemoteStandardStep& step : RemoteStandardSchedule(type, dwellMs)) {
    if (step.subclass == 1) cal.SetModuleMeasured(true);
    const bool due = co_await WaitUntilElapsed(s, start, step.startMs);
    if (!due) co_return false;
    CalStandardRequest request{.stdClass = step.calClass, .subclass = step.subclass, .receiver = port, .source = port};
    request.owner = s.owner;
    request.requester = s.requester;
    std::uint64_t number = 0;
    try {
      number = MeasureCalStandard(state, channel, request);
    } catch (const EAbort&) {
      co_return false;
    }
    if (number == 0) co_return false;
    const std::int64_t end = TicksAfter(start, step.endMs);
    DeadlineRecheck wake(s, end);
    WaitWhile measuring{[&state, number, end, stopped] {
      return CalMeasurementRunning(state, number) && !stopped() && platform::stopwatchTicks() < end;
    }};
    co_await measuring;
    if (stopped() || CalMeasurementRunning(state, number) || CalMeasurementOutcome(state, number)) co_return false;
    if (!Stored(cal, step, port)) co_return false;
  }
  co_return true;
}

}  // namespace orbel
