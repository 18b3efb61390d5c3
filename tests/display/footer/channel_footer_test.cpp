/*
 * Checks the strip of labels below the diagrams of a channel window, the offset rows above it and
 * the trace memory menu. Tests change the sweep, refresh the footer and then read the text, place
 * and state of its labels. A click returns a request with a binding, and a value given to that
 * binding goes back to the sweep. Painting is checked on a canvas that records its operations, so
 * texts and fills can be compared with the computed rectangles. Tests that change the security
 * level do it in a scope, because the level outlives a single fixture.
 */
#include "display/footer/channel_footer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/editors/short_lived.h"
#include "controls/key_codes.h"
#include "display/diagram_fixture.h"
#include "display/channel_window_painting.h"
#include "display/footer/footer_label_painting.h"
#include "display/memory_menu.h"
#include "foundation/settings/security_level.h"
#include "model/plan/model_limits.h"
#include "support/controls/editor_fakes.h"
#include "trace/parameter_names.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace channel_footer_test {

struct SecurityScope {
  // The scope ends at no security and not at the level found before, so one scope inside another
  // would switch the outer one off early.
  explicit SecurityScope(Security s) { SetSecurityLevel(s); }
  ~SecurityScope() { SetSecurityLevel(Security::None); }
};

class ChannelFooterTest : public ::testing::Test {
protected:
  TChannelFooter& Footer() { return fx.view->Footer(); }
  TScanRange& Range() { return fx.Range(); }
  const std::string& Text(FooterLabel l) { return Footer().Label(l).text; }
  bool Clickable(FooterLabel l) { return Footer().Label(l).clickable; }

  // Each test gets a window and a sweep of its own, since the framework builds a new fixture
  // object for every test.
  test::DiagramFixture fx;
};

TEST_F(ChannelFooterTest, TextsAndClickabilityFollowTheSweep) {
  struct Case {
    const char* name;
    int type;
    bool center, couple, listIfbw, listPower;
    Security security;
    // A null text means that the readout is not compared in this case, while an empty one means
    // that the label must be empty.
    const char* start;
    const char* stop;
    const char* fixed;
    const char* ifbw;
    bool stimulusClickable, pointsClickable;
  };
  // The same sweep of 1 to 2 GHz reads as centre 1.5 GHz and span 1 GHz in the second case.
  // Security hides frequencies and not powers: a linear sweep loses its start and stop but keeps
  // "-5 dBm", while a power sweep hides the fixed readout and still shows its limits. Hidden
  // limits cannot be clicked in either case, but the point count can.
  const Case cases[] = {
      {"start/stop", kSweepLin, false, true, false, false, Security::None, "1 GHz", "2 GHz", "-5 dBm", "1 kHz", true,
       true},
      {"centre/span", kSweepLin, true, true, false, false, Security::None, "1.5 GHz", "1 GHz", "-5 dBm", "1 kHz",
       true, true},
      {"uncoupled powers", kSweepLin, false, false, false, false, Security::None, "1 GHz", "2 GHz", "-5/-10 dBm",
       "1 kHz", true, true},
      {"segments with lists", kSweepSegm, false, true, true, true, Security::None, nullptr, nullptr, "", "", false,
       false},
      {"hidden linear sweep", kSweepLin, false, true, false, false, Security::Low, "******", "******", "-5 dBm",
       "1 kHz", false, true},
      {"hidden power sweep", kSweepPow, false, true, false, false, Security::Low, nullptr, nullptr, "******",
       "1 kHz", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window for each case, in place of the one in the test class, keeps one case's
    // settings out of the next.
    test::DiagramFixture f;
    TScanRange& r = f.Range();
    // Declared inside the loop body, so the level is back at none before the next case starts.
    SecurityScope security(c.security);
    r.Plan().SetIFBW(1000);
    r.Plan().SetPortCouple(c.couple);
    // Port 0 is set after port 1. With the coupling on, the footer shows one power, -5, the value
    // set last; with it off it shows both in port order, "-5/-10 dBm".
    r.Plan().SetPortPower(1, -10);
    r.Plan().SetPortPower(0, -5);
    r.Plan().SetSweepType(c.type);
    r.Plan().SetListIFBW(c.listIfbw);
    r.Plan().SetListPower(c.listPower);
    r.Plan().SetCenterPriority(c.center);
    // The labels are compared after this refresh, so all sweep settings have to be made before it.
    f.view->UpdateFooter();
    TChannelFooter& footer = f.view->Footer();
    if (c.start) {
      EXPECT_EQ(footer.Label(FooterLabel::StartValue).text, c.start);
    }
    if (c.stop) {
      EXPECT_EQ(footer.Label(FooterLabel::StopValue).text, c.stop);
    }
    EXPECT_EQ(footer.Label(FooterLabel::StartName).text, c.center ? "Center" : "Start");
    EXPECT_EQ(footer.Label(FooterLabel::StopName).text, c.center ? "Span" : "Stop");
    EXPECT_EQ(footer.Label(FooterLabel::FixedStim).text, c.fixed);
    EXPECT_EQ(footer.Label(FooterLabel::IFBW).text, c.ifbw);
    EXPECT_EQ(footer.Label(FooterLabel::SegmEdit).text, c.type == kSweepSegm ? "Edit" : "");
    EXPECT_EQ(footer.Label(FooterLabel::StartValue).clickable, c.stimulusClickable);
    EXPECT_EQ(footer.Label(FooterLabel::StopValue).clickable, c.stimulusClickable);
    EXPECT_EQ(footer.Label(FooterLabel::Points).clickable, c.pointsClickable);
    // A power sweep's stimulus is power: no prefix, "dBm".
    if (c.type == kSweepPow) {
      EXPECT_NE(footer.Label(FooterLabel::StartValue).text.find("dBm"), std::string::npos);
    }
  }
}

TEST_F(ChannelFooterTest, AveragingAndOffsetRows) {
  Range().Raw().SetAveragingEnabled(true);
  Range().Raw().SetAveragingFactor(16);
  // The count is set by hand to stand for a running average, giving "3/16" with the factor above.
  Range().Raw().AveragingCount = 3;
  fx.view->UpdateFooter();
  EXPECT_EQ(Text(FooterLabel::AverStatus), "3/16");
  Range().Raw().SetAveragingEnabled(false);
  // Refreshes the averaging label without a full footer update, and that is enough to empty it.
  Footer().UpdateAverageStatus();
  EXPECT_EQ(Text(FooterLabel::AverStatus), "");

  EXPECT_FALSE(Footer().OffsetPanelShown());
  Range().Raw().SetFomState(true);
  fx.view->UpdateFooter();
  ASSERT_TRUE(Footer().OffsetPanelShown());
  EXPECT_EQ(Footer().OffsetRow(0).labels[kFomPort].text, "Port1:");
  EXPECT_EQ(Footer().OffsetRow(0).labels[kFomStartValue].text.substr(0, 5), "1 GHz");
  // Rows exist for four ports here, but those past the second stay hidden.
  EXPECT_FALSE(Footer().OffsetRow(2).shown);
  EXPECT_FALSE(Footer().OffsetRow(3).shown);
  {
    // The start and stop values of the offset rows are masked as well, while the rows themselves
    // remain.
    SecurityScope security(Security::High);
    fx.view->UpdateFooter();
    EXPECT_EQ(Footer().OffsetRow(0).labels[kFomStartValue].text, "******");
    EXPECT_EQ(Footer().OffsetRow(1).labels[kFomStopValue].text, "******");
  }
  // A measure of 6 pixels per character replaces the real font, so the expected places can be
  // worked out by hand.
  Footer().ArrangeOffsetRows(400, 15, [](std::string_view t) { return 6 * static_cast<int>(t.size()); });
  const auto& row = Footer().OffsetRow(0).labels;
  // "Port1:" has 6 characters and is 36 pixels wide; 6 more pixels put the next label at 42. On
  // the other side the stop value ends one pixel before the width of 400.
  EXPECT_EQ(row[kFomStartName].rect.left, 6 * 6 + 6);
  EXPECT_EQ(row[kFomStopValue].rect.right, 399);
  EXPECT_TRUE(row[kFomStopName].visible);
}

TEST_F(ChannelFooterTest, OffsetRowsTakeTheBottomOfThePaintAreaAndArePaintedThere) {
  fx.view->SetWindowSize(600, 300);
  fx.view->UpdateFooter();
  const TRect area = fx.view->PaintAreaRect();
  EXPECT_TRUE(fx.view->OffsetPanelRect().Empty());
  // Diagram bounds count from the top of the paint area, so the bottom is compared with the area's
  // height and not with its bottom in the window.
  EXPECT_EQ(fx.view->DiagramBounds(0).bottom, area.Height()) << "no offset mode: the diagrams fill the area";

  // Source/receiver offsets show both rows; the adjustment applies to the receivers.
  Range().Raw().SetOffsetType(kOffsetSrcR);
  Range().Raw().SetFomAdjValue(1000);
  Range().Raw().SetFomAdjRcvSrcSelector(1);
  Range().Raw().SetFomAdjEnable(true);
  Range().Raw().SetFomState(true);
  int footers = 0;
  // Attached after the offset settings are made, so the count covers the refresh alone. It must be
  // one, even though that refresh also brings in the panel and shrinks the diagrams.
  fx.view->OnFooter = [&] { ++footers; };
  fx.view->UpdateFooter();
  EXPECT_EQ(footers, 1);
  const int rowHeight = fx.view->OffsetRowHeight();
  const TRect panel = fx.view->OffsetPanelRect();
  // Two rows with one pixel between them, measured up from the bottom of the paint area. The
  // second row accordingly starts at the row height plus 1.
  EXPECT_EQ(panel, (TRect{area.left, area.bottom - (2 * rowHeight + 1), area.right, area.bottom}));
  EXPECT_EQ(fx.view->DiagramBounds(0).bottom, panel.top - area.top) << "the diagrams give the rows their room";
  EXPECT_EQ(fx.view->RepaintCountdown(), 3) << "resized diagrams are painted again";

  TRecordingCanvas canvas;
  PaintChannelWindow(canvas, *fx.view, clBlack);
  // Collects every painted text equal to the one asked for, so the size of the result tells how
  // often it appears, and zero means that it was not painted.
  auto textOps = [&](const std::string& text) {
    std::vector<TCanvasOp> found;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
      if (op.text == text) found.push_back(op);
    return found;
  };
  int painted = 0;
  for (int p = 0; p < 2; ++p) {
    const OffsetRowState& row = Footer().OffsetRow(p);
    ASSERT_TRUE(row.shown) << p;
    EXPECT_EQ(row.top, p * (rowHeight + 1));
    for (const FooterLabelState& l : row.labels) {
      if (!l.visible) continue;
      // Label rectangles count from their own row. The panel's corner and the row's top must be
      // added before they can be compared with what was painted.
      const TRect at = l.rect.Offset(panel.left, panel.top + row.top);
      // The same text can be painted in more than one place, so one match at the expected
      // rectangle is enough.
      bool seen = false;
      for (const TCanvasOp& op : textOps(l.text)) seen = seen || op.rect == at;
      EXPECT_TRUE(seen) << l.text << " in row " << p;
      EXPECT_TRUE(at.left >= panel.left && at.right <= panel.right && at.top >= panel.top && at.bottom <= panel.bottom)
          << l.text;
      ++painted;
    }
  }
  EXPECT_EQ(textOps("Src:").size(), 1u);
  EXPECT_EQ(textOps("Rcv:").size(), 1u);
  EXPECT_EQ(textOps("Adjust +1 kHz").size(), 1u) << "only the receivers' row is adjusted";
  // Hidden labels are skipped in the loop, so without this minimum the test would pass even if no
  // label were visible.
  EXPECT_GE(painted, 2 * 5);
  bool filled = false;
  // The button face is a system colour, so it is turned into its RGB value before it is compared
  // with the recorded brush.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::FillRect))
    filled = filled || (op.rect == panel && op.brush.color == ColorToRGB(clBtnFace));
  EXPECT_TRUE(filled) << "the panel's own background";

  // The footer's strip alone leaves the rows alone; the panel's alone paints no diagram.
  canvas.Clear();
  // The last argument limits painting to one rectangle. Without the clearing above, the texts of
  // the full painting would still be found.
  PaintChannelWindow(canvas, *fx.view, clBlack, fx.view->FooterRect());
  EXPECT_TRUE(textOps("Src:").empty());
  canvas.Clear();
  PaintChannelWindow(canvas, *fx.view, clBlack, panel);
  EXPECT_EQ(textOps("Src:").size(), 1u);
  // Black is the colour handed to the painting, so a black fill would mean that a diagram was
  // drawn although only the panel was asked for.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::FillRect)) EXPECT_NE(op.brush.color, clBlack);

  // Security hides the values, not the rows; a larger footer font makes the rows higher.
  {
    SecurityScope security(Security::Low);
    fx.view->UpdateFooter();
    canvas.Clear();
    PaintChannelWindow(canvas, *fx.view, clBlack);
    EXPECT_GE(textOps("******").size(), 2u);
  }
  fx.view->SetFooterFontSize(16);
  // With this font a row is 20 pixels high, so the panel needs 20 + 1 + 20 = 41, and it grows
  // upwards because its bottom stays fixed.
  EXPECT_EQ(fx.view->OffsetPanelRect().Height(), 2 * 20 + 1);
  EXPECT_EQ(fx.view->OffsetPanelRect().bottom, fx.view->PaintAreaRect().bottom);

  // Offset mode off: the panel goes and the diagrams take the whole area again.
  Range().Raw().SetFomState(false);
  fx.view->UpdateFooter();
  EXPECT_TRUE(fx.view->OffsetPanelRect().Empty());
  EXPECT_EQ(fx.view->DiagramBounds(0).bottom, fx.view->PaintAreaRect().Height());
  canvas.Clear();
  PaintChannelWindow(canvas, *fx.view, clBlack);
  EXPECT_TRUE(textOps("Src:").empty());

  // A window lower than the rows: the panel takes the whole paint area and nothing reaches out.
  Range().Raw().SetFomState(true);
  // The font is still the larger one, so the rows would need 41 pixels, more than the whole window
  // has. The panel is cut to the paint area and the diagrams are left with no height.
  fx.view->SetWindowSize(600, 40);
  fx.view->UpdateFooter();
  EXPECT_EQ(fx.view->OffsetPanelRect(), fx.view->PaintAreaRect());
  EXPECT_EQ(fx.view->DiagramBounds(0).Height(), 0);
}

TEST(ChannelFooterArrangement, MiddleLabelsHideFromTheRightAndGapsStayAtLeastFour) {
  // One window width with the middle labels that are expected to fit into it.
  struct Case {
    int width;
    int expectedGap;           // between the first two middle labels; 0 to skip
    int visibleMiddle;         // how many middle labels stay visible
  };
  // Start name 30, value 60, stop value 60, name 30; six middle labels of 40 each.
  std::array<int, kFooterLabelCount> widths{30, 60, 40, 40, 40, 40, 40, 40, 30, 60};
  std::array<bool, kFooterLabelCount> hasText{};
  hasText.fill(true);
  // At 450 the start value ends at 24 + 30 + 5 + 60 = 119 and the stop value begins at 450 - 60 -
  // 1 = 389. Of the 270 pixels between them the stop name takes 30, leaving 240, which is six
  // labels of 40 with no gaps at all, so five stay. At 300 the same sum leaves 90, and one label
  // stays.
  const Case cases[] = {
      {1000, 0, 6},
      {600, 0, 6},
      {450, 4, 5},
      {300, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const FooterPlacement p = ArrangeFooterLabels(c.width, 20, widths, hasText);
    EXPECT_EQ(p.left[0], 24);
    EXPECT_EQ(p.left[1], 24 + 30 + 5);
    EXPECT_EQ(p.left[9], c.width - 60 - 1);
    int visible = 0;
    // Set at the first hidden label. From then on every label further right must be hidden too, so
    // the row never has a hole in the middle.
    bool hiddenSeen = false;
    for (int i = 2; i <= 7; ++i) {
      if (p.visible[static_cast<std::size_t>(i)]) {
        EXPECT_FALSE(hiddenSeen) << "a label right of a hidden one stays visible";
        ++visible;
      } else {
        hiddenSeen = true;
      }
      // The gap is checked for hidden labels as well, so their positions must also be in order and
      // not left at zero.
      if (i > 2) {
        EXPECT_GE(p.left[static_cast<std::size_t>(i)] - (p.left[static_cast<std::size_t>(i - 1)] + 40), 4);
      }
    }
    EXPECT_EQ(visible, c.visibleMiddle);
    // For the wide windows the gap is not fixed by the test, beyond the minimum of 4 checked
    // above.
    if (c.expectedGap) {
      EXPECT_EQ(p.left[3] - (p.left[2] + 40), c.expectedGap);
    }
  }
  // An empty middle label is hidden and takes no room.
  hasText[4] = false;
  const FooterPlacement p = ArrangeFooterLabels(1000, 20, widths, hasText);
  EXPECT_FALSE(p.visible[4]);
  // The label still has a width of 40 in the table, but without text that width is ignored: its
  // two neighbours stand one ordinary gap apart.
  EXPECT_EQ(p.left[5] - (p.left[3] + 40), p.left[3] - (p.left[2] + 40));
}

TEST_F(ChannelFooterTest, TypingIntoTheStartReadoutSetsTheStart) {
  // Stands in for the program's main loop. Queued work runs when the test pumps it, so the test
  // decides when that happens.
  test::ManualMainLoop loop;
  test::FakeFocus focus;
  TShortLived<TInplacedEdit> holder{[] {}};
  // An axis of 1 to 3 GHz leaves room for the new start of 2 GHz below the stop.
  fx.SetAxis(1e9, 3e9);
  fx.view->SetWindowSize(900, 300);
  fx.view->UpdateFooter();
  // The click opens nothing itself. It returns the place, caption, direction and binding from
  // which the test builds the editor, with a fake view in place of a real control.
  auto request = Footer().Click(FooterLabel::StartValue);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->direction, edLeft);
  TInplacedEdit& e = holder.Hold(TInplacedEdit::NumericWithLabel(
      std::make_unique<test::FakeEditView>(focus, 900), request->rect.left, request->rect.top, request->rect.Width(),
      request->rect.Height(), clWhite, request->caption, request->direction, request->binding));
  for (const char32_t c : std::u32string(U"2G")) e.KeyPress(c);
  // The prefix key applies the value and closes the editor, as Enter would.
  EXPECT_TRUE(e.Closed());
  // The editor is already closed at this point; the queue is emptied before the sweep is read.
  loop.Pump();
  EXPECT_DOUBLE_EQ(Range().Plan().GetSweepStart(), 2e9);

  // The centre/span toggle on either name label; the stop editor is captioned by its name.
  ASSERT_FALSE(Range().Plan().CenterPriority);
  // A click on a name label changes the way the sweep is shown, so its result is not used here.
  // The new names appear without a refresh by the test.
  Footer().Click(FooterLabel::StopName);
  EXPECT_TRUE(Range().Plan().CenterPriority);
  EXPECT_EQ(Text(FooterLabel::StartName), "Center");
  auto stop = Footer().Click(FooterLabel::StopValue);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->caption, "Span ");
  // The binding is called directly, without an editor. In this mode the stop readout stands for
  // the span, so the value must arrive there and not in the stop frequency.
  stop->binding.OnSetValue(1e6);
  EXPECT_DOUBLE_EQ(Range().Plan().GetSweepSpan(), 1e6);
}

TEST_F(ChannelFooterTest, TypedCountsAreClampedAndNotNumbersIgnored) {
  fx.view->UpdateFooter();
  auto points = Footer().Click(FooterLabel::Points);
  ASSERT_TRUE(points.has_value());
  const int maxPoints = CurrentModelLimits().maxPoints;
  struct Case {
    double typed;
    int expected;
  };
  // The order matters for the values that are not numbers, since those must leave the count alone.
  // After -5 the count is 2 and stays 2; after 401 it stays 401, which a clamp to the minimum
  // would not give. Fractions are cut off, so 51.9 becomes 51, and negative infinity is limited to
  // 2 like any value that is too small.
  const Case cases[] = {{51.9, 51}, {1e300, maxPoints}, {-5, 2}, {std::numeric_limits<double>::quiet_NaN(), 2},
                        {-std::numeric_limits<double>::infinity(), 2}, {401, 401},
                        {std::numeric_limits<double>::quiet_NaN(), 401}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    points->binding.OnSetValue(c.typed);
    EXPECT_EQ(Range().Plan().GetPointCount(), c.expected);
  }
  // Stepping up from a value far beyond the limit must land on the limit itself.
  double v = 1e300;
  points->binding.OnIncrement(v, 1);
  EXPECT_EQ(v, maxPoints);
  v = 3;
  points->binding.OnIncrement(v, -1);
  EXPECT_GE(v, 2);
  // The IF bandwidth steps along 1-3-10.
  auto ifbw = Footer().Click(FooterLabel::IFBW);
  ASSERT_TRUE(ifbw.has_value());
  // One step up from 1000 gives 3000 and one step down returns to 1000, so the way back follows
  // the same series.
  v = 1000;
  ifbw->binding.OnIncrement(v, 1);
  EXPECT_DOUBLE_EQ(v, 3000);
  ifbw->binding.OnIncrement(v, -1);
  EXPECT_DOUBLE_EQ(v, 1000);
}

TEST_F(ChannelFooterTest, RightClicksOpenTheStepSizeMenuOfTheirKey) {
  fx.view->UpdateFooter();
  // The key depends on the label and on the sweep type. The stop value gives 1 << 16 in a
  // logarithmic sweep, and the fixed readout goes from 0x30001 to 1 when the sweep becomes a power
  // sweep. Labels without a step size, such as the sweep type, give no key.
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::Points), std::optional<int>(7));
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::StartValue), std::optional<int>(0));
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::FixedStim), std::optional<int>(0x30001));
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::SweepType), std::nullopt);
  Range().Plan().SetSweepType(kSweepLog);
  fx.view->UpdateFooter();
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::StopValue), std::optional<int>(1 << 16));
  Range().Plan().SetSweepType(kSweepPow);
  fx.view->UpdateFooter();
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::FixedStim), std::optional<int>(1));
  Range().Plan().SetSweepType(kSweepSegm);
  fx.view->UpdateFooter();
  // A segment sweep has no single start or point count to step, so there is no key, and a click on
  // the points gives no editor request.
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::Points), std::nullopt);
  EXPECT_EQ(Footer().StepSizeKeyAt(FooterLabel::StartValue), std::nullopt);
  EXPECT_FALSE(Footer().Click(FooterLabel::Points).has_value());
  // "Step Size" without a presenter: the dialog is cancelled and the entry stays.
  TStepSizeDM steps;
  Footer().StepSizes = &steps;
  // A copy and not a pointer, because the entry itself is looked up again after the call and
  // compared with it.
  const StepSizeEntry before = *steps.Find(7);
  Footer().StepSizeChosen(7);
  EXPECT_EQ(steps.Find(7)->automatic, before.automatic);
  EXPECT_EQ(steps.Find(7)->step, before.step);
  // The step sizes are local to this test while the footer belongs to the fixture and lives
  // longer, so the pointer is taken back before they go.
  Footer().StepSizes = nullptr;
}

TEST_F(ChannelFooterTest, MenusOfSweepTypeAndIfBandwidth) {
  const ModelLimits m = CurrentModelLimits();
  // The entries enabled below depend on these limits, so a model with others stops the test here
  // and not at a confusing later check.
  ASSERT_EQ(m.minIFBW, 1);
  ASSERT_EQ(m.maxIFBW, 1e6);
  Range().Plan().SetIFBW(3000);
  const auto items = Footer().IfbwMenu();
  ASSERT_EQ(items.size(), 38u);
  EXPECT_EQ(items[0].caption, "2 MHz");
  EXPECT_EQ(items[1].caption, "1.5 MHz");
  EXPECT_EQ(items[3].caption, "700 kHz");
  EXPECT_EQ(items[37].caption, "1 Hz");
  // Bandwidths above the limit of 1 MHz remain in the menu but are disabled, so 2 MHz and 1.5 MHz
  // are off and the third entry is the first one enabled.
  EXPECT_FALSE(items[0].enabled);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_TRUE(items[2].enabled);
  EXPECT_TRUE(items[37].enabled);
  // Counting the marks over the whole menu makes sure that the present bandwidth is the one entry
  // marked, and not just one of several.
  int checked = 0;
  for (const auto& i : items) checked += i.checked;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(items[17].checked);  // "3 kHz"
  // A choice is passed by the entry's tag and not by its position; entry 20 sets 1 kHz.
  Footer().IfbwSelect(items[20].tag);
  EXPECT_DOUBLE_EQ(Range().Plan().IFBW, 1000);

  const auto types = Footer().SweepTypeMenu();
  ASSERT_EQ(types.size(), 4u);
  EXPECT_EQ(types[2].caption, "Segm");
  EXPECT_TRUE(types[0].checked);
  Footer().SweepTypeSelect(types[1].tag);
  EXPECT_EQ(Range().Plan().SweepType, kSweepLog);
}

TEST_F(ChannelFooterTest, SegmentEditRaisesTheWindowsEvent) {
  int raised = 0;
  // The click goes to the footer, but the event is raised by the window, so the handler is
  // attached there.
  fx.view->OnSegmEdit = [&](TView&) { ++raised; };
  Footer().Click(FooterLabel::SegmEdit);
  EXPECT_EQ(raised, 1);
}

TEST_F(ChannelFooterTest, HoverOnlyOnClickableLabels) {
  SecurityScope security(Security::Low);
  fx.view->UpdateFooter();
  EXPECT_FALSE(Footer().MouseEnter(FooterLabel::StartValue));
  EXPECT_TRUE(Footer().MouseEnter(FooterLabel::Points));
  // The result tells whether the highlight changed: entering a label that is already highlighted
  // gives false. The start value gives false for another reason, as its hidden text cannot be
  // clicked.
  EXPECT_FALSE(Footer().MouseEnter(FooterLabel::Points));
  EXPECT_TRUE(Footer().Label(FooterLabel::Points).hover);
  Footer().ResetLabelHighlight();
  EXPECT_FALSE(Footer().Label(FooterLabel::Points).hover);
}

TEST_F(ChannelFooterTest, MemoryMenuStatesAndNormalize) {
  TTrace& t = fx.Trace();
  // The state is taken at the moment of the call, so it has to be asked for again after the trace
  // changes.
  MemoryMenuState s = MemoryMenuOf(t);
  EXPECT_FALSE(s.traceDisplayEnabled[1]);
  EXPECT_FALSE(s.dataMathEnabled);
  EXPECT_TRUE(s.eraseSingleVisible);
  EXPECT_FALSE(s.eraseSingleEnabled);
  EXPECT_FALSE(s.eraseAllEnabled);

  // The trace gets one value for each point of the sweep before anything is memorized.
  fx.SetValues(std::vector<Complex>(static_cast<std::size_t>(fx.Range().Plan().GetPointCount()), Complex{0.5, 0}));
  // With stacking on, three calls keep three memories, which the count below confirms before the
  // menu is checked.
  t.Memories().SetStackMemory(true);
  for (int i = 0; i < 3; ++i) t.Memories().Memorize();
  ASSERT_EQ(t.Memories().MemoryCount(), 3);
  s = MemoryMenuOf(t);
  EXPECT_TRUE(s.traceDisplayEnabled[2]);
  EXPECT_TRUE(s.activeMemoryEnabled);
  // With several memories the single erase entry gives way to a submenu. Indices start at zero, so
  // entry 2 belongs to the third memory and entry 3 has none behind it.
  EXPECT_TRUE(s.eraseSubmenuVisible);
  EXPECT_FALSE(s.eraseSingleVisible);
  EXPECT_TRUE(s.memoryItemEnabled[2]);
  EXPECT_FALSE(s.memoryItemEnabled[3]);
  EXPECT_TRUE(s.memoryFifo);

  fx.view->AssignTraces();
  TTrace* target = MemoryMenuTrace(*fx.view);
  ASSERT_EQ(target, &t);
  // The display is set to memory first, so that the return to data made by the next call can be
  // seen.
  t.SetTraceDisplay(kDisplayMemory);
  // Normalizing ends the stacking, leaves at least one memory, divides the data by memory and
  // shows the data.
  ApplyMemoryMenuItem(*target, MemoryMenuItem::Normalize);
  EXPECT_FALSE(t.Settings().StackMemory);
  EXPECT_GE(t.Memories().MemoryCount(), 1);
  EXPECT_EQ(t.Settings().DataMath, kMathDivide);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayData);

  ApplyMemoryMenuItem(t, MemoryMenuItem::EraseAll);
  EXPECT_EQ(t.Memories().MemoryCount(), 0);
  // This entry works as a switch: normalizing had turned the stacking off, so choosing it turns it
  // on again.
  ApplyMemoryMenuItem(t, MemoryMenuItem::MemoryFifo);
  EXPECT_TRUE(t.Settings().StackMemory);
}

}  // namespace channel_footer_test
}  // namespace orbel

namespace orbel {
namespace channel_footer_test {

TEST_F(ChannelFooterTest, PaintedLabelsSitInTheirPlacesAndTheHoveredOneIsUnderlined) {
  fx.view->SetWindowSize(700, 300);
  fx.view->UpdateFooter();
  // The pointer has to be over the label before the painting, since the underline and colour come
  // from its state at that time.
  ASSERT_TRUE(Footer().MouseEnter(FooterLabel::Points));
  TRecordingCanvas canvas;
  PaintChannelWindow(canvas, *fx.view, clBlack);
  // Returns the first painted text that matches, or nothing, so a missing label can be told from a
  // misplaced one.
  auto textOp = [&](const std::string& text) -> std::optional<TCanvasOp> {
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
      if (op.text == text) return op;
    return std::nullopt;
  };
  const auto start = textOp("1 GHz");
  ASSERT_TRUE(start.has_value());
  // Footer labels are already placed in window coordinates, so no offset is added here, unlike for
  // the labels of the offset rows.
  EXPECT_EQ(start->rect, Footer().Label(FooterLabel::StartValue).rect);
  EXPECT_FALSE(start->font.underline);
  const auto points = textOp(Text(FooterLabel::Points));
  ASSERT_TRUE(points.has_value());
  EXPECT_TRUE(points->font.underline);
  EXPECT_EQ(points->font.color, kFooterHoverColor);
  const TRect footer = fx.view->FooterRect();
  // Texts of the diagrams above are left out by their top edge; those in the strip must end within
  // it.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
    if (op.rect.top >= footer.top) {
      EXPECT_LE(op.rect.right, footer.right) << op.text;
    }

  // A narrow window: the stop readout stays at the right edge and the middle labels give way.
  fx.view->SetWindowSize(160, 300);
  // The earlier painting contains the sweep type as well, so it has to be dropped before its
  // absence can be checked.
  canvas.Clear();
  PaintChannelWindow(canvas, *fx.view, clBlack);
  EXPECT_FALSE(textOp("Lin").has_value());
}

}  // namespace channel_footer_test
}  // namespace orbel
