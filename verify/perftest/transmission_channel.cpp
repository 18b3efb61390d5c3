#include "verify/perftest/transmission_channel.h"

#include "display/channel_window.h"
#include "display/view_accessors.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"

namespace orbel {
namespace {

constexpr double kIfBandwidth = 1;       // Hz

}  // namespace

void SetUpTransmissionChannel(const PerfTestSession& session, const std::array<double, 3>& f, int secondFormat) {
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  TStimulusRange& plan = channel->ScanRange->Plan();
  for (int i = 0; i < 3; ++i) {
    plan.SetSegmentStart(i, f[static_cast<std::size_t>(i)]);
    plan.SetSegmentStop(i, f[static_cast<std::size_t>(i)]);
    if (i < 2) plan.InsertSegment(i);
    plan.SetSegmentPoints(i, 1);
  }
  plan.SetSweepType(kSweepSegm);
  channel->SetTraceCount(2);
  TTrace& first = PerfActiveTrace(session, 0);
  TTrace& second = PerfActiveTrace(session, 1);
  first.SetMeasParameter(1, 1, 0);
  second.SetMeasParameter(1, 0, 1);
  first.Scales().SetFormat(kFormatLogMag);
  second.Scales().SetFormat(secondFormat);
  first.Scales().SetRefValue(kTransmissionReferenceValue);
  GetActiveChannelView(*session.context->channels).SetTraceLayout(1);
  for (int i = 0; i < 3; ++i) {
    TMarker& marker = first.Markers().Marker(i);
    marker.SetEnabled(true);
    marker.SetStimulus(f[static_cast<std::size_t>(i)]);
  }
  plan.SetIFBW(kIfBandwidth);
}

void SelectTransmissionDirection(const PerfTestSession& session, int reverse) {
  if (!PerfActiveChannel(session)) return;
  for (int i = 0; i < 2; ++i) PerfActiveTrace(session, i).SetMeasParameter(1, 1 - reverse, reverse);
}

}  // namespace orbel
