// The chart panel's widget rendered into images on the offscreen platform: the panel fills the
// widget's size, a band is filled in the half colour between its bounds, the curve stays inside
// the plot, and a resize lays the panel out anew.
#include "verify/calver/qt/cal_ver_view_widget.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

#include "controls/color_math.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"

namespace orbel {
namespace {

TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// How many pixels of the colour lie inside and outside the rectangle, those in `ignored` left
// out (the legend's text, whose smoothed edges may take any shade).
struct Count {
  int inside = 0, outside = 0;
};
Count CountOf(const QImage& image, TColor color, const TRect& r, const TRect& ignored = {}) {
  Count c;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) == color && !RectHolds(ignored, x, y)) ++(RectHolds(r, x, y) ? c.inside : c.outside);
  return c;
}

struct Chart {
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalVerView view{display};
  TCalVerViewWidget widget{view};
  TColor Trace() const { return display.Settings().TraceColor[0]; }
};

TEST(CalVerViewWidget, PaintsTheBandBetweenItsBoundsAndTheCurveInsideThePlot) {
  Chart c;
  c.widget.resize(400, 260);
  // Sampled finely, running off the top in the middle; the band 0.2 below and above.
  std::vector<double> v, lo, hi;
  for (int i = 0; i < 801; ++i) {
    const double x = 0.3 + 0.9 * (i > 300 && i < 500);
    v.push_back(x);
    lo.push_back(x - 0.2);
    hi.push_back(x + 0.2);
  }
  c.view.AddCurve(v, "curve", lo, hi);
  const QImage image = c.widget.grab().toImage();
  ASSERT_EQ(image.width(), 400);
  EXPECT_EQ(c.view.Width(), 400);
  const TRect plot = c.view.Layout().plot;
  EXPECT_EQ(plot.right, 400 - 9);
  EXPECT_EQ(At(image, 2, 258), c.display.Settings().BkgndColor);

  const Count band = CountOf(image, ScaleColor(c.Trace(), 0.5), plot, c.view.Layout().legend);
  EXPECT_GT(band.inside, plot.Width() * plot.Height() / 10) << "filled, not outlines only";
  EXPECT_EQ(band.outside, 0);
  // The band of the left part fills the rows between its bounds at its middle column.
  const int x = plot.left + plot.Width() / 6;
  const int rowOf03 = plot.bottom - 1 - static_cast<int>(0.3 * (plot.Height() - 1) + 0.5);
  EXPECT_EQ(At(image, x, rowOf03 - 4), ScaleColor(c.Trace(), 0.5));
  EXPECT_EQ(At(image, x, rowOf03 + 4), ScaleColor(c.Trace(), 0.5));

  // The curve's pixels lie inside the plot; only its number's text is beyond it.
  TRect plotAndNumber = plot;
  plotAndNumber.right = 400;
  const Count curve = CountOf(image, c.Trace(), plotAndNumber, c.view.Layout().legend);
  EXPECT_GT(curve.inside, plot.Width() / 2);
  EXPECT_EQ(curve.outside, 0);
}

TEST(CalVerViewWidget, FollowsResizesAndRepaintsOnChange) {
  Chart c;
  c.widget.resize(300, 200);
  c.widget.grab();
  const TRect before = c.view.Layout().plot;
  c.widget.resize(500, 300);
  c.display.SetInvertColor(true);
  c.view.AddCurve(std::vector<double>{0.5, 0.5}, "flat");
  const QImage image = c.widget.grab().toImage();
  const TRect after = c.view.Layout().plot;
  EXPECT_EQ(after.right, 500 - 9);
  EXPECT_GT(after.bottom, before.bottom);
  EXPECT_EQ(At(image, 2, 298), InvertedColor(c.display.Settings().BkgndColor));
  EXPECT_GT(CountOf(image, InvertedColor(c.Trace()), after).inside, after.Width() / 2);
}

}  // namespace
}  // namespace orbel
