// The DISPlay node through the tree on a keyed main window: the layout rows and the maximised
// window, screen updating held and released, the colour mode and graticule texts, every screen
// element's switch read back as 1, the fail sign on all sixteen windows, hiding the display,
// and the main window's bounds, refused when not four finite numbers and kept on the desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/panels_controller.h"
#include "display_branch_fixture.h"
#include "display/display_update.h"

namespace orbel::automation::test {
namespace {

using com::Variant;

class DisplayNode : public DisplayBranch {};

TEST_F(DisplayNode, LayoutsClampAndTheSameLayoutEndsAMaximisedWindow) {
  Run(display, {
      {u"SPLit", Call::Put, {Variant::I4(4)}, com::S_OK, "", "DISP:SPL?", "4"},
      {u"SPLit", Call::Get, {}, com::S_OK, "i4:4"},
      {u"SPLit", Call::Put, {Variant::I4(0)}, com::S_OK, "", "DISP:SPL?", "1"},
      {u"SPLit", Call::Put, {Variant::I4(17)}, com::S_OK, "", "DISP:SPL?", "16"},
      {u"SPLit", Call::Put, {Variant::I4(kMinI4)}, com::S_OK, "", "DISP:SPL?", "1"},
      {u"SPLit", Call::Put, {Variant::I4(kMaxI4)}, com::S_OK, "", "DISP:SPL?", "16"},
      {u"SPLit", Call::Put, {Variant::I4(-5)}, com::S_OK, "", "DISP:SPL?", "1"},
      {u"SPLit", Call::Put, {Variant::I4(2)}, com::S_OK, "", "DISP:SPL?", "2"},
      {u"MAXimize", Call::Put, {True()}, com::S_OK, "", "DISP:MAX?", "1"},
      {u"MAXimize", Call::Get, {}, com::S_OK, "bool:1"},
      // The layout already shown is applied again while a window is maximised.
      {u"SPLit", Call::Put, {Variant::I4(2)}, com::S_OK, "", "DISP:MAX?", "0"},
      {u"MAXimize", Call::Get, {}, com::S_OK, "bool:0"},
  });
}

TEST_F(DisplayNode, ScreenUpdatingOffHoldsEveryRepaintUntilItIsOnAgain) {
  TView& view = ViewOf(0);
  int refreshes = 0;
  view.OnRefresh = [&, before = view.OnRefresh](TView& v) {
    ++refreshes;
    if (before) before(v);
  };
  const auto tickOut = [&] {
    for (int i = 0; i < 4; ++i) view.Tick();
  };
  Run(display, {{u"ENABle", Call::Put, {False()}, com::S_OK, "", "DISP:ENAB?", "0"},
                 {u"ENABle", Call::Get, {}, com::S_OK, "bool:0"}});
  view.RequestRepaint();
  tickOut();
  EXPECT_EQ(refreshes, 0) << "held while updating is off";
  Run(display, {{u"ENABle", Call::Put, {True()}, com::S_OK, "", "DISP:ENAB?", "1"},
                 {u"ENABle", Call::Get, {}, com::S_OK, "bool:1"}});
  tickOut();
  EXPECT_EQ(refreshes, 1) << "the held repaint, once";
  EXPECT_TRUE(GetDisplayUpdate());
}

TEST_F(DisplayNode, ColourModeAndGraticuleTextsTakeTheirWordsOnly) {
  Run(display, {
      {u"IMAGe", Call::Put, {Utf8("inverse")}, com::S_OK, "", "DISP:IMAG?", "INV"},
      {u"IMAGe", Call::Get, {}, com::S_OK, "text:INV"},
      {u"IMAGe", Call::Put, {Utf8("N")}, com::S_OK, "", "DISP:IMAG?", "INV"},
      {u"IMAGe", Call::Put, {Utf8("")}, com::S_OK, "", "DISP:IMAG?", "INV"},
      {u"IMAGe", Call::Put, {Utf8("Normal")}, com::S_OK, "", "DISP:IMAG?", "NORM"},
      {u"GLABel", Call::Put, {Utf8("act")}, com::S_OK, "", "DISP:GLAB?", "ACT"},
      {u"GLABel", Call::Get, {}, com::S_OK, "text:ACT"},
      {u"GLABel", Call::Put, {Utf8("A")}, com::S_OK, "", "DISP:GLAB?", "ACT"},
      {u"GLABel", Call::Put, {Utf8("all")}, com::S_OK, "", "DISP:GLAB?", "ALL"},
  });
}

TEST_F(DisplayNode, EveryScreenElementSwitchReadsBackOneOrZero) {
  struct Element {
    const char16_t* name;
    std::string query;
  };
  const Element elements[] = {{u"FLABel", "DISP:PART:VIS? 'FLAB'"}, {u"MTABle", "DISP:MARK:TABL?"},
                              {u"BUTTons", "DISP:PART:VIS? 'BUTT'"}, {u"MENU", "DISP:PART:VIS? 'MENU'"},
                              {u"TITLe", "DISP:PART:VIS? 'TITL'"},   {u"STATus", "DISP:PART:VIS? 'AST'"}};
  for (const Element& e : elements) {
    Run(display, {
        {e.name, Call::Put, {False()}, com::S_OK, "", e.query, "0"},
        {e.name, Call::Get, {}, com::S_OK, "bool:0"},
        {e.name, Call::Put, {Variant::Bool(7)}, com::S_OK, "", e.query, "1"},  // any non-zero value
        {e.name, Call::Get, {}, com::S_OK, "bool:1"},
    });
  }
}

TEST_F(DisplayNode, TheFailSignReachesAllSixteenWindowsAndReadsTheActiveOne) {
  ASSERT_EQ(Ask("DISP:SPL 2;:DISP:WIND2:ACT;:SYST:ERR?"), "0,\"No error\"");
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Run(display, {{u"FSIGn", Call::Put, {on ? True() : False()}, com::S_OK, "", "DISP:FSIG?", on ? "1" : "0"},
                   {u"FSIGn", Call::Get, {}, com::S_OK, on ? "bool:1" : "bool:0"}});
    for (int i = 0; i < GetMaxChannelCount(); ++i) EXPECT_EQ(ViewOf(i).ShowFailSign(), on) << "window " << i + 1;
  }
  // The get reads the active window alone.
  ViewOf(0).SetShowFailSign(true);
  Run(display, {{u"FSIGn", Call::Get, {}, com::S_OK, "bool:0"}});
}

TEST_F(DisplayNode, HideAndShowTheDisplay) {
  Run(display, {{u"HIDE", Call::Method, {}}});
  EXPECT_TRUE(main->Controllers().Panels().DisplayHidden());
  Run(display, {{u"SHOW", Call::Method, {}}});
  EXPECT_FALSE(main->Controllers().Panels().DisplayHidden());
}

// On the 1920 x 1080 desktop: the bounds as ClampWindowBounds keeps them; anything but four
// finite numbers leaves the window where it is.
TEST_F(DisplayNode, PositionTakesFourFiniteNumbersAndKeepsTheWindowOnItsDesktop) {
  const double nan = std::nan("");
  com::SafeArray square = *com::SafeArray::Create(com::VT_R8, {{0, 2}, {0, 2}});
  const Variant twoByTwo = Variant::Array(std::make_shared<const com::SafeArray>(std::move(square)));
  const std::string kept = "100,50,1280,720";
  Run(display, {
      {u"POSition", Call::Put, {DoubleArray({100, 50, 1280, 720})}, com::S_OK, "", "DISP:POS?", kept},
      {u"POSition", Call::Get, {}, com::S_OK, "i4[100,50,1280,720]"},
      {u"POSition", Call::Put, {DoubleArray({nan, 0, 800, 600})}, Refused(220), "", "DISP:POS?", kept},
      {u"POSition", Call::Put, {DoubleArray({0, 0, 800, HUGE_VAL})}, Refused(220), "", "DISP:POS?", kept},
      {u"POSition", Call::Put, {DoubleArray({1, 2, 3})}, Refused(220), "", "DISP:POS?", kept},
      {u"POSition", Call::Put, {DoubleArray({1, 2, 3, 4, 5})}, Refused(220), "", "DISP:POS?", kept},
      {u"POSition", Call::Put, {twoByTwo}, Refused(220), "", "DISP:POS?", kept},
      {u"POSition", Call::Put, {Variant::I4(5)}, Refused(220), "", "DISP:POS?", kept},
      // No size and off the corner: the least size at the corner.
      {u"POSition", Call::Put, {DoubleArray({-100, -100, 0, 0})}, com::S_OK, "", "DISP:POS?", "0,0,320,240"},
      // Larger than the desktop and far off: the whole desktop.
      {u"POSition", Call::Put, {DoubleArray({1e9, 1e9, 1e9, 1e9})}, com::S_OK, "", "DISP:POS?", "0,0,1920,1080"},
      // Beyond the int range: saturated, then kept on the desktop.
      {u"POSition", Call::Put, {DoubleArray({1e40, -1e40, 800, 600})}, com::S_OK, "", "DISP:POS?", "1120,0,800,600"},
      // Truncated toward zero.
      {u"POSition", Call::Put, {DoubleArray({10.9, 20.99, 800.7, 600.2})}, com::S_OK, "", "DISP:POS?", "10,20,800,600"},
      {u"POSition", Call::Get, {}, com::S_OK, "i4[10,20,800,600]"},
  });
  EXPECT_EQ(main->Controllers().Placement().GetWindowBounds(), (WindowBounds{10, 20, 800, 600}));
}

}  // namespace
}  // namespace orbel::automation::test
