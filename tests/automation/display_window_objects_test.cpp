// The window nodes below DISPlay.WINDow(Ch) through the tree on a keyed main window: the
// diagram layouts (clamped, the same layout ending a maximised diagram), divisions made even
// and clamped, the spacing and alignment words, the title label with quotes and empty, a
// title on a held window in its next paint, and a window beyond the layout: 201 on every leaf
// but the global channel status switch.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "controls/recording_canvas.h"
#include "display/channel_window_painting.h"
#include "display_branch_fixture.h"
#include "model/channel/channel.h"

namespace orbel::automation::test {
namespace {

using com::ComPtr;
using com::Variant;

// The helpers start again from display at every call, so a test can name any window number without
// keeping nodes of its own.
class DisplayWindowNodes : public DisplayBranch {
protected:
  // Handing out the node is expected to succeed even for a number that has no window, such as 0 or
  // kMinI4 in the last test. The refusal comes later, from the leaf.
  ComPtr<ISCPI_DISPlay_WINDow> Window(std::int32_t channel) {
    return Child<ISCPI_DISPlay_WINDow>([&](auto** r) { return display->get_WINDow(channel, r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_TITLe> Title(std::int32_t channel) {
    return Child<ISCPI_DISPlay_WINDow_TITLe>([&](auto** r) { return Window(channel)->get_TITLe(r); });
  }
  // SCALe hangs below the Y node, so y is held in a local while its child is fetched.
  ComPtr<ISCPI_DISPlay_WINDow_Y_SCALe> Scale(std::int32_t channel) {
    const auto y = Child<ISCPI_DISPlay_WINDow_Y>([&](auto** r) { return Window(channel)->get_Y(r); });
    return Child<ISCPI_DISPlay_WINDow_Y_SCALe>([&](auto** r) { return y->get_SCALe(r); });
  }
  // Shared step of Align and Single, which both hang below the MARKer node.
  ComPtr<ISCPI_DISPlay_WINDow_ANNotation_MARKer> Annotation(std::int32_t channel) {
    const auto a = Child<ISCPI_DISPlay_WINDow_ANNotation>([&](auto** r) { return Window(channel)->get_ANNotation(r); });
    return Child<ISCPI_DISPlay_WINDow_ANNotation_MARKer>([&](auto** r) { return a->get_MARKer(r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGn> Align(std::int32_t channel) {
    return Child<ISCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGn>([&](auto** r) { return Annotation(channel)->get_ALIGn(r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_ANNotation_MARKer_SINGle> Single(std::int32_t channel) {
    return Child<ISCPI_DISPlay_WINDow_ANNotation_MARKer_SINGle>(
        [&](auto** r) { return Annotation(channel)->get_SINGle(r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_X> X(std::int32_t channel) {
    return Child<ISCPI_DISPlay_WINDow_X>([&](auto** r) { return Window(channel)->get_X(r); });
  }
};

// The layout number is held to 1 to 16: 0 and kMinI4 end at 1, 17 and kMaxI4 at 16, and the put
// still returns S_OK.
TEST_F(DisplayWindowNodes, DiagramLayoutsClampAndEndAMaximisedDiagram) {
  const auto window = Window(1);
  const std::string split = "DISP:WIND1:SPL?";
  // The rows depend on their order. The layout is already 3 when the diagram is maximised, so the
  // second put of 3 changes no number and still takes MAX? from 1 to 0. The put itself ends the
  // maximised state, not a change of layout.
  Run(window, {
      {u"SPLit", Call::Put, {Variant::I4(0)}, com::S_OK, "", split, "1"},
      {u"SPLit", Call::Put, {Variant::I4(17)}, com::S_OK, "", split, "16"},
      {u"SPLit", Call::Put, {Variant::I4(kMinI4)}, com::S_OK, "", split, "1"},
      {u"SPLit", Call::Put, {Variant::I4(kMaxI4)}, com::S_OK, "", split, "16"},
      {u"SPLit", Call::Put, {Variant::I4(3)}, com::S_OK, "", split, "3"},
      {u"SPLit", Call::Get, {}, com::S_OK, "i4:3"},
      {u"MAXimize", Call::Put, {True()}, com::S_OK, "", "DISP:WIND1:MAX?", "1"},
      {u"MAXimize", Call::Get, {}, com::S_OK, "bool:1"},
      {u"SPLit", Call::Put, {Variant::I4(3)}, com::S_OK, "", "DISP:WIND1:MAX?", "0"},
      {u"MAXimize", Call::Get, {}, com::S_OK, "bool:0"},
  });
}

TEST_F(DisplayWindowNodes, ActivateMakesTheChannelActive) {
  // The error query in the same message shows that the two-window layout was accepted before the
  // nodes are used.
  ASSERT_EQ(Ask("DISP:SPL 2;:SYST:ERR?"), "0,\"No error\"");
  Run(Window(2), {{u"ACTivate", Call::Method, {}}});
  // Views count from 0 and windows from 1, so activating window 2 makes view 1 active.
  EXPECT_EQ(Views().ActiveView(), 1);
  // Window 3 does not exist in a layout of two. The check after it shows that the refused call
  // left the active view where it was.
  Run(Window(3), {{u"ACTivate", Call::Method, {}, Refused(201)}});
  EXPECT_EQ(Views().ActiveView(), 1);
}

// An odd number goes down to the even one below it, and the result stays within 4 to 30: 7 gives
// 6, 31 gives 30, and 3 gives 4 because 2 would be under the lower bound. An even number in range,
// such as 12, is kept.
TEST_F(DisplayWindowNodes, DivisionsAreMadeEvenAndClamped) {
  const std::string divisions = "DISP:WIND1:Y:DIV?";
  Run(Scale(1), {
      {u"DIVisions", Call::Put, {Variant::I4(7)}, com::S_OK, "", divisions, "6"},
      {u"DIVisions", Call::Put, {Variant::I4(3)}, com::S_OK, "", divisions, "4"},
      {u"DIVisions", Call::Put, {Variant::I4(31)}, com::S_OK, "", divisions, "30"},
      {u"DIVisions", Call::Put, {Variant::I4(100)}, com::S_OK, "", divisions, "30"},
      {u"DIVisions", Call::Put, {Variant::I4(-5)}, com::S_OK, "", divisions, "4"},
      {u"DIVisions", Call::Put, {Variant::I4(kMinI4)}, com::S_OK, "", divisions, "4"},
      {u"DIVisions", Call::Put, {Variant::I4(12)}, com::S_OK, "", divisions, "12"},
      {u"DIVisions", Call::Get, {}, com::S_OK, "i4:12"},
  });
}

TEST_F(DisplayWindowNodes, SpacingAlignmentAndSingleAnnotationTakeTheirWordsOnly) {
  const std::string spacing = "DISP:WIND1:X:SPAC?", align = "DISP:WIND1:ANN:MARK:ALIG?";
  // Words match in any case and read back in their short form. An unknown word is ignored with
  // S_OK rather than refused, so OBAS is put just before LOG to show that the old value survives.
  Run(X(1), {
      {u"SPACing", Call::Put, {Utf8("obase")}, com::S_OK, "", spacing, "OBAS"},
      {u"SPACing", Call::Put, {Utf8("linear")}, com::S_OK, "", spacing, "LIN"},
      {u"SPACing", Call::Get, {}, com::S_OK, "text:LIN"},
      {u"SPACing", Call::Put, {Utf8("OBAS")}, com::S_OK, "", spacing, "OBAS"},
      {u"SPACing", Call::Put, {Utf8("LOG")}, com::S_OK, "", spacing, "OBAS"},
  });
  TChannel& channel = ViewOf(0).Channel();
  // The alignment words depend on marker coupling: with it on, Horizontal and vert take effect,
  // and the unknown word diagonal leaves VERT.
  channel.SetMarkersCoupled(true);
  Run(Align(1), {
      {u"TYPE", Call::Put, {Utf8("Horizontal")}, com::S_OK, "", align, "HOR"},
      {u"TYPE", Call::Get, {}, com::S_OK, "text:HOR"},
      {u"TYPE", Call::Put, {Utf8("vert")}, com::S_OK, "", align, "VERT"},
      {u"TYPE", Call::Put, {Utf8("diagonal")}, com::S_OK, "", align, "VERT"},
  });
  // With coupling off, Horizontal is ignored and VERT stays from the rows above, while NONE is
  // still accepted. These rows need the VERT left there.
  channel.SetMarkersCoupled(false);
  Run(Align(1), {{u"TYPE", Call::Put, {Utf8("Horizontal")}, com::S_OK, "", align, "VERT"},
                 {u"TYPE", Call::Put, {Utf8("NONE")}, com::S_OK, "", align, "NONE"}});
  Run(Single(1), {
      {u"STATe", Call::Put, {False()}, com::S_OK, "", "DISP:WIND1:ANN:MARK:SING?", "0"},
      {u"STATe", Call::Get, {}, com::S_OK, "bool:0"},
      {u"STATe", Call::Put, {True()}, com::S_OK, "", "DISP:WIND1:ANN:MARK:SING?", "1"},
      {u"STATe", Call::Get, {}, com::S_OK, "bool:1"},
  });
}

TEST_F(DisplayWindowNodes, TitleLabelWithQuotesAndEmpty) {
  // SCPI returns the text as a quoted string with inner quotes doubled, while the automation get
  // returns it plain. The two bytes C2 B5 are one UTF-8 character and must pass both ways
  // unchanged. An empty title is a valid value and reads as a bare pair of quotes.
  Run(Title(1), {
      {u"STATe", Call::Put, {True()}, com::S_OK, "", "DISP:WIND1:TITL?", "1"},
      {u"STATe", Call::Get, {}, com::S_OK, "bool:1"},
      {u"DATA", Call::Put, {Utf8("Filter \"A\" 7 \xC2\xB5m")}, com::S_OK, "", "DISP:WIND1:TITL:DATA?",
       "\"Filter \"\"A\"\" 7 \xC2\xB5m\""},
      {u"DATA", Call::Get, {}, com::S_OK, "text:Filter \"A\" 7 \xC2\xB5m"},
      {u"DATA", Call::Put, {Utf8("")}, com::S_OK, "", "DISP:WIND1:TITL:DATA?", "\"\""},
      {u"DATA", Call::Get, {}, com::S_OK, "text:"},
  });
  EXPECT_EQ(ViewOf(0).GetTitle(), "");
}

// A window whose channel holds paints nothing by itself: the title's own repaint request
// brings the new text in the next paint.
TEST_F(DisplayWindowNodes, ATitleSetOnAHeldWindowShowsInTheNextPaint) {
  // The title is switched on and the channel held before counting starts, which leaves the new
  // text as the one change under test.
  ASSERT_EQ(Ask("DISP:SPL 2;:INIT2:CONT OFF;:DISP:WIND2:TITL ON;:SYST:ERR?"), "0,\"No error\"");
  TView& view = ViewOf(1);
  // The size is set before the ticks, so that a refresh it may cause is used up before the counter
  // is installed.
  view.SetWindowSize(640, 480);
  for (int i = 0; i < 4; ++i) view.Tick();  // nothing pending any more
  int refreshes = 0;
  // The capture copies the old handler before the assignment replaces it, so before is the
  // previous handler and not this lambda. Calling it keeps the view's normal refresh work going.
  view.OnRefresh = [&, before = view.OnRefresh](TView& v) {
    ++refreshes;
    if (before) before(v);
  };
  Run(Title(2), {{u"DATA", Call::Put, {Utf8("DUT 7")}}});
  // Several ticks run so that a repeated request would show as well: the count must be exactly 1.
  for (int i = 0; i < 4; ++i) view.Tick();
  EXPECT_EQ(refreshes, 1) << "the title asked for its repaint";
  TRecordingCanvas canvas;
  PaintChannelWindow(canvas, view, clBlack);
  int shown = 0;
  // Adds one for each text drawn that equals the title, so a title painted twice fails like one
  // not painted.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) shown += op.text == "DUT 7";
  EXPECT_EQ(shown, 1);
}

// With four channels in use, window 5's node is made; each leaf that reaches the window or
// its channel refuses, the global status switch works.
TEST_F(DisplayWindowNodes, AWindowBeyondTheLayoutRefusesEveryLeafButTheStatusSwitch) {
  ASSERT_EQ(Ask("DISP:SPL 7;:SYST:ERR?"), "0,\"No error\"");  // four windows
  // Taken for every channel, including those outside the layout, so that a put which reached a
  // hidden channel would be noticed at the end.
  std::vector<int> divisions;
  for (int i = 0; i < GetMaxChannelCount(); ++i) divisions.push_back(ViewOf(i).Divisions());
  // 5 is the first number past the four windows, 17 lies far above them, and 0 and kMinI4 lie
  // below the first.
  for (const std::int32_t channel : {5, 0, 17, kMinI4}) {
    SCOPED_TRACE(channel);
    const auto window = Window(channel);
    // The values put are ordinary ones, so a refusal is due to the window and not to the value.
    // The status switch is turned off and then on again, which leaves it on for the next number in
    // the loop.
    Run(window, {
        {u"ACTivate", Call::Method, {}, Refused(201)},
        {u"SPLit", Call::Get, {}, Refused(201)},
        {u"SPLit", Call::Put, {Variant::I4(2)}, Refused(201)},
        {u"MAXimize", Call::Put, {True()}, Refused(201)},
        {u"STATus", Call::Put, {False()}, com::S_OK, "", "DISP:PART:VIS? 'CST'", "0"},
        {u"STATus", Call::Get, {}, com::S_OK, "bool:0"},
        {u"STATus", Call::Put, {True()}, com::S_OK, "", "DISP:PART:VIS? 'CST'", "1"},
    });
    Run(Title(channel), {{u"DATA", Call::Put, {Utf8("x")}, Refused(201)}, {u"STATe", Call::Get, {}, Refused(201)}});
    Run(X(channel), {{u"SPACing", Call::Get, {}, Refused(201)}});
    // 8 is even and within 4 to 30, so it would be stored as it is if the put got through.
    Run(Scale(channel), {{u"DIVisions", Call::Put, {Variant::I4(8)}, Refused(201)}});
    Run(Align(channel), {{u"TYPE", Call::Get, {}, Refused(201)}});
    Run(Single(channel), {{u"STATe", Call::Put, {True()}, Refused(201)}});
  }
  for (int i = 0; i < GetMaxChannelCount(); ++i) EXPECT_EQ(ViewOf(i).Divisions(), divisions[i]) << "nothing changed";
}

}  // namespace
}  // namespace orbel::automation::test
