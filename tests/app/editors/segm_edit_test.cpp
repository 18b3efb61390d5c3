// The segment table editor's logic: which quantity each column shows and edits, the value
// steps, the hidden frequencies, callbacks whose segment has gone, and which keys and clicks
// open an editor.
#include "app/editors/segm_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"

namespace orbel {
namespace segm_edit_test {

struct PlanLayout {
  bool center, ifbw, power, delay;
  std::vector<std::string> titles;
  std::vector<SegmColumn> quantities;
};

// Three segments with their own values, shown in the grid.
struct SegmFixture {
  SegmFixture() {
    range.Plan().BeginUpdate();
    range.Plan().SetSweepType(kSweepSegm);
    range.Plan().SetSegmentPoints(0, 11);
    range.Plan().SetSegmentStart(0, 1e9);
    range.Plan().SetSegmentStop(0, 2e9);
    range.Plan().InsertSegment(0);
    range.Plan().SetSegmentStart(1, 2.5e9);
    range.Plan().SetSegmentStop(1, 3e9);
    range.Plan().InsertSegment(1);
    range.Plan().SetSegmentStart(2, 3.5e9);
    range.Plan().SetSegmentStop(2, 4e9);
    range.Plan().SetSegmentPower(2, -12.5);
    range.Plan().SetSegmentIFBW(2, 1000);
    range.Plan().SetSegmentDelay(2, 2e-4);
    range.Plan().EndUpdate();
  }
  TNumericBinding Bind(int col, int segment) {
    std::optional<TNumericBinding> b = edit.Binding(col, segment);
    EXPECT_TRUE(b.has_value()) << col << " " << segment;
    return b.value_or(TNumericBinding{});
  }
  TScanRange range;
  TSegmEdit edit;
};

double Quantity(const TStimulusRange& r, SegmColumn q, int i) {
  switch (q) {
    case SegmColumn::Start: return r.GetSegmentStart(i);
    case SegmColumn::Stop: return r.GetSegmentStop(i);
    case SegmColumn::Center: return r.GetSegmentCenter(i);
    case SegmColumn::Span: return r.GetSegmentSpan(i);
    case SegmColumn::Points: return r.GetSegmentPoints(i);
    case SegmColumn::IFBW: return r.GetSegmentIFBW(i);
    case SegmColumn::Power: return r.GetSegmentPower(i);
    case SegmColumn::Delay: return r.GetSegmentDelay(i);
  }
  return 0;
}

TEST(SegmEdit, ColumnsFollowTheCenterModeAndTheListedQuantities) {
  using Q = SegmColumn;
  const std::vector<PlanLayout> layouts = {
      {false, false, false, false, {"Start", "Stop", "Points"}, {Q::Start, Q::Stop, Q::Points}},
      {true, false, false, false, {"Center", "Span", "Points"}, {Q::Center, Q::Span, Q::Points}},
      {false, false, true, false, {"Start", "Stop", "Points", "Power"}, {Q::Start, Q::Stop, Q::Points, Q::Power}},
      {false, false, false, true, {"Start", "Stop", "Points", "Delay"}, {Q::Start, Q::Stop, Q::Points, Q::Delay}},
      {true, true, true, true, {"Center", "Span", "Points", "IFBW", "Power", "Delay"},
       {Q::Center, Q::Span, Q::Points, Q::IFBW, Q::Power, Q::Delay}},
  };
  // UseSuffixes, DelayedIncrement, BigValue per quantity.
  auto flags = [](Q q) -> std::array<bool, 3> {
    switch (q) {
      case Q::Points: return {false, true, true};
      case Q::IFBW: return {true, false, true};
      case Q::Power:
      case Q::Delay: return {true, false, false};
      default: return {true, true, true};
    }
  };
  for (const PlanLayout& l : layouts) {
    SCOPED_TRACE(l.titles.back() + (l.center ? " center" : " start"));
    SegmFixture f;
    f.range.Plan().SetSegmCenterPriority(l.center);
    f.range.Plan().SetListIFBW(l.ifbw);
    f.range.Plan().SetListPower(l.power);
    f.range.Plan().SetListDelay(l.delay);
    f.edit.Fill(f.range.Plan());
    ASSERT_EQ(f.edit.sgSegm.ColCount(), static_cast<int>(l.titles.size()) + 1);
    EXPECT_EQ(f.edit.sgSegm.RowCount(), 4);
    for (int c = 1; c <= static_cast<int>(l.titles.size()); ++c) {
      const Q q = l.quantities[static_cast<std::size_t>(c - 1)];
      EXPECT_EQ(f.edit.sgSegm.Cell(c, 0), l.titles[static_cast<std::size_t>(c - 1)]);
      EXPECT_EQ(f.edit.ColumnQuantity(c), q);
      const TNumericBinding b = f.Bind(c, 2);
      EXPECT_EQ((std::array<bool, 3>{b.UseSuffixes, b.DelayedIncrement, b.BigValue}), flags(q)) << c;
      // The getter reads the segment of the row, and the setter writes that quantity there.
      EXPECT_EQ(b.OnGetValue(), Quantity(f.range.Plan(), q, 2)) << c;
    }
    EXPECT_EQ(f.edit.lbPointsTotal, std::to_string(f.range.Plan().GetSegmentPointTotal()) + " ");
  }
}

TEST(SegmEdit, CellsShowValuesWithPrefixAndUnit) {
  SegmFixture f;
  f.range.Plan().SetListPower(true);
  f.edit.Fill(f.range.Plan());
  EXPECT_EQ(f.edit.sgSegm.Cell(1, 3), "3.5 GHz");
  EXPECT_EQ(f.edit.sgSegm.Cell(2, 1), "2 GHz");
  EXPECT_EQ(f.edit.sgSegm.Cell(3, 1), "11");
  EXPECT_EQ(f.edit.sgSegm.Cell(4, 3), "-12.5 dBm");
}

TEST(SegmEdit, StepsFollowTheirRules) {
  struct Step {
    const char* what;
    void (*step)(double&, int);
    double v;
    int n;
    double want;
  };
  const std::vector<Step> steps = {
      {"IFBW up 3.5 times", StepSegmentIFBW, 10e3, 1, 35e3},
      {"IFBW down", StepSegmentIFBW, 35e3, -1, 10e3},
      {"power to the next dB", StepSegmentPower, -12.3, 1, -11},
      {"power by 2 to a multiple of 2", StepSegmentPower, -12.3, -2, -14},
      {"delay by 0.1 ms", StepSegmentDelay, 2.3e-4, 1, 3e-4},
      {"delay down past the multiple below", StepSegmentDelay, 2.3e-4, -1, 1e-4},
  };
  for (const Step& s : steps) {
    double v = s.v;
    s.step(v, s.n);
    EXPECT_NEAR(v, s.want, 1e-12 * std::abs(s.want)) << s.what;
  }
  double f = 1.96e9;
  StepSegmentFrequency(f, 1, 1e9, 1.98e9);
  EXPECT_EQ(f, 1.98e9) << "clamped to the next segment's start";
  double span = 0;
  StepSegmentSpan(span, 1, 1e9, 2e9);
  EXPECT_EQ(span, 2) << "the span's doubled minimum";
  double points = 3;
  StepSegmentPoints(points, -1, 2, 100);
  StepSegmentPoints(points, -1, 2, 100);
  EXPECT_EQ(points, 2);
}

TEST(SegmEdit, EditingThroughTheBindingsClampsAsThePlanDoes) {
  SegmFixture f;
  f.range.Plan().SetListIFBW(true);
  f.edit.Fill(f.range.Plan());
  const int maxPoints = CurrentModelLimits().maxPoints;
  // Points stop where the whole table reaches the model's limit.
  TNumericBinding points = f.Bind(3, 1);
  double v = maxPoints;
  points.OnIncrement(v, 1);
  EXPECT_EQ(v, f.range.Plan().GetSegmentMaxPoints(1));
  for (double typed : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 7.6}) {
    const int before = f.range.Plan().GetSegmentPoints(1);
    points.OnSetValue(typed);
    if (std::isnan(typed)) {
      EXPECT_EQ(f.range.Plan().GetSegmentPoints(1), before);
    }
  }
  EXPECT_EQ(f.range.Plan().GetSegmentPoints(1), 8);
  points.OnSetValue(1e300);
  EXPECT_EQ(f.range.Plan().GetSegmentPointTotal(), maxPoints);

  // IFBW 10 kHz steps to 35 kHz, which the plan turns into its nearest allowed value.
  TNumericBinding ifbw = f.Bind(4, 0);
  ifbw.OnSetValue(10e3);
  double bw = ifbw.OnGetValue();
  ifbw.OnIncrement(bw, 1);
  EXPECT_EQ(bw, 35e3);
  ifbw.OnSetValue(bw);
  EXPECT_EQ(f.range.Plan().GetSegmentIFBW(0), RoundToNiceScale(35e3));

  // One segment's points stop at 2.
  f.range.Plan().DeleteSegment(2);
  f.range.Plan().DeleteSegment(1);
  f.edit.Fill(f.range.Plan());
  TNumericBinding one = f.Bind(3, 0);
  double p = 3;
  one.OnIncrement(p, -1);
  one.OnIncrement(p, -1);
  EXPECT_EQ(p, 2);
}

TEST(SegmEdit, HiddenFrequenciesUnderASecurityLevel) {
  SegmFixture f;
  SetSecurityLevel(Security::Low);
  f.edit.Fill(f.range.Plan());
  EXPECT_EQ(f.edit.sgSegm.Cell(1, 1), "******");
  EXPECT_EQ(f.edit.sgSegm.Cell(2, 3), "******");
  EXPECT_EQ(f.edit.sgSegm.Cell(3, 1), "11");
  f.edit.sgSegm.MoveTo(1, 1);
  EXPECT_FALSE(f.edit.sgSegmDblClick());
  f.edit.sgSegm.MoveTo(3, 1);
  EXPECT_TRUE(f.edit.sgSegmDblClick());
  SetSecurityLevel(Security::None);
}

TEST(SegmEdit, AnEditorWhoseSegmentWentDoesNothing) {
  SegmFixture f;
  f.edit.Fill(f.range.Plan());
  f.edit.sgSegm.MoveTo(2, 3);
  std::optional<TCellEditRequest> open = f.edit.sgSegmDblClick();
  ASSERT_TRUE(open);
  // A remote command shortens the table while the editor is open.
  f.range.Plan().DeleteSegment(2);
  const SweepSegment last = f.range.Plan().Segment(1);
  open->binding.OnSetValue(1e9);
  double v = 3e9;
  open->binding.OnIncrement(v, 1);
  EXPECT_EQ(v, 3e9);
  EXPECT_EQ(open->binding.OnGetValue(), 0);
  EXPECT_EQ(f.range.Plan().Segment(1), last);
  EXPECT_FALSE(f.edit.Binding(2, 2));
}

TEST(SegmEdit, KeysAndSecondClicksOpenTheEditor) {
  SegmFixture f;
  f.edit.Fill(f.range.Plan());
  f.edit.sgSegm.MoveTo(3, 2);
  struct Key {
    char32_t key;
    bool opens;
    std::optional<char32_t> first;
  };
  for (const Key& k : std::vector<Key>{{U'\r', true, std::nullopt}, {U'5', true, U'5'}, {U'-', true, U'-'},
                                       {U',', true, U'.'}, {U'.', true, U'.'}, {U'x', false, std::nullopt}}) {
    std::optional<TCellEditRequest> r = f.edit.sgSegmKeyPress(k.key);
    ASSERT_EQ(r.has_value(), k.opens) << int(k.key);
    if (!r) continue;
    EXPECT_EQ(r->firstChar, k.first) << int(k.key);
    EXPECT_EQ(r->rect, f.edit.sgSegm.CellRect(3, 2));
  }
  EXPECT_FALSE(f.edit.sgSegmClick()) << "a first click only selects";
  EXPECT_TRUE(f.edit.sgSegmClick()) << "a second click on the same cell edits";
  f.edit.sgSegm.MoveTo(2, 2);
  EXPECT_FALSE(f.edit.sgSegmClick()) << "another cell is only selected";
}

TEST(SegmEdit, FocusColoursAndScaledWidths) {
  SegmFixture f;
  f.edit.SetFontScale(1.25);
  f.edit.Fill(f.range.Plan());
  EXPECT_EQ(f.edit.OutterBorder.Color(), RGB(216, 212, 200));
  EXPECT_EQ(f.edit.sgSegm.ColWidth(0), 38);
  EXPECT_EQ(f.edit.sgSegm.ColWidth(1), 175);
  EXPECT_EQ(f.edit.sgSegm.ColWidth(3), 94);
  EXPECT_EQ(f.edit.sgSegm.RowHeight(1), 4 + FontPixelHeight(f.edit.sgSegm.Font()));
  f.edit.sgSegmExit();
  EXPECT_EQ(f.edit.OutterBorder.Color(), RGB(130, 127, 120));
}

}  // namespace segm_edit_test
}  // namespace orbel
