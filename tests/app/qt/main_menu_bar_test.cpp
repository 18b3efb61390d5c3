// The main menu's bar on the main form: the client area lies below it, its items run the
// core menu's clicks, an opening menu shows the items' check marks, and the display setting
// hides it and gives the room back.
#include "app/qt/main_menu_bar.h"

#include "app/keys/main_menu.h"
#include "app/main_window.h"
#include "app/qt/main_window_form.h"
#include "app/qt/soft_key_panel.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "platform/poll_event_loop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace orbel {
namespace {

// Joins a TMain to a TMainForm and checks that the menu bar, the display settings and the panel
// layout stay in step. Panel changes in the core reach the form through the panelsChanged hook,
// and the form's size goes back through the resized hook. Because each side calls the other, the
// fixture builds the core, then the form, attaches the menu and only then runs the delayed
// startup. The tests reach the bar, the menus and the items by their object names.
class MainMenuBarOnForm : public testing::Test {
protected:
  MainMenuBarOnForm() {
    platform::installMainLoop(&loop);
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    // The core exists before the form, so a panel change that comes early finds form null and is
    // dropped. The page adoption below has no such check and needs the form to be there.
    m.panelsChanged = [this] {
      if (form) form->ApplyPanels(*main);
    };
    m.adoptSoftKeyPages = [this](const std::vector<TKivButtonBar*>& p) { form->SoftKeyBar().AdoptPages(p); };
    main = std::make_unique<TMain>(std::move(m), false);
    TMainForm::Hooks hooks;
    hooks.resized = [this](int w, int h) { main->Controllers().Panels().SetClientSize(w, h); };
    form = std::make_unique<TMainForm>(std::move(hooks));
    form->AttachMainMenu(*main);
    main->DelayedStartup();
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
  }
  ~MainMenuBarOnForm() override {
    // The form goes before the core because its resized hook calls into main; the event loop is
    // uninstalled once both are gone.
    main->Shutdown();
    form.reset();
    main.reset();
    platform::installMainLoop(nullptr);
    std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
  }
  TMainMenuBar& Bar() { return *form->findChild<TMainMenuBar*>("tbMainMenu"); }
  QMenu& SubMenu(const char* name) { return *form->findChild<QMenu*>(name); }
  QAction& Item(const char* name) { return *form->findChild<QAction*>(name); }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  std::unique_ptr<TMain> main;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainMenuBarOnForm, TheClientAreaLiesBelowTheBarOfTheNineMenus) {
  ASSERT_NE(form->findChild<TMainMenuBar*>("tbMainMenu"), nullptr);
  std::vector<QString> tops;
  for (QAction* a : Bar().actions()) tops.push_back(a->text());
  EXPECT_EQ(tops, (std::vector<QString>{"&Trace/Channel", "&Stimulus", "&Response", "&Display", "&Calibration",
                                        "&Markers", "&Analysis", "Sa&ve/Recall", "S&ystem"}));
  // The top is in form coordinates, while the panel layout counts from the client area's own top.
  // With a bar 25 high the status bar would end at 675 in the layout, which is 700 on the form.
  const int top = form->ClientTop();
  ASSERT_GT(top, 0);
  EXPECT_EQ(Bar().geometry(), QRect(0, 0, 1000, top));
  EXPECT_EQ(form->ClientHeight(), 700 - top);
  EXPECT_EQ(form->SoftKeyBar().geometry().top(), top);
  EXPECT_EQ(main->Controllers().Panels().Layout().statusBar.bottom, 700 - top) << "the status bar ends at the form's bottom";
  // The display setting hides the bar, and the client area takes the whole form.
  display.SetShowMainMenu(false);
  QApplication::processEvents();
  EXPECT_EQ(form->ClientTop(), 0);
  EXPECT_EQ(form->SoftKeyBar().geometry().top(), 0);
  EXPECT_EQ(main->Controllers().Panels().Layout().statusBar.bottom, 700);
  // Shown again; a hidden display (remote control) hides it with the rest and brings it back.
  display.SetShowMainMenu(true);
  EXPECT_EQ(form->ClientTop(), top);
  main->Controllers().Panels().HideDisplay();
  EXPECT_EQ(form->ClientTop(), 0);
  main->Controllers().Panels().ShowDisplay();
  EXPECT_EQ(form->ClientTop(), top);
}

TEST_F(MainMenuBarOnForm, AnItemRunsItsClickAndAnOpeningMenuShowsTheItemsState) {
  Item("miHideSoftkeyBar").trigger();
  EXPECT_FALSE(display.SoftKeysVisible());
  // Emitting the signal refreshes the items without opening a popup. The check mark is the reverse
  // of SoftKeysVisible: it is set while the keys are hidden.
  emit SubMenu("miDisplay").aboutToShow();
  EXPECT_TRUE(Item("miHideSoftkeyBar").isChecked());
  EXPECT_TRUE(main->Controllers().SoftKeys().Keys().Page("bbMain")->Topmost()) << "the top-level menu's click, soft keys hidden";
  // This changes the core's entry only; the Qt action is compared after the next aboutToShow,
  // which carries the state over.
  main->Controllers().SoftKeys().Keys().SetMenuEnabled("miHideSoftkeyBar", false);
  emit SubMenu("miDisplay").aboutToShow();
  EXPECT_FALSE(Item("miHideSoftkeyBar").isEnabled());
}

}  // namespace
}  // namespace orbel
