// The soft-key bar: layout and paging, keyboard navigation, bringing bars to the front, key
// look-ups and the radio choices that climb the menu tree.
#include "controls/soft_keys/soft_key_bar.h"

#include "controls/key_codes.h"
#include "controls/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

// Heights are counted in rows of K. The title takes one row and each shown navigation key another,
// so 6 * K - 1 = 137 holds 137 / 23 = 5 whole rows: 3 keys on the first page, 2 between both
// navigation keys, 3 on the last page.
constexpr int K = 23;  // key height: the title button's

class SoftKeyBarTest : public testing::Test {
protected:
  // A bar of n keys "Key 0" ... in the panel, laid out for the given height.
  TKivButtonBar& MakeBar(int n, int height = 400) {
    auto bar = std::make_unique<TKivButtonBar>();
    bar->SetParent(&panel_);
    for (int i = 0; i < n; ++i) {
      TKivSpeedButton& key = bar->CreateButton();
      // Loaded sorts the keys by Top, so rising tops make key i the bar's button i; the tops are
      // then replaced by the layout.
      key.SetTop(i * K);
      key.SetCaption("Key " + std::to_string(i));
      key.SetTag(i);
    }
    bar->SetBounds(0, 0, 100, height);
    bar->Loaded();
    bars_.push_back(std::move(bar));
    return *bars_.back();
  }
  // The index must be valid: GetButton answers null outside the list and the result is
  // dereferenced at once.
  static TKivSpeedButton& Key(TKivButtonBar& bar, int i) { return *bar.GetButton(i); }

  // Declared before the bars, so it is destroyed after them and their parent still exists while
  // they go.
  TControlContainer panel_;
  std::vector<std::unique_ptr<TKivButtonBar>> bars_;
};

TEST_F(SoftKeyBarTest, LayoutAndPaging) {
  struct Case {
    const char* what;
    int keys, height;
    std::string clicks;  // d: down key, u: up key, a digit: ScrollInView of that key; in order
    int scrollTop, scrollFit;
    bool up, down;
  };
  // Ten keys at 137 high, stepping down: keys 0 ... 2, then 3 ... 4, then 5 ... 6, then 7 ... 9. A
  // step goes on by the number of keys shown (3, 2, 2); the last page needs no down key and so
  // gains a row. With nine keys the third step would start at 7, but 6 ... 8 fill that page, so
  // the top is pulled back to 6.
  const Case cases[] = {
      {"(N + 1) K equal to the height", 5, 6 * K, "", 0, 5, false, false},
      {"one pixel less", 5, 6 * K - 1, "", 0, 3, false, true},
      {"first page down", 10, 6 * K - 1, "d", 3, 2, true, true},
      {"to the last page", 10, 6 * K - 1, "ddd", 7, 3, true, false},
      {"down on the last page stays", 10, 6 * K - 1, "dddd", 7, 3, true, false},
      {"pulled back to end at the last key", 9, 6 * K - 1, "ddd", 6, 3, true, false},
      {"back up one page", 10, 6 * K - 1, "dddu", 5, 2, true, true},
      {"up to a first key of 1 jumps to 0", 10, 6 * K - 1, "dddu" "uu", 0, 3, false, true},
      {"up on the first page stays", 10, 6 * K - 1, "u", 0, 3, false, true},
      {"no room for a key", 10, 2 * K, "", 0, 0, false, true},
      {"ScrollInView just below, up key hidden: i - fit + 2", 10, 6 * K - 1, "3", 2, 2, true, true},
      // 9 - 2 + 1 = 8, then pulled back to end at the last key.
      {"ScrollInView with the up key shown: i - fit + 1", 10, 6 * K - 1, "39", 7, 3, true, false},
      {"ScrollInView of key 1 scrolls to the top", 10, 6 * K - 1, "d1", 0, 3, false, true},
  };
  for (const Case& c : cases) {
    TKivButtonBar& bar = MakeBar(c.keys, c.height);
    for (char click : c.clicks) {
      if (click == 'd')
        bar.DownNavigationClick(bar);
      else if (click == 'u')
        bar.UpNavigationClick(bar);
      else
        bar.ScrollInView(Key(bar, click - '0'));
    }
    EXPECT_EQ(bar.ScrollTop(), c.scrollTop) << c.what;
    EXPECT_EQ(bar.ScrollFit(), c.scrollFit) << c.what;
    EXPECT_EQ(bar.UpNavigation().Visible(), c.up) << c.what;
    EXPECT_EQ(bar.DownNavigation().Visible(), c.down) << c.what;
    // Shown keys sit one under the other below the title (and the up key); others are hidden.
    int y = K + (c.up ? K : 0);
    for (int i = 0; i < bar.ButtonCount(); ++i) {
      const bool shown = i >= c.scrollTop && i < c.scrollTop + c.scrollFit;
      EXPECT_EQ(Key(bar, i).Visible(), shown) << c.what << " key " << i;
      if (!shown) continue;
      EXPECT_EQ(Key(bar, i).BoundsRect(), (TRect{0, y, 100, y + K})) << c.what << " key " << i;
      // The outer keys of the window hide the break at their outer edge: in window 3 ... 4 key 3
      // gives btTop and key 4 btBottom. A window of one key would hide both.
      const TBreakType hide = i == c.scrollTop && i == c.scrollTop + c.scrollFit - 1 ? btBoth
                              : i == c.scrollTop                                   ? btTop
                              : i == c.scrollTop + c.scrollFit - 1                 ? btBottom
                                                                                   : btNone;
      EXPECT_EQ(Key(bar, i).BreakHide(), hide) << c.what << " key " << i;
      y += K;
    }
    // With scrollFit 0 no key is shown, so y is still the row under the title and the down key is
    // expected there.
    if (c.down) {
      EXPECT_EQ(bar.DownNavigation().Top(), y) << c.what;
    }
  }
}

TEST_F(SoftKeyBarTest, DownOnTheLastPageSelectsItsLastKey) {
  TKivButtonBar& bar = MakeBar(10, 6 * K - 1);
  // Three clicks reach the last window, 7 ... 9; the fourth has nowhere to scroll and moves the
  // selection to key 9.
  for (int i = 0; i < 4; ++i) bar.DownNavigationClick(bar);
  EXPECT_EQ(bar.GetSelectedNumber(), 9);
  EXPECT_TRUE(bar.TopButton().Focused()) << "the focus returns to the title";
}

TEST_F(SoftKeyBarTest, ScrollInViewOfAKeyOutsideTheBarDoesNothing) {
  TKivButtonBar& bar = MakeBar(10, 6 * K - 1);
  TKivSpeedButton stranger;
  bar.ScrollInView(stranger);
  EXPECT_EQ(bar.ScrollTop(), 0);
}

TEST_F(SoftKeyBarTest, LayoutPullsTheSelectionIntoTheWindow) {
  TKivButtonBar& bar = MakeBar(10, 6 * K - 1);
  // Key 1 leaves the view when the window moves to 3 ... 4, and the selection goes to the nearest
  // key shown, 3.
  Key(bar, 1).SetSelected(true);
  bar.DownNavigationClick(bar);  // window 3 ... 4
  EXPECT_EQ(bar.GetSelectedNumber(), 3);
  bar.SetHeight(8 * K);  // fits more: the window grows from 3
  EXPECT_TRUE(Key(bar, bar.GetSelectedNumber()).Visible());
}

TEST_F(SoftKeyBarTest, KeyboardNavigation) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int selected;  // afterwards
  };
  // Page Down adds the number of keys shown: from none, -1 + 3 = 2, then 2 + 3 = 5, which scrolls
  // the top to 5 - 3 + 2 = 4. Only keys 4 and 5 are shown then, so Page Up goes back by 2 to key
  // 3.
  const Case cases[] = {
      {"Down with none selected selects the first", {kKeyDown}, 0},
      {"Page Down with none selected", {kKeyPageDown}, 2},
      {"Up stops at the first", {kKeyDown, kKeyUp, kKeyUp}, 0},
      {"Down stops at the last", std::vector<int>(12, kKeyDown), 9},
      // The second Page Down scrolls to window 4 ... 5 (fit 2 between both navigation keys).
      {"Page Down twice then Up", {kKeyPageDown, kKeyPageDown, kKeyUp}, 4},
      {"Page Up", {kKeyPageDown, kKeyPageDown, kKeyPageUp}, 3},
      {"other keys do nothing", {'A', kKeyF1}, -1},
  };
  for (const Case& c : cases) {
    TKivButtonBar& bar = MakeBar(10, 6 * K - 1);
    for (int key : c.keys) bar.TopButton().KeyDown(key, {});
    EXPECT_EQ(bar.GetSelectedNumber(), c.selected) << c.what;
    if (c.selected >= 0) {
      EXPECT_TRUE(Key(bar, c.selected).Visible()) << c.what;
    }
  }
  TKivButtonBar& empty = MakeBar(0);
  empty.TopButton().KeyDown(kKeyDown, {});
  EXPECT_EQ(empty.GetSelectedNumber(), -1);
}

TEST_F(SoftKeyBarTest, KeyboardRunsKeysAndClimbsTheTree) {
  TKivButtonBar& root = MakeBar(3);
  TKivButtonBar& menu = MakeBar(3);
  TKivButtonBar& sub = MakeBar(3);
  // A title's link leads back to the bar above, a key's link down to the bar it opens; Left, Tab,
  // Home and Escape follow the first, Right and Return the second.
  menu.TopButton().SetLink(&root);
  sub.TopButton().SetLink(&menu);
  Key(menu, 0).SetLink(&sub);
  int clicks = 0;
  Key(menu, 0).OnClick = [&](TControl&) { ++clicks; };
  Key(menu, 1).OnClick = [&](TControl&) { ++clicks; };
  menu.SetTopmost(true);

  menu.TopButton().KeyDown(kKeyRight, {});
  EXPECT_TRUE(menu.Topmost()) << "nothing selected";
  Key(menu, 0).SetSelected(true);
  menu.TopButton().KeyDown(kKeyRight, {});
  EXPECT_TRUE(sub.Topmost());
  EXPECT_EQ(clicks, 0) << "Right opens the link without a click";
  sub.TopButton().KeyDown(kKeyTab, {});
  EXPECT_TRUE(root.Topmost()) << "Tab goes home";
  root.TopButton().KeyDown(kKeyEscape, {});
  EXPECT_TRUE(root.Topmost()) << "Escape on the root does nothing";

  sub.SetTopmost(true);
  sub.TopButton().KeyDown(kKeyLeft, {});
  EXPECT_TRUE(menu.Topmost());
  menu.TopButton().KeyDown(kKeyReturn, {});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sub.Topmost()) << "the click opened the link";

  menu.SetTopmost(true);
  Key(menu, 1).SetSelected(true);
  Key(menu, 1).SetEnabled(false);
  menu.TopButton().KeyDown(kKeySpace, {});
  menu.TopButton().KeyDown(kKeyReturn, {});
  EXPECT_EQ(clicks, 1) << "a disabled key does not run";
  Key(menu, 1).SetEnabled(true);
  // The link gives Right something to open, so that only the disabled state can keep the menu in
  // front.
  Key(menu, 1).SetLink(&sub);
  Key(menu, 1).SetEnabled(false);
  menu.TopButton().KeyDown(kKeyRight, {});
  EXPECT_TRUE(menu.Topmost()) << "Right on a disabled key";
  menu.TopButton().KeyDown(kKeyHome, {});
  EXPECT_TRUE(root.Topmost());
}

TEST_F(SoftKeyBarTest, TopmostHidesTheOldBarBeforeShowingTheNew) {
  TKivButtonBar& a = MakeBar(2);
  TKivButtonBar& b = MakeBar(2);
  std::vector<std::string> events;
  a.OnShow = [&](TControl&) { events.push_back("A show"); };
  a.OnHide = [&](TControl&) { events.push_back("A hide"); };
  b.OnShow = [&](TControl&) { events.push_back("B show"); };
  b.OnHide = [&](TControl&) { events.push_back("B hide"); };
  a.SetTopmost(true);
  events.clear();
  b.SetTopmost(true);
  EXPECT_EQ(events, (std::vector<std::string>{"A hide", "B show"}));
  EXPECT_FALSE(a.Topmost());
  EXPECT_EQ(panel_.Children().back(), &b) << "in front of its siblings";
  EXPECT_TRUE(b.TopButton().Focused());
  EXPECT_FALSE(a.TopButton().Focused());
  events.clear();
  b.SetTopmost(true);
  EXPECT_TRUE(events.empty());
}

// The page events in their order: the front request, the other bar's hide, the focus coming
// into the bar (the bar's OnEnter before its title's), the show. The focus moving within a bar
// (its title taking it back) enters the title again but not the bar; a click on the bar's free
// area is its OnClick.
TEST_F(SoftKeyBarTest, PageEventsFollowTheFocusAndTheFront) {
  TKivButtonBar& a = MakeBar(2);
  TKivButtonBar& b = MakeBar(2);
  std::vector<std::string> events;
  auto record = [&events](const char* what) { return [&events, what](TControl&) { events.push_back(what); }; };
  a.OnHide = record("A hide");
  a.OnEnter = record("A enter");
  a.TopButton().OnEnter = record("A title enter");
  b.BeforeFront = record("B front");
  b.OnShow = record("B show");
  b.OnEnter = record("B enter");
  b.TopButton().OnEnter = record("B title enter");
  b.OnClick = record("B click");
  a.SetTopmost(true);
  EXPECT_EQ(events, (std::vector<std::string>{"A enter", "A title enter"}));
  events.clear();
  b.SetTopmost(true);
  EXPECT_EQ(events, (std::vector<std::string>{"B front", "B enter", "B title enter", "A hide", "B show"}));
  events.clear();
  b.SetTopmost(true);
  EXPECT_TRUE(events.empty()) << "the bar in front again fires nothing";

  // The title loses the focus to no control (an editor window of the platform) and takes it back.
  b.TopButton().DoFocusChanged(false);
  b.TopButton().DoFocusChanged(true);
  EXPECT_EQ(events, (std::vector<std::string>{"B title enter"}));
  events.clear();
  b.Click();
  EXPECT_EQ(events, (std::vector<std::string>{"B click"}));
  events.clear();
  // B goes behind again before its title is focused. Focus alone brings the enter events of the
  // bar and its title, with no front request, show or hide.
  a.SetTopmost(true);
  b.TopButton().SetFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"A enter", "A title enter", "B enter", "B title enter"}));
}

TEST_F(SoftKeyBarTest, LookUpsByIndexTagAndPosition) {
  TKivButtonBar& bar = MakeBar(10, 6 * K - 1);
  Key(bar, 7).SetTag(4);
  EXPECT_EQ(bar.GetButtonByTag(4), &Key(bar, 7)) << "the later of two";
  EXPECT_EQ(bar.GetButtonByTag(99), nullptr);
  EXPECT_EQ(bar.GetButton(-1), nullptr);
  EXPECT_EQ(bar.GetButton(10), nullptr);
  EXPECT_EQ(bar.GetButton(1 << 30), nullptr);

  // Window 0 ... 2 with the down key under it.
  EXPECT_EQ(bar.GetButtonAtPos(0), nullptr);
  // Positions count rows, with the title as 0: keys 0 ... 2 are at 1 ... 3 and the down key at 4;
  // past it there is none.
  EXPECT_EQ(bar.GetButtonAtPos(1), &Key(bar, 0));
  EXPECT_EQ(bar.GetButtonAtPos(3), &Key(bar, 2));
  EXPECT_EQ(bar.GetButtonAtPos(4), &bar.DownNavigation());
  EXPECT_EQ(bar.GetButtonAtPos(5), nullptr);
  bar.DownNavigationClick(bar);  // window 3 ... 4 between both navigation keys
  // The up key now takes row 1 and pushes the keys down: key 3 is at 2, key 4 at 3.
  EXPECT_EQ(bar.GetButtonAtPos(1), &bar.UpNavigation());
  EXPECT_EQ(bar.GetButtonAtPos(2), &Key(bar, 3));
  EXPECT_EQ(bar.GetButtonAtPos(4), &bar.DownNavigation());
  EXPECT_EQ(bar.GetButtonAtPos(-3), nullptr);
}

TEST_F(SoftKeyBarTest, KeysAreSortedByTopAndTheLastCanBeRemoved) {
  auto bar = std::make_unique<TKivButtonBar>();
  bar->SetParent(&panel_);
  // The keys are made out of order; after Loaded the index and the ordinal follow Top, not the
  // order of making.
  for (int top : {40, 0, 20}) bar->CreateButton().SetTop(top);
  bar->SetBounds(0, 0, 100, 400);
  bar->Loaded();
  ASSERT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(bar->GetButton(0)->Ordinal(), 0);
  EXPECT_EQ(bar->GetButton(2)->Ordinal(), 2);
  EXPECT_LT(bar->GetButton(0)->Top(), bar->GetButton(1)->Top());
  // Kept because the key is still read after its removal: it leaves the list and is hidden, but
  // the object has to stay alive.
  TKivSpeedButton* last = bar->GetButton(2);
  bar->RemoveLastButton();
  EXPECT_EQ(bar->ButtonCount(), 2);
  EXPECT_FALSE(last->Visible());
  // A key in no list also answers 0, so an ordinal of 0 does not prove that the key is the bar's
  // first.
  EXPECT_EQ(last->Ordinal(), 0) << "no longer in the list";
  // Two keys are left for these three calls, so the last one finds the list empty and must do
  // nothing.
  bar->RemoveLastButton();
  bar->RemoveLastButton();
  bar->RemoveLastButton();
  EXPECT_EQ(bar->ButtonCount(), 0);
}

TEST_F(SoftKeyBarTest, SelectionRules) {
  TKivButtonBar& bar = MakeBar(3);
  Key(bar, 0).SetSelected(true);
  Key(bar, 2).SetSelected(true);
  EXPECT_FALSE(Key(bar, 0).Selected());
  EXPECT_EQ(bar.GetSelectedNumber(), 2);
  EXPECT_TRUE(bar.TopButton().Focused()) << "selecting moves the focus to the title";
  Key(bar, 1).SetSelectable(false);
  Key(bar, 1).SetSelected(true);
  EXPECT_FALSE(Key(bar, 1).Selected());
  Key(bar, 2).SetSelectable(false);
  EXPECT_FALSE(Key(bar, 2).Selected()) << "turning Selectable off deselects";

  // A key without a bar has no neighbours or title to deal with, so this shows its own rules:
  // OnSelect fires for each accepted selection, and a refused one fires nothing.
  TKivSpeedButton lone;
  int selects = 0;
  lone.OnSelect = [&](TControl&) { ++selects; };
  lone.SetSelected(true);
  lone.SetSelected(true);
  EXPECT_EQ(selects, 2) << "re-selecting fires again";
  lone.SetSelectable(false);
  lone.SetSelected(true);
  EXPECT_EQ(selects, 2);
  EXPECT_EQ(lone.Ordinal(), 0);
}

TEST_F(SoftKeyBarTest, ExecuteBringsTheBarToTheFrontAndClicksOnlyEnabledKeys) {
  TKivButtonBar& other = MakeBar(1);
  TKivButtonBar& bar = MakeBar(3);
  other.SetTopmost(true);
  int clicks = 0;
  Key(bar, 1).OnClick = [&](TControl&) { ++clicks; };
  Key(bar, 1).SetEnabled(false);
  Key(bar, 1).Execute();
  EXPECT_TRUE(bar.Topmost());
  EXPECT_TRUE(Key(bar, 1).Selected());
  EXPECT_EQ(clicks, 0);
  Key(bar, 1).SetEnabled(true);
  Key(bar, 1).Execute();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SoftKeyBarTest, AKeysActionRunsFirstAndAFailedOneKeepsTheLinkClosed) {
  TKivButtonBar& bar = MakeBar(1);
  TKivButtonBar& sub = MakeBar(1);
  Key(bar, 0).SetLink(&sub);
  std::vector<std::string> events;
  bool succeeds = false;
  // The result decides whether the key goes on: false stops both the click and the link, true lets
  // both follow. Looking at sub here tells whether the link was opened before the action ran.
  Key(bar, 0).OnAction = [&](TKivSpeedButton&) {
    events.push_back(sub.Topmost() ? "action after link" : "action");
    return succeeds;
  };
  Key(bar, 0).OnClick = [&](TControl&) { events.push_back("click"); };
  Key(bar, 0).Execute();
  EXPECT_EQ(events, (std::vector<std::string>{"action"}));
  EXPECT_TRUE(bar.Topmost());
  succeeds = true;
  events.clear();
  Key(bar, 0).Execute();
  EXPECT_EQ(events, (std::vector<std::string>{"action", "click"}));
  EXPECT_TRUE(sub.Topmost());
}

TEST_F(SoftKeyBarTest, MouseClicksSelectRunAndOpenLinks) {
  TKivButtonBar& bar = MakeBar(2);
  TKivButtonBar& sub = MakeBar(1);
  sub.TopButton().SetLink(&bar);
  Key(bar, 0).SetLink(&sub);
  std::vector<std::string> events;
  Key(bar, 0).OnClick = [&](TControl&) { events.push_back("click"); };
  Key(bar, 0).OnMouseUp = [&](TControl&, TMouseButton, TShiftState, int, int) {
    events.push_back("up");
  };
  // The press selects the key and holds it down; the click and the link wait for the release, and
  // OnClick comes before OnMouseUp.
  Key(bar, 0).PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(Key(bar, 0).IsDown());
  EXPECT_TRUE(Key(bar, 0).Selected());
  Key(bar, 0).PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "up"}));
  EXPECT_FALSE(Key(bar, 0).IsDown());
  EXPECT_TRUE(sub.Topmost());

  // The title button clicks itself on release over it; disabled, it ignores the mouse.
  sub.TopButton().PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  sub.TopButton().PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(bar.Topmost());
  sub.SetTopmost(true);
  sub.TopButton().SetEnabled(false);
  sub.TopButton().PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  sub.TopButton().PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(sub.Topmost());
  sub.TopButton().KeyDown(kKeyEscape, {});
  EXPECT_TRUE(bar.Topmost()) << "the keyboard still works";
}

// Root R: r0 opens M, r1 opens M2, r2 plain. M: m0 opens S, m1. S: s0, s1. M2: n0 (checked).
class RadioTreeTest : public SoftKeyBarTest {
protected:
  RadioTreeTest()
      : r(MakeBar(3)), m(MakeBar(2)), s(MakeBar(2)), m2(MakeBar(1)) {
    // The tree is linked both ways: titles point up, keys point down to the bar they open. A check
    // made in a bar has to reach the key that opens it.
    m.TopButton().SetLink(&r);
    s.TopButton().SetLink(&m);
    m2.TopButton().SetLink(&r);
    Key(r, 0).SetLink(&m);
    Key(r, 1).SetLink(&m2);
    Key(m, 0).SetLink(&s);
    for (TKivButtonBar* bar : {&r, &m, &s, &m2})
      for (int i = 0; i < bar->ButtonCount(); ++i) Key(*bar, i).SetRadioItem(true);
    // This key is checked but takes no part in the radio choice, so the climbing checks must leave
    // it alone.
    Key(r, 2).SetRadioItem(false);
    Key(r, 2).SetChecked(true);
    // Each check climbs as it is made and clears the branch before it: n0 marks r1, m1 then marks
    // r0, and s0 marks m0 in place of m1. The fixture so ends with s0, m0, r0 and the independent
    // r2 checked.
    Key(r, 1).SetChecked(true);
    Key(m2, 0).SetChecked(true);
    Key(m, 1).SetChecked(true);
    Key(s, 0).SetChecked(true);
  }
  // These stay valid while further bars are made: bars_ may move its pointers, not the bars they
  // own.
  TKivButtonBar &r, &m, &s, &m2;
};

TEST_F(RadioTreeTest, ACheckedSubMenuKeyClimbsTheTree) {
  struct Case {
    const char* caption;
    const char* sub;
    const char* shortSub;
    const char* choice;
  };
  // The choice is the short sub caption if there is one, else the caption and, after a space, the
  // sub caption; with an empty sub caption no space is left behind.
  const Case cases[] = {
      {"Power", "", "", "Power"},
      {"Power", "dBm", "Pwr", "Pwr"},
      {"Power", "dBm", "", "Power dBm"},
  };
  for (const Case& c : cases) {
    TKivSpeedButton& s1 = Key(s, 1);
    s1.SetChecked(false);
    s1.SetCaption(c.caption);
    s1.SetSubCaption(c.sub);
    s1.SetShortSubCaption(c.shortSub);
    // Sets up the opposite of the state s1 must bring about: the last two lines leave r1 and n0
    // checked, so the climb has a branch to clear.
    Key(s, 0).SetChecked(true);
    Key(m, 1).SetChecked(true);
    Key(r, 1).SetChecked(true);
    Key(m2, 0).SetChecked(true);

    // The whole climb happens in this call: s1 puts its choice into the title of S and into m0 and
    // checks m0, and that checks r0 and clears r1 with n0 below it.
    s1.SetChecked(true);
    EXPECT_FALSE(Key(s, 0).Checked()) << c.choice;
    EXPECT_EQ(s.TopButton().SubCaption(), c.choice);
    EXPECT_EQ(Key(m, 0).SubCaption(), c.choice);
    EXPECT_EQ(Key(m, 0).ShortSubCaption(), c.shortSub);
    EXPECT_TRUE(Key(m, 0).Checked()) << c.choice;
    EXPECT_FALSE(Key(m, 1).Checked()) << c.choice;
    EXPECT_TRUE(Key(r, 0).Checked()) << c.choice;
    EXPECT_FALSE(Key(r, 1).Checked()) << c.choice;
    EXPECT_FALSE(Key(m2, 0).Checked()) << "the sibling sub-menu of the unchecked key";
    EXPECT_TRUE(Key(r, 2).Checked()) << "not a radio item";
  }
}

TEST_F(RadioTreeTest, WithoutExportTheTextsStayButTheCheckClimbs) {
  // Replaces the text that the fixture's check of s0 has already sent up, so a later export would
  // show.
  Key(m, 0).SetSubCaption("old");
  // Unchecking s0 would write its empty choice up, were it exported.
  Key(s, 0).SetExportSubCaption(false);
  Key(s, 1).SetExportSubCaption(false);
  Key(s, 1).SetCaption("Lin");
  Key(s, 1).SetChecked(true);
  EXPECT_EQ(Key(m, 0).SubCaption(), "old");
  EXPECT_TRUE(Key(m, 0).Checked());
  EXPECT_TRUE(Key(r, 0).Checked());
}

TEST(SoftKeyTest, UnchangedStatesFireNoChange) {
  // Just two of these calls change anything, the first SetCaption and the first SetChecked; the
  // empty texts equal the initial ones.
  TKivSpeedButton key;
  int changes = 0;
  key.OnChange = [&](TControl&) { ++changes; };
  key.SetCaption("Start");
  key.SetCaption("Start");
  key.SetChecked(true);
  key.SetChecked(true);
  key.SetSubCaption("");
  key.SetShortSubCaption("");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(key.Color(), RGB(216, 212, 200));
  EXPECT_EQ(key.SelectColor(), RGB(129, 127, 120));
  EXPECT_EQ(key.BreakColor(), RGB(112, 128, 192));
}

TEST_F(SoftKeyBarTest, ALinkCycleEndsGoHomeReturnAndRadioClimbing) {
  TKivButtonBar& a = MakeBar(2);
  TKivButtonBar& b = MakeBar(2);
  TKivButtonBar& c = MakeBar(2);
  // The titles form the ring a, b, c, a; the keys' links run the other way, b0 opening a, c0
  // opening b and a0 opening c, so walks up and down both come back to their start.
  a.TopButton().SetLink(&b);
  b.TopButton().SetLink(&c);
  c.TopButton().SetLink(&a);
  for (TKivButtonBar* bar : {&a, &b, &c})
    for (int i = 0; i < 2; ++i) Key(*bar, i).SetRadioItem(true);
  Key(b, 0).SetLink(&a);
  Key(c, 0).SetLink(&b);
  Key(a, 0).SetLink(&c);

  a.GoHome();
  EXPECT_TRUE(c.Topmost()) << "the last bar before the cycle closes";
  c.Return();
  EXPECT_TRUE(a.Topmost());
  Key(a, 1).SetCaption("X");
  // The climb goes by way of b0 and c0 but must end before a0: checking that radio neighbour would
  // clear a1 again.
  Key(a, 1).SetChecked(true);  // would pass "X" round the cycle for ever
  EXPECT_EQ(a.TopButton().SubCaption(), "X");
  EXPECT_TRUE(Key(a, 1).Checked());

  // Keys that open each other's bars: unchecking runs round the loop once and ends.
  Key(b, 0).SetChecked(true);
  Key(c, 0).SetChecked(true);
  Key(a, 0).SetChecked(true);
  // Clears the keys of c, which a0 opens, then through c0 those of b, and through b0 those of a,
  // where the walk ends.
  Key(a, 0).SetChecked(false);
  for (TKivButtonBar* bar : {&a, &b, &c})
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Key(*bar, i).Checked());
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

TEST(TitleButtonTest, PaintsInItsFocusColourWithABackMarkAndNoMargin) {
  TControlContainer panel;
  TKivButtonBar parent, bar;
  bar.SetParent(&panel);
  TKivButton& title = bar.TopButton();
  title.SetCaption("Sweep");
  title.SetLink(&parent);
  const auto paint = [&] {
    TRecordingCanvas canvas;
    title.Paint(canvas);
    return canvas;
  };
  TRecordingCanvas unfocused = paint();
  EXPECT_EQ(unfocused.OpsOf(TCanvasOpKind::RoundRect)[0].pen.color,
            ColorProcent(RGB(130, 127, 120), 40));
  title.SetFocus();
  ASSERT_TRUE(title.Focused());
  TRecordingCanvas focused = paint();
  EXPECT_EQ(focused.OpsOf(TCanvasOpKind::RoundRect)[0].pen.color,
            ColorProcent(RGB(96, 112, 160), 40));
  const auto triangles = focused.OpsOf(TCanvasOpKind::Polygon);
  ASSERT_EQ(triangles.size(), 1u);
  // The title is K = 23 high, which puts this point on its middle row, 11; across it is 0 + 3.
  EXPECT_EQ(triangles[0].points[0], (TPoint{3, 11})) << "back mark at M + 3 with margin 0";

  // The picture has 60 * 20 = 1200 pixels; its frames are square, so the width divided by the
  // height gives 60 / 20 = 3 glyphs. An empty picture gives 0.
  title.SetGlyph(TPicture(60, 20, std::vector<TColor>(1200, clBlack)));
  EXPECT_EQ(title.NumGlyphs(), 3);
  title.SetGlyph(TPicture());
  EXPECT_EQ(title.NumGlyphs(), 0);
}

}  // namespace
}  // namespace orbel
