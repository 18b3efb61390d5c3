/*
 * Feeds point lists to DrawClippedPolyline with a vertical band and compares the drawn path with
 * the expected one. The path may be recorded as several polylines, so DrawnPath joins them before
 * comparing.
 */
#include "display/diagram/clipped_polyline.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace orbel {
namespace clipped_polyline_test {

// The drawn pieces joined into one path; each piece must start where the last one ended.
std::vector<TPoint> DrawnPath(const TRecordingCanvas& canvas) {
  std::vector<TPoint> path;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    EXPECT_GE(op.points.size(), 2u);
    if (!path.empty()) {
      // The shared point must match and is then added once, so how the path was split does not
      // affect the result.
      EXPECT_EQ(op.points.front(), path.back());
      path.insert(path.end(), op.points.begin() + 1, op.points.end());
    } else {
      path = op.points;
    }
  }
  return path;
}

TEST(ClippedPolyline, OutOfBandValuesRunAlongTheEdges) {
  // The band 0 to 100 ends at row 99. From (0, 150) to (10, -50) the line meets row 99 at x = 2.55
  // and row 0 at 7.5, rounded to 3 and 8. The saturated pair differs by twice INT_MAX, more than
  // int can hold.
  const struct {
    const char* what;
    std::vector<TPoint> points;
    std::vector<TPoint> path;
  } cases[] = {
      {"inside", {{0, 10}, {5, 20}, {9, 99}}, {{0, 10}, {5, 20}, {9, 99}}},
      {"above and back",
       {{0, 50}, {10, 50}, {20, -50}, {30, -50}, {40, 50}, {50, 50}},
       {{0, 50}, {10, 50}, {15, 0}, {20, 0}, {35, 0}, {40, 50}, {50, 50}}},
      {"below to above", {{0, 150}, {10, -50}}, {{0, 99}, {3, 99}, {8, 0}, {10, 0}}},
      {"ends above", {{0, 50}, {10, -10}, {20, -20}}, {{0, 50}, {8, 0}, {10, 0}, {20, 0}}},
      {"starts below", {{0, 200}, {10, 300}, {20, 50}}, {{0, 99}, {18, 99}, {20, 50}}},
      {"bottom row is outside", {{0, 100}, {10, 99}}, {{0, 99}, {10, 99}, {10, 99}}},
      {"saturated", {{0, INT_MAX}, {10, -INT_MAX}}, {{0, 99}, {5, 99}, {5, 0}, {10, 0}}},
      {"single point", {{3, 500}}, {}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawClippedPolyline(canvas, c.points, 0, 100);
    EXPECT_EQ(DrawnPath(canvas), c.path) << c.what;
  }
}

}  // namespace clipped_polyline_test
}  // namespace orbel
