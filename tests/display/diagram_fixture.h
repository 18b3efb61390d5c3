#pragma once
// A channel window whose channel has the trace folder's traces, swept linearly, with its first
// diagram laid out on a recording canvas.
#include "controls/recording_canvas.h"
#include "display/channel_window.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_settings.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

#include <memory>
#include <vector>

namespace orbel::test {

struct DiagramFixture {
  explicit DiagramFixture(int traces = 1, double f0 = 1e9, double f1 = 2e9) {
    view = std::make_unique<TView>(0);
    Channel().SetTraceCount(traces);
    SetAxis(f0, f1);
    view->AssignTraces();
  }
  TChannel& Channel() const { return view->Channel(); }
  TScanRange& Range() const { return *Channel().ScanRange; }
  TTrace& Trace(int i = 0) const { return AsTrace(Channel().Trace(i)); }
  TSubView& Diagram() const { return view->SubView(0); }
  void SetAxis(double f0, double f1) {
    Range().Plan().SetStartFrequency(f0, true);
    Range().Plan().SetStopFrequency(f1, true);
    RefreshAxes();
  }
  void RefreshAxes() {
    for (int i = 0; i < Channel().TraceCount(); ++i) Trace(i).RefreshAxis();
    Diagram().MarkBackgroundDirty();
  }
  // The measured values of trace i's path at every point, then a whole-trace recompute.
  void SetValues(const std::vector<Complex>& values, int i = 0) {
    std::vector<double> flat;
    for (const Complex& z : values) {
      flat.push_back(z.re);
      flat.push_back(z.im);
    }
    Range().SetMeasuredData(Trace(i).Receiver(), Trace(i).Source(), flat);
    for (int k = 0; k < Channel().TraceCount(); ++k) Trace(k).RecalculateAll();
  }
  // The diagram painted afresh at this size.
  const TRecordingCanvas& Paint(int width = 500, int height = 300) {
    canvas.Clear();
    Diagram().MarkBackgroundDirty();
    Diagram().ValidateRows();
    PaintDiagram(canvas, Diagram(), settings, width, height, {highlighted, failSign, sweep});
    return canvas;
  }

  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TView> view;
  DisplaySettings settings;
  bool highlighted = false;
  FailSignPlace failSign;
  SweepPosition sweep;
  TRecordingCanvas canvas;
};

}  // namespace orbel::test
