// Diagrams of a channel window painted offscreen into an image: the pixels a trace lights.
#include "display/qt/channel_window_widget.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/color_math.h"
#include "display/footer/channel_footer.h"
#include "display/channel_window.h"
#include "display/display_settings.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace diagram_image_test {

// Drops the alpha byte that QImage keeps in a pixel and rebuilds the rest with RGB(), so the
// result compares directly with colours passed through ColorToRGB.
TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// An odd count gives a middle point, index 50. On an even 1 to 2 GHz axis the points lie 10 MHz
// apart: 1 GHz / 100 intervals.
constexpr int kPoints = 101;

// Owns a view, the widget that paints it and the settings both tests change. The parts come before
// partsSeam, which is given their address and so must be destroyed first.
struct ImageFixture {
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TView> view;
  std::unique_ptr<TChannelWindowWidget> widget;
  DisplaySettings settings;

  // The scan is planned before the trace's axis is refreshed from it, and the size is set before
  // any position is asked for. With 10 per division, a level of -20 lies two divisions from the
  // reference value 0.
  ImageFixture() {
    view = std::make_unique<TView>(0);
    TScanRange& range = *view->Channel().ScanRange;
    range.Plan().SetStartFrequency(1e9, true);
    range.Plan().SetStopFrequency(2e9, true);
    range.Plan().SetPoints(kPoints);
    Trace().RefreshAxis();
    view->AssignTraces();
    widget = std::make_unique<TChannelWindowWidget>(*view, clBlack);
    widget->SetDisplaySettings(&settings);
    widget->resize(600, 400);
    Trace().Scales().SetScaleDiv(10);
    Trace().Scales().SetRefValue(0);
    Trace().SetRefPosition(5);
  }
  // The widget holds a pointer to settings and a reference to the view. Left to member order,
  // settings would be destroyed first, as it is declared last, so both users are released here by
  // hand.
  ~ImageFixture() {
    widget.reset();
    view.reset();
  }
  TTrace& Trace() const { return AsTrace(view->Channel().Trace(0)); }
  // Measured data goes in as re, im pairs, so 101 points make 202 doubles. The trace is
  // recalculated afterwards, as what it draws is derived from this data.
  void SetValues(const std::vector<Complex>& values) {
    std::vector<double> flat;
    for (const Complex& z : values) {
      flat.push_back(z.re);
      flat.push_back(z.im);
    }
    view->Channel().ScanRange->SetMeasuredData(Trace().Receiver(), Trace().Source(), flat);
    Trace().RecalculateAll();
  }
  // Marking the background dirty forces it to be built again. A bare widget->grab() leaves the
  // kept layer in use, and the background test relies on that difference.
  QImage Render() {
    view->SubView(0).MarkBackgroundDirty();
    return widget->grab().toImage();
  }
  // The diagram's origin in the window's pixels.
  TPoint Origin() const {
    // The diagram's bounds count from the paint area, not from the window, so both corners are
    // added.
    const TRect area = view->PaintAreaRect();
    const TRect d = view->DiagramBounds(0);
    return {area.left + d.left, area.top + d.top};
  }
};

TEST(DiagramImage, ATraceLightsTheRowsAndColumnsOfItsValues) {
  ImageFixture f;
  std::vector<Complex> values;
  // kPoints / 2 is 50, so points 0 to 50 are at the upper level and 51 to 100 at the lower. The
  // probed points stay clear of the step between 50 and 51 and of both ends.
  for (int i = 0; i < kPoints; ++i) values.push_back({i <= kPoints / 2 ? 1.0 : 0.1, 0});  // 0 dB, -20 dB
  f.SetValues(values);
  for (bool inverted : {false, true}) {
    // The widget reads the settings through its pointer, so changing the field is enough before
    // the next Render().
    f.settings.InvertColor = inverted;
    const QImage image = f.Render();
    const TSubView& d = f.view->SubView(0);
    const TPoint o = f.Origin();
    const TColor colour = inverted ? InvertedColor(f.settings.TraceColor[0]) : ColorToRGB(f.settings.TraceColor[0]);
    const int y0 = d.ValueToY(f.Trace(), 0), y20 = d.ValueToY(f.Trace(), -20);
    for (int i : {1, 20, 40}) {
      const int x = d.StimulusToX(f.Trace(), f.Trace().GetStimulus(i));
      EXPECT_EQ(PixelAt(image, o.x + x, o.y + y0), colour) << i << " " << inverted;
    }
    for (int i : {60, 80, 99}) {
      const int x = d.StimulusToX(f.Trace(), f.Trace().GetStimulus(i));
      EXPECT_EQ(PixelAt(image, o.x + x, o.y + y20), colour) << i << " " << inverted;
    }
    // The background between the two levels, in a column away from the grid lines.
    const int x = d.StimulusToX(f.Trace(), f.Trace().GetStimulus(25)) + 1;
    const TColor background = inverted ? InvertedColor(f.settings.BkgndColor) : ColorToRGB(f.settings.BkgndColor);
    // Halfway between the levels is -10 dB, which is a whole division at 10 dB each; three rows
    // further down avoids a grid line there.
    EXPECT_EQ(PixelAt(image, o.x + x, o.y + (y0 + y20) / 2 + 3), background) << inverted;
  }
}

TEST(DiagramImage, TheKeptBackgroundGivesTheSamePixelsAndFollowsChanges) {
  ImageFixture f;
  std::vector<Complex> values(kPoints, Complex{0.5, 0});
  f.SetValues(values);
  const QImage built = f.Render();
  const QImage kept = f.widget->grab().toImage();  // nothing marked: from the kept layer
  EXPECT_TRUE(f.view->SubView(0).Background().Layer().content);
  EXPECT_EQ(built, kept);
  // A grid colour changed without marking the diagram: the layer is built again.
  f.settings.GridColor = RGB(0, 255, 0);
  const QImage recoloured = f.widget->grab().toImage();
  EXPECT_NE(recoloured, kept);
  // Render() forces a rebuild, so equality shows that the layer rebuilt on its own carries the new
  // colour fully.
  EXPECT_EQ(recoloured, f.Render());
}

TEST(DiagramImage, OffsetRowsArePaintedBelowTheDiagramsOnTheirPanel) {
  ImageFixture f;
  TScanRange& range = *f.view->Channel().ScanRange;
  range.Raw().SetOffsetType(kOffsetSrcR);
  range.Raw().SetFomState(true);
  // The footer is updated after both settings and before the image is taken, so the panel's
  // rectangle and the painted rows come from the same state.
  f.view->UpdateFooter();
  const QImage image = f.Render();
  const TRect panel = f.view->OffsetPanelRect();
  // The pixel positions below are computed from this rectangle, so an empty one ends the test
  // here.
  ASSERT_FALSE(panel.Empty());
  ASSERT_EQ(panel.bottom, f.view->PaintAreaRect().bottom);
  const TColor face = ColorToRGB(clBtnFace);
  // Above the panel the diagram's background, on it the panel's face and the rows' text.
  const TPoint o = f.Origin();
  const TRect d = f.view->DiagramBounds(0);
  EXPECT_EQ(o.y + d.Height(), panel.top);
  EXPECT_EQ(PixelAt(image, panel.left + 1, panel.top - 1), ColorToRGB(f.settings.BkgndColor));
  // Right and bottom are exclusive, so the last pixel inside the panel is one less in both
  // directions.
  EXPECT_EQ(PixelAt(image, panel.right - 1, panel.bottom - 1), face);
  for (int row = 0; row < 2; ++row) {
    const OffsetRowState& r = f.view->Footer().OffsetRow(row);
    // The label's rectangle counts from its row and the row's top from the panel, so both offsets
    // are needed to reach window pixels.
    const TRect port = r.labels[kFomPort].rect.Offset(panel.left, panel.top + r.top);
    // Glyph shapes depend on the font, so the test counts pixels that differ from the panel's face
    // and asks for at least one.
    int ink = 0;
    for (int y = port.top; y < port.bottom; ++y)
      for (int x = port.left; x < port.right; ++x) ink += PixelAt(image, x, y) != face;
    EXPECT_GT(ink, 0) << "row " << row << " has its port label";
  }
}

}  // namespace diagram_image_test
}  // namespace orbel
