#include "display/diagram/sweep_mark.h"

#include "controls/color_math.h"
#include "display/diagram_fixture.h"
#include "model/raw/raw_point_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orbel {
namespace sweep_mark_test {

using test::DiagramFixture;

constexpr int kPoints = 21;

struct MarkFixture : DiagramFixture {
  MarkFixture() : DiagramFixture(1) {
    Range().Plan().SetPoints(kPoints);
    Channel().SetEnabled(true);
    RefreshAxes();
    Trace().Scales().SetScaleDiv(10);
  }
  // The points 0..last arrive on the trace's source and one points-ready pass runs.
  void Arrive(int last) {
    TRawPointData rec;
    rec.ref[0] = rec.ref[1] = Complex{1, 0};
    rec.test[0] = rec.test[1] = Complex{0.5, 0};
    for (int i = 0; i <= last; ++i) Range().PointArrived(Trace().Source(), i, rec);
    Range().ProcessReadyPoints();
  }
  // The tip of every mark drawn: (x, y) of the three-point polyline's middle, by its shape.
  struct Mark {
    TPoint at;
    TColor color;
    bool above;
  };
  std::vector<Mark> Marks() {
    std::vector<Mark> marks;
    for (const TCanvasOp& op : Paint().OpsOf(TCanvasOpKind::Polyline)) {
      if (op.points.size() != 3) continue;
      const TPoint a = op.points[0], b = op.points[1], c = op.points[2];
      const bool shaped = b.x - a.x == 2 && c.x - b.x == 3 && (a.y - b.y == 5 || a.y - b.y == -5) &&
                          (c.y - b.y) == 6 * (a.y - b.y) / 5;
      if (shaped) marks.push_back({{b.x, b.y + (a.y < b.y ? 1 : -1)}, op.pen.color, a.y < b.y});
    }
    return marks;
  }
  SweepPosition Measuring(bool externalPerPoint = true) const { return {&Range(), externalPerPoint}; }
};

TEST(SweepMark, PointOfTheMarkForATableOfSweepStates) {
  // Trace mode reads the trace's newest point while its last pass gave it points; range mode
  // the range's newest point while the last pass gave no trace any.
  struct Case {
    const char* name;
    bool measured, external, slow, fixedPoint, secondPass, rangeMode;
    int expected;
  };
  const Case cases[] = {
      {"trace mode, stepping on the external trigger", true, true, false, false, false, false, 7},
      {"not the measured range", false, true, false, false, false, false, -1},
      {"a fast sweep on the internal trigger", true, false, false, false, false, false, -1},
      {"a sweep of 2 s on the internal trigger", true, false, true, false, false, false, 7},
      {"held on one point by a service procedure", true, false, false, true, false, false, 7},
      {"trace mode after a pass without new points", true, true, false, false, true, false, -1},
      {"range mode while the pass gave new points", true, true, false, false, false, true, -1},
      {"range mode after a pass without new points", true, true, false, false, true, true, 7},
  };
  for (const Case& c : cases) {
    MarkFixture f;
    f.Arrive(7);
    if (c.secondPass) f.Range().ProcessReadyPoints();
    if (c.slow) f.Range().Plan().SweepDuration = 2.0;
    if (c.fixedPoint) f.Range().SetFixedPoint(0, 7);
    const SweepPosition sweep = c.measured ? f.Measuring(c.external) : SweepPosition{nullptr, c.external};
    EXPECT_EQ(SweepMarkPoint(sweep, f.Range(), c.rangeMode ? nullptr : &f.Trace(), kPoints), c.expected) << c.name;
  }
}

TEST(SweepMark, DrawnOnTheNewestValueInTheTraceColourAndOnTheBottomLineInTheDimGridColour) {
  MarkFixture f;
  f.sweep = f.Measuring();
  f.Arrive(7);
  const TSubView& d = f.Diagram();
  {
    const auto marks = f.Marks();
    const TRect g = d.Areas().grid;
    ASSERT_EQ(marks.size(), 1u);
    const double value = f.Trace().GetDisplayData()[7].first;
    EXPECT_EQ(marks[0].at.x, d.StimulusToX(f.Trace(), f.Trace().GetStimulus(7)));
    EXPECT_EQ(marks[0].at.y, d.ValueToY(f.Trace(), value));
    EXPECT_EQ(marks[0].color, f.settings.TraceColor[0]);
    EXPECT_EQ(marks[0].above, (g.bottom + g.top) / 2 < marks[0].at.y);
  }
  // The pass after the sweep's end gave no trace new points: the scale row's mark at the bottom.
  f.Range().ProcessReadyPoints();
  {
    const auto marks = f.Marks();
    const TRect g = d.Areas().grid;
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].at, (TPoint{d.StimulusToX(f.Trace(), f.Trace().GetStimulus(7)), g.bottom - 1}));
    EXPECT_EQ(marks[0].color, ScaleColor(f.settings.GridColor, 0.3));
    EXPECT_TRUE(marks[0].above);
  }
  // Switched off, or a trace whose memory display is off: nothing.
  f.Arrive(9);
  f.settings.SweepMarkEnable = false;
  EXPECT_TRUE(f.Marks().empty());
  f.settings.SweepMarkEnable = true;
  f.Trace().SetTraceDisplay(3);
  EXPECT_TRUE(f.Marks().empty());
}

TEST(SweepMark, TheWindowsQueryGivesNothingWhileLaidOutForPrinting) {
  MarkFixture f;
  f.view->SweepPositionQuery = [&f] { return f.Measuring(); };
  EXPECT_EQ(f.view->CurrentSweepPosition().range, &f.Range());
  f.view->SetPrintLayout(false);
  EXPECT_EQ(f.view->CurrentSweepPosition().range, nullptr);
  f.view->RestorePrintLayout();
  EXPECT_EQ(f.view->CurrentSweepPosition().range, &f.Range());
}

}  // namespace sweep_mark_test
}  // namespace orbel
