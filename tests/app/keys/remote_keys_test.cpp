// The main window's keyboard and remote pages: Alt+F-keys on the soft keys, Ctrl+Alt+letters
// to the main pages, what remote control and its local lockout leave of them, the remote page
// through the services; and the language page.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "controls/key_codes.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "support/app/keyed_main_window.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

// Each test feeds key codes and shift states to the window's soft-key controller and reads the
// effect back as the page in front. KeyDown's return tells whether the key was swallowed or passes
// on. Lock states are entered through the Locks controller or the services interface, and
// LockState reads 0 in local, 1 in remote and 2 in local lockout. The language test works through
// process-wide seams instead, so it must take its box presenter and language object out again
// before they go.
constexpr TShiftState kAlt{.alt = true};
constexpr TShiftState kCtrlAlt{.alt = true, .ctrl = true};
constexpr TShiftState kAltShift{.shift = true, .alt = true};
constexpr TShiftState kAltLeftButton{.alt = true, .left = true};
constexpr TShiftState kNone{};
// F-key codes run on from kKeyF1, so F(1) is kKeyF1 itself and F(13) is kKeyF1 + 12.
int F(int n) { return kKeyF1 + n - 1; }

// The pages as tall as the soft-key panel of a large screen, so every key has its place.
class Keyboard : public KeyedMainWindow {
protected:
  Keyboard() {
    for (TKivButtonBar* page : main->Controllers().SoftKeys().Keys().Pages()) page->SetBounds(0, 0, 150, 1000);
  }
};

// Alt+F1 is the title key, so Alt+Fn stands for key n - 1 of the page: F5 clicks the fourth key.
TEST_F(Keyboard, AltFKeysPressSoftKeysAndCtrlAltLettersOpenTheMainPages) {
  struct Case {
    const char* what;
    PageId front;
    int key;
    TShiftState shift;
    // What KeyDown must return. It is true for Alt+F12 on a page without that many keys too: the
    // key does nothing there, yet does not pass on.
    bool swallowed;
    PageId after;
  } cases[] = {
      {"Alt+F1 returns to the parent", PageId::bbFormat, F(1), kAlt, true, PageId::bbMain},
      {"Alt+F1 on a deeper page", PageId::bbSweepType, F(1), kAlt, true, PageId::bbStimulus},
      {"Alt+F5 clicks the fourth key", PageId::bbMain, F(5), kAlt, true, PageId::bbScale},
      {"Alt+F12 past the last key", PageId::bbSweepType, F(12), kAlt, true, PageId::bbSweepType},
      {"Alt+Shift+F1 is no Alt alone", PageId::bbFormat, F(1), kAltShift, false, PageId::bbFormat},
      {"Alt+F1 with a mouse button held", PageId::bbFormat, F(1), kAltLeftButton, false, PageId::bbFormat},
      {"F1 alone", PageId::bbFormat, F(1), kNone, false, PageId::bbFormat},
      {"Alt+F13", PageId::bbFormat, F(13), kAlt, false, PageId::bbFormat},
      {"Ctrl+Alt+A", PageId::bbMain, 'A', kCtrlAlt, true, PageId::bbActiveChanTrace},
      {"Ctrl+Alt+D", PageId::bbMain, 'D', kCtrlAlt, true, PageId::bbFormat},
      {"Ctrl+Alt+M", PageId::bbMain, 'M', kCtrlAlt, true, PageId::bbPreset},
      {"Ctrl+Alt+N passes on", PageId::bbMain, 'N', kCtrlAlt, false, PageId::bbMain},
      {"Alt+D passes on", PageId::bbMain, 'D', kAlt, false, PageId::bbMain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row brings its own page to the front first, so no row depends on where the one before
    // it ended.
    Page(c.front).SetTopmost(true);
    EXPECT_EQ(main->Controllers().SoftKeys().KeyDown(c.key, c.shift), c.swallowed);
    // Compared for the keys that pass on as well, so a key that changes the page and still reports
    // false is caught.
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(c.after));
  }
}

// Remote (here a measurement holding the user on its cancel page) leaves Alt+F2 only, which
// clicks the page's first key; with local lockout no key acts at all.
TEST_F(Keyboard, RemoteLeavesOnlyAltF2AndTheLockoutNothing) {
  // Both lock states are tried with this list. Ctrl+Alt+N passes on in local but must be swallowed
  // here, and so must a plain X and F2 with the wrong shift state.
  const std::vector<std::pair<int, TShiftState>> others = {
      {F(1), kAlt}, {F(3), kAlt}, {'D', kCtrlAlt}, {'N', kCtrlAlt}, {'X', kNone}, {F(2), kNone}, {F(2), kCtrlAlt}};
  auto lock = main->Controllers().Locks().BeginMeasurementLock("Power Meas", "");
  ASSERT_EQ(main->Controllers().Locks().LockState(), 1);
  TKivButtonBar& cancelPage = Page(PageId::bbMeasLockCancel);
  for (const auto& [key, shift] : others) {
    EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(key, shift)) << key;
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &cancelPage) << key;
  }
  // Checked before Alt+F2 is sent, so that the cancel seen below can come from that key alone.
  EXPECT_FALSE(lock->Cancelled());
  EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(F(2), kAlt));
  EXPECT_TRUE(lock->Cancelled());
  // The measurement's hold ends before the next lock begins, so the two do not overlap.
  lock.reset();

  main->Controllers().Locks().BeginOffsetAdjustLock();
  ASSERT_EQ(main->Controllers().Locks().LockState(), 2);
  // Brought to the front during the lockout, so that the comparison after Alt+F2 has a known page
  // to find unchanged.
  Page(PageId::bbFormat).SetTopmost(true);
  for (const auto& [key, shift] : others) EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(key, shift)) << key;
  EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(F(2), kAlt));
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbFormat));
  main->Controllers().Locks().EndOffsetAdjustLock(true);
  // Ctrl+Alt+N passes on again, as it does in local, which shows that the lock is gone.
  EXPECT_FALSE(main->Controllers().SoftKeys().KeyDown('N', kCtrlAlt));
}

TEST_F(Keyboard, TheRemoteStatesShowTheRemotePageAndLocalReturnsToTheMainPage) {
  MainWindowServices& services = *window;
  TKivSpeedButton& returnToLocal = Key(KeyId::btRemoteState1);
  Page(PageId::bbFormat).SetTopmost(true);

  // The lockout is entered straight from local with the format page in front, so the remote page
  // has to be brought up by this call.
  services.GoToRemoteLockout();
  EXPECT_EQ(main->Controllers().Locks().LockState(), 2);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbRemoteState));
  EXPECT_FALSE(returnToLocal.Enabled());
  EXPECT_FALSE(main->Controllers().Locks().LeftPartEnabled());
  EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(F(2), kAlt));
  EXPECT_EQ(main->Controllers().Locks().LockState(), 2) << "the lockout ignores Alt+F2";

  // Going from 2 to 1 keeps the page but must enable the return key that the lockout disabled.
  services.GoToRemote();
  EXPECT_EQ(main->Controllers().Locks().LockState(), 1);
  EXPECT_TRUE(returnToLocal.Enabled());
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbRemoteState));

  // Unchanged does nothing: the page brought to the front stays.
  Page(PageId::bbFormat).SetTopmost(true);
  services.GoToRemote();
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbFormat));

  services.GoToLocal();
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMain));
  EXPECT_TRUE(main->Controllers().Locks().LeftPartEnabled());
}

// ---- the language page

struct NoRestartBoxes final : MessageBoxPresenter {
  // Answers No to whatever is asked; the test then finds the chosen language stored all the same.
  int Show(const std::string& text, const std::string&, int) override {
    texts.push_back(text);
    return IDNO;
  }
  std::vector<std::string> texts;
};

TEST_F(Keyboard, TheLanguagePageOffersEveryLanguageFileAndStoresTheChoice) {
  const std::string folder = GetDataFolder(DataFolder::Lang, true);
  writeFile(folder + "lang_de.txt", "[Language]\r\nName=Deutsch\r\n");
  // An empty file names no language, so its key falls back to the code in the file name, "fr",
  // while the German file's Name entry gives "Deutsch".
  writeFile(folder + "lang_fr.txt", "");
  NoRestartBoxes boxes;
  SetMessageBoxPresenter(&boxes);
  {
    TLang lang;
    // Declared after lang and so destroyed before it: the seam's destructor runs while the
    // language object still lives.
    test::ScopedInstall langSeam{InstallLang, &lang};
    Page(PageId::bbLang).SetTopmost(true);
    const KeyId keys[] = {KeyId::btLang1, KeyId::btLang2, KeyId::btLang3, KeyId::btLang4, KeyId::btLang10};
    const char* captions[] = {"English", "Deutsch", "fr", "", ""};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Key(keys[i]).Caption(), captions[i]) << i;
      // English and the two files fill indices 0 to 2; the keys left over, up to the tenth, are
      // blank and disabled.
      EXPECT_EQ(Key(keys[i]).Enabled(), i < 3) << i;
    }
    Press(KeyId::btLang1);  // the language in use: nothing
    EXPECT_TRUE(boxes.texts.empty());
    Press(KeyId::btLang2);
    EXPECT_EQ(boxes.texts.size(), 1u);
    // Read through a new TFastIni with an empty default, so a code that was not stored gives ""
    // and fails.
    EXPECT_EQ(TFastIni(GetSetupFilePath(false)).ReadString("Language", "Code", ""), "de");
  }
  // boxes is a local, so the process-wide pointer to it is cleared before it goes out of scope.
  SetMessageBoxPresenter(nullptr);
}

}  // namespace
}  // namespace orbel::test
