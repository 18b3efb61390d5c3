// The steps of the port source power calibration built so far: the DAC slope adjustment, which
// finds the DAC offset that raises the port's power by a given change at one attenuator code.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "service/service.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/parameter_names.h"
#include "trace/trace_memories.h"
#include "trace/searches/trace_searches.h"

namespace orbel {
namespace {

constexpr double kSlopeTolerance = 0.01;  // dB
constexpr int kSlopePasses = 10;
constexpr int kFirstOffset = 500;

}  // namespace

bool TService::AdjustDacSlope(int atten, double change) {
  TScanRange& range = GetActiveScanRange(Channels());
  range.Plan().SetIFBW(300);
  SetRfPowerAtten(atten);
  SetRfPowerDacByOffset(0);
  if (!RunSweepAndWait()) return false;
  range.ProcessReadyPoints();
  // Trace 2 (the port's R receiver) shows the change against offset 0 in dB.
  TTrace& trace = GetActiveChannelTrace(Channels(), 1);
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(kMathDivide);
  struct MathOff {
    TTrace& trace;
    ~MathOff() { trace.Memories().SetDataMath(kMathOff); }
  } mathOff{trace};
  SetRfPowerDacByOffset(kFirstOffset);
  double slope = 0;
  for (int pass = 0; pass < kSlopePasses; ++pass) {
    if (!RunSweepAndWait()) return false;
    range.ProcessReadyPoints();
    double mean = 0, deviation = 0, peakToPeak = 0;
    const TStimulusRange& plan = range.Plan();
    if (!trace.Searches().CalcStatistics(plan.GetSweepStart(), plan.GetSweepStop(), mean, deviation, peakToPeak))
      mean = std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(mean - change) < kSlopeTolerance) break;
    if (pass == 0) {
      // A DAC that does not move the power (or a reading that is not a number) has no slope:
      // the adjustment fails instead of dividing by it.
      if (!std::isfinite(mean) || std::fabs(mean) < 1e-6) {
        dialog_.SetMessage("*** Power Mesurement Error ***");
        return false;
      }
      slope = GetRfPowerDacOffset() / mean;
    }
    const double next = GetRfPowerDacOffset() + (change - mean) * slope;
    if (!std::isfinite(next)) {
      dialog_.SetMessage("*** Power Mesurement Error ***");
      return false;
    }
    SetRfPowerDacByOffset(static_cast<int>(std::clamp(std::trunc(next), -1e9, 1e9)));
  }
  return true;
}

}  // namespace orbel
