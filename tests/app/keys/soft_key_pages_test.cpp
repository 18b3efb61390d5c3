// The soft-key pages built from the page table: every key as its row gives it, the texts in
// the user's language, the start-up's trim and language key, and the key actions run through
// the dispatcher (handler before link, EAbort silent, other failures in the error box).
#include "app/keys/soft_key_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/message_boxes.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {
namespace soft_key_pages_test {

// The tests compare the controls built from the page table with its rows, first as built and then
// after the start-up has trimmed them. For the key actions they build a second set of pages on the
// same window, from a copy of the action table with scripted handlers in it. Those handlers report
// through one global script, which each such test resets before use. Box texts are recorded, so a
// failing action can be told from a silent one. Presenter and language are process-wide and are
// removed after the window is gone.
struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> texts;
};

class SoftKeyPages : public ::testing::Test {
protected:
  SoftKeyPages() { SetMessageBoxPresenter(&boxes); }
  ~SoftKeyPages() override {
    // main is null when a test has taken its window down itself, as the language-key test does.
    if (main) main->Shutdown();
    main.reset();
    // Only after the window is gone, since its texts come from this language; lang is set only
    // when OfferGerman has run.
    if (lang) InstallLang(nullptr);
    SetMessageBoxPresenter(nullptr);
  }
  // The window, its start-up run; failed steps are collected.
  TMain& Start() {
    // Beyond the failure report the modules stay empty, so the start-up runs without a device or
    // dialogs handed in.
    MainWindowModules m;
    // Captures this, which is fine because the fixture outlives the window. A failed step is kept
    // as "step: what" for the test to look at.
    m.reportFailure = [this](const std::string& step, const std::string& what) { failures.push_back(step + ": " + what); };
    main = std::make_unique<TMain>(std::move(m), false);
    main->DelayedStartup();
    return *main;
  }
  // German beside English, chosen for this run.
  void OfferGerman(bool choose) {
    // The setup file carries the user's choice. Without it German is offered on the language page
    // but English stays in use.
    if (choose) test::writeFile(GetSetupFilePath(true), "[Language]\r\nCode=de\r\n");
    test::writeFile(GetDataFolder(DataFolder::Lang, true) + "lang_de.txt",
                    "[Language]\r\nName=Deutsch\r\n\r\n[Captions]\r\nMain Menu=Hauptmen\xC3\xBC\r\nFormat=Darstellung\r\n");
    // The files are written before the language object is made and installed, and a test calls
    // this before Start, so the pages are built with the language in place.
    lang = std::make_unique<TLang>();
    // Passes a plain pointer; the fixture keeps ownership and uninstalls it in the destructor.
    InstallLang(lang.get());
  }

  RecordedBoxes boxes;
  std::unique_ptr<TLang> lang;
  std::unique_ptr<TMain> main;
  std::vector<std::string> failures;
};

// Translates the table's own enum to the control's; whatever is not Top, Bottom or Both counts as
// no break.
TBreakType BreakOfRow(KeyBreak b) {
  return b == KeyBreak::Top ? btTop : b == KeyBreak::Bottom ? btBottom : b == KeyBreak::Both ? btBoth : btNone;
}

TEST_F(SoftKeyPages, EveryPageAndKeyIsBuiltAsItsRowGivesItAndFoundByIdAndName) {
  // Without DelayedStartup no keys have been trimmed, so each page still has its full row count.
  main = std::make_unique<TMain>(MainWindowModules{}, true);
  TSoftKeyPages& pages = main->Controllers().SoftKeys().Pages();
  const TMainWindowKeys& keys = main->Controllers().SoftKeys().Keys();
  ASSERT_EQ(keys.Pages().size(), kPageCount);
  for (std::size_t p = 0; p < kPageCount; ++p) {
    const PageRow& row = kPageRows[p];
    TKivButtonBar& bar = pages.Page(static_cast<PageId>(p));
    // The id and the name must lead to the very same object, so addresses are compared, not
    // contents.
    EXPECT_EQ(keys.Page(static_cast<PageId>(p)), &bar);
    EXPECT_EQ(keys.Page(row.name), &bar);
    EXPECT_EQ(bar.ParentContainer(), &pages.Container()) << row.name;
    EXPECT_EQ(bar.TopButton().Caption(), row.title);
    EXPECT_EQ(bar.TopButton().SubCaption(), row.subtitle) << row.name;
    // A page without a parent has no link on its title key.
    EXPECT_EQ(bar.TopButton().Link(), row.parent ? &pages.Page(*row.parent) : nullptr) << row.name;
    ASSERT_EQ(bar.ButtonCount(), row.keyCount) << row.name;
    for (const KeyRow& k : PageKeys(static_cast<PageId>(p))) {
      TKivSpeedButton& key = pages.Key(KeyIdOf(k));
      // position is the key's index in its bar, counted without the title key, which is reached
      // through TopButton.
      EXPECT_EQ(bar.GetButton(k.position), &key) << k.name;
      EXPECT_EQ(keys.Key(KeyIdOf(k)), &key);
      EXPECT_EQ(keys.Key(k.name), &key);
      EXPECT_EQ(key.Caption(), k.caption);
      EXPECT_EQ(key.SubCaption(), k.subCaption) << k.name;
      EXPECT_EQ(key.ShortSubCaption(), k.shortSubCaption) << k.name;
      EXPECT_EQ(key.ExportSubCaption(), !k.Has(kKeyNoExport)) << k.name;
      EXPECT_EQ(key.Tag(), k.tag) << k.name;
      EXPECT_EQ(key.RadioItem(), k.Has(kKeyRadio)) << k.name;
      EXPECT_EQ(key.Checked(), k.Has(kKeyChecked)) << k.name;
      EXPECT_EQ(key.Enabled(), !k.Has(kKeyDisabled)) << k.name;
      EXPECT_EQ(key.Link(), k.link ? &pages.Page(*k.link) : nullptr) << k.name;
      EXPECT_EQ(key.Break(), BreakOfRow(k.breakLines)) << k.name;
      auto* value = dynamic_cast<TKivEditButton*>(&key);
      // Tested in both directions: a Value row must give an edit key, and any other kind must not.
      // The text keys below follow the same rule.
      EXPECT_EQ(value != nullptr, k.kind == KeyKind::Value) << k.name;
      EXPECT_EQ(dynamic_cast<TKivTextButton*>(&key) != nullptr, k.kind == KeyKind::Text) << k.name;
      // These three flags exist on the edit key class alone, so they can be checked only when the
      // cast succeeded.
      if (value) {
        EXPECT_EQ(value->UseSufficses(), !k.Has(kKeyNoSuffixes)) << k.name;
        EXPECT_EQ(value->BigValue(), k.Has(kKeyBigValue)) << k.name;
        EXPECT_EQ(value->DelayedIncrement(), k.Has(kKeyDelayedIncrement)) << k.name;
      }
    }
  }
  // A name outside the table still finds what was registered by name, and nothing else.
  TKivSpeedButton own;
  main->Controllers().SoftKeys().Keys().AddKey("btNotInTheTable", own);
  EXPECT_EQ(keys.Key("btNotInTheTable"), &own);
  EXPECT_EQ(keys.Key("btNeverRegistered"), nullptr);
  // kKeyCount and kPageCount are one past the last valid id. The registry answers such an id with
  // null.
  EXPECT_EQ(keys.Key(static_cast<KeyId>(kKeyCount)), nullptr);
  EXPECT_EQ(keys.Page(static_cast<PageId>(kPageCount)), nullptr);
  // Unlike the registry, the page set throws for an id out of range, so a caller of Page or Key
  // gets a reference and has no null to test for.
  EXPECT_THROW(pages.Page(static_cast<PageId>(kPageCount)), std::out_of_range);
}

TEST_F(SoftKeyPages, ATranslatedTextShowsWhileTheTableKeepsTheOriginal) {
  // Has to come before Start, because the captions are set while the window is built.
  OfferGerman(true);
  TMain& window = Start();
  TSoftKeyPages& pages = window.Controllers().SoftKeys().Pages();
  EXPECT_EQ(pages.Page(PageId::bbMain).TopButton().Caption(), "Hauptmen\xC3\xBC");
  // The one entry for "Format" serves both the page's title and the key that leads to it.
  EXPECT_EQ(pages.Page(PageId::bbFormat).TopButton().Caption(), "Darstellung");
  EXPECT_EQ(pages.Key(KeyId::btFormat).Caption(), "Darstellung");
  // Compared as C strings, by content; the table must keep the English text, as it is what
  // translations are looked up by.
  EXPECT_STREQ(PageRowOf(PageId::bbMain).title, "Main Menu");
  EXPECT_STREQ(KeyRowOf(KeyId::btFormat).caption, "Format");
  // An untranslated text stays as it is.
  EXPECT_EQ(pages.Page(PageId::bbSystem).TopButton().Caption(), PageRowOf(PageId::bbSystem).title);
}

TEST_F(SoftKeyPages, TheLanguageKeyLeadsOnOnlyWhenALanguageBesideEnglishIsOffered) {
  for (bool german : {false, true}) {
    // Offers German without choosing it, which shows that the offer alone enables the key.
    if (german) OfferGerman(false);
    TMain& window = Start();
    EXPECT_EQ(window.Controllers().SoftKeys().Pages().Key(KeyId::btLangLink).Enabled(), german);
    // Each round needs a window of its own, so the first is shut down and freed before German is
    // offered and the second is built.
    window.Shutdown();
    main.reset();
  }
}

TEST_F(SoftKeyPages, TheStartUpShowsOnlyTheKeysThisSystemOffersAndTheMainPageInFront) {
  TMain& window = Start();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  TSoftKeyPages& pages = window.Controllers().SoftKeys().Pages();
  const auto count = [](PageId p) { return static_cast<int>(PageRowOf(p).keyCount); };
  // Expected counts are worked out from the table where possible, so adding a key to a page does
  // not break them. The service page keeps everything up to and including btDeviceInfo: at
  // position 4 that would leave 5 keys.
  const struct {
    PageId page;
    int left;
  } trimmed[] = {
      {PageId::bbSystem, count(PageId::bbSystem) - 1},
      {PageId::bbMeas, count(PageId::bbMeas) - 2},
      {PageId::bbMiscSetup, count(PageId::bbMiscSetup) - 1},
      {PageId::bbService, KeyRowOf(KeyId::btDeviceInfo).position + 1},
      {PageId::bbFactoryPwrCal, std::min(3, count(PageId::bbFactoryPwrCal))},
      {PageId::bbSensitivity, 1},
      {PageId::bbLOPower, 1},
  };
  for (const auto& t : trimmed) {
    TKivButtonBar& bar = pages.Page(t.page);
    EXPECT_EQ(bar.ButtonCount(), t.left) << PageName(t.page);
    for (const KeyRow& k : PageKeys(t.page)) {
      // A kept key stays in the page's list; a removed one leaves it and is hidden.
      TKivSpeedButton& key = pages.Key(KeyIdOf(k));
      // Trimmed keys come off the end or the rest closes up behind them only if positions below
      // left still match the table, which this branch checks key by key.
      if (k.position < t.left) {
        EXPECT_EQ(bar.GetButton(k.position), &key) << k.name;
      } else {
        // An index past the bar's last key gives null, so this shows that the removed key is out
        // of the list, not just hidden.
        EXPECT_EQ(bar.GetButton(k.position), nullptr) << k.name;
        EXPECT_FALSE(key.Visible()) << k.name;
      }
    }
  }
  for (KeyId removed : {KeyId::btService, KeyId::btRemoteACMLink, KeyId::btSAMeas, KeyId::btRemoteUSBLink})
    EXPECT_FALSE(pages.Key(removed).Visible()) << KeyName(removed);
  EXPECT_EQ(pages.Page(PageId::bbService).GetButton(KeyRowOf(KeyId::btDeviceInfo).position),
            &pages.Key(KeyId::btDeviceInfo));
  // These keys keep their places but cannot be pressed, in contrast to the removed ones above.
  for (KeyId off : {KeyId::btAnalyzerdModelLink, KeyId::btAnalyzerSerialValue, KeyId::btDemoMode})
    EXPECT_FALSE(pages.Key(off).Enabled()) << KeyName(off);
  // Temperature and serial number have nothing to show without a device, so their status cells are
  // hidden.
  EXPECT_FALSE(window.Controllers().Status().Bar().Visible(StatusCell::Temperature));
  EXPECT_FALSE(window.Controllers().Status().Bar().Visible(StatusCell::SerialN));
  // The root page in front with its title key focused, every other page behind it.
  TKivButtonBar& root = pages.Page(PageId::bbMain);
  EXPECT_TRUE(root.Topmost());
  EXPECT_TRUE(root.TopButton().Focused());
  // Checked for each other page, as a page left in front would cover the root.
  for (std::size_t p = 0; p < kPageCount; ++p)
    if (static_cast<PageId>(p) != PageId::bbMain) {
      EXPECT_FALSE(pages.Page(static_cast<PageId>(p)).Topmost()) << kPageRows[p].name;
    }
}

// What the test handlers saw and are to do.
struct HandlerScript {
  // The handlers are plain functions that take no test object, so what they saw and what they are
  // to do passes through this global.
  std::vector<std::string> calls;
  std::string failure;  // "abort", "error" or none
  // The page the tested key links to. Whether it is in front during the handler tells if the link
  // was followed first.
  TKivButtonBar* linked = nullptr;
} script;

void ScriptedClick(const KeyContext&, TKivSpeedButton& key) {
  // Recorded before a failure is thrown, so the calls of failing runs can be checked as well.
  script.calls.push_back(key.Name() + (script.linked && script.linked->Topmost() ? " after link" : " before link"));
  if (script.failure == "abort") throw EAbort("Operation cancelled");
  if (script.failure == "error") throw std::runtime_error("The preset failed");
}

void ScriptedShow(const KeyContext&, TKivButtonBar& page) { script.calls.push_back(page.Name() + " shown"); }

void ScriptedSet(const KeyContext&, TKivEditButton&, double value) {
  // Cut to an int to keep the text short: 7.0 is recorded as "set 7".
  script.calls.push_back("set " + std::to_string(static_cast<int>(value)));
  if (script.failure == "error") throw std::out_of_range("Out of range");
}

TEST_F(SoftKeyPages, AKeyActionRunsBeforeItsLinkAndAFailureEndsItWithoutOpeningIt) {
  main = std::make_unique<TMain>(MainWindowModules{}, true);
  // This key's row has both a link and an action, which the test needs to show their order; the
  // two ASSERTs guard that.
  const KeyRow& ok = KeyRowOf(KeyId::btEraseMemoryLink);
  ASSERT_TRUE(ok.link);
  ASSERT_NE(ok.action, KeyAction::None);
  // A copy, so replacing a handler here does not reach the window's own table or another test.
  KeyActionTable actions = KeyActions();
  KeyActionHandlers click;
  click.click = &ScriptedClick;
  actions.Replace(ok.action, click);
  TMainWindowKeys keys;
  // A second set of pages with its own registry, on the same window. It is built after Replace, so
  // its keys run the scripted handler.
  TSoftKeyPages pages(*main, keys, actions);
  TKivButtonBar& preset = pages.Page(PageId::bbMemory);
  TKivButtonBar& linked = pages.Page(*ok.link);
  // The global outlives each test, so anything left from an earlier one is cleared.
  script = {};
  script.linked = &linked;

  const struct {
    const char* failure;
    bool linkOpens;
    std::vector<std::string> boxes;
  } cases[] = {{"", true, {}}, {"abort", false, {}}, {"error", false, {"The preset failed"}}};
  for (const auto& c : cases) {
    script.failure = c.failure;
    script.calls.clear();
    boxes.texts.clear();
    // The first case leaves the linked page in front, so each case starts again from the key's own
    // page.
    preset.SetTopmost(true);
    pages.Key(KeyId::btEraseMemoryLink).Execute();
    // The handler has to run exactly once in all three cases, whether or not it then fails.
    EXPECT_EQ(script.calls, std::vector<std::string>{"btEraseMemoryLink before link"}) << c.failure;
    // Only a handler that returns normally lets the link open; after either exception the key's
    // page stays in front.
    EXPECT_EQ(linked.Topmost(), c.linkOpens) << c.failure;
    EXPECT_EQ(preset.Topmost(), !c.linkOpens) << c.failure;
    // An abort leaves the list empty, while the runtime error's own text appears in one box.
    EXPECT_EQ(boxes.texts, c.boxes) << c.failure;
  }
  // A key whose action has no handler only opens its link.
  ASSERT_EQ(KeyRowOf(KeyId::btStimulusLink).action, KeyAction::None);
  pages.Page(PageId::bbMain).SetTopmost(true);
  pages.Key(KeyId::btStimulusLink).Execute();
  EXPECT_TRUE(pages.Page(*KeyRowOf(KeyId::btStimulusLink).link).Topmost());
}

TEST_F(SoftKeyPages, PageEventsAndValueKeysRunTheirHandlersThroughTheDispatcher) {
  main = std::make_unique<TMain>(MainWindowModules{}, true);
  const PageRow& lang = PageRowOf(PageId::bbLang);
  // The test depends on the table giving this page a show action and the start key a value editor,
  // so both are checked before handlers are put in.
  ASSERT_NE(lang.events.show, KeyAction::None);
  const KeyRow& start = KeyRowOf(KeyId::btStart);
  ASSERT_EQ(start.kind, KeyKind::Value);
  KeyActionTable actions = KeyActions();
  // show has only a page event, and value only a getter and a setter; what is left out must stay
  // unbound on the controls.
  KeyActionHandlers show, value;
  show.pageEvent = &ScriptedShow;
  value.getValue = [](const KeyContext&, TKivEditButton&) { return 5.0; };
  value.setValue = &ScriptedSet;
  actions.Replace(lang.events.show, show);
  actions.Replace(start.action, value);
  // A value key left without handlers, whichever features have landed.
  actions.Replace(KeyRowOf(KeyId::btStop).action, KeyActionHandlers{});
  TMainWindowKeys keys;
  TSoftKeyPages pages(*main, keys, actions);
  // Reset after the pages are built, so that only events from here on are counted.
  script = {};

  pages.Page(PageId::bbLang).SetTopmost(true);
  pages.Page(PageId::bbLang).SetTopmost(true);  // in front already: no second show
  EXPECT_EQ(script.calls, std::vector<std::string>{"bbLang shown"});

  auto& key = dynamic_cast<TKivEditButton&>(pages.Key(KeyId::btStart));
  // Both are called below, so their being bound is settled first with an ASSERT.
  ASSERT_TRUE(key.OnGetValue && key.OnSetValue);
  EXPECT_FALSE(key.OnIncrement);  // none given: no spin button
  EXPECT_EQ(key.OnGetValue(), 5.0);
  // Takes effect on the handler already bound, since it reads the script at each call.
  script.failure = "error";
  // The handler records the value and then throws. The exception must not leave OnSetValue but end
  // as a box with its text.
  key.OnSetValue(7);
  EXPECT_EQ(script.calls.back(), "set 7");
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Out of range"});
  // Keys and pages without handlers have no events bound.
  EXPECT_FALSE(dynamic_cast<TKivEditButton&>(pages.Key(KeyId::btStop)).OnSetValue);
  // An event without a handler stays empty, so callers can tell from the event itself that there
  // is nothing to run.
  EXPECT_FALSE(pages.Page(PageId::bbMain).OnShow);
}

}  // namespace soft_key_pages_test
}  // namespace
}  // namespace orbel
