// Dense curves drawn by their columns' extents light the pixels of every point drawn, for the
// solid 1-pixel pen of the QPainter canvas.
#include "controls/qt/qpainter_canvas.h"
#include "display/diagram/clipped_polyline.h"
#include "display/diagram/column_extents.h"
#include "display/diagram_fixture.h"
#include "display/display_settings.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace orbel {
namespace column_extents_image_test {

constexpr int kWidth = 300, kHeight = 200, kTop = 20, kBottom = 180;

// A curve of n points over the image's columns: a wave with noise, runs above and below the
// band, a few huge values, and gaps (NaN points) every `gapEvery` points.
struct Curve {
  std::vector<TPoint> points;
  std::vector<std::size_t> gaps;  // run boundaries
};

Curve MakeCurve(int n, int gapEvery, std::uint32_t seed) {
  Curve c;
  std::uint32_t state = seed;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 16);
  };
  for (int i = 0; i < n; ++i) {
    const int x = static_cast<int>(static_cast<long long>(i) * (kWidth - 1) / (n - 1));
    int y = 100 + static_cast<int>(90 * std::sin(i * 0.002)) + next() % 41 - 20;
    if (i % 3000 > 2500) y -= 150;  // a stretch above the band
    if (next() % 500 == 0) y = (next() % 2 == 0) ? 2147483647 : -2147483647;
    c.points.push_back({x, y});
    if (gapEvery > 0 && i % gapEvery == gapEvery - 1) c.gaps.push_back(c.points.size());
  }
  c.gaps.push_back(c.points.size());
  return c;
}

QImage Draw(const Curve& curve, bool byColumns) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  canvas.SetPen({RGB(0, 0, 255), 1, TPenStyle::Solid});
  std::vector<TPoint> reduced;
  std::size_t start = 0;
  for (const std::size_t end : curve.gaps) {
    // A gap point is left out: the run before it ends one point early.
    const std::size_t stop = end < curve.points.size() ? end - 1 : end;
    if (stop > start) {
      std::span<const TPoint> run(curve.points.data() + start, stop - start);
      if (byColumns) run = ColumnExtents(run, reduced);
      DrawClippedPolyline(canvas, run, kTop, kBottom);
    }
    start = end;
  }
  return image;
}

TEST(ColumnExtentsImage, TheSamePixelsAsEveryPointDrawn) {
  struct Case {
    int points, gapEvery;
    std::uint32_t seed;
  };
  for (const Case c : {Case{20001, 0, 1}, Case{20001, 777, 2}, Case{3001, 0, 3}, Case{601, 50, 4}, Case{200001, 5003, 5}}) {
    const Curve curve = MakeCurve(c.points, c.gapEvery, c.seed);
    std::vector<TPoint> reduced;
    // Columns of more than four points reduce; fewer stay as they are.
    if (c.points > 5 * kWidth) {
      EXPECT_LT(ColumnExtents(curve.points, reduced).size(), curve.points.size() / 2) << c.points;
    }
    const QImage full = Draw(curve, false), columns = Draw(curve, true);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differing += full.pixel(x, y) != columns.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.points << " points, seed " << c.seed;
  }
}


// A diagram's dense curve, with gaps and stretches beyond the grid: drawn by its columns with
// the solid thin pen it lights the pixels of every point drawn (the dashed pen's points,
// replayed with the solid pen).
TEST(ColumnExtentsImage, ADiagramsDenseCurveLightsThePixelsOfEveryPoint) {
  test::DiagramFixture f;
  constexpr int n = 20001;
  f.Range().Plan().SetPoints(n);
  f.RefreshAxes();
  std::vector<Complex> values;
  for (int i = 0; i < n; ++i) {
    double m = 0.3 + 0.2 * std::sin(i * 0.001) + 0.05 * std::sin(i * 0.9);
    if (i % 4000 > 3500) m *= 100;  // above the grid
    if (i % 3001 == 3000 || (i > 9000 && i < 9010)) m = std::numeric_limits<double>::quiet_NaN();
    values.push_back({m, 0});
  }
  f.SetValues(values);
  const TColor colour = DisplayColor(f.settings, f.settings.TraceColor[0]);
  std::size_t drawn = 0;
  auto paint = [&] {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    canvas.SetPen({RGB(0, 0, 255), 1, TPenStyle::Solid});
    drawn = 0;
    for (const TCanvasOp& op : f.Paint(kWidth, kHeight).OpsOf(TCanvasOpKind::Polyline)) {
      if (op.pen.color != colour) continue;
      canvas.Polyline(op.points);
      drawn += op.points.size();
    }
    painter.end();
    return image;
  };
  const QImage columns = paint();
  const std::size_t reduced = drawn;
  f.settings.TraceStyle = static_cast<int>(LineStyle::Dash);
  const QImage every = paint();
  EXPECT_LT(reduced, drawn / 4);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += columns.pixel(x, y) != every.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace column_extents_image_test
}  // namespace orbel
