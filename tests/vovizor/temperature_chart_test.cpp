// The "Chart" window's operations on its chart panel, drawn on the recording canvas: the start
// settings, "Freeze Scale" and "Accumulate Traces" against the owner's calls and the buttons,
// "Close" keeping the curves, and the coefficient dialog's display sequence drawing both curves.
#include "vovizor/temperature_chart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/recording_canvas.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"

namespace orbel::test {
namespace temperature_chart_test {

// One chart with the settings it draws from. The member order matters: display is built on markers
// and chart on display, so each must be declared before its user.
struct Chart {
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TTemperatureChart chart{display};
  TRecordingCanvas canvas;
  std::vector<bool> shown;

  Chart() {
    chart.View().SetBounds(0, 0, 600, 300);
    // Logs each visibility report in order. The callback holds this, so a Chart has to stay where
    // it was constructed.
    chart.OnVisibleChanged = [this](bool on) { shown.push_back(on); };
  }
  // The curves' polylines as the panel draws them (in a trace colour).
  int CurvesDrawn() {
    // Without the clear, operations of an earlier paint would be counted again.
    canvas.Clear();
    chart.View().Paint(canvas);
    int n = 0;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline))
      for (int i = 0; i < 16; ++i)
        if (op.pen.color == display.Settings().TraceColor[i] && op.points.size() > 2) {
          ++n;
          // One matching colour is enough; the break keeps a polyline from counting twice if two
          // trace colours are equal. The test for more than two points leaves out straight
          // two-point lines, while the four-point curves used here pass.
          break;
        }
    return n;
  }
};

TEST(TemperatureChart, TheWindowsRulesOnItsPanel) {
  // The lambdas capture these by reference, so they must outlive the loop below. fit shares its
  // end values with rising and differs only at the two inner points.
  const std::vector<double> rising{0.10, 0.12, 0.14, 0.16}, flat{0.5, 0.5, 0.5, 0.5}, fit{0.1, 0.125, 0.135, 0.16};
  struct Case {
    const char* what;
    std::function<void(Chart&)> run;
  };
  const Case cases[] = {
      {"start settings",
       [](Chart& c) {
         EXPECT_EQ(c.chart.View().Scale(), 0.001);
         EXPECT_EQ(c.chart.View().RefPosition(), 0);
         EXPECT_EQ(c.chart.View().RefValue(), 0);
         EXPECT_FALSE(c.chart.Accumulate());
         EXPECT_FALSE(c.chart.FreezeScale());
         EXPECT_FALSE(c.chart.Visible());
       }},
      {"Freeze Scale keeps scale and reference; Auto still rescales",
       [&](Chart& c) {
         c.chart.AddCurve(rising, "a");
         c.chart.SetFreezeScale(true);
         // 0.1 differs from the starting 0.001, so a call that ignored the freeze would show.
         c.chart.SetScaleUnlessFrozen(0.1);
         c.chart.RecenterUnlessFrozen();
         EXPECT_EQ(c.chart.View().Scale(), 0.001);
         EXPECT_EQ(c.chart.View().RefValue(), 0);
         c.chart.btAdjustClick();
         EXPECT_NE(c.chart.View().Scale(), 0.001);
         c.chart.SetFreezeScale(false);
         c.chart.SetScaleUnlessFrozen(0.1);
         c.chart.RecenterUnlessFrozen();
         EXPECT_EQ(c.chart.View().Scale(), 0.1);
         EXPECT_NE(c.chart.View().RefValue(), 0) << "the curves moved to the middle";
       }},
      {"Accumulate Traces keeps the curves; Clear removes them",
       [&](Chart& c) {
         c.chart.AddCurve(rising, "a");
         c.chart.SetAccumulate(true);
         c.chart.ClearUnlessAccumulating();
         c.chart.AddCurve(flat, "b");
         EXPECT_EQ(c.chart.View().CurveCount(), 2);
         // Accumulating is still on here, so the button clears regardless of it.
         c.chart.btClearClick();
         EXPECT_EQ(c.chart.View().CurveCount(), 0);
         c.chart.AddCurve(rising, "a");
         c.chart.SetAccumulate(false);
         c.chart.ClearUnlessAccumulating();
         EXPECT_EQ(c.chart.View().CurveCount(), 0);
       }},
      {"Close hides the window and the curves stay",
       [&](Chart& c) {
         c.chart.AddCurve(rising, "a");
         c.chart.Show();
         c.chart.Close();
         EXPECT_FALSE(c.chart.Visible());
         EXPECT_EQ(c.shown, (std::vector<bool>{true, false}));
         EXPECT_EQ(c.chart.View().CurveCount(), 1);
         // At scale 0.001 and reference 0, values of 0.10 to 0.16 lie 100 to 160 scale steps away,
         // so the view is fitted before counting drawn curves.
         c.chart.btAdjustClick();
         EXPECT_EQ(c.CurvesDrawn(), 1);
       }},
      {"the dialog's display sequence draws both curves without a legend",
       [&](Chart& c) {
         c.chart.ClearUnlessAccumulating();
         c.chart.AddCurve(rising, "");
         c.chart.AddCurve(fit, "15;20;25;30;");
         c.chart.SetXStart(15);
         c.chart.SetXStop(30);
         c.chart.SetScaleUnlessFrozen(0.01);
         // Recentring comes after both curves are added, since it works from the curves present.
         c.chart.RecenterUnlessFrozen();
         c.chart.SetShowLegend(false);
         c.chart.Show();
         EXPECT_TRUE(c.chart.Visible());
         // This call also paints the canvas, so it must precede the search through the text
         // operations.
         EXPECT_EQ(c.CurvesDrawn(), 2);
         for (const TCanvasOp& op : c.canvas.OpsOf(TCanvasOpKind::Text))
           EXPECT_EQ(op.text.find("15;20;25;30;"), std::string::npos) << "no legend";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh chart per case keeps freeze, accumulate and curves from leaking into the next.
    Chart chart;
    c.run(chart);
  }
}

}  // namespace temperature_chart_test
}  // namespace orbel::test
