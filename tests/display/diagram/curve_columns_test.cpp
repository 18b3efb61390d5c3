/*
 * Checks how TCurveColumns groups trace points into runs, one per pixel column, and that an object
 * kept between paints notices when its runs are out of date. Fresh supplies the reference: a new
 * object has nothing kept, so its runs come from the current state. Axes must be refreshed and the
 * diagram painted before runs are asked for, as the strip's width and the mapping come from there.
 */
#include "display/diagram/curve_columns.h"

#include "display/diagram_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace orbel {
namespace curve_columns_test {

using test::DiagramFixture;

std::vector<ColumnRun> Fresh(DiagramFixture& f) {
  TCurveColumns columns;
  const auto runs = columns.Runs(f.Diagram(), f.Trace(), f.Trace().PointCount());
  return {runs.begin(), runs.end()};
}

TEST(CurveColumns, RunsCoverEveryPointInOrderOnItsStimulusColumn) {
  for (const int type : {kSweepLin, kSweepLog}) {
    DiagramFixture f(1, 1e6, 1e9);
    f.Range().Plan().SetSweepType(type);
    f.Range().Plan().SetPoints(2001);
    f.RefreshAxes();
    f.Paint(300, 200);
    const std::vector<ColumnRun> runs = Fresh(f);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().begin, 0);
    EXPECT_EQ(runs.back().end, 2001);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (r > 0) {
        // Runs are half-open and join without gaps, so no point is skipped or taken twice.
        // Strictly rising x means a column has one run at most.
        EXPECT_EQ(runs[r].begin, runs[r - 1].end);
        EXPECT_GT(runs[r].x, runs[r - 1].x) << "type " << type;
      }
      // The diagram's own mapping rounds once more: at most a column apart.
      for (int i = runs[r].begin; i < runs[r].end; ++i)
        EXPECT_LE(std::abs(runs[r].x - f.Diagram().StimulusToX(f.Trace(), f.Trace().GetStimulus(i))), 1) << i;
    }
    EXPECT_LE(runs.size(), static_cast<std::size_t>(f.Diagram().Areas().stimulusLabels.Width()));
  }
}

TEST(CurveColumns, KeptColumnsFollowEveryChangeOfTheStimulusOrStrip) {
  struct Case {
    const char* what;
    std::function<void(DiagramFixture&)> change;
  };
  const Case cases[] = {
      {"point count", [](DiagramFixture& f) { f.Range().Plan().SetPoints(301); f.RefreshAxes(); }},

      {"strip width", [](DiagramFixture& f) { f.Paint(400, 200); }},
      {"segment table with the same ends and count",
       [](DiagramFixture& f) {
         // Moves the boundary between the segments while the outer ends and counts stay. The
         // second segment's start is raised first, so the two do not overlap in between.
         f.Range().Plan().SetSegmentStart(1, 1.6e9);
         f.Range().Plan().SetSegmentStop(0, 1.6e9);
       }},
      {"segments spaced by their points", [](DiagramFixture& f) { f.view->SetShowSegmBaseOrder(true); }},
  };
  for (const Case& c : cases) {
    DiagramFixture f;
    f.Range().Plan().SetPoints(201);
    // The case's text selects this setup, so renaming a case can change what it tests.
    if (std::string_view(c.what).starts_with("segment")) {
      // Segments of unequal spans and equal counts.
      f.Range().Plan().SetSweepType(kSweepSegm);
      f.Range().Plan().SetSegmentStart(0, 1e9);
      f.Range().Plan().SetSegmentStop(0, 1.3e9);
      f.Range().Plan().SetSegmentPoints(0, 101);
      f.Range().Plan().InsertSegment(0);
      ASSERT_EQ(f.Range().Plan().GetSegmentCount(), 2);
      f.Range().Plan().SetSegmentStop(1, 2e9);
      ASSERT_EQ(f.Range().Plan().GetPointCount(), 202);
    }
    f.RefreshAxes();
    f.Paint(300, 200);
    TCurveColumns kept;
    const auto before = kept.Runs(f.Diagram(), f.Trace(), f.Trace().PointCount());
    // Copied out before kept is asked again.
    const std::vector<ColumnRun> first(before.begin(), before.end());
    c.change(f);
    // Repaints at the current width; a fixed 300 would undo the strip width case.
    f.Paint(f.Diagram().Width(), 200);
    const auto after = kept.Runs(f.Diagram(), f.Trace(), f.Trace().PointCount());
    const std::vector<ColumnRun> second(after.begin(), after.end());
    // The change must really alter the runs, or kept ones that were out of date would pass the
    // next check too.
    EXPECT_NE(first, second) << c.what;
    EXPECT_EQ(second, Fresh(f)) << c.what;
  }
}

}  // namespace curve_columns_test
}  // namespace orbel
