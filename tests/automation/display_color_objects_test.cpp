// The colour, font, partition and update nodes below DISPlay through the tree on a keyed main
// window: colours truncated and clamped, refused unless three finite numbers (the colour kept),
// the trace colour tables checked by their number, the reset's defaults, the element tokens of
// FONT.SIZE and PARTition.Visible, and the immediate repaint of the windows in use only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/colors.h"
#include "display_branch_fixture.h"

namespace orbel::automation::test {
namespace {

using com::ComPtr;
using com::Variant;

// Starting point of the tests below: the helpers fetch a node anew from `display` on each call, so
// no test depends on a node that another one kept.
class DisplayScreenNodes : public DisplayBranch {
protected:
  ComPtr<ISCPI_DISPlay_COLor> Colors() {
    return Child<ISCPI_DISPlay_COLor>([&](auto** r) { return display->get_COLor(r); });
  }
  // The number goes into the node unchecked. Numbers such as 0 or 17 must still give a node here,
  // because the tests expect the refusal from DATA and MEMory and not from this getter.
  ComPtr<ISCPI_DISPlay_COLor_TRACe> TraceColors(std::int32_t trace) {
    return Child<ISCPI_DISPlay_COLor_TRACe>([&](auto** r) { return Colors()->get_TRACe(trace, r); });
  }
  ComPtr<ISCPI_DISPlay_PARTition> Partition() {
    return Child<ISCPI_DISPlay_PARTition>([&](auto** r) { return display->get_PARTition(r); });
  }
};

// Elements of VARIANTs: a number's text converts, another text does not.
Variant Mixed(std::vector<Variant> elements) {
  // One dimension with lower bound 0. The element type VT_VARIANT lets each element keep its own
  // type, so text and numbers can stand in one array, which VT_R8 would not allow.
  com::SafeArray a = *com::SafeArray::Create(com::VT_VARIANT, {{0, static_cast<std::uint32_t>(elements.size())}});
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(elements.size()); ++i) {
    EXPECT_EQ(a.PutElement(std::span(&i, 1), elements[static_cast<std::size_t>(i)]), com::S_OK);
  }
  // The array is moved into shared, constant storage, so `a` must not be used after this line.
  return Variant::Array(std::make_shared<const com::SafeArray>(std::move(a)));
}

// One row of three columns.
Variant OneByThree(double r, double g, double b) {
  // Each pair is a lower bound and a count, so this is 1 x 3: two dimensions but three elements in
  // all. BACK takes it like a flat array of three.
  com::SafeArray a = *com::SafeArray::Create(com::VT_R8, {{0, 1}, {0, 3}});
  const double values[] = {r, g, b};
  for (std::int32_t j = 0; j < 3; ++j) {
    // One index for each dimension, in the order of Create: row 0, then column j.
    const std::int32_t at[] = {0, j};
    EXPECT_EQ(a.PutElement(at, Variant::R8(values[j])), com::S_OK);
  }
  return Variant::Array(std::make_shared<const com::SafeArray>(std::move(a)));
}

// The rows share one stored colour and depend on their order: each refused row expects 0,255,3,
// which the last accepted row before it left. In the accepted rows 300 becomes 255, 12.9 becomes
// 12, and -1 and -0.9 both become 0. The values -2147483649.0 and 1e300 do not fit a 32-bit int,
// so they have to be limited while still doubles; they give 0 and 255.
TEST_F(DisplayScreenNodes, ColoursAreTruncatedClampedAndRefusedUnlessThreeFiniteNumbers) {
  const std::string back = "DISP:COL:BACK?";
  // A row holds the member, the kind of call, its arguments, the expected result and the value
  // shown, then a SCPI query with the reply expected after the call.
  Run(Colors(), {
      {u"RESet", Call::Method, {}, com::S_OK, "", back, "0,0,0"},
      {u"BACK", Call::Get, {}, com::S_OK, "r8[0,0,0]"},
      {u"GRATicule", Call::Get, {}, com::S_OK, "r8[160,160,164]", "DISP:COL:GRAT?", "160,160,164"},
      {u"BACK", Call::Put, {DoubleArray({255, 128, 0})}, com::S_OK, "", back, "255,128,0"},
      {u"BACK", Call::Get, {}, com::S_OK, "r8[255,128,0]"},
      {u"BACK", Call::Put, {DoubleArray({300, 12.9, 0})}, com::S_OK, "", back, "255,12,0"},
      {u"BACK", Call::Put, {DoubleArray({-1, 256, -0.9})}, com::S_OK, "", back, "0,255,0"},
      {u"BACK", Call::Put, {DoubleArray({-2147483649.0, 1e300, 3})}, com::S_OK, "", back, "0,255,3"},
      {u"BACK", Call::Put, {DoubleArray({std::nan(""), 1, 2})}, Refused(220), "", back, "0,255,3"},
      {u"BACK", Call::Put, {DoubleArray({1, 2, HUGE_VAL})}, Refused(220), "", back, "0,255,3"},
      {u"BACK", Call::Put, {DoubleArray({1, 2})}, Refused(220), "", back, "0,255,3"},
      {u"BACK", Call::Put, {DoubleArray({1, 2, 3, 4})}, Refused(220), "", back, "0,255,3"},
      {u"BACK", Call::Put, {Variant::I4(7)}, Refused(220), "", back, "0,255,3"},
      // An element that is no number: the conversion's own failure, without a number.
      {u"BACK", Call::Put, {Mixed({Utf8("red"), Variant::I4(0), Variant::I4(0)})}, Refused(0), "", back, "0,255,3"},
      {u"BACK", Call::Put, {Mixed({Utf8("12"), Variant::I4(34), Variant::R8(56.7)})}, com::S_OK, "", back, "12,34,56"},
      {u"BACK", Call::Put, {OneByThree(9, 8, 7)}, com::S_OK, "", back, "9,8,7"},
      {u"GRATicule", Call::Put, {DoubleArray({1, 2, 3})}, com::S_OK, "", "DISP:COL:GRAT?", "1,2,3"},
      {u"GRATicule", Call::Put, {DoubleArray({1, 2})}, Refused(220), "", "DISP:COL:GRAT?", "1,2,3"},
  });
  // The last accepted BACK row wrote 9,8,7. Reading the setting itself also shows that the
  // GRATicule rows after it left the background alone.
  EXPECT_EQ(displaySettings.Settings().BkgndColor, RGB(9, 8, 7));
}

TEST_F(DisplayScreenNodes, TraceColoursAreOneTableForEveryWindowCheckedByTheirNumber) {
  Run(TraceColors(2), {
      {u"DATA", Call::Put, {DoubleArray({10, 20, 30})}, com::S_OK, "", "DISP:COL:TRAC2:DATA?", "10,20,30"},
      {u"DATA", Call::Get, {}, com::S_OK, "r8[10,20,30]"},
      {u"MEMory", Call::Put, {DoubleArray({40.9, 50, 60})}, com::S_OK, "", "DISP:COL:TRAC2:MEM?", "40,50,60"},
      {u"MEMory", Call::Get, {}, com::S_OK, "r8[40,50,60]"},
      {u"DATA", Call::Put, {DoubleArray({1, 2})}, Refused(220), "", "DISP:COL:TRAC2:DATA?", "10,20,30"},
  });
  // Numbers on the node count from 1 and the table from 0, so trace 2 is entry 1.
  EXPECT_EQ(displaySettings.Settings().TraceColor[1], RGB(10, 20, 30)) << "the second trace of every window";
  // 16 is the highest number accepted; 17 is refused below.
  Run(TraceColors(16), {{u"DATA", Call::Put, {DoubleArray({4, 5, 6})}, com::S_OK, "", "DISP:COL:TRAC16:DATA?", "4,5,6"}});
  // A copy, not a reference, since it must keep the state from before the refused calls. It is
  // taken after the puts to 2 and 16, so their colours are part of what has to survive.
  const DisplaySettings before = displaySettings.Settings();
  // 0 and 17 lie just outside the range of 1 to 16. The smallest I4 also catches a check made only
  // after subtracting 1, which would overflow there.
  for (const std::int32_t number : {0, 17, -1, kMinI4, kMaxI4}) {
    SCOPED_TRACE(number);
    // The colour 1,1,1 is well formed, so a refusal with 114 can only come from the number.
    Run(TraceColors(number), {
        {u"DATA", Call::Get, {}, Refused(114)},
        {u"DATA", Call::Put, {DoubleArray({1, 1, 1})}, Refused(114)},
        {u"MEMory", Call::Get, {}, Refused(114)},
        {u"MEMory", Call::Put, {DoubleArray({1, 1, 1})}, Refused(114)},
    });
  }
  // Every entry is compared, because a number clamped instead of refused would change a neighbour:
  // 17 would write entry 15, and 0 or -1 entry 0.
  for (int i = 0; i < kDisplayColors; ++i) {
    EXPECT_EQ(displaySettings.Settings().TraceColor[i], before.TraceColor[i]) << i;
    EXPECT_EQ(displaySettings.Settings().MemColor[i], before.MemColor[i]) << i;
  }
  // COLor.TRACe() by name without its number: trace colour 1.
  Variant made;
  ASSERT_EQ(CallByName(*Colors().Get(), u"TRACe", com::kDispatchPropertyGet, {}, &made), com::S_OK);
  ASSERT_EQ(made.Type(), com::VT_DISPATCH);
  // `made` keeps its own hold on the object, so the pointer is shared here and not adopted as the
  // fixture does with the raw root pointer.
  Run(ComPtr<ISCPI_DISPlay_COLor_TRACe>::Share(static_cast<ISCPI_DISPlay_COLor_TRACe*>(made.DispatchValue())),
      {{u"DATA", Call::Put, {DoubleArray({7, 8, 9})}, com::S_OK, "", "DISP:COL:TRAC1:DATA?", "7,8,9"}});
}

// DISPlay.FONT and PARTition.FONT are the same node; the rows run on each.
TEST_F(DisplayScreenNodes, FontSizesByTokenClampedAndUncoupled) {
  const auto viaRoot = Child<ISCPI_DISPlay_FONT>([&](auto** r) { return display->get_FONT(r); });
  const auto viaPartition = Child<ISCPI_DISPlay_FONT>([&](auto** r) { return Partition()->get_FONT(r); });
  for (const auto* font : {&viaRoot, &viaPartition}) {
    // Each pass has to begin coupled, because the rows end with this state reading 1. The appended
    // error query gives the command a reply, so a rejected command stops the test here.
    ASSERT_EQ(Ask("DISP:PART:FONT:SIZE:STAT OFF;:SYST:ERR?"), "0,\"No error\"");  // coupled
    const std::string chan = "DISP:PART:FONT:SIZE? 'CHAN'";
    // Sizes are limited to 10 to 22: 30 gives 22 and 5 gives 10. Tokens match in short or long
    // form and in either case, while TITL and the empty text are refused and leave CHAN at 10.
    Run(*font, {
        {u"SIZE", Call::Put, {Utf8("chan"), Variant::I4(30)}, com::S_OK, "", chan, "22"},
        {u"SIZE", Call::Get, {Utf8("CHANNEL")}, com::S_OK, "i4:22"},
        {u"SIZE", Call::Put, {Utf8("Chan"), Variant::I4(5)}, com::S_OK, "", chan, "10"},
        {u"SIZE", Call::Get, {Utf8("chan")}, com::S_OK, "i4:10"},
        {u"SIZE", Call::Put, {Utf8("TITL"), Variant::I4(12)}, Refused(220), "", chan, "10"},
        {u"SIZE", Call::Get, {Utf8("")}, Refused(220)},
        {u"SIZE", Call::Put, {Utf8("MENU"), Variant::I4(16)}, com::S_OK, "", "DISP:PART:FONT:SIZE:STAT?", "1"},
        {u"SIZE", Call::Get, {Utf8("menu")}, com::S_OK, "i4:16"},
    });
    EXPECT_EQ(displaySettings.GetMenuFontSize(), 16) << "the menu bar takes its own size";
  }
}

// The accepted tokens differ from those of FONT.SIZE: CHAN names a font size there but is refused
// here.
TEST_F(DisplayScreenNodes, PartitionVisibilityByToken) {
  Run(Partition(), {
      {u"Visible", Call::Put, {Utf8("MTAB"), True()}, com::S_OK, "", "DISP:MARK:TABL?", "1"},
      {u"Visible", Call::Get, {Utf8("mtable")}, com::S_OK, "bool:1"},
      {u"Visible", Call::Put, {Utf8("CST"), False()}, com::S_OK, "", "DISP:PART:VIS? 'CST'", "0"},
      {u"Visible", Call::Get, {Utf8("CST")}, com::S_OK, "bool:0"},
      {u"Visible", Call::Put, {Utf8("CHAN"), True()}, Refused(220)},
      {u"Visible", Call::Get, {Utf8("CHAN")}, Refused(220)},
      {u"Visible", Call::Get, {Utf8("")}, Refused(220)},
  });
  // The two switches live in different objects, the marker table in the marker settings and the
  // channel status in the display settings, so both are read directly.
  EXPECT_TRUE(markerSettings.MarkerTable());
  EXPECT_FALSE(displaySettings.ChannelStatusVisible());
}

// With three channels in use, every call of either node repaints windows 1 to 3 once and no other.
TEST_F(DisplayScreenNodes, ImmediateUpdateRepaintsTheWindowsInUseOnce) {
  // The argument of SPL picks a layout and is not a count of channels: layout 4 has three, which
  // the next line makes sure of before the expected counts rely on it.
  ASSERT_EQ(Ask("DISP:SPL 4;:SYST:ERR?"), "0,\"No error\"");
  ASSERT_EQ(GetChannelCount(Views()), 3);
  std::vector<int> refreshes(static_cast<std::size_t>(GetMaxChannelCount()));
  for (int i = 0; i < GetMaxChannelCount(); ++i) {
    TView& view = ViewOf(i);
    // `before` is captured before the assignment replaces the handler, so the view's own repaint
    // still runs after the count. The index is captured by value because `i` changes with the
    // loop.
    view.OnRefresh = [&refreshes, i, before = view.OnRefresh](TView& v) {
      ++refreshes[static_cast<std::size_t>(i)];
      if (before) before(v);
    };
  }
  const auto update = Child<ISCPI_DISPlay_UPDate>([&](auto** r) { return display->get_m_UPDate(r); });
  const auto refresh = Child<ISCPI_DISPlay_UPDate>([&](auto** r) { return display->get_REFResh(r); });
  for (const auto* node : {&update, &refresh}) {
    // Without this reset the second node would add to the first one's counts and windows 1 to 3
    // would read 4.
    std::fill(refreshes.begin(), refreshes.end(), 0);
    RunRows(ISCPI_DISPlay_UPDate::kInfo, *node->Get(), {{u"IMMediate", Call::Method, {}}},
            [this](const std::string& q) { return Ask(q); });
    // Once by its slot and once by name.
    const std::vector<int> expected = {2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Nothing ticks the views between the calls and this check, so a repaint only requested for
    // later would not be counted. Comparing whole vectors also demands sixteen windows, with 4 to
    // 16 untouched.
    EXPECT_EQ(refreshes, expected);
  }
}

}  // namespace
}  // namespace orbel::automation::test
