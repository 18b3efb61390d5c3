#include "trace/trace_correction_status.h"

#include "model/channel/channel_trace.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"

namespace orbel {

namespace {

// The grade of the tables resampled to the present sweep: on the calibration points,
// between them (interpolated) or beyond them (extrapolated).
std::string GradeText(int grade, const char* onPoints, const char* interpolated, const char* extrapolated) {
  switch (grade) {
    case kOnPoints: return onPoints;
    case kInterpolated: return interpolated;
    case kExtrapolated: return extrapolated;
    default: return "NONE";
  }
}

}  // namespace

std::string CorrectionStatusText(const ChannelTrace& trace, TScanRange& range) {
  if (trace.IsBalanced()) return "NONE";
  const int kind = trace.Kind();
  const int r = trace.Receiver(), s = trace.Source();
  if (kind == kMeasSParameter)
    return range.Corrections().IsCorrectionActive(r, s) ? GradeText(range.Corrections().GetCorrectionState(r, s), "COR", "C?", "C!") : "NONE";
  if (kind == kMeasRefWave || kind == kMeasTestWave)
    return range.Corrections().IsRcvCorrActive(kind, r) ? GradeText(range.Corrections().GetRcvCorrState(kind, r), "RC", "RC?", "RC!") : "NONE";
  return "NONE";
}

}  // namespace orbel
