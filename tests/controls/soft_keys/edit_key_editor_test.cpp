/*
 * Drives the editor of a soft key through clicks, typing, focus loss and a held key, with a fake
 * view and a main loop pumped by hand. The fixture's binding writes each applied value back into
 * the field the next editor reads, and a Pump comes before each check that an open editor has
 * gone.
 */
#include "controls/soft_keys/edit_key_editor.h"

#include "support/controls/editor_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

class EditKeyEditorTest : public ::testing::Test {
protected:
  void Click() {
    keyEditor.Click([this] { calls.push_back("click"); },
                    [this] {
                      calls.push_back("begin");
                      TNumericBinding b;
                      b.OnGetValue = [this] { return value; };
                      b.OnSetValue = [this](double v) { applied.push_back(value = v); };
                      keyEditor.Hold(TInplacedEdit::CompactNumeric(
                          std::make_unique<test::FakeEditView>(focus, 200), 0, 0, 80, 16, std::move(b)));
                    });
  }

  test::ManualMainLoop loop;
  test::FakeFocus focus;
  bool held = false;
  double value = 4;
  std::vector<double> applied;
  std::vector<std::string> calls;
  // Declared last, so it is destroyed before the focus fake and the fields its callbacks use.
  TEditKeyEditor keyEditor{[this] { return held; }};
};

TEST_F(EditKeyEditorTest, AClickOpensAndTheNextCommitsAndCloses) {
  Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "begin"}));
  ASSERT_TRUE(keyEditor.IsOpen());
  keyEditor.Editor()->KeyPress(U'9');
  // This click only commits: neither callback runs, so the four calls counted at the end are two
  // for each opening.
  Click();
  EXPECT_EQ(applied, std::vector<double>{9});
  loop.Pump();
  EXPECT_FALSE(keyEditor.IsOpen());
  EXPECT_FALSE(keyEditor.InhibitNext());  // released before it went
  Click();
  EXPECT_TRUE(keyEditor.IsOpen());
  EXPECT_EQ(keyEditor.Editor()->Text(), "9");
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(EditKeyEditorTest, AnEditorThatWentWhileTheKeyWasHeldIsNotReopenedByThatClick) {
  Click();
  keyEditor.Editor()->KeyPress(U'7');
  held = true;                          // the press on the key ...
  keyEditor.Editor()->FocusLost();      // ... took the focus from the editor
  loop.Pump();
  EXPECT_FALSE(keyEditor.IsOpen());
  EXPECT_TRUE(keyEditor.InhibitNext());
  held = false;
  Click();  // completes on release
  EXPECT_FALSE(keyEditor.IsOpen());
  EXPECT_FALSE(keyEditor.InhibitNext());
  EXPECT_EQ(applied, std::vector<double>{7});
  Click();
  EXPECT_TRUE(keyEditor.IsOpen());
}

TEST(EditKeyBounds, EditorsOpenOverTheSubCaption) {
  const TRect key{10, 100, 110, 140};
  const TRect sub{4, 20, 96, 36};
  // Numeric: left 10 + 4 - 2 = 12, top 100 + 20 - 2 = 118, right 10 + 96 = 106, bottom 100 + 36 =
  // 136. The text editor starts at the line's own corner and ends 2 short of its right and bottom.
  EXPECT_EQ(NumericEditorBounds(key, sub), (TRect{12, 118, 106, 136}));
  EXPECT_EQ(TextEditorBounds(key, sub), (TRect{14, 120, 104, 134}));
}

}  // namespace
}  // namespace orbel
