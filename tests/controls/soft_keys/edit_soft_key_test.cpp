/*
 * Clicks, types into and paints edit keys whose editors are fake views, and checks where an editor
 * opens, what it shows and when it commits, closes or stays away. The key asks its host for a view
 * and, when its second line has not been measured, for a paint. Values pass through OnGetValue and
 * OnSetValue, which the fixture ties to one field and a list, so a reopened editor shows the value
 * last applied. A Pump comes before each check that an open editor has gone.
 */
#include "controls/recording_canvas.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"

#include "support/controls/editor_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

// Editors get fake views; a key is painted on the recording canvas.
class FakeKeyHost final : public TEditKeyHost {
public:
  explicit FakeKeyHost(test::FakeFocus& focus) : focus_(focus) {}
  std::unique_ptr<TInplacedEditView> NewEditorView() override {
    return std::make_unique<test::FakeEditView>(focus_, 400);
  }
  // Paints into a canvas that is then dropped: what counts is that painting fills the key's
  // SubCaptRect, from which the editor's place is taken.
  void PaintNow(TKivSpeedButton& key) override {
    ++paints;
    TRecordingCanvas canvas;
    key.Paint(canvas);
  }
  int paints = 0;

private:
  test::FakeFocus& focus_;
};

class EditSoftKeyTest : public ::testing::Test {
protected:
  EditSoftKeyTest() {
    key.SetBounds(10, 50, 120, 40);
    key.SetCaption("Start");
    key.SetSubCaption("1.5 GHz");
    key.SetEditorHost(&host);
    key.OnGetValue = [this] { return value; };
    key.OnSetValue = [this](double v) { applied.push_back(value = v); };
    key.OnIncrement = [](double& v, int rate) { v += rate; };
    key.OnClick = [this](TControl&) { ++clicks; };
  }
  void PressKey() { key.PlatformMouseDown(TMouseButton::Left, {}, 5, 5); }
  void ReleaseKey() { key.PlatformMouseUp(TMouseButton::Left, {}, 5, 5); }
  void ClickKey() {
    PressKey();
    ReleaseKey();
  }

  test::ManualMainLoop loop;
  test::FakeFocus focus;
  FakeKeyHost host{focus};
  TKivEditButton key;
  double value = 1.5e9;
  std::vector<double> applied;
  int clicks = 0;
};

TEST_F(EditSoftKeyTest, AKeyNeverPaintedOpensItsEditorOverItsSecondLine) {
  // Nothing has been painted, so the second line has no width yet; the click has to cause the one
  // paint counted below.
  ASSERT_EQ(key.SubCaptRect().Width(), 0);
  ClickKey();
  EXPECT_EQ(host.paints, 1);
  EXPECT_EQ(clicks, 1);  // the key's own click runs first
  TInplacedEdit* editor = key.InplacedEdit();
  ASSERT_NE(editor, nullptr);
  const TRect sub = key.SubCaptRect();
  ASSERT_GT(sub.Width(), 0);
  // The editor starts 2 pixels left of and above the line and ends at its right and bottom edges,
  // hence width and height + 2; the spin button takes its share of that width.
  EXPECT_EQ(editor->Left(), key.Left() + sub.left - 2);
  EXPECT_EQ(editor->Top(), key.Top() + sub.top - 2);
  EXPECT_EQ(editor->Width() + editor->SpinButtonBounds().Width(), sub.Width() + 2);
  EXPECT_EQ(editor->SpinButtonBounds().right, key.Left() + sub.right);
  EXPECT_EQ(editor->Height(), sub.Height() + 2);
  EXPECT_EQ(editor->Text(), "1.5G");
  EXPECT_TRUE(focus.editorHasFocus);
}

TEST_F(EditSoftKeyTest, AClickWithTheEditorOpenCommitsAndClosesAndTheNextOpensAnew) {
  key.SetBigValue(true);
  ClickKey();
  key.InplacedEdit()->KeyPress(U'2');
  key.InplacedEdit()->KeyPress(U'0');
  // With an editor open this click commits 20 and closes it; OnClick does not run, so clicks stays
  // at 1.
  ClickKey();
  EXPECT_EQ(applied, std::vector<double>{20});
  EXPECT_EQ(clicks, 1);
  loop.Pump();
  EXPECT_EQ(key.InplacedEdit(), nullptr);
  ClickKey();
  ASSERT_NE(key.InplacedEdit(), nullptr);
  EXPECT_EQ(key.InplacedEdit()->Text(), "20");
  key.InplacedEdit()->KeyPress(U'/');  // BigValue: "/" is k
  // The multiplier key commits at once, with no Return or second click: 20 * 1000 = 20000.
  EXPECT_EQ(applied, (std::vector<double>{20, 20000}));
}

TEST_F(EditSoftKeyTest, AnEditorDestroyedWhileTheKeyIsHeldIsNotReopenedByThatClick) {
  ClickKey();
  key.InplacedEdit()->KeyPress(U'7');
  // The press is left unreleased while the editor goes; the release then completes a click that
  // must not open a new one. The click after it opens as usual.
  PressKey();
  key.InplacedEdit()->FocusLost();  // the press moved the focus away
  loop.Pump();
  EXPECT_EQ(key.InplacedEdit(), nullptr);
  ReleaseKey();
  EXPECT_EQ(key.InplacedEdit(), nullptr);
  EXPECT_EQ(applied, std::vector<double>{7});
  ClickKey();
  EXPECT_NE(key.InplacedEdit(), nullptr);
}

TEST(EditSoftKeyInBar, ExecuteSelectsADisabledKeyWithoutOpeningAndOpensAnEnabledOne) {
  test::ManualMainLoop loop;
  test::FakeFocus focus;
  FakeKeyHost host{focus};
  TKivButtonBar bar;
  bar.SetBounds(0, 0, 120, 300);
  TKivEditButton& disabled = bar.CreateButton<TKivEditButton>();
  TKivEditButton& enabled = bar.CreateButton<TKivEditButton>();
  for (TKivEditButton* k : {&disabled, &enabled}) {
    k->SetSubCaption("5 ");
    k->SetEditorHost(&host);
    k->OnGetValue = [] { return 5.0; };
  }
  bar.Loaded();
  disabled.SetEnabled(false);
  ASSERT_FALSE(bar.Topmost());
  disabled.Execute();
  EXPECT_TRUE(bar.Topmost());
  EXPECT_TRUE(disabled.Selected());
  EXPECT_EQ(disabled.InplacedEdit(), nullptr);
  enabled.Execute();
  EXPECT_TRUE(enabled.Selected());
  EXPECT_FALSE(disabled.Selected());
  ASSERT_NE(enabled.InplacedEdit(), nullptr);
  EXPECT_EQ(enabled.InplacedEdit()->Text(), "5");
}

TEST(EditTextKey, OpensATextEditorInsideTheSecondLineAndReportsItsFocusWithTheKey) {
  test::ManualMainLoop loop;
  test::FakeFocus focus;
  FakeKeyHost host{focus};
  TKivTextButton key;
  key.SetBounds(0, 100, 120, 40);
  key.SetSubCaption("192.168.0.1");
  key.SetEditorHost(&host);
  std::string text;
  std::vector<std::string> focusEvents;
  key.OnSetText = [&](const std::string& v) { text = v; };
  // The sender must be the key, not its editor, though it is the editor that gains and loses the
  // focus.
  key.OnEnter = [&](TControl& sender) { focusEvents.push_back(&sender == &key ? "enter key" : "enter"); };
  key.OnExit = [&](TControl& sender) { focusEvents.push_back(&sender == &key ? "exit key" : "exit"); };
  key.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  key.PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  TInplacedEdit* editor = key.InplacedEdit();
  ASSERT_NE(editor, nullptr);
  const TRect sub = key.SubCaptRect();
  EXPECT_EQ(editor->Left(), sub.left);
  EXPECT_EQ(editor->Top(), 100 + sub.top);
  EXPECT_EQ(editor->Width(), sub.Width() - 2);
  EXPECT_EQ(editor->Height(), sub.Height() - 2);
  EXPECT_EQ(editor->Color(), clWhite);
  EXPECT_FALSE(editor->HasSpinButton());
  EXPECT_EQ(editor->Text(), "192.168.0.1");
  // End moves the caret behind the existing text, so the typed characters are added to it and do
  // not replace it.
  editor->KeyDown(kKeyEnd);
  for (const char32_t c : std::u32string(U"0 x")) editor->KeyPress(c);
  editor->KeyDown(kKeyReturn);
  EXPECT_EQ(text, "192.168.0.10 x");
  EXPECT_EQ(focusEvents, (std::vector<std::string>{"enter key", "exit key"}));
}

}  // namespace
}  // namespace orbel
