/*
 * Programs the active channel for transmission measurements at a few single frequencies. Fixed
 * frequencies go through SetUpTransmissionChannel, which combines the segments, the two traces and
 * the IF bandwidth; frequencies typed into a grid go through ApplyFrequencyCells, which checks
 * them as it programs. Segment i and marker i of trace 1 stand for the same frequency, so a
 * reading can be taken by marker index. Without an active channel nothing is programmed.
 */
#include "verify/perftest/transmission_channel.h"

#include "display/channel_window.h"
#include "display/view_accessors.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/markers/trace_markers.h"
#include "link/device.h"
#include "controls/table_grid/table_grid.h"
#include "trace/trace.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"

namespace orbel {
namespace {

constexpr double kIfBandwidth = 1;       // Hz

}  // namespace

void SetUpTransmissionTraces(const PerfTestSession& session, int secondFormat) {
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  // The count comes first, so that the second trace exists when it is fetched below.
  channel->SetTraceCount(2);
  TTrace& first = PerfActiveTrace(session, 0);
  TTrace& second = PerfActiveTrace(session, 1);
  first.SetMeasParameter(1, 1, 0);
  second.SetMeasParameter(1, 0, 1);
  first.Scales().SetFormat(kFormatLogMag);
  second.Scales().SetFormat(secondFormat);
  SetTransmissionLayout(session);
}

void SetTransmissionLayout(const PerfTestSession& session) {
  // The channel test also guards the dereference of the session's context.
  if (PerfActiveChannel(session)) GetActiveChannelView(*session.context->channels).SetTraceLayout(1);
}

// Inserts n - 1 segments without resetting the plan, so it ends with exactly n segments only when
// the plan starts with one. For three frequencies it inserts after segments 0 and 1.
void ProgramPointSegments(const PerfTestSession& session, std::span<const double> f) {
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  TStimulusRange& plan = channel->ScanRange->Plan();
  TMarkers& markers = PerfActiveTrace(session, 0).Markers();
  const int n = static_cast<int>(f.size());
  for (int i = 0; i < n; ++i) {
    // Start and stop are equal, so the segment's single point falls on the frequency itself.
    plan.SetSegmentStart(i, f[static_cast<std::size_t>(i)]);
    plan.SetSegmentStop(i, f[static_cast<std::size_t>(i)]);
    if (i < n - 1) plan.InsertSegment(i);
    plan.SetSegmentPoints(i, 1);
    markers.Marker(i).SetEnabled(true);
    markers.Marker(i).SetStimulus(f[static_cast<std::size_t>(i)]);
  }
  plan.SetSweepType(kSweepSegm);
}

void SetUpTransmissionChannel(const PerfTestSession& session, const std::array<double, 3>& f, int secondFormat) {
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  ProgramPointSegments(session, f);
  SetUpTransmissionTraces(session, secondFormat);
  PerfActiveTrace(session, 0).Scales().SetRefValue(kTransmissionReferenceValue);
  channel->ScanRange->Plan().SetIFBW(kIfBandwidth);
}

// Checking and programming share one loop. The plan is reset and the markers are switched off
// before the first cell is read, so even a refusal at the first row changes the channel.
bool ApplyFrequencyCells(const PerfTestSession& session, const TDevice& device, const TTableGrid& grid, int col,
                         std::span<const int> rows) {
  TChannel* channel = PerfActiveChannel(session);
  TStimulusRange* plan = channel ? &channel->ScanRange->Plan() : nullptr;
  TMarkers* markers = channel ? &PerfActiveTrace(session, 0).Markers() : nullptr;
  if (plan) plan->ResetSegments();
  if (markers)
    for (int i = 0; i < TMarkers::kReferenceMarker; ++i) markers->Marker(i).SetEnabled(false);
  double previous = 0;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int row = rows[j];
    if (!grid.GetIsNumber(col, row)) return false;
    // The cells are in MHz and the device limits in Hz: 300 becomes 3e8.
    const double f = grid.GetValues(col, row) * 1e6;
    // Equal neighbours are refused too, so the segments rise strictly. The first row has nothing
    // before it to compare with.
    if (f < device.MinFrequency || f > device.MaxFrequency || (j > 0 && !(f > previous))) return false;
    previous = f;
    const int i = static_cast<int>(j);
    // Without a channel both pointers are null, and the loop goes on only to check the remaining
    // rows.
    if (!plan) continue;
    // A segment is added only when the plan has too few. The first row relies on the reset leaving
    // at least one segment, as the index passed would otherwise be -1.
    if (plan->GetSegmentCount() < i + 1) plan->InsertSegment(i - 1);
    plan->SetSegmentStart(i, f);
    plan->SetSegmentStop(i, f);
    markers->Marker(i).SetEnabled(true);
    markers->Marker(i).SetStimulus(f);
  }
  if (plan) {
    for (int i = 0; i < plan->GetSegmentCount(); ++i) plan->SetSegmentPoints(i, 1);
    plan->SetSweepType(kSweepSegm);
  }
  return true;
}

// Reverse must be 0 or 1: the ports become (1, 0) for S21 or (0, 1) for S12, counted from 0.
void SelectTransmissionDirection(const PerfTestSession& session, int reverse) {
  if (!PerfActiveChannel(session)) return;
  for (int i = 0; i < 2; ++i) PerfActiveTrace(session, i).SetMeasParameter(1, 1 - reverse, reverse);
}

}  // namespace orbel
