/*
 * Carries the display and marker properties over to the soft keys, the menu bar, the channel
 * windows, the lower panel, the status bar and the window frame. The install methods push the
 * current values once and then hook the change events, so later changes run the same push; the
 * remove methods take the hooks off. A push reads the settings afresh instead of being told what
 * changed, so it can be repeated at will. The marker hook passes events on to the handler it
 * found, while the display hooks replace theirs. Without the property module concerned, a push
 * does nothing.
 */
#include "app/window/display_look_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/editors/cellar_controller.h"
#include "app/keys/menu_controller.h"
#include "app/keys/soft_key_controller.h"
#include "app/main_window.h"
#include "app/window/channel_windows_controller.h"
#include "app/window/panels_controller.h"
#include "app/window/status_controller.h"
#include "controls/colors.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/localisation/translate_hook.h"
#include "model/channel/channel.h"

namespace orbel {

void DisplayLookController::MarkersChanged() {
  if (!modules_.markers) return;
  const TMarkerProperties& m = *modules_.markers;
  const TMainWindowKeys& keys = main_.Controllers().SoftKeys().Keys();
  keys.SetSubCaption("btStimulusPrecision", std::to_string(m.StimulusPrecision()));
  keys.SetSubCaption("btResponsePrecision", std::to_string(m.ResponsePrecision()));
  keys.SetChecked("btMarkerTable", m.MarkerTable());
  // The key above and the panel follow the same property, so they cannot disagree after a push.
  main_.Controllers().Cellar().Show(CellarEditor::MarkerTable, m.MarkerTable());
}

void DisplayLookController::InstallMarkerEvents() {
  // A second install would save this controller's own hook as the earlier handler, and the hook
  // would then call itself without end.
  if (!modules_.markers || markerEventsInstalled_) return;
  // The hook reports only later changes, so the present values are pushed by hand first.
  MarkersChanged();
  markersBefore_ = modules_.markers->OnChange;
  modules_.markers->OnChange = [this](TMarkerProperties& m) {
    // The handler that was there before runs first, then the keys are brought up to date.
    if (markersBefore_) markersBefore_(m);
    MarkersChanged();
  };
  markerEventsInstalled_ = true;
}

void DisplayLookController::RemoveMarkerEvents() {
  if (!modules_.markers || !markerEventsInstalled_) return;
  // The hook captures this controller, so it has to come off while both the controller and the
  // properties still exist.
  modules_.markers->OnChange = std::move(markersBefore_);
  // A moved-from std::function has an unspecified content, so it is emptied explicitly.
  markersBefore_ = nullptr;
  markerEventsInstalled_ = false;
}

// No installed flag is needed as for the markers: a repeated call pushes again and assigns an
// equivalent handler.
void DisplayLookController::InstallDisplayEvents() {
  if (!modules_.display) return;
  DisplayChanged();
  modules_.display->OnChange = [this](TDisplayProperties&) { DisplayChanged(); };
}

void DisplayLookController::InstallFrameEvents() {
  // This stands before the test of the module because FullScreenChanged makes that test itself.
  FullScreenChanged();
  if (modules_.display) modules_.display->OnWindowFrameChange = [this](TDisplayProperties&) { FullScreenChanged(); };
}

void DisplayLookController::RemoveDisplayEvents() {
  if (!modules_.display) return;
  // The display events are emptied, not given back to an earlier handler, since installing did not
  // save one.
  modules_.display->OnChange = nullptr;
  modules_.display->OnWindowFrameChange = nullptr;
}

namespace {

// The second lines of a colour's three keys: its red, green and blue components.
void SetColorKeys(const TMainWindowKeys& keys, const std::string& prefix, TColor color) {
  // The keys show the components of the converted value, not of the colour as stored. The prefix
  // btColorGrid, for example, addresses btColorGridR, btColorGridG and btColorGridB.
  const TColor rgb = ColorToRGB(color);
  keys.SetSubCaption(prefix + "R", std::to_string(RedOf(rgb)));
  keys.SetSubCaption(prefix + "G", std::to_string(GreenOf(rgb)));
  keys.SetSubCaption(prefix + "B", std::to_string(BlueOf(rgb)));
}

}  // namespace

void DisplayLookController::DisplayChanged() {
  if (!modules_.display) return;
  const TDisplayProperties& d = *modules_.display;
  const DisplaySettings& v = d.Settings();
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  // The display options.
  k.SetChecked("btFullScreen", v.FullScreen);
  k.SetChecked("btInvertColor", v.InvertColor);
  k.SetSubCaption("btMainMenu", OnOffText(v.MainMenu));
  // A copy that collects visibility, font size and colours on the way down and is handed over in
  // one SetBar call, so the menus get a single change.
  MainMenuBarLook menuBar = main_.Controllers().Menus().Bar();
  menuBar.visible = v.MainMenu;
  // The font keys: "Item Font Size" is on while each area has its own size.
  k.SetSubCaption("btCoupleFonts", OnOffText(!v.CoupleFontSize));
  k.SetSubCaption("btFontItem", OnOffText(!v.CoupleFontSize));
  k.SetSubCaption("btFontSize", std::to_string(v.FontSize));
  const std::pair<const char*, int> sizes[] = {{"btChanFontSize", d.GetChanFontSize()},
                                               {"btChanStateFontSize", d.GetChanStateFontSize()},
                                               {"btStatusFontSize", d.GetStatusFontSize()},
                                               {"btBtnFontSize", d.GetBtnFontSize()},
                                               {"btFontMenuBarSize", d.GetMenuFontSize()}};
  for (const auto& [name, size] : sizes) {
    k.SetSubCaption(name, std::to_string(size));
    // While the sizes are coupled, the keys of the single areas still show their sizes but cannot
    // be used.
    k.SetEnabled(name, !v.CoupleFontSize);
  }
  for (const char* name : {"btFontSmall", "btFontMedium", "btFontLarge", "btFontMax"})
    if (TKivSpeedButton* key = k.Key(name)) key->SetChecked(v.CoupleFontSize && v.FontSize == key->Tag());
  // The colour keys.
  SetColorKeys(k, "btColorBkgnd", v.BkgndColor);
  SetColorKeys(k, "btColorGrid", v.GridColor);
  SetColorKeys(k, "btColorMenuBar", v.MenuBarColor);
  SetColorKeys(k, "btColorMenuFont", v.MenuBarFontColor);
  // The line keys.
  k.SetSubCaption("btTraceWidth", std::to_string(v.TraceWidth));
  k.SetSubCaption("btMemWidth", std::to_string(v.MemWidth));
  k.CheckPageKey("bbTraceStyle", v.TraceStyle);
  k.CheckPageKey("bbMemStyle", v.MemStyle);
  k.CheckPageKey("bbGridStyle", v.GridStyle);
  k.CheckPageKey("bbGraticuleStyle", v.GraticuleStyle);
  // The label keys.
  const std::pair<const char*, bool> labels[] = {
      {"btFreqLabel", v.FrequencyLabel},          {"btSystemDateEnable", v.SystemDateEnable},
      {"btSystemTimeEnable", v.SystemTimeEnable}, {"btCycleTimeLink", v.CycleTimeEnable},
      {"btCycleTimeEnable", v.CycleTimeEnable},   {"btSweepMarkEnable", v.SweepMarkEnable},
      {"btMkrCustomColor", v.MkrCustomColorEnable}, {"btMemCustomColor", v.MemCustomColorEnable}};
  // btCycleTimeLink and btCycleTimeEnable show the same setting, so both must stay in the list.
  for (const auto& [name, on] : labels) k.SetSubCaption(name, OnOffText(on));
  k.SetKeysEnabled({"btColorMkrR", "btColorMkrG", "btColorMkrB", "btMkrColorDlg"}, v.MkrCustomColorEnable);
  k.SetKeysEnabled({"btColorMemR", "btColorMemG", "btColorMemB", "btMemColorDlg"}, v.MemCustomColorEnable);
  // The trace, memory and marker colours depend on the active trace as well as on the settings,
  // hence a method of their own that can run without the rest.
  RefreshColorKeys();
  // The channel windows: their diagrams in the channel size, footer, title and offset rows in
  // the channel-state size (measured in that font).
  for (auto& view : main_.Controllers().ChannelWindows().All()) {
    if (!view) continue;
    view->SetDiagramFontSize(d.GetChanFontSize());
    // Taken by value before the size changes, so that the comparison below sees the old font and
    // not the new one.
    const TFont footerFont = view->FrameFont();
    view->SetFooterFontSize(d.GetChanStateFontSize());
    // Measured again only in a new font: colours and lines leave the footer as it is.
    if (modules_.textMeasure && (!view->FooterTextWidth || !(view->FrameFont() == footerFont))) {
      // A measuring function belongs to one font. After it is replaced, the footer has to be
      // updated, as its texts now have other widths.
      view->FooterTextWidth = modules_.textMeasure(view->FrameFont());
      view->UpdateFooter();
    }
  }
  // The soft-key pages and the panel's width.
  const bool panelWidthChanged = main_.Controllers().SoftKeys().SizePages(d.GetBtnFontSize(), d.SoftKeysVisible());
  k.SetMenuChecked("miHideSoftkeyBar", !d.SoftKeysVisible());
  menuBar.fontSize = d.GetMenuFontSize();
  // The lower panel: the marker table in the channel size, the editors in the channel-state size.
  main_.Controllers().Cellar().ApplyFonts();
  // The status bar: its font, the two cells of fixed width, its height.
  const int size = d.GetStatusFontSize();
  main_.Controllers().Status().Bar().SetFontSize(size);
  if (modules_.textMeasure) {
    // The bar's own font with the new size, so that the measuring agrees with what the bar draws.
    TFont font = main_.Controllers().Status().Bar().Font();
    font.size = size;
    main_.Controllers().Status().Bar().SetTextMeasure(modules_.textMeasure(font));
  }
  // These widths come from sample texts and are set after the new measuring function, so that they
  // suit the new font.
  SizeLabelForSample(main_.Controllers().Status().Bar(), StatusCell::ScannerStatus, size, TranslateText("Meas"));
  SizeLabelForSample(main_.Controllers().Status().Bar(), StatusCell::CycleTime, size, "9.99 ms");
  // A size of 12 gives a height of 20; a hidden bar has height 0, which the graph area gains.
  const int barHeight = d.StatusBarVisible() ? size + 8 : 0;
  // Compared before SetHeight stores the new value; afterwards the two would agree and the
  // relayout below would be missed.
  const bool heightChanged = barHeight != main_.Controllers().Status().Bar().Height();
  main_.Controllers().Status().Bar().SetHeight(barHeight);
  for (int i = 0; i < main_.Analyzer().ViewCount(); ++i)
    if (auto& view = main_.Controllers().ChannelWindows().All()[static_cast<std::size_t>(i)]) view->InvalidateDiagramLayouts();
  menuBar.color = v.MenuBarColor;
  menuBar.fontColor = v.MenuBarFontColor;
  // The result is kept until the end, so that the panels are told only after the footers and the
  // relayout are done.
  const bool menuBarChanged = main_.Controllers().Menus().SetBar(menuBar);
  // Hidden channel status bars leave every window without a footer.
  for (auto& view : main_.Controllers().ChannelWindows().All())
    if (view) view->SetFooterHidden(!d.ChannelStatusVisible());
  // The graph area shrinks or grows by the status bar and the soft-key panel.
  if ((heightChanged || panelWidthChanged) && main_.Controllers().Panels().ClientWidth() > 0) main_.Controllers().Panels().Relayout();
  // The front end shows the menu bar with the panels.
  if (menuBarChanged) main_.Controllers().Panels().Changed();
}

void DisplayLookController::RefreshColorKeys() {
  const int active = main_.Analyzer().ActiveView();
  // An active index below zero must stop here, before it is converted to an unsigned array index.
  if (!modules_.display || active < 0) return;
  const auto* view = main_.Controllers().ChannelWindows().All()[static_cast<std::size_t>(active)].get();
  if (!view) return;
  const DisplaySettings& v = modules_.display->Settings();
  // An index of -1 reads the first colour, and one past the table the last, so the lookups below
  // stay within their arrays.
  const auto t = static_cast<std::size_t>(std::clamp(view->Channel().ActiveTraceIndex, 0, kDisplayColors - 1));
  SetColorKeys(main_.Controllers().SoftKeys().Keys(), "btColorTrace", v.TraceColor[t]);
  SetColorKeys(main_.Controllers().SoftKeys().Keys(), "btColorMem", v.MemColor[t]);
  SetColorKeys(main_.Controllers().SoftKeys().Keys(), "btColorMkr", v.MkrColor[t]);
}

void DisplayLookController::FullScreenChanged() {
  if (!modules_.display) return;
  MainWindowFrame frame;
  frame.fullScreen = modules_.display->Settings().FullScreen;
  main_.Controllers().SoftKeys().Keys().SetChecked("btFullScreen", frame.fullScreen);
  // Full screen takes the border away even when the title bar is set visible; otherwise the title
  // bar setting decides.
  frame.border = !frame.fullScreen && modules_.display->TitleBarVisible();
  if (modules_.applyFrame) modules_.applyFrame(frame);
}

}  // namespace orbel
