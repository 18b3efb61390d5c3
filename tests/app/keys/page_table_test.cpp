// The generated page table: its counts, its tree (title links to the root, every page reached
// from the root), its name indexes, and the handlers of the features built so far.
#include "app/keys/page_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/keys/key_actions.h"

namespace orbel {
namespace {
namespace page_table_test {

// Checks the generated rows as a whole and then the rules for registering action handlers. The
// table tests count rows, follow title links up to bbMain, follow key links down from it, and look
// each row up by its name. The handler tests read the program's filled action table once and
// otherwise work on fresh tables, where a feature must be opened before it can register anything.
// The pages listed here have no title link; they also stand in the list of pages opened by code,
// because the walk down from bbMain does not find them.
constexpr std::string_view kStandAlone[] = {"bbMeasLockCancel", "bbDummyOSK", "bbRemoteState"};

// Pages no key of the form opens: reached through a link the synchronisation sets, or opened by
// code.
constexpr std::string_view kOpenedByCode[] = {
    "bbTRLMatch",    "bbSubclass",        "bbSlidingLoad",    "bbColorMenuBar", "bbColorMenuFont",
    "bbBandTest",    "bbScalarMixerCancel", "bbTouchLoadType", "bbAdapterMeasure", "bbDDSSweep",
    "bbMeasLockCancel", "bbDummyOSK",     "bbRemoteState"};

bool IsStandAlone(std::string_view name) {
  return std::find(std::begin(kStandAlone), std::end(kStandAlone), name) != std::end(kStandAlone);
}

TEST(PageTable, HoldsEveryPageAndKeyOfTheWindow) {
  // The figures of the whole table: each changes only with a deliberate edit of pages.txt.
  int click = 0, value = 0, text = 0, radio = 0, links = 0, delayed = 0, big = 0, plain = 0;
  for (const KeyRow& k : kKeyRows) {
    click += k.kind == KeyKind::Click;
    value += k.kind == KeyKind::Value;
    text += k.kind == KeyKind::Text;
    radio += k.Has(kKeyRadio);
    links += k.link.has_value();
    delayed += k.Has(kKeyDelayedIncrement);
    big += k.Has(kKeyBigValue);
    plain += k.Has(kKeyNoSuffixes);
  }
  EXPECT_EQ(kPageCount, 250u);
  EXPECT_EQ(kKeyCount, 1493u);
  // The three kinds add up to the whole table: 1319 + 172 + 2 = 1493. The flags and links below
  // are counted independently of each other, so a key can count in several of them.
  EXPECT_EQ(click, 1319);
  EXPECT_EQ(value, 172);
  EXPECT_EQ(text, 2);
  EXPECT_EQ(radio, 534);
  EXPECT_EQ(links, 246);
  EXPECT_EQ(delayed, 46);
  EXPECT_EQ(big, 30);
  EXPECT_EQ(plain, 59);
  // A name left in the list after its page is gone would go unnoticed in the reach test, which
  // only looks existing pages up in it.
  for (std::string_view name : kOpenedByCode) EXPECT_TRUE(FindPage(name)) << name;
}

TEST(PageTable, TitleLinksLeadEveryPageToTheRootWithoutCycle) {
  for (const PageRow& page : kPageRows) {
    if (!page.parent) {
      EXPECT_TRUE(std::string_view(page.name) == "bbMain" || IsStandAlone(page.name)) << page.name << " has no parent";
      continue;
    }
    // The reverse of the check above: a listed page that gains a parent must leave kStandAlone.
    EXPECT_FALSE(IsStandAlone(page.name)) << page.name;
    std::set<std::string_view> seen{page.name};
    // The climb stops at a page without a parent or at a name already seen. With bbA under bbB and
    // bbB under bbA, it starts at bbA, moves to bbB and stops there because bbA is known; bbB
    // still has a parent, and that gives the cycle away.
    const PageRow* at = &page;
    while (at->parent && seen.insert(PageRowOf(*at->parent).name).second) at = &PageRowOf(*at->parent);
    EXPECT_FALSE(at->parent) << "the title links of " << page.name << " run in a cycle at " << at->name;
    // Catches a chain that ends properly but at a stand-alone page.
    EXPECT_STREQ(at->name, "bbMain") << page.name;
  }
}

TEST(PageTable, EveryPageIsReachedFromTheRootOrOpenedByCode) {
  std::vector<bool> reached(kPageCount);
  // Only bbMain starts the walk. A page linked solely from pages that code opens is not reached
  // either and needs its own entry in kOpenedByCode.
  std::vector<PageId> open{PageId::bbMain};
  reached[static_cast<std::size_t>(PageId::bbMain)] = true;
  while (!open.empty()) {
    const PageId page = open.back();
    open.pop_back();
    for (const KeyRow& k : PageKeys(page))
      if (k.link && !reached[static_cast<std::size_t>(*k.link)]) {
        // Marked when pushed, not when popped, so a page enters the stack once however many keys
        // link to it, and links back to earlier pages do not keep the walk going.
        reached[static_cast<std::size_t>(*k.link)] = true;
        open.push_back(*k.link);
      }
  }
  for (std::size_t i = 0; i < kPageCount; ++i) {
    const std::string_view name = kPageRows[i].name;
    const bool byCode = std::find(std::begin(kOpenedByCode), std::end(kOpenedByCode), name) != std::end(kOpenedByCode);
    EXPECT_TRUE(reached[i] || byCode) << name << " is reached from no page";
  }
}

TEST(PageTable, NamesFindTheirRowsAndOthersNothing) {
  for (std::size_t i = 0; i < kPageCount; ++i) {
    // Ids double as row indexes, which the casts in the walk above rely on.
    EXPECT_EQ(FindPage(kPageRows[i].name), static_cast<PageId>(i));
    EXPECT_EQ(PageName(static_cast<PageId>(i)), std::string_view(kPageRows[i].name));
  }
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const KeyRow& k = kKeyRows[i];
    EXPECT_EQ(FindKey(k.name), static_cast<KeyId>(i));
    EXPECT_EQ(KeyIdOf(k), static_cast<KeyId>(i));
    // A key stands on its page at its place.
    ASSERT_LT(k.position, PageKeys(k.page).size()) << k.name;
    // Compares addresses, not contents: PageKeys must hand out the rows of kKeyRows themselves,
    // with position counted from the start of the page.
    EXPECT_EQ(&PageKeys(k.page)[k.position], &k);
  }
  // Near misses such as a bare prefix, another case or a trailing blank must not match; a lookup
  // takes the whole name exactly.
  for (std::string_view unknown : {"", "bb", "bbmain", "bbMain ", "btZzz", "zz"}) {
    EXPECT_FALSE(FindPage(unknown)) << unknown;
    EXPECT_FALSE(FindKey(unknown)) << unknown;
  }
  // "None" is a name that is found, so a result holding KeyAction::None differs from the empty
  // result for an unknown name.
  EXPECT_EQ(FindKeyAction("None"), KeyAction::None);
  EXPECT_FALSE(FindKeyAction("NoSuchAction"));
}

TEST(KeyActions, EveryActionHasAHandlerOfItsOwnFeature) {
  // Starts at 1 because None, the value 0, takes no handler.
  for (std::size_t i = 1; i < kKeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    const KeyFeature feature = KeyActionRowOf(action).feature;
    // The stepping feature's increment alone does not give another feature's action a handler.
    KeyActionHandlers own = KeyActions().Get(action);
    // own is a copy, so clearing its increment leaves the program's table as it was. A value
    // action that has nothing but the stepping increment ends up empty here and fails.
    if (feature != KeyFeature::stepping) own.increment = nullptr;
    EXPECT_FALSE(own.Empty()) << KeyActionName(action) << " of " << KeyFeatureName(feature);
  }
}

TEST(KeyActions, ARegistrationSetsOnlyActionsOfItsOwnFeatureOnce) {
  ASSERT_GT(kKeyActionCount, 1u);
  const auto action = static_cast<KeyAction>(1);
  const KeyFeature own = KeyActionRowOf(action).feature;
  // Picks a feature sure to differ from the action's own, whichever action comes first in the
  // table.
  const KeyFeature other = own == KeyFeature::measurement ? KeyFeature::stimulus : KeyFeature::measurement;
  const PageEventHandler handler = [](const KeyContext&, TKivButtonBar&) {};
  KeyActionTable table;
  EXPECT_THROW(table.SetPageEvent(action, handler), std::logic_error);  // no feature open
  table.BeginFeature(other);
  EXPECT_THROW(table.SetPageEvent(action, handler), std::logic_error);
  table.BeginFeature(own);
  EXPECT_THROW(table.SetPageEvent(KeyAction::None, handler), std::logic_error);
  EXPECT_THROW(table.SetPageEvent(action, nullptr), std::logic_error);
  // None of the refused calls may have left anything behind.
  EXPECT_FALSE(table.HasHandler(action));
  table.SetPageEvent(action, handler);
  EXPECT_TRUE(table.HasHandler(action));
  // The action is taken whatever the kind of handler: a click is refused after a page event, even
  // with the right feature open.
  EXPECT_THROW(table.SetClick(action, [](const KeyContext&, TKivSpeedButton&) {}), std::logic_error);
}

// The stepping feature completes another feature's value triple with its increment, once; no
// other feature sets an increment alone, and a click action takes none.
TEST(KeyActions, OnlyTheSteppingFeatureAddsAnIncrementToATriple) {
  const KeyIncrementHandler step = [](const KeyContext&, TKivEditButton&, double& v, int n) { v += n; };
  KeyAction value = KeyAction::None, click = KeyAction::None;
  for (const KeyRow& k : kKeyRows) {
    // Takes the first value action outside the stepping feature, since the test needs a triple
    // that one feature starts and another completes. None marks that nothing is found yet.
    if (k.kind == KeyKind::Value && KeyActionRowOf(k.action).feature != KeyFeature::stepping && value == KeyAction::None)
      value = k.action;
    if (k.kind == KeyKind::Click && k.action != KeyAction::None && click == KeyAction::None) click = k.action;
  }
  ASSERT_NE(value, KeyAction::None);
  ASSERT_NE(click, KeyAction::None);
  KeyActionTable table;
  table.BeginFeature(KeyActionRowOf(value).feature);
  EXPECT_THROW(table.SetIncrement(value, step), std::logic_error);
  // The null increment leaves the place free for the stepping feature to fill.
  table.SetValue(value, [](const KeyContext&, TKivEditButton&) { return 1.0; }, [](const KeyContext&, TKivEditButton&, double) {}, nullptr);
  table.BeginFeature(KeyActionRowOf(click).feature);
  table.SetClick(click, [](const KeyContext&, TKivSpeedButton&) {});
  table.BeginFeature(KeyFeature::stepping);
  EXPECT_THROW(table.SetIncrement(value, nullptr), std::logic_error);
  // Succeeds only because the null handler refused just before did not use up the one
  // registration.
  table.SetIncrement(value, step);
  EXPECT_EQ(table.Get(value).increment, step);
  // The increment joins the handlers already set and does not replace them.
  EXPECT_NE(table.Get(value).getValue, nullptr);
  EXPECT_THROW(table.SetIncrement(value, step), std::logic_error);
  EXPECT_THROW(table.SetIncrement(click, step), std::logic_error);
}

}  // namespace page_table_test
}  // namespace
}  // namespace orbel
