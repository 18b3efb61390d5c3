// The bevel with curved corners: its measures, shades, settings, the arcs and lines it draws,
// and the smoothing of its corners.
#include "controls/ellipse_bevel.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace orbel {
namespace {

TColor Grey(int v) { return RGB(v, v, v); }

// Width, height and settings of a bevel nobody has touched, and the terms that follow from them.
// With pen 1 and no inset, o is 1 / 2 = 0 and Rt is 50 - (1 + 1) / 2 = 49; X and Y lie one further
// out.
TEST(EllipseBevelTest, TheFiftyByFiftyDefaultsGiveTheirMeasures) {
  TEllipseBevel b;
  EXPECT_EQ(b.Width(), 50);
  EXPECT_EQ(b.Height(), 50);
  EXPECT_EQ(b.Style(), TBevelStyle::bsLowered);
  EXPECT_EQ(b.BevelWidth(), 1);
  EXPECT_EQ(b.CornerRadius(), 8);
  EXPECT_EQ(b.BorderWidth(), 0);
  EXPECT_FALSE(b.AntiAliased());
  const TEllipseBevelTerms t = EllipseBevelTerms(50, 50, 1, 8, 0);
  EXPECT_EQ(t.o, 0);
  EXPECT_EQ(t.R, 8);
  EXPECT_EQ(t.Rt, 49);
  EXPECT_EQ(t.Bt, 49);
  EXPECT_EQ(t.X, 50);
  EXPECT_EQ(t.Y, 50);
  EXPECT_EQ(t.k, 1);
  EXPECT_EQ(t.A, 2);
  // s = R - A + o, here 8 - 2 + 0. It is both the side of the smoothed corner squares and the
  // basis for where the straight lines end.
  EXPECT_EQ(t.s, 6);
}

// A grows in steps with the radius: 0 up to 2, 1 from 3, 2 from 6, 3 from 11 and 4 from 18 on,
// where it stays. k is an eighth of the radius rounded down but at least 1, so 7 gives 1, 17 gives
// 2 and 100 gives 12. The cases sit on both sides of most steps.
TEST(EllipseBevelTest, RadiusStepsTheLinesIntoTheCornersAndTheCoveredArc) {
  struct Case {
    int radius;
    std::int64_t A, k;
  };
  const Case cases[] = {{1, 0, 1},  {2, 0, 1},  {3, 1, 1},  {5, 1, 1},   {6, 2, 1},
                        {7, 2, 1},  {10, 2, 1}, {11, 3, 1}, {16, 3, 2},  {17, 3, 2},
                        {18, 4, 2}, {24, 4, 3}, {100, 4, 12}, {INT_MAX, 4, INT_MAX / 8}};
  for (const Case& c : cases) {
    const TEllipseBevelTerms t = EllipseBevelTerms(50, 50, 1, c.radius, 0);
    EXPECT_EQ(t.A, c.A) << c.radius;
    EXPECT_EQ(t.k, c.k) << c.radius;
    // Pen 1 and inset 0 make o zero, so s reduces to R - A here.
    EXPECT_EQ(t.s, c.radius - c.A) << c.radius;
  }
}

// The near sides move by o = inset + pen / 2, the far sides by inset + (pen + 1) / 2, so an odd
// pen takes its extra pixel from the far side. For 60 x 40 with pen 3 and inset 2, o = 2 + 1 = 3
// and Rt = 60 - 2 - 2 = 56, and s = 8 - 2 + 3 = 9.
TEST(EllipseBevelTest, PenWidthAndInsetMoveTheFrameInwards) {
  struct Case {
    int width, height, pen, radius, inset;
    TEllipseBevelTerms t;
  };
  // The terms are listed in the order o, R, Rt, Bt, X, Y, k, A, s. In the largest case o is
  // INT_MAX + INT_MAX / 2 = 3221225470, which no int can hold, so the sums have to be made in 64
  // bits from the start, including pen + 1.
  const Case cases[] = {
      {60, 40, 3, 8, 2, {3, 8, 56, 36, 57, 37, 1, 2, 9}},
      {60, 40, 2, 4, 0, {1, 4, 59, 39, 60, 40, 1, 1, 4}},
      {60, 40, 0, 8, 5, {5, 8, 55, 35, 56, 36, 1, 2, 11}},
      // Settings as large as an int holds stay exact.
      {50, 50, INT_MAX, INT_MAX, INT_MAX,
       {3221225470LL, INT_MAX, 50 - 1073741824LL - INT_MAX, 50 - 1073741824LL - INT_MAX,
        51 - 1073741824LL - INT_MAX, 51 - 1073741824LL - INT_MAX, INT_MAX / 8, 4,
        INT_MAX + 3221225470LL - 4}},
  };
  for (const Case& c : cases) {
    const TEllipseBevelTerms t = EllipseBevelTerms(c.width, c.height, c.pen, c.radius, c.inset);
    const std::vector<std::int64_t> got{t.o, t.R, t.Rt, t.Bt, t.X, t.Y, t.k, t.A, t.s};
    const std::vector<std::int64_t> want{c.t.o, c.t.R, c.t.Rt, c.t.Bt, c.t.X, c.t.Y, c.t.k, c.t.A, c.t.s};
    EXPECT_EQ(got, want) << c.pen << " " << c.radius << " " << c.inset;
  }
}

// The amount is added to red, green and blue separately and each sum is then limited to 0 to 254.
// In the first case 250 + 36 = 286 becomes 254, while 10 and 100 simply become 46 and 136, so a
// limited channel shifts the hue.
TEST(EllipseBevelTest, ShadesStayWithinZeroTo254) {
  struct Case {
    TColor color;
    int amount;
    TColor shade;
  };
  const Case cases[] = {
      {RGB(250, 10, 100), 36, RGB(254, 46, 136)},
      {clWhite, 0, Grey(254)},  // 255 becomes 254
      {RGB(20, 200, 80), -36, RGB(0, 164, 44)},
      {RGB(100, 100, 100), 72, Grey(172)},
      {RGB(100, 100, 100), -72, Grey(28)},
      {clBtnFace, 36, Grey(254)},  // system colours resolve first (240, 240, 240)
      {clBtnFace, -72, Grey(168)},
  };
  for (const Case& c : cases) EXPECT_EQ(BevelShade(c.color, c.amount), c.shade) << c.amount;
}

// A setter first brings the value within its limits and then compares it with the stored one; only
// a difference is stored and repainted. That is why a radius of -7 after 0 causes no repaint: both
// become 1.
TEST(EllipseBevelTest, SettersStoreAChangedValueWithinTheLimitsAndRepaint) {
  struct CountingPeer : TControlPeer {
    int repaints = 0;
    void Invalidate() override { ++repaints; }
  } peer;
  TEllipseBevel b;
  b.SetPeer(&peer);
  struct Case {
    std::function<void()> set;
    std::function<int()> get;
    int want;
    int repaints;
  };
  // The cases run in this order on one bevel and build on each other. Moving or removing one
  // changes the repaint count expected of the next, such as the second SetBevelWidth(3), which
  // counts zero only because the first came before it.
  const Case cases[] = {
      {[&] { b.SetBevelWidth(3); }, [&] { return b.BevelWidth(); }, 3, 1},
      {[&] { b.SetBevelWidth(3); }, [&] { return b.BevelWidth(); }, 3, 0},
      {[&] { b.SetBevelWidth(-4); }, [&] { return b.BevelWidth(); }, 0, 1},
      {[&] { b.SetCornerRadius(0); }, [&] { return b.CornerRadius(); }, 1, 1},
      {[&] { b.SetCornerRadius(-7); }, [&] { return b.CornerRadius(); }, 1, 0},
      {[&] { b.SetCornerRadius(INT_MAX); }, [&] { return b.CornerRadius(); }, INT_MAX, 1},
      {[&] { b.SetBorderWidth(-1); }, [&] { return b.BorderWidth(); }, 0, 0},
      {[&] { b.SetBorderWidth(6); }, [&] { return b.BorderWidth(); }, 6, 1},
      {[&] { b.SetStyle(TBevelStyle::bsRaised); }, [&] { return static_cast<int>(b.Style()); }, 1, 1},
      {[&] { b.SetStyle(TBevelStyle::bsRaised); }, [&] { return static_cast<int>(b.Style()); }, 1, 0},
      {[&] { b.SetAntiAliased(true); }, [&] { return static_cast<int>(b.AntiAliased()); }, 1, 1},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Reset before each setter, so that the count belongs to that call alone.
    peer.repaints = 0;
    c.set();
    EXPECT_EQ(c.get(), c.want) << i;
    EXPECT_EQ(peer.repaints, c.repaints) << i;
    ++i;
  }
  b.SetPeer(nullptr);
}

struct Drawn {
  TCanvasOpKind kind;
  TRect box;                  // Arc: the ellipse's box
  std::vector<TPoint> points; // Arc: start, end; Polyline: the line
  // The pen of the lowered style; Figure adds the one for the raised style.
  TColor pen;
};

TEST(EllipseBevelTest, PaintsTheArcsAndLinesInTheShadesOfItsStyle) {
  TEllipseBevel b;
  b.SetColor(Grey(100));
  // Boxes of side 2R = 16 set against the far edges: the top-right one starts at X - 2R = 50 - 16
  // = 34.
  const TRect topRight{34, 0, 50, 16}, bottomLeft{0, 34, 16, 50};
  // (lowered pen, raised pen) of each figure, in drawing order.
  struct Figure {
    Drawn drawn;
    TColor raised;
  };
  const auto arc = [](TRect box, TPoint a, TPoint z, TColor lowered) {
    return Drawn{TCanvasOpKind::Arc, box, {a, z}, lowered};
  };
  const auto line = [](TPoint a, TPoint z, TColor lowered) {
    return Drawn{TCanvasOpKind::Polyline, {}, {a, z}, lowered};
  };
  // Pens are the colour 100 shifted by 36 or 72 either way: 64 and 136 for the two split corners,
  // 28 and 172 for the others and the lines. In each split corner the third arc has the plain
  // colour and is drawn after its neighbours, so it lies over their join. Seen from the top-right
  // centre (42, 8), its end points (50, 1) and (48, 0) lie on both sides of the diagonal.
  const Figure figures[] = {
      {arc(topRight, {50, 0}, {41, 0}, Grey(64)), Grey(136)},
      {arc(bottomLeft, {0, 42}, {1, 50}, Grey(64)), Grey(136)},
      {arc(topRight, {50, 8}, {49, 0}, Grey(136)), Grey(64)},
      {arc(bottomLeft, {0, 50}, {8, 50}, Grey(136)), Grey(64)},
      {arc(topRight, {50, 1}, {48, 0}, Grey(100)), Grey(100)},
      {arc(bottomLeft, {0, 48}, {1, 50}, Grey(100)), Grey(100)},
      {arc({34, 34, 50, 50}, {42, 50}, {50, 41}, Grey(172)), Grey(28)},
      {line({49, 43}, {49, 5}, Grey(172)), Grey(28)},  // the right edge
      {line({43, 49}, {5, 49}, Grey(172)), Grey(28)},
      {arc({0, 0, 16, 16}, {8, 0}, {0, 8}, Grey(28)), Grey(172)},
      {line({43, 0}, {5, 0}, Grey(28)), Grey(172)},
      {line({0, 43}, {0, 5}, Grey(28)), Grey(172)},
  };
  // Geometry is the same for both styles. Raising the bevel only changes the sign of each shade,
  // so the figures with the plain colour keep it.
  for (const TBevelStyle style : {TBevelStyle::bsLowered, TBevelStyle::bsRaised}) {
    b.SetStyle(style);
    TRecordingCanvas canvas;
    canvas.Translate(10, 20);  // as inside a parent
    b.Paint(canvas);
    const std::vector<TCanvasOp>& ops = canvas.Ops();
    const std::size_t n = std::size(figures);
    // The four extra operations are the read and the fill before the figures and the read and the
    // write after them. An ASSERT is needed because the indexes below would otherwise run past the
    // end.
    ASSERT_EQ(ops.size(), n + 4);
    // What lay there is read first, the bitmap is filled with the control's colour.
    EXPECT_EQ(ops[0].kind, TCanvasOpKind::ReadPixels);
    EXPECT_EQ(ops[0].rect, (TRect{10, 20, 60, 70}));
    EXPECT_EQ(ops[1].kind, TCanvasOpKind::FillRect);
    EXPECT_EQ(ops[1].rect, (TRect{10, 20, 60, 70}));
    EXPECT_EQ(ops[1].brush.color, Grey(100));
    for (std::size_t i = 0; i < n; ++i) {
      const TCanvasOp& op = ops[2 + i];
      const Drawn& want = figures[i].drawn;
      EXPECT_EQ(op.kind, want.kind) << i;
      if (want.kind == TCanvasOpKind::Arc) {
        EXPECT_EQ(op.rect, want.box.Offset(10, 20)) << i;
      }
      std::vector<TPoint> points;
      // Recorded operations are in canvas coordinates, so the parent's offset is added to the
      // bevel's own coordinates.
      for (const TPoint& p : want.points) points.push_back({p.x + 10, p.y + 20});
      EXPECT_EQ(op.points, points) << i;
      const TColor pen = style == TBevelStyle::bsLowered ? want.pen : figures[i].raised;
      EXPECT_EQ(op.pen, (TPen{pen, 1, TPenStyle::Solid})) << i;
      // Arcs and lines are held to the bevel's bounds, so a wide pen or a large radius cannot
      // paint over neighbouring controls.
      EXPECT_EQ(op.clip, (TRect{10, 20, 60, 70})) << i;
    }
    // The bitmap is read back and written over what lay there, which shows through its fill.
    EXPECT_EQ(ops[n + 2].kind, TCanvasOpKind::ReadPixels);
    EXPECT_EQ(ops[n + 2].rect, (TRect{10, 20, 60, 70}));
    EXPECT_EQ(ops[n + 3].kind, TCanvasOpKind::WritePixels);
    EXPECT_EQ(ops[n + 3].points, (std::vector<TPoint>{{10, 20}}));
    EXPECT_EQ(ops[n + 3].picture.Width(), 50);
    EXPECT_EQ(ops[n + 3].picture.Height(), 50);
  }
}

TEST(EllipseBevelTest, TheBevelWidthIsThePenWidth) {
  TEllipseBevel b;
  b.SetBevelWidth(4);
  TRecordingCanvas canvas;
  b.Paint(canvas);
  const auto arcs = canvas.OpsOf(TCanvasOpKind::Arc);
  ASSERT_EQ(arcs.size(), 8u);
  for (const TCanvasOp& op : arcs) EXPECT_EQ(op.pen.width, 4);
  // The line starts at Bt - (R - A) = 48 - 6 = 42 and ends at s - 1 = 8 - 1 = 7, since s is now 8
  // - 2 + 2. A wider pen therefore moves the ends of the line as well as its x.
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Polyline)[0].points, (std::vector<TPoint>{{48, 42}, {48, 7}}))
      << "Rt = Bt = 50 - 5 / 2, o = 4 / 2";
}

TEST(EllipseBevelTest, AntiAliasingSmoothsTheFourCornerSquaresInOrder) {
  TEllipseBevel b;
  b.SetAntiAliased(true);
  TRecordingCanvas canvas;
  b.Paint(canvas);
  const auto reads = canvas.OpsOf(TCanvasOpKind::ReadPixels);
  const auto writes = canvas.OpsOf(TCanvasOpKind::WritePixels);
  // Each square is read with the ring of neighbours inside the bitmap and written back alone;
  // the first read is what lay under the bevel, the last read and write the finished bitmap.
  ASSERT_EQ(reads.size(), 6u);
  ASSERT_EQ(writes.size(), 5u);
  // The squares have side s = 6 and go clockwise from the top left. The ring adds a pixel only
  // where the bitmap has one: the top-right square starts at x = 44, so its region starts at 43
  // and ends one row lower at 7, but stops at 50 on the right and 0 at the top.
  const TRect regions[] = {{0, 0, 7, 7}, {43, 0, 50, 7}, {43, 43, 50, 50}, {0, 43, 7, 50}};
  const TPoint corners[] = {{0, 0}, {44, 0}, {44, 44}, {0, 44}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reads[1 + i].rect, regions[i]) << i;
    EXPECT_EQ(writes[i].points, (std::vector<TPoint>{corners[i]})) << i;
    EXPECT_EQ(writes[i].picture.Width(), 6) << i;
    EXPECT_EQ(writes[i].picture.Height(), 6) << i;
  }
  EXPECT_EQ(reads[5].rect, (TRect{0, 0, 50, 50}));
  b.SetAntiAliased(false);
  // Drops the operations of the smoothed painting, so that the count below covers the second one
  // alone.
  canvas.Clear();
  b.Paint(canvas);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::WritePixels).size(), 1u) << "only the finished bitmap";
}

// With side 25 in a 30 x 20 bitmap the right squares start at 30 - 25 = 5, while the lower ones
// would start at -5 and are cut to 0, which makes them equal to the upper ones. A side of zero or
// less gives four empty squares, and 3000000000 shows that the side is taken as 64 bits.
TEST(EllipseBevelTest, CornerSquaresAreClippedToTheBitmap) {
  struct Case {
    int width, height;
    std::int64_t side;
    std::array<TRect, 4> squares;
  };
  const Case cases[] = {
      {50, 50, 6, {{{0, 0, 6, 6}, {44, 0, 50, 6}, {44, 44, 50, 50}, {0, 44, 6, 50}}}},
      {30, 20, 25, {{{0, 0, 25, 20}, {5, 0, 30, 20}, {5, 0, 30, 20}, {0, 0, 25, 20}}}},  // overlapping
      {10, 10, 0, {}},
      {10, 10, -3, {}},
      {10, 10, 3000000000LL, {{{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SmoothedCorners(c.width, c.height, c.side), c.squares) << c.side;
}

TEST(EllipseBevelTest, SmoothingWorksInPlaceAndRepeatsTheEdgePixels) {
  // Red bytes of a 3 x 2 bitmap; green 255 everywhere and blue 0 stay as they are.
  const auto bitmap = [](std::vector<int> reds) {
    std::vector<TColor> pixels;
    // Green at 255 also checks the weights: 12 + 4 x 3 + 4 x 2 = 32, the divisor, so an even
    // channel comes back unchanged.
    for (int r : reds) pixels.push_back(RGB(r, 255, 0));
    return pixels;
  };
  struct Case {
    TRect square;
    std::vector<int> reds;
  };
  const Case cases[] = {
      // (0, 0): (12*64 + 3*(64 + 0 + 64 + 0) + 2*64) / 32 = 40; then (1, 0) already sees 40 on its
      // left and above-left (its own row, brought in from the edge), and so on.
      {{0, 0, 3, 2}, {40, 6, 0, 6, 4, 1}},
      // A square of one pixel reads its neighbours as they are: (3*64 + 2*64) / 32 = 10.
      {{1, 0, 2, 1}, {64, 10, 0, 0, 0, 0}},
      // Past the bitmap nothing is smoothed.
      {{3, 0, 9, 9}, {64, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<TColor> pixels = bitmap({64, 0, 0, 0, 0, 0});
    // Pixels are replaced row by row, so later ones use results already written. After the first
    // pixel becomes 40, the second gets (3*40 + 2*40) / 32 = 6, rounded down. In the second row
    // (1, 1) gets (3*6 + 3*6 + 2*40 + 2*6) / 32 = 4. Smoothing from a copy, or in another order,
    // would give other values.
    SmoothSquare(pixels, 3, 2, c.square);
    EXPECT_EQ(pixels, bitmap(c.reds)) << c.square;
  }
}

TEST(EllipseBevelTest, HugeSettingsPaintWithoutOverflow) {
  TEllipseBevel b;
  b.SetBevelWidth(INT_MAX);
  b.SetCornerRadius(INT_MAX);
  b.SetBorderWidth(INT_MAX);
  b.SetAntiAliased(true);
  TRecordingCanvas canvas;
  b.Paint(canvas);
  const auto writes = canvas.OpsOf(TCanvasOpKind::WritePixels);
  ASSERT_EQ(writes.size(), 5u);
  // s is about 5.4 thousand million here, so each corner square is cut to the full 50 x 50 bitmap,
  // and that bitmap is smoothed four times.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(writes[i].picture.Width(), 50) << "the whole bitmap";
  // The top-right box (X - 2R, o)-(X, o + 2R) lies far beyond the int range; coordinates stop
  // where their differences still fit an int.
  const int far = 1 << 24;
  // X is about -3.2 thousand million and o about +3.2 thousand million, so left and right both
  // stop at -far and top and bottom both at far. The largest possible difference is then 2 x 2^24
  // = 2^25, well inside an int.
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Arc)[0].rect, (TRect{-far, far, -far, far}));
}

}  // namespace
}  // namespace orbel
