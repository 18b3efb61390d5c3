/*
 * Paints a gated time-domain trace to a recording canvas and compares the gate's marks with the
 * handles stored in the diagram's row. The handles are checked against the axis conversions and
 * the expected flags are built from the handles, so an error in either place shows up. Handles and
 * polylines belong to the latest Paint, which has to come after the last setting.
 */
#include "display/diagram/gate_marks.h"

#include "display/diagram_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace gate_marks_test {

using test::DiagramFixture;

struct GateFixture : DiagramFixture {
  GateFixture() {
    Range().Plan().SetPoints(51);
    RefreshAxes();
    SetValues(std::vector<Complex>(51, Complex{0.5, 0}));
    Trace().TimeDomain().SetTransform(true);
    Trace().TimeDomain().SetGating(true);
    Trace().TimeDomain().SetGatingStart(-2e-9);
    Trace().TimeDomain().SetGatingStop(3e-9);
    RefreshAxes();
  }
  bool HasPolyline(const std::vector<TPoint>& points) const {
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline))
      if (op.points == points) return true;
    return false;
  }
  // The pole stands 3 pixels right of the handle's left edge and rises 10; the flag goes 5
  // sideways and slants back to the pole's middle. Left 97 and bottom 200 give, with left set,
  // (100,200), (100,190), (95,190), (100,195).
  static std::vector<TPoint> Flag(bool left, TRect handle) {
    const int x = handle.left + 3, y = handle.bottom;
    return {{x, y}, {x, y - 10}, {left ? x - 5 : x + 5, y - 10}, {x, y - 5}};
  }
};

TEST(GateMarks, FlagsAtTheGatesEdgesAndItsCentreWithTheirHandles) {
  GateFixture f;
  ASSERT_TRUE(f.Trace().Settings().Transform && f.Trace().Settings().Gating);
  for (const int type : {0, 1}) {  // band-pass, notch
    f.Trace().TimeDomain().SetGatingType(type);
    f.Paint();
    const TSubView& d = f.Diagram();
    const TSubView::Row& row = d.Rows()[0];
    const double start = f.Trace().Settings().GatingStart, stop = f.Trace().Settings().GatingStop;
    EXPECT_EQ(row.gateStart.left + 3, d.StimulusToX(f.Trace(), start));
    EXPECT_EQ(row.gateStop.left + 3, d.StimulusToX(f.Trace(), stop));
    EXPECT_EQ(row.gateCenter.left + 3, d.StimulusToX(f.Trace(), (start + stop) / 2));
    EXPECT_EQ(row.gateStart.bottom, d.ValueToYClamped(f.Trace(), f.Trace().GetInterpolatedData(start).re));
    EXPECT_EQ(row.gateStart.Height(), 10);
    // Band-pass: the flags point into the gate; notch: out of it.
    EXPECT_TRUE(f.HasPolyline(GateFixture::Flag(type == 1, row.gateStart))) << type;
    EXPECT_TRUE(f.HasPolyline(GateFixture::Flag(type != 1, row.gateStop))) << type;
    const int cx = row.gateCenter.left + 3, cy = row.gateCenter.bottom;
    EXPECT_TRUE(f.HasPolyline({{cx, cy}, {cx, cy - 10}, {cx - 5, cy - 10}, {cx + 5, cy - 10}}));
  }
}

TEST(GateMarks, NoneWithoutGatingOrOnACircularFormat) {
  for (const bool smith : {false, true}) {
    // A fresh fixture for each case, so that one condition changes at a time: the smith case keeps
    // gating on, the other keeps the format.
    GateFixture f;
    if (smith) {
      f.Trace().Scales().SetFormat(8);
    } else {
      f.Trace().TimeDomain().SetGating(false);
    }
    f.Paint();
    EXPECT_TRUE(f.Diagram().Rows()[0].gateCenter.Empty()) << smith;
  }
}

}  // namespace gate_marks_test
}  // namespace orbel
