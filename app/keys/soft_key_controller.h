#pragma once
// The main window's soft-key panel: the pages of the page table and the lookup of keys, pages
// and menu items by name, the panel's width and the pages' font, the page in front and the
// keyboard that presses its keys, the refresh that brings the keys into line with the model,
// and the plug-in page's keys over the plug-in list. Owned by the main window
// (TMain::Controllers().SoftKeys()); the life cycle, the other controllers, the key handlers, the main menu,
// the front end and the tests call it.
#include <functional>
#include <memory>

#include "app/keys/main_window_keys.h"
#include "controls/control.h"

namespace orbel {

class TMain;
class TKivButtonBar;
class TPlugins;
class TSoftKeyPages;
class SoftKeyRefresh;
struct MainWindowModules;

class SoftKeyController {
public:
  SoftKeyController(TMain& main, const MainWindowModules& modules);
  ~SoftKeyController();
  SoftKeyController(const SoftKeyController&) = delete;
  SoftKeyController& operator=(const SoftKeyController&) = delete;

  // Builds every page of the page table and registers it in Keys(); the window runs it once,
  // after its other parts exist (until then Keys() finds nothing).
  void MakePages();

  // ---- keys, pages and menu items by name (none until the pages and the menu exist)
  TMainWindowKeys& Keys() { return keys_; }
  const TMainWindowKeys& Keys() const { return keys_; }
  // Every soft-key page of the page table, registered in Keys().
  TSoftKeyPages& Pages() { return *pages_; }
  // The start-up's trim of the pages and menu items this system never shows.
  void TrimPages();

  // ---- the panel
  // The panel's width from the soft-key font (0 while the soft keys are hidden).
  int PanelWidth() const { return panelWidth_; }
  // The pages in the soft-key font size given, and the panel's width for it (it takes a width
  // only once there are pages to show); true when the width changed.
  bool SizePages(int fontSize, bool visible);
  // The page in front of the panel, none before one came to the front.
  TKivButtonBar* FrontPage() const;
  // The page in front gets the keyboard focus on its title key; with the soft keys hidden the
  // root page comes to the front first.
  void Focus();
  // The page in front: 0 clicks its title key (back to its parent page), n from 1 the key at
  // position n under the title, when there is one (Alt+F1 to Alt+F12).
  void Press(int number);
  // A key pressed anywhere in the main form, before the focused control sees it: true when it
  // is swallowed. Remote with local lockout swallows every key, remote every key but Alt+F2;
  // Alt+F1..F12 press the front page's soft keys, Ctrl+Alt+A..M bring the main pages to the
  // front; any other key passes on.
  bool KeyDown(int key, TShiftState shift);

  // ---- the refresh
  // Run when the window's refresh countdown reaches 0: the rules of the page in front and of
  // the pages whose choice its keys show (nothing before the start-up made the channels), then
  // FullRefresh where set.
  void Refresh();
  std::function<void()> FullRefresh;
  // Every page's rules, in their order; the front-page refresh shows what this shows.
  void RefreshAll();
  // The rules of one page (and of the pages whose choice its keys show); a page that comes to
  // the front runs them before its OnShow.
  void RefreshPage(const TKivButtonBar& page);
  // The synchronisation of the measurement, calibration, marker, analysis, power and
  // frequency-offset keys with the port extension, and its own part of the port extension.
  void Sync();
  void SyncPortExtension();

  // ---- the plug-in programs, listed when the window is made; their labels are saved when it goes
  TPlugins& Plugins() { return *plugins_; }
  // The plug-in list changed: the label editor refilled, the first ten plug-ins' labels on the
  // keys of "Plugins" (enabled), the keys beyond them empty and disabled, and "Edit Button
  // Labels" and "Plugins" enabled exactly while there is a plug-in.
  void PluginsChanged();

private:
  TMain& main_;
  const MainWindowModules& modules_;
  TMainWindowKeys keys_;
  std::unique_ptr<TSoftKeyPages> pages_;
  std::unique_ptr<SoftKeyRefresh> refresh_;
  int panelWidth_ = 0;
  std::unique_ptr<TPlugins> plugins_;
};

}  // namespace orbel
