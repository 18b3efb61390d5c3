// A channel window on the emulated module (no noise, identity error boxes, the neutral image,
// the band-pass filter connected): its S21 log-magnitude curve, drawn on the recording canvas,
// is highest in the column of the filter's peak, where a maximum-search marker stands.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <set>

#include "controls/recording_canvas.h"
#include "controls/table_grid/table_grid_types.h"
#include "display/channel_window.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_settings.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/fpga/emulator/wave_model.h"
#include "support/scoped_install.h"
#include "support/sweep/measuring_channel.h"
#include "support/sweep/swept_channels.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

namespace emu = platform::fpga::emu;

double S21Db(double f) { return 20 * std::log10(std::abs(emu::BandPassFilter(f)[1][0])); }

TEST(ChannelWindowEndToEnd, TheS21CurveIsHighestInThePeaksColumnWhereTheMaximumMarkerStands) {
  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  {
    SweptChannels s(SweepBackend::EmulatedModule);
    ASSERT_TRUE(s.Command("tables neutral"));
    ASSERT_TRUE(s.Command("errors identity"));
    ASSERT_TRUE(s.Command("noise 0"));
    ASSERT_TRUE(s.Command("connect dut"));
    TView view(0);
    TChannel& channel = view.Channel();
    ChannelsInUse inUse({&channel});
    ScopedInstall inUseSeam{InstallChannelViews, &inUse};
    SetUpMeasuringChannel(channel, 201, 1e4);
    view.SetTraceLayout(0);
    TTrace& t = AsTrace(channel.Trace(1));  // S21
    t.Scales().SetFormat(0);                // log magnitude
    channel.SetActiveTrace(1);
    ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
    const int target = s.scanner->CycleCount() + 2;
    ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() >= target; }));
    s.scanner->BeginUpdate();  // hold: the curve stays as it is

    const TScanRange& r = *channel.ScanRange;
    int best = 0;
    for (int i = 1; i < r.Plan().Count(); ++i)
      if (S21Db(r.Plan().GetPointFrequency(i)) > S21Db(r.Plan().GetPointFrequency(best))) best = i;
    // A fine scale around the peak: the points beside it lie rows lower.
    t.Scales().SetScaleDiv(0.001);
    t.Scales().SetRefValue(S21Db(r.Plan().GetPointFrequency(best)));
    t.SetRefPosition(5);

    view.AssignTraces();
    TSubView& d = view.SubView(0);
    d.ValidateRows();
    DisplaySettings settings;
    TRecordingCanvas canvas;
    PaintDiagram(canvas, d, settings, 600, 400);
    const int peakColumn = d.StimulusToX(t, r.Plan().GetPointFrequency(best));
    // The columns where the curve reaches its highest row.
    int top = 1 << 30;
    std::set<int> columns;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
      if (op.pen.color != settings.TraceColor[1]) continue;
      for (const TPoint& p : op.points) {
        if (!RectHolds(d.Areas().grid, p.x, p.y)) continue;  // not the arrows beside the grid
        if (p.y < top) columns.clear();
        if (p.y <= top) {
          top = p.y;
          columns.insert(p.x);
        }
      }
    }
    ASSERT_FALSE(columns.empty());
    EXPECT_TRUE(columns.count(peakColumn)) << "highest at " << *columns.begin() << ", the peak at " << peakColumn;
    EXPECT_LE(columns.size(), 2u);
    // The maximum search puts its marker there.
    TMarker& m = t.Markers().Marker(0);
    m.SetEnabled(true);
    ASSERT_TRUE(m.SearchWithType(kSearchMax));
    EXPECT_EQ(d.StimulusToX(t, m.GetStimulus()), peakColumn) << "the marker stands on the peak";
  }
}

}  // namespace
}  // namespace orbel::test
