/*
 * Opens a drop-down list over a fake list view and focus, then checks its size, its hit testing
 * and the way a choice leaves it. The fixture's Open hands a new list to a holder and records
 * every index reported through the selection callback in one shared vector. Keys and clicks report
 * at once, while the list itself goes away only once the manual main loop is pumped, so a check
 * for an empty holder has to follow Pump.
 */
#include "controls/editors/inplaced_list_box.h"
#include "controls/editors/short_lived.h"

#include "support/controls/editor_fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

class InplacedListBoxTest : public ::testing::Test {
protected:
  TInplacedListBox& Open(int minWidth, int columns) {
    return holder.Hold(std::make_unique<TInplacedListBox>(std::make_unique<test::FakeListView>(focus), 10, 20,
                                                          minWidth, columns, clWhite, clBlack,
                                                          [this](int i) { selected.push_back(i); }));
  }

  test::ManualMainLoop loop;
  test::FakeFocus focus;
  std::vector<int> selected;
  int removed = 0;
  // Declared last so that it is destroyed first: the loop, the focus, the vector and the counter
  // that the held list and this callback refer to are then still alive.
  TShortLived<TInplacedListBox> holder{[this] { ++removed; }};
};

TEST_F(InplacedListBoxTest, GrowsWithItsItemsAndColumns) {
  struct Case {
    int minWidth, columns;
    std::vector<const char*> items;
    int width, height;
  };
  const Case cases[] = {
      {50, 0, {}, 50, 0},
      {50, 0, {"abc"}, 50, 15},                        // 1 row of 13 + 2
      {50, 0, {"abc", "abcdefghijk"}, 68, 28},         // 66 + 2
      {50, 2, {"abc", "abcdefghij", "x"}, 122, 28},    // 2 rows; 2 x 60 + 2
      {50, 3, {"a", "b", "c", "d"}, 50, 28},
      {50, -4, {"abc"}, 50, 15},                       // a negative count is one column
  };
  for (const Case& c : cases) {
    TInplacedListBox& list = Open(c.minWidth, c.columns);
    // Size follows the items as they are added. A character is 6 pixels wide, and four items in
    // three columns need two rows, so the height is 2 x 13 + 2 = 28 while the minimum width of 50
    // still wins over 3 x 6 + 2 = 20.
    for (const char* item : c.items) list.AddString(item);
    EXPECT_EQ(list.Width(), c.width);
    EXPECT_EQ(list.Height(), c.height);
  }
}

TEST_F(InplacedListBoxTest, ItemsFillColumnsTopToBottom) {
  TInplacedListBox& list = Open(10, 2);
  for (const char* item : {"aaaa", "bbbb", "cccc"}) list.AddString(item);  // width 50, 2 rows
  EXPECT_EQ(list.ItemAt(3, 3), 0);
  EXPECT_EQ(list.ItemAt(3, 14), 1);
  // Columns are 24 wide inside a border of 1, so x = 30 falls in the second one, whose first row
  // follows the two items of the first column.
  EXPECT_EQ(list.ItemAt(30, 3), 2);
  // This cell would be item 3, but only three items exist.
  EXPECT_EQ(list.ItemAt(30, 14), -1);
  EXPECT_EQ(list.ItemAt(3, 40), -1);
  EXPECT_EQ(list.ItemAt(-1, 3), -1);
}

TEST_F(InplacedListBoxTest, KeysAndClicksReportTheChoiceAndClose) {
  struct Case {
    int how;  // 0 Enter, 1 Escape, 2 left click, 3 right click
    std::vector<int> selected;
  };
  const Case cases[] = {{0, {1}}, {1, {}}, {2, {2}}, {3, {}}};
  for (const Case& c : cases) {
    selected.clear();
    TInplacedListBox& list = Open(40, 0);
    for (const char* item : {"a", "b", "c"}) list.AddString(item);
    list.KeyDown(kKeyDown);
    list.KeyDown(kKeyDown);
    // Nothing is selected at first: one Down reaches item 0 and the second reaches item 1.
    EXPECT_EQ(list.ItemIndex(), 1);
    if (c.how == 0) {
      EXPECT_TRUE(list.KeyDown(kKeyReturn));
    } else if (c.how == 1) {
      EXPECT_TRUE(list.KeyDown(kKeyEscape));
    }
    if (c.how >= 2) {
      // (30 - 1) / 13 = 2, so the click picks item 2 although the keys had moved to item 1.
      list.MouseDown(5, 30);  // the third item
      list.MouseUp(c.how == 2);
    }
    EXPECT_EQ(selected, c.selected) << c.how;
    list.KeyDown(kKeyReturn);  // a closing list reports nothing more
    EXPECT_EQ(selected, c.selected) << c.how;
    loop.Pump();
    EXPECT_EQ(holder.get(), nullptr);
  }
  EXPECT_EQ(removed, 4);
}

}  // namespace
}  // namespace orbel
