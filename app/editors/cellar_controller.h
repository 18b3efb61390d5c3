#pragma once
// The main window's bottom panel ("cellar") as the window runs it: its table editors and marker
// table, which of them shows in front, the panel's height, and the fonts its controls take
// from the display settings. Owned by the main window (TMain::Controllers().Cellar()); the soft-key pages
// show and hide their editors through Show. The panel showing or hiding, or a new height, lays
// the window out again; another editor in front only tells the front end.
#include <functional>
#include <memory>
#include <vector>

#include "app/window/main_window_layout.h"

namespace orbel {

class ChannelViews;
class TCableTable;
class TCableTableEdit;
class TDisplayProperties;
class TIcmConfig;
class TMarkerProperties;
struct MainWindowEditors;

class CellarController {
public:
  // What the panel's changes ask of the window: its panels placed again, or only the front
  // end told; and the client height the panel's share is taken of.
  struct WindowHooks {
    std::function<void()> relayout;
    std::function<void()> panelsChanged;
    std::function<int()> clientHeight;
  };
  // The trace and loss editors and the marker table work on `channels` (the window's). The
  // cable table editor needs the program's cable table, the marker table the display and
  // marker settings; without them they are not made. `cableTableEdit`, when given, is the
  // editor the cable keys act on in place of the panel's own.
  CellarController(const ChannelViews& channels, TDisplayProperties* display, TMarkerProperties* markers, TCableTable* cables,
                   TCableTableEdit* cableTableEdit, TIcmConfig* icmConfig, WindowHooks hooks);
  ~CellarController();
  CellarController(const CellarController&) = delete;
  CellarController& operator=(const CellarController&) = delete;

  // The panel: what shows, in front, and its share of the height.
  const TCellar& Panel() const { return cellar_; }
  MainWindowEditors& Editors() { return *editors_; }
  // The panel's one operation: shows an editor in front, or hides it (the panel stays while
  // another editor or the marker table shows).
  void Show(CellarEditor editor, bool show);
  // The splitter left the panel this high: its share of the client height follows.
  void SplitterMoved(int panelHeight);
  // The subclass information in front of the panel, or away.
  void ShowSubclassInfo(bool show) { Show(CellarEditor::SubclassInfo, show); }
  bool SubclassInfoShown() const { return cellar_.Shown(CellarEditor::SubclassInfo); }
  // The cable table editor whose row the cable keys act on.
  TCableTableEdit* CableTableEditor() const;

  // The panel's controls whose font follows a display font size: the marker table's paint
  // area takes the channel font size, the table editors the channel-state size. Each registers
  // how it takes its font (the size in pixels), applied at once and at every display change
  // (ApplyFonts); the returned number removes it again.
  enum class FontArea { MarkerTable, Editors };
  int AddFont(FontArea area, std::function<void(int pixels)> apply);
  void RemoveFont(int id);
  void ApplyFonts() const;

private:
  struct PanelFont {
    int id;
    FontArea area;
    std::function<void(int)> apply;
  };
  int FontSize(FontArea area) const;

  TDisplayProperties* display_;
  TCableTableEdit* cableTableEdit_;
  WindowHooks hooks_;
  TCellar cellar_;
  std::unique_ptr<MainWindowEditors> editors_;
  std::vector<PanelFont> fonts_;
  int nextFont_ = 1;
};

}  // namespace orbel
