#include "controls/editors/inplaced_edit.h"
#include "controls/editors/editor_value.h"
#include "controls/editors/short_lived.h"

#include "support/controls/editor_fakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orbel {
namespace {

using namespace std::chrono_literals;
using test::FakeEditView;
using test::FakeFocus;

// The setting behind an editor: it keeps what it is given, steps by 1 per rate unit.
struct Setting {
  double value = 0;
  std::vector<double> applied;
  std::vector<int> rates;
  std::vector<long long> rateTimes;
  const test::ManualMainLoop* clock = nullptr;

  TNumericBinding Binding(bool bigValue = false, bool delayed = false, bool stepping = true) {
    TNumericBinding b;
    b.BigValue = bigValue;
    b.DelayedIncrement = delayed;
    b.OnGetValue = [this] { return value; };
    b.OnSetValue = [this](double v) {
      value = v;
      applied.push_back(v);
    };
    if (stepping)
      b.OnIncrement = [this](double& v, int rate) {
        v += rate;
        rates.push_back(rate);
        if (clock) rateTimes.push_back(clock->NowMs());
      };
    return b;
  }
};

class InplacedEditTest : public ::testing::Test {
protected:
  std::unique_ptr<TInplacedEditView> View(int parentWidth = 400) {
    return std::make_unique<FakeEditView>(focus, parentWidth);
  }
  TInplacedEdit& Numeric(TNumericBinding binding) {
    return holder.Hold(TInplacedEdit::NumericWithLabel(View(), 100, 10, 60, 16, clWhite, "Start", edNone,
                                                       std::move(binding)));
  }

  test::ManualMainLoop loop;
  FakeFocus focus;
  int removed = 0;
  TShortLived<TInplacedEdit> holder{[this] { ++removed; }};
};

// Types a sequence: "\n" Enter, "\x1b" Escape, "\x05" End, "\x01" Home, "\x02" Left,
// "\x7f" Delete, "\x08" backspace; any other character as typed.
void Type(TInplacedEdit& e, std::u32string keys) {
  for (const char32_t c : keys) {
    switch (c) {
      case U'\n': e.KeyDown(kKeyReturn); break;
      case U'\x1b': e.KeyDown(kKeyEscape); break;
      case U'\x05': e.KeyDown(kKeyEnd); break;
      case U'\x01': e.KeyDown(kKeyHome); break;
      case U'\x02': e.KeyDown(kKeyLeft); break;
      case U'\x7f': e.KeyDown(kKeyDelete); break;
      default: e.KeyPress(c);
    }
  }
}

TEST_F(InplacedEditTest, KeySequencesGiveTextAppliedValueAndClosing) {
  struct Case {
    double start;
    bool bigValue;
    const char* paste;  // pasted first, when set
    std::u32string keys;
    const char* text;
    std::vector<double> applied;
    bool closed;
  };
  const Case cases[] = {
      {1.5e9, false, nullptr, U"\n", "1.5G", {1.5e9}, true},
      {1.5e9, false, nullptr, U"\x1b", "1.5G", {}, true},
      {1.5e9, false, nullptr, U"3k", "3", {3000}, true},  // the prefix applies and closes
      {1500, false, nullptr, U"M", "1.5k", {1.5e9}, true},
      {1.5e9, true, nullptr, U"10/", "10", {1e4}, true},
      {1.5e9, false, nullptr, U"10/", "10", {0.01}, true},
      {1.5e9, false, nullptr, U"\x05--", "1.5G", {}, false},
      {1.5e9, false, nullptr, U"\x05-", "-1.5G", {}, false},
      {1.5e9, false, nullptr, U"-", "-", {}, false},  // the selection goes first
      {1.5e9, false, nullptr, U"12,.", "12.", {}, false},
      {1.5e9, false, nullptr, U"12,.5\n", "12.5", {12.5}, true},
      {1.5e9, false, nullptr, U"1\x02.", ".1", {}, false},
      {1.5e9, false, nullptr, U"1234567890123456", "123456789012345", {}, false},
      {1.5e9, false, nullptr, U"1 2;x!\u00e9", "12", {}, false},  // blanks and non-prefix letters dropped
      {1.5e9, false, nullptr, U"98\x08" U"7", "97", {}, false},
      {1.5e9, false, nullptr, U"\x01\x7f", ".5G", {}, false},
      {1.5e9, false, "k", U"\n", "k", {}, true},  // "k" alone does not decode
      {1.5e9, false, "k", U"M", "k", {}, true},   // nor does it with a prefix key
      {1.5e9, false, "1.5k   ", U"\n", "1.5k   ", {1500}, true},
      {1.5e9, false, "words", U"\n", "words", {}, true},
      {1.5e9, false, "1.2.3", U"\n", "1.2.3", {}, true},
      {1.5e9, false, "1e999", U"\n", "1e999", {}, true},
      {1.5e9, false, nullptr, U"3\x1b", "3", {}, true},
      {1.5e9, false, "1e300", U"E", "1e300", {}, true},  // beyond the double range: nothing
  };
  for (const Case& c : cases) {
    Setting s;
    s.value = c.start;
    TInplacedEdit& e = Numeric(s.Binding(c.bigValue));
    if (c.paste) e.Paste(c.paste);
    Type(e, c.keys);
    EXPECT_EQ(e.Text(), c.text) << c.text;
    EXPECT_EQ(s.applied, c.applied) << c.text;
    EXPECT_EQ(e.Closed(), c.closed) << c.text;
  }
}


TEST_F(InplacedEditTest, FocusLossCommitsOnceAndTheEditorIsFreedAfterwards) {
  Setting s;
  s.value = 2;
  TInplacedEdit* e = &Numeric(s.Binding());
  Type(*e, U"5");
  e->FocusLost();  // a click elsewhere
  e->FocusLost();
  EXPECT_EQ(s.applied, std::vector<double>{5});
  EXPECT_EQ(holder.get(), e);  // still there: the focus change that closed it is running
  loop.Pump();
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_EQ(removed, 1);
}

TEST_F(InplacedEditTest, CloseCommitsOrDiscardsAndAParentResizeCommits) {
  struct Case {
    int how;  // 0 Close(true), 1 Close(false), 2 parent resized
    std::vector<double> applied;
  };
  const Case cases[] = {{0, {7}}, {1, {}}, {2, {7}}};
  for (const Case& c : cases) {
    Setting s;
    TInplacedEdit& e = Numeric(s.Binding());
    Type(e, U"7");
    if (c.how == 0) e.Close(true);
    if (c.how == 1) e.Close(false);
    if (c.how == 2) e.ParentResized();
    EXPECT_TRUE(e.Closed());
    EXPECT_EQ(s.applied, c.applied) << c.how;
  }
}

TEST_F(InplacedEditTest, AHolderThatGoesFirstTakesItsEditorAndTheLateRequestDoesNothing) {
  Setting s;
  {
    TShortLived<TInplacedEdit> local;
    TInplacedEdit& e = local.Hold(TInplacedEdit::CompactNumeric(View(), 0, 0, 80, 16, s.Binding()));
    e.KeyDown(kKeyReturn);
  }
  loop.Pump();  // the posted free finds its holder gone
  EXPECT_EQ(s.applied.size(), 1u);
}

TEST_F(InplacedEditTest, ArrowAndPageKeysStepWithAndWithoutDelayedIncrement) {
  struct Case {
    bool delayed;
    std::vector<int> keys;
    const char* text;
    std::vector<double> appliedBeforeRelease;
    std::vector<double> appliedAfterRelease;
  };
  const Case cases[] = {
      {false, {kKeyUp}, "11", {11}, {11}},
      {false, {kKeyPageDown, kKeyDown}, "-1", {0, -1}, {0, -1}},
      {true, {kKeyUp, kKeyUp, kKeyPageUp}, "22", {}, {22}},
      {true, {kKeyDown}, "9", {}, {9}},
  };
  for (const Case& c : cases) {
    Setting s;
    s.value = 10;
    TInplacedEdit& e = Numeric(s.Binding(false, c.delayed));
    for (const int key : c.keys) EXPECT_TRUE(e.KeyDown(key));
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(s.applied, c.appliedBeforeRelease);
    e.KeyUp(c.keys.back());
    EXPECT_EQ(s.applied, c.appliedAfterRelease);
    EXPECT_EQ(e.Line().SelStart(), e.Line().Length());
  }
}

TEST_F(InplacedEditTest, WithoutOnIncrementArrowsMoveTheCaretAndThereIsNoSpinButton) {
  Setting s;
  s.value = 123;
  TInplacedEdit& e = Numeric(s.Binding(false, false, false));
  EXPECT_EQ(e.SpinButtonBounds().Width(), 0);
  e.KeyDown(kKeyEnd);
  EXPECT_TRUE(e.KeyDown(kKeyLeft));
  EXPECT_FALSE(e.KeyDown(kKeyUp));
  Type(e, U"9");
  EXPECT_EQ(e.Text(), "1293");
  EXPECT_TRUE(s.rates.empty());
}

TEST_F(InplacedEditTest, StepsThatDoNotDecodeDoNothing) {
  Setting s;
  TInplacedEdit& e = Numeric(s.Binding());
  e.Paste("x");
  e.KeyDown(kKeyUp);
  e.KeyUp(kKeyUp);
  EXPECT_TRUE(s.rates.empty());
  EXPECT_EQ(e.Text(), "x");
}

TEST_F(InplacedEditTest, SpinButtonRepeatsOnTheManualClock) {
  Setting s;
  s.clock = &loop;
  TInplacedEdit& e = Numeric(s.Binding());
  TLbSpeedButton& spin = e.ScrollButton();
  EXPECT_EQ(e.SpinPicture(), "UpDownTriangles2");  // 16 pixels wide
  EXPECT_EQ(spin.Glyph().Name(), "UpDownTriangles2");
  spin.PlatformMouseEnter();
  spin.PlatformMouseMove({}, 5, 3);  // upper half
  EXPECT_EQ(spin.Glyph().Name(), "UpOnlyTriangle2");
  const long long t0 = loop.NowMs();
  spin.PlatformMouseDown(TMouseButton::Left, {}, 5, 3);
  EXPECT_TRUE(spin.Down());
  EXPECT_EQ(s.rates, std::vector<int>{1});  // one step at once
  spin.PlatformMouseMove({}, 5, 12);        // moves while held change nothing
  loop.Wait(999ms);
  EXPECT_EQ(s.rates.size(), 1u);
  loop.Wait(1ms);
  EXPECT_EQ(s.rates.size(), 2u);  // the first repeat at 1000 ms
  loop.Wait(1500ms);              // repeats at 1100 ... 2500 ms
  ASSERT_EQ(s.rates.size(), 17u);
  for (std::size_t i = 1; i < s.rates.size(); ++i) {
    EXPECT_EQ(s.rateTimes[i] - t0, 900 + 100 * static_cast<long long>(i)) << i;
    EXPECT_EQ(s.rates[i], i >= 16 ? 10 : 1) << i;  // steps of 10 from the 16th repeat
  }
  spin.PlatformMouseLeave();  // pauses the repeats and restarts the count
  loop.Wait(500ms);
  EXPECT_EQ(s.rates.size(), 17u);
  EXPECT_EQ(e.SpinPicture(), "UpOnlyTriangle2");  // held: the picture stays
  spin.PlatformMouseEnter();
  loop.Wait(100ms);
  EXPECT_EQ(s.rates.back(), 1);
  spin.PlatformMouseLeave();
  spin.PlatformMouseUp(TMouseButton::Left, {}, 5, 30);
  EXPECT_FALSE(spin.Down());
  EXPECT_EQ(spin.Glyph().Name(), "UpDownTriangles2");
  const std::size_t steps = s.rates.size();
  loop.Wait(2000ms);
  EXPECT_EQ(s.rates.size(), steps);  // the timer stopped
  const double expected = 26 + static_cast<double>(steps - 17);  // the resumed steps are 1 each
  EXPECT_EQ(s.value, expected);
  EXPECT_EQ(e.Text(), EditorValueText(expected, true));
}

TEST_F(InplacedEditTest, DelayedSpinAppliesOnRelease) {
  Setting s;
  TInplacedEdit& e = Numeric(s.Binding(false, true));
  TLbSpeedButton& spin = e.ScrollButton();
  spin.PlatformMouseEnter();
  spin.PlatformMouseMove({}, 5, 12);  // lower half
  spin.PlatformMouseDown(TMouseButton::Left, {}, 5, 12);
  loop.Wait(1000ms);
  EXPECT_TRUE(s.applied.empty());
  EXPECT_EQ(e.Text(), "-2");
  spin.PlatformMouseUp(TMouseButton::Left, {}, 5, 12);
  EXPECT_EQ(s.applied, std::vector<double>{-2});
  EXPECT_EQ(e.SpinPicture(), "DownOnlyTriangle2");  // the pointer is still on it
}

TEST(EditorWidening, GrowsByDirectionAndStaysInsideTheParent) {
  struct Case {
    TExpDirection direction;
    TEditorSpan span;
    int textWidth, parentWidth;
    bool hasButton;
    int buttonWidth;
    TEditorSpan expected;
  };
  const Case cases[] = {
      {edCenter, {100, 40, 0}, 50, 500, false, 0, {95, 50, 0}},
      {edCenter, {100, 40, 0}, 51, 500, false, 0, {94, 51, 0}},
      {edRight, {100, 40, 0}, 50, 500, false, 0, {90, 50, 0}},
      {edLeft, {100, 40, 0}, 50, 500, false, 0, {100, 50, 0}},
      {edLeft, {460, 40, 0}, 50, 500, false, 0, {450, 50, 0}},
      {edLeft, {460, 40, 500}, 50, 500, true, 12, {438, 50, 488}},
      {edCenter, {100, 40, 0}, 30, 500, false, 0, {100, 40, 0}},  // never shrinks
      {edNone, {460, 40, 0}, 90, 500, false, 0, {460, 40, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidenEditor(c.direction, c.span, c.textWidth, c.parentWidth, c.hasButton, c.buttonWidth),
              c.expected);
}

TEST_F(InplacedEditTest, ACenteredEditorWidensWhileTyping) {
  std::string applied;
  TInplacedEdit& e = holder.Hold(TInplacedEdit::TextWithLabel(
      View(), 100, 10, 40, 16, clWhite, "abc", "Title", edCenter,
      [&](const std::string& v) { applied = v; }, {}, {}));
  EXPECT_EQ(e.Width(), 40);  // "abc0" is 24 pixels
  Type(e, U"\x05" U"defgh");  // "abcdefgh0": 54 pixels
  EXPECT_EQ(e.Width(), 54);
  EXPECT_EQ(e.Left(), 93);
  Type(e, U"i,k\n");  // a text editor takes every character
  EXPECT_EQ(applied, "abcdefghi,k");
}

TEST_F(InplacedEditTest, FormsPlaceTheirSpinButtonAndColours) {
  Setting s;
  auto compact = TInplacedEdit::CompactNumeric(View(), 10, 20, 100, 16, s.Binding());
  EXPECT_EQ(compact->Width(), 89);
  EXPECT_EQ(compact->SpinButtonBounds(), (TRect{99, 21, 110, 36}));
  EXPECT_EQ(compact->ScrollButton().ShadowColor(), 0x383F32u);
  EXPECT_EQ(compact->ScrollButton().Color(), 0xC8D4D8u);
  EXPECT_EQ(compact->Bevel(), TEditorBevel::Tile);
  EXPECT_EQ(compact->Line().MaxLength(), 15);

  auto plain = TInplacedEdit::CompactNumeric(View(), 10, 20, 100, 16, s.Binding(false, false, false));
  EXPECT_EQ(plain->Width(), 100);
  EXPECT_EQ(plain->SpinButtonBounds().Width(), 0);

  auto cell = TInplacedEdit::NumericInRect(View(), {0, 0, 80, 20}, s.Binding());
  EXPECT_EQ(cell->Width(), 67);
  EXPECT_EQ(cell->SpinButtonBounds(), (TRect{67, 0, 80, 20}));
  EXPECT_EQ(cell->Bevel(), TEditorBevel::Flat);
  EXPECT_EQ(cell->ScrollButton().ShadowColor(), 0x787F82u);
  EXPECT_EQ(cell->SpinPicture(), "UpDownTriangles1");

  auto labelled = TInplacedEdit::NumericWithLabel(View(), 5, 6, 50, 18, RGB(100, 100, 100), "F", edNone,
                                                  s.Binding());
  EXPECT_EQ(labelled->SpinButtonBounds(), (TRect{55, 6, 73, 24}));
  EXPECT_EQ(labelled->SpinPicture(), "UpDownTriangles3");
  EXPECT_EQ(labelled->FontColor(), clWhite);  // 2R + 3G + B = 600
  EXPECT_EQ(cell->FontColor(), clBlack);

  auto text = TInplacedEdit::TextInRect(View(), {0, 0, 80, 20}, "a very long text that has no limit", {});
  EXPECT_FALSE(text->HasSpinButton());
  EXPECT_EQ(text->Line().MaxLength(), 0);
}

}  // namespace
}  // namespace orbel
