/*
 * Checks the thinning of a dense trace to a few points per pixel column, first on plain point
 * lists and then through a painted diagram. The second test counts the points in the trace's
 * colour, since the pen style decides whether thinning applies.
 */
#include "display/diagram/column_extents.h"

#include "display/diagram_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace column_extents_test {

using test::DiagramFixture;

TEST(ColumnExtents, EachColumnsFirstLowestHighestAndLastInOrder) {
  struct Case {
    const char* what;
    std::vector<TPoint> points, expected;
  };
  // In the second case 5, 9, 6, 1, 4, 7 keeps first 5, highest 9, lowest 1 and last 7, in their
  // original order. An extreme that is also an end appears once.
  const Case cases[] = {
      {"short columns stay", {{0, 5}, {0, 9}, {1, 3}, {1, 4}}, {{0, 5}, {0, 9}, {1, 3}, {1, 4}}},
      {"highest before lowest",
       {{0, 5}, {0, 9}, {0, 6}, {0, 1}, {0, 4}, {0, 7}, {1, 2}},
       {{0, 5}, {0, 9}, {0, 1}, {0, 7}, {1, 2}}},
      {"extremes at the ends", {{0, 1}, {0, 4}, {0, 3}, {0, 5}, {0, 9}, {2, 0}}, {{0, 1}, {0, 9}, {2, 0}}},
      {"the last column whole",
       {{0, 1}, {1, 5}, {1, 2}, {1, 8}, {1, 3}, {1, 4}},
       {{0, 1}, {1, 5}, {1, 2}, {1, 8}, {1, 3}, {1, 4}}},
  };
  std::vector<TPoint> out;
  for (const Case& c : cases) {
    const std::span<const TPoint> r = ColumnExtents(c.points, out);
    EXPECT_EQ(std::vector<TPoint>(r.begin(), r.end()), c.expected) << c.what;
  }
}

TEST(ColumnExtents, ADenseTraceDrawsItsColumnsWithASolidThinPenAndEveryPointOtherwise) {
  DiagramFixture f;
  f.Range().Plan().SetPoints(4001);
  f.RefreshAxes();
  std::vector<Complex> values;
  // The values cycle through 13 levels, so neighbouring points differ and a crowded column has a
  // real height.
  for (int i = 0; i < 4001; ++i) values.push_back({1.0 + 0.5 * ((i * 7919) % 13) / 13.0, 0});
  f.SetValues(values);
  auto drawnPoints = [&] {
    std::size_t n = 0;
    for (const TCanvasOp& op : f.canvas.OpsOf(TCanvasOpKind::Polyline))
      if (op.pen.color == DisplayColor(f.settings, f.settings.TraceColor[0])) n += op.points.size();
    return n;
  };
  f.Paint(300, 200);
  const int columns = f.Diagram().Areas().grid.Width();
  // At most 1224 points for a 300-pixel diagram, far below 4001.
  EXPECT_LE(drawnPoints(), static_cast<std::size_t>(4 * (columns + 1) + 20));
  f.settings.TraceStyle = static_cast<int>(LineStyle::Dash);
  f.Paint(300, 200);
  EXPECT_GE(drawnPoints(), 4001u);
}

}  // namespace column_extents_test
}  // namespace orbel
