/*
 * Runs sweeps in a coroutine and tries to decode a frame from the growing set of points,
 * suspending between attempts until a point arrives, the sweep ends or a stop is requested. An
 * undecoded but completed sweep leads to another one.
 */
#include "vovizor/remote/remote_detection.h"

#include <chrono>

#include "foundation/waits/waits.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"

namespace orbel {
namespace {

constexpr std::chrono::milliseconds kPauseAfterSeen{100};

// Must run before the sweep is requested: a zero reference makes RemoteSeriesOf report 0 for
// points not yet measured.
void ClearPortWaves(TScanRange& range, int port) {
  const int n = range.Plan().GetPointCount();
  for (int i = 0; i < n; ++i) {
    TRawScanPoint* p = range.Raw().RawPoint(i);
    p->TestWave[port][port] = Complex{};
    p->RefWave[port][port] = Complex{};
  }
}

}  // namespace

RemoteSeries RemoteSeriesOf(const TScanRange& range, int port, std::vector<Complex>& buffer) {
  const int n = range.Plan().GetPointCount();
  buffer.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    const TRawScanPoint* p = range.Raw().RawPoint(i);
    const Complex ref = p->RefWave[port][port];
    buffer[static_cast<std::size_t>(i)] = ref.re == 0 && ref.im == 0 ? Complex{} : p->TestWave[port][port] / ref;
  }
  // A last index of -1 gives 0 measured points; the count is capped at the plan's length.
  const int measured = range.GetLastPointIndex() + 1;
  return {buffer, measured < n ? measured : n};
}

ProcedureTask<bool> DetectRemoteFrame(const ModuleProcedureSetting& s, TScanRange& range, int port,
                                      RemoteDetection& out) {
  TRawScanRange& raw = range.Raw();
  const auto recheck = [&s] {
    if (s.recheck) s.recheck();
  };
  const auto stopped = [&s] { return s.Stopped(); };
  std::vector<Complex> buffer;
  std::uint64_t word = 0;
  int modulePort = -1;
  for (;;) {
    ClearPortWaves(range, port);
    raw.RequestSweep(0, recheck, recheck);
    bool seen = false;
    for (;;) {
      // Taken before decoding, so the successful attempt's own start remains in out.
      TimerStart(out.startTimer);
      const RemoteSeries series = RemoteSeriesOf(range, port, buffer);
      word = DecodeRemoteFrame(series, modulePort, seen);
      if (word != 0 || raw.SweepDone || raw.SweepAborted || stopped()) break;
      // The wait below compares against the count this attempt decoded, so points that arrived
      // meanwhile trigger another attempt at once.
      const int decoded = series.measured;
      WaitWhile arriving{[&range, &raw, decoded, stopped] {
        return range.GetLastPointIndex() + 1 == decoded && !raw.SweepDone && !raw.SweepAborted && !stopped();
      }};
      co_await arriving;
    }
    if (word != 0 || !raw.SweepDone || raw.SweepAborted || stopped()) break;
    if (seen) {
      const platform::TimePoint until = platform::addSaturated(platform::mainLoop().now(), kPauseAfterSeen);
      WaitWhile pausing{[until, stopped] { return !stopped() && platform::mainLoop().now() < until; }};
      co_await pausing;
    }
  }
  // Reached on every way out of the loop. The callbacks refer to s and must not outlast this
  // procedure.
  raw.ClearSweepCallbacks();
  if (word == 0) co_return false;
  out.modulePort = modulePort;
  out.frame = SplitRemoteFrame(word);
  co_return true;
}

}  // namespace orbel
