#include "app/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/editors/cellar_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/editors/marker_table.h"
#include "app/main_window_services.h"
#include "app/print/print_controller.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/status_controller.h"
#include "calkit/cal_abort.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "controls/colors.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/errors.h"
#include "display/channel_window.h"
#include "display/diagram_cursors.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "display/layout_cells.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/text/text_format.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "link/device.h"
#include "link/hardware_settings.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_accessors.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

// An empty folder goes; one that holds a file or cannot be removed stays, silently.
void RemoveFolderWhenEmpty(TDataFolderKind kind) {
  std::error_code ec;
  const std::filesystem::path folder = GetDataFolder(kind, false);
  if (std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec))
    std::filesystem::remove(folder, ec);
}

// The program's context with this window's analyzer, or one of the window's modules.
AnalyzerContext ComposeContext(const MainWindowModules& modules, TAnalyzer& analyzer) {
  AnalyzerContext context;
  if (modules.context) context = *modules.context;
  context.analyzer = &analyzer;
  if (!context.kits) context.kits = modules.calKits;
  if (!context.powerMeter) context.powerMeter = modules.powerMeter;
  if (!context.channelStore) context.channelStore = modules.channelStore;
  if (!context.ecal) context.ecal = modules.ecal;
  if (!context.ecalModules) context.ecalModules = modules.ecalModules;
  if (!context.service) context.service = modules.service;
  return context;
}

}  // namespace

TMain::TMain(MainWindowModules modules, bool hideMainWindow)
    : modules_(std::move(modules)),
      print_(std::make_unique<PrintController>(*this, modules_)),
      ownAnalyzer_(modules_.analyzer ? nullptr : std::make_unique<TAnalyzer>()),
      analyzer_(modules_.analyzer ? modules_.analyzer : ownAnalyzer_.get()),
      context_(ComposeContext(modules_, *analyzer_)),
      hideMainWindow_(hideMainWindow),
      softKeys_(std::make_unique<SoftKeyController>(*this, modules_)),
      cellar_(std::make_unique<CellarController>(
          modules_.display, modules_.markers, modules_.cableTable, modules_.cableTableEdit,
          CellarController::WindowHooks{[this] { Relayout(); }, [this] { PanelsChanged(); },
                                        [this] { return clientHeight_; }})),
      calibration_(std::make_unique<CalibrationController>(*this, modules_)),
      status_(std::make_unique<StatusController>(*this, modules_, [this] { DeviceReadoutsChanged(); })),
      locks_(std::make_unique<LockController>(*this, modules_, [this] { PanelsChanged(); })),
      moduleKeys_(std::make_unique<ModuleKeysController>(*this, modules_)),
      touchstone_(std::make_unique<TouchstoneController>(*this, modules_)),
      serviceKeys_(std::make_unique<ServiceKeysController>(*this)),
      placement_(std::make_unique<PlacementController>(modules_, Sections)),
      arrangement_(std::make_unique<ChannelArrangementController>(*this, modules_, *analyzer_, views_, viewClock_)),
      displaySetup_(std::make_unique<DisplaySetupController>(*this, modules_, *analyzer_, *placement_, Sections)),
      csvExport_(std::make_unique<CsvExportController>(*analyzer_, softKeys_->Keys(), modules_)),
      security_(std::make_unique<SecurityLevelController>(*this)),
      meterKeys_(std::make_unique<MeterKeysController>(*analyzer_, modules_)),
      analyzerPart_(std::make_unique<AnalyzerWindowPart>(*this, modules_, *this, *displaySetup_, *arrangement_)),
      startup_(std::make_unique<StartupController>(modules_, *analyzer_, Sections, *print_, *placement_, *status_)) {
  analyzer_->AttachWindow(analyzerPart_.get());
  displaySetup_->SetDisplayUpdate(true);
  softKeys_->MakePages();
  menus_ = std::make_unique<MenuController>(*this, softKeys_->Keys(), modules_.stepSizes);
  status_->Bar().OnChange = [this] {
    if (modules_.repaintWindow && clientWidth_ > 0) modules_.repaintWindow(StatusBarRect());
  };
}

TMain::~TMain() {
  Shutdown();
  FreeChannels();
  if (analyzer_->Window() == analyzerPart_.get()) analyzer_->AttachWindow(nullptr);
}

void TMain::Report(const std::string& step, const std::string& what) const {
  if (modules_.reportFailure) {
    modules_.reportFailure(step, what);
    return;
  }
  ShowErrorBox(step + ": " + what);
}

void TMain::CreateChannels() {
  analyzer_->CreateChannels();
  for (int i = 0; i < kChannelWindowCount; ++i) {
    auto& slot = views_[static_cast<std::size_t>(i)];
    if (slot) continue;
    slot = std::make_unique<TView>(i, analyzer_->Channel(i));
    TView& view = *slot;
    if (modules_.textMeasure) view.FooterTextWidth = modules_.textMeasure(view.FrameFont());
    // A refresh repaints the title line and the diagrams and advances the gauge; the frames
    // change only with the arrangement, which repaints the whole area.
    view.OnInvalidate = [this, i, &view] {
      arrangement_->RepaintPart(i, view.TitleRect());
      arrangement_->RepaintPart(i, view.PaintAreaRect());
      arrangement_->RepaintPart(i, view.SweepPanelRect());
    };
    // The footer also changes while screen updating is off: only its strip and the offset
    // rows are painted again.
    view.OnFooter = [this, i, &view] {
      arrangement_->RepaintPart(i, view.FooterRect());
      arrangement_->RepaintPart(i, view.OffsetPanelRect());
    };
    // A press in a window gives the soft keys the focus and makes the window the active one.
    view.OnMouseDown = [this, i](TView&) {
      softKeys_->Focus();
      arrangement_->SetActiveView(i);
    };
    view.OnRefresh = [this](TView&) {
      if (cellar_->Panel().Shown(CellarEditor::MarkerTable)) RunIfSet(RepaintMarkerTable);
    };
    view.OnSegmEdit = [this](TView&) {
      if (TKivButtonBar* page = softKeys_->Keys().Page("bbSegmEdit")) page->SetTopmost(true);
    };
    // Whatever changed in the window or its channel may show on the keys.
    view.OnChange = [this](TView&) { RequestRefresh(); };
    view.OnSchedule = [this](int ticks) {
      if (viewClock_) viewClock_->Schedule(ticks);
    };
    view.OnDiagramDblClick = [this](TView&) { arrangement_->CycleMaximize(); };
    view.SweepPositionQuery = [this] { return modules_.sweep ? modules_.sweep->MeasuringPosition() : SweepPosition{}; };
  }
}

void TMain::FreeChannels() {
  if (ChannelWindowsClosing) ChannelWindowsClosing();
  if (&InstalledChannelViews() == this) InstallChannelViews(nullptr);
  // Each channel goes right after its window, as when the window owned it.
  for (std::size_t i = views_.size(); i-- > 0;) {
    views_[i].reset();
    analyzer_->FreeChannel(static_cast<int>(i));
  }
  analyzer_->FreeChannels();
}

int TMain::DelayedStartup() {
  if (startupRan_ || shutdownRan_) return 0;
  startupRan_ = true;
  int failed = 0;
  // A wait that ends because the shut-down began is no failure of the start-up.
  const StepFailureReport report = [this, &failed](const std::string& s, const std::string& w) {
    if (shutdownRan_) return;
    ++failed;
    Report(s, w);
  };
  // Up to the guard check; a shut-down that began while these pumped messages stops the rest.
  const LifeCycleStep early[] = {
      {"synthesizer", {}},  // the sweep engine made its synthesizer of the model's family
      {"channel windows", [this] { CreateChannels(); InstallChannelViews(this); }},
      {"channel layout", [this] { arrangement_->SetChannelLayout(0); arrangement_->SetActiveView(0); }},
      {"view clock", [this] {
         if (platform::hasMainLoop())
           viewClock_ = std::make_unique<TViewClock>(platform::mainLoop(), kViewClockPeriod,
                                                     TViewClock::Hooks{[this] { TickViews(); }, [this] { return TicksUntilDue(); }});
       }},
      {"calibration records", {}},
      {"start-up guard", [this] { startupGuard_ = false; }},
      {"soft-key panel", [this] {
         if (modules_.adoptSoftKeyPages) modules_.adoptSoftKeyPages(softKeys_->Keys().Pages());
       }},
      {"display settings", [this] { InstallDisplayEvents(); }},
      {"window placement", [this] { RunIfSet(startup_->LoadMainWindowPlacement); }},
      {"full screen", [this] {
         FullScreenChanged();
         if (modules_.display)
           modules_.display->OnWindowFrameChange = [this](TDisplayProperties&) { FullScreenChanged(); };
       }},
      // The bottom panel takes its share of the client height; its editors fill it.
      {"bottom panel", [this] { Relayout(); }},
      {"editor events", [this] { calibration_->InstallCalEditorEvents(); }},
      // The pages were translated as they were built.
      {"language key", [this] { softKeys_->Pages().EnableLanguageKey(HasLang() ? Lang().Languages().size() : 1); }},
      {"print set-up and autorecall", [this] { RunIfSet(startup_->LoadPrintAndAutorecall); }},
      {"trim pages", [this] {
         softKeys_->TrimPages();
         status_->Bar().SetVisible(StatusCell::Temperature, false);
         status_->Bar().SetVisible(StatusCell::SerialN, false);
       }},
      {"performance test type", [this] { serviceKeys_->SetPerformanceTestType(serviceKeys_->PerfTestPrimary()); }},
      {"marker settings", [this] { InstallMarkerEvents(); }},
      {"register and power meter hooks", [this] { moduleKeys_->InstallChannelStoreHooks(); }},
  };
  RunEachStep(early, report);
  if (shutdownRan_) return failed;
  const LifeCycleStep late[] = {
      {"setup, server and service hooks", [this] { moduleKeys_->InstallSetupHooks(); }},
      {"kit library events", [this] { calibration_->InstallCalKitEvents(); }},
      {"engine, cable and calibration module hooks", [this] { moduleKeys_->InstallEngineHooks(); }},
      {"device and pulse hooks", [this] { moduleKeys_->InstallDeviceHooks(); }},
      {"autorecall state", [this] { RunIfSet(startup_->RecallAutorecallState); }},
      {"diagram cursors", [] { LoadDiagramCursors(); }},
      {"show window", [this] {
         if (hideMainWindow_) return;
         RunIfSet(modules_.showWindow);
         windowShown_ = true;
         softKeys_->Pages().ShowMainPage();
       }},
      {"sweep events", [this] { RunIfSet(startup_->InstallSweepEvents); }},
      {"not ready", [this] {
         status_->Bar().SetState(StatusCell::Ready, TranslateText("Not Ready"), true);
       }},
      {"system time", [this] { status_->StartSystemClock(); }},
      {"connect", [this] { if (modules_.sweep) modules_.sweep->Connect(); }},
      {"calibration module scan", [this] { if (modules_.ecalModules) modules_.ecalModules->RefreshModules(); }},
  };
  RunEachStep(late, report, [this] { return shutdownRan_; });
  // The remote clients are served only now: the autorecall above would undo what they set.
  if (!shutdownRan_ && modules_.servers) modules_.servers->StartupEnded();
  return failed;
}

void TMain::Shutdown() {
  if (shutdownRan_) return;
  shutdownRan_ = true;
  startupGuard_ = true;
  const StepFailureReport report = [this](const std::string& s, const std::string& w) { Report(s, w); };
  auto* sweep = modules_.sweep;
  const LifeCycleStep steps[] = {
      {"remove events", [this] {
         status_->RemoveScannerEvents();
         RemoveDisplayEvents();
         calibration_->RemoveCalEditorEvents();
         calibration_->RemoveCalKitEvents();
         RemoveMarkerEvents();
         moduleKeys_->RemoveModuleHooks();
       }},
      {"view clock", [this] {
         viewClock_.reset();
         status_->StopTimers();
       }},
      {"stop sweep", [sweep] { if (sweep) sweep->StopSweep(); }},
      {"end calibration sweep", [] {
         if (CalMeasureState* cal = InstalledCalMeasureState()) EndCalSweep(*cal);
       }},
      {"restore selected kit", [this] { if (modules_.calKits) modules_.calKits->RestoreSelectedKit(); }},
      {"save autorecall state", [this] { RunIfSet(startup_->SaveAutorecallState); }},
      {"save kit library", [this] { if (modules_.calKits) modules_.calKits->SaveAll(); }},
      {"save display settings", [this] {
         if (modules_.display && !modules_.display->SaveInterfaceFile()) throw EAbort("\"Interface.dat\" not saved");
       }},
      {"save miscellaneous setup", [] { if (HasMiscSetup()) ShutDownMiscSetup(); }},
      {"save hardware settings", [this] { if (modules_.device) SaveDeviceSettings(*modules_.device); }},
      {"save servers", [this] { if (modules_.servers) modules_.servers->SaveAndClose(); }},
      {"save interface sections", [this] {
         MainWindowSections sections = Sections;
         sections.printTime = print_->DateStamp();
         sections.printInverted = print_->Inverted();
         if (modules_.placement) sections.placement = modules_.placement();
         SaveMainWindowSections(sections, placement_->PlacementDefaults());
       }},
      {"status indicator", [sweep] { if (sweep) sweep->SetStatusIndicator(0); }},
      {"disconnect", [sweep] { if (sweep) sweep->Disconnect(); }},
      {"free calibration record", [] {
         // Its snapshot and channel belong to the windows freed next.
         if (CalMeasureState* cal = InstalledCalMeasureState()) {
           ResetCalMeasureState(*cal);
           cal->Channel = nullptr;
         }
       }},
      {"free channel windows", [this] { FreeChannels(); }},
      {"remove empty folders", [] {
         for (TDataFolderKind kind : {DataFolder::Segment, DataFolder::Limit, DataFolder::State, DataFolder::CalKit})
           RemoveFolderWhenEmpty(kind);
       }},
  };
  RunEachStep(steps, report);
  if (platform::hasMainLoop()) platform::mainLoop().setFinalizing();
}

void TMain::TickViews() {
  if (refreshCountdown_ > 0 && --refreshCountdown_ == 0) softKeys_->Refresh();
  for (int i = 0; i < ViewCount(); ++i)
    if (auto& v = views_[static_cast<std::size_t>(i)]; v && v->Enabled()) v->Tick();
}

int TMain::TicksUntilDue() const {
  int due = refreshCountdown_ > 0 ? refreshCountdown_ : 0;
  for (int i = 0; i < ViewCount(); ++i)
    if (auto& v = views_[static_cast<std::size_t>(i)]; v && v->Enabled())
      if (const int t = v->TicksUntilDue(); t > 0 && (due == 0 || t < due)) due = t;
  return due;
}

void TMain::RequestRefresh() {
  if (viewClock_) viewClock_->Schedule(kRefreshTicks);
  refreshCountdown_ = kRefreshTicks;
}

void TMain::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
  Relayout();
}

void TMain::Relayout() {
  layout_ = LayOutMainWindow(clientWidth_, clientHeight_, softKeys_->PanelWidth(), status_->Bar().Height(), cellar_->Panel());
  arrangement_->SetGraphArea(layout_.graphArea);
  PanelsChanged();
}

void TMain::PanelsChanged() const { RunIfSet(modules_.panelsChanged); }

void TMain::MarkerPropertiesChanged() {
  if (!modules_.markers) return;
  const TMarkerProperties& m = *modules_.markers;
  const TMainWindowKeys& keys = softKeys_->Keys();
  keys.SetSubCaption("btStimulusPrecision", std::to_string(m.StimulusPrecision()));
  keys.SetSubCaption("btResponsePrecision", std::to_string(m.ResponsePrecision()));
  keys.SetChecked("btMarkerTable", m.MarkerTable());
  cellar_->Show(CellarEditor::MarkerTable, m.MarkerTable());
}

void TMain::InstallMarkerEvents() {
  if (!modules_.markers || markerEventsInstalled_) return;
  MarkerPropertiesChanged();
  markersBefore_ = modules_.markers->OnChange;
  modules_.markers->OnChange = [this](TMarkerProperties& m) {
    if (markersBefore_) markersBefore_(m);
    MarkerPropertiesChanged();
  };
  markerEventsInstalled_ = true;
}

void TMain::RemoveMarkerEvents() {
  if (!modules_.markers || !markerEventsInstalled_) return;
  modules_.markers->OnChange = std::move(markersBefore_);
  markersBefore_ = nullptr;
  markerEventsInstalled_ = false;
}

TRect TMain::StatusBarRect() const {
  return {0, std::max(0, clientHeight_ - status_->Bar().Height()), clientWidth_, clientHeight_};
}

void TMain::InstallDisplayEvents() {
  if (!modules_.display) return;
  DisplayPropertiesChanged();
  modules_.display->OnChange = [this](TDisplayProperties&) { DisplayPropertiesChanged(); };
}

void TMain::RemoveDisplayEvents() {
  if (!modules_.display) return;
  modules_.display->OnChange = nullptr;
  modules_.display->OnWindowFrameChange = nullptr;
}

namespace {

// The second lines of a colour's three keys: its red, green and blue components.
void SetColorKeys(const TMainWindowKeys& keys, const std::string& prefix, TColor color) {
  const TColor rgb = ColorToRGB(color);
  keys.SetSubCaption(prefix + "R", std::to_string(RedOf(rgb)));
  keys.SetSubCaption(prefix + "G", std::to_string(GreenOf(rgb)));
  keys.SetSubCaption(prefix + "B", std::to_string(BlueOf(rgb)));
}

}  // namespace

void TMain::DisplayPropertiesChanged() {
  if (!modules_.display) return;
  const TDisplayProperties& d = *modules_.display;
  const DisplaySettings& v = d.Settings();
  const TMainWindowKeys& k = softKeys_->Keys();
  // The display options.
  k.SetChecked("btFullScreen", v.FullScreen);
  k.SetChecked("btInvertColor", v.InvertColor);
  k.SetSubCaption("btMainMenu", OnOffText(v.MainMenu));
  MainMenuBarLook menuBar = menus_->Bar();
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
  for (const auto& [name, on] : labels) k.SetSubCaption(name, OnOffText(on));
  k.SetKeysEnabled({"btColorMkrR", "btColorMkrG", "btColorMkrB", "btMkrColorDlg"}, v.MkrCustomColorEnable);
  k.SetKeysEnabled({"btColorMemR", "btColorMemG", "btColorMemB", "btMemColorDlg"}, v.MemCustomColorEnable);
  RefreshColorKeys();
  // The channel windows: their diagrams in the channel size, footer, title and offset rows in
  // the channel-state size (measured in that font).
  for (auto& view : views_) {
    if (!view) continue;
    view->SetDiagramFontSize(d.GetChanFontSize());
    const TFont footerFont = view->FrameFont();
    view->SetFooterFontSize(d.GetChanStateFontSize());
    // Measured again only in a new font: colours and lines leave the footer as it is.
    if (modules_.textMeasure && (!view->FooterTextWidth || !(view->FrameFont() == footerFont))) {
      view->FooterTextWidth = modules_.textMeasure(view->FrameFont());
      view->UpdateFooter();
    }
  }
  // The soft-key pages and the panel's width.
  const bool panelWidthChanged = softKeys_->SizePages(d.GetBtnFontSize(), d.SoftKeysVisible());
  k.SetMenuChecked("miHideSoftkeyBar", !d.SoftKeysVisible());
  menuBar.fontSize = d.GetMenuFontSize();
  // The lower panel: the marker table in the channel size, the editors in the channel-state size.
  cellar_->ApplyFonts();
  // The status bar: its font, the two cells of fixed width, its height.
  const int size = d.GetStatusFontSize();
  status_->Bar().SetFontSize(size);
  if (modules_.textMeasure) {
    TFont font = status_->Bar().Font();
    font.size = size;
    status_->Bar().SetTextMeasure(modules_.textMeasure(font));
  }
  SizeLabelForSample(status_->Bar(), StatusCell::ScannerStatus, size, TranslateText("Meas"));
  SizeLabelForSample(status_->Bar(), StatusCell::CycleTime, size, "9.99 ms");
  const int barHeight = d.StatusBarVisible() ? size + 8 : 0;
  const bool heightChanged = barHeight != status_->Bar().Height();
  status_->Bar().SetHeight(barHeight);
  for (int i = 0; i < ViewCount(); ++i)
    if (auto& view = views_[static_cast<std::size_t>(i)]) view->InvalidateDiagramLayouts();
  menuBar.color = v.MenuBarColor;
  menuBar.fontColor = v.MenuBarFontColor;
  const bool menuBarChanged = menus_->SetBar(menuBar);
  // Hidden channel status bars leave every window without a footer.
  for (auto& view : views_)
    if (view) view->SetFooterHidden(!d.ChannelStatusVisible());
  // The graph area shrinks or grows by the status bar and the soft-key panel.
  if ((heightChanged || panelWidthChanged) && clientWidth_ > 0) Relayout();
  // The front end shows the menu bar with the panels.
  if (menuBarChanged) PanelsChanged();
}

void TMain::RefreshColorKeys() {
  if (!modules_.display || ActiveView() < 0) return;
  const auto* view = views_[static_cast<std::size_t>(ActiveView())].get();
  if (!view) return;
  const DisplaySettings& v = modules_.display->Settings();
  const auto t = static_cast<std::size_t>(std::clamp(view->Channel().ActiveTraceIndex, 0, kDisplayColors - 1));
  SetColorKeys(softKeys_->Keys(), "btColorTrace", v.TraceColor[t]);
  SetColorKeys(softKeys_->Keys(), "btColorMem", v.MemColor[t]);
  SetColorKeys(softKeys_->Keys(), "btColorMkr", v.MkrColor[t]);
}

void TMain::FullScreenChanged() {
  if (!modules_.display) return;
  MainWindowFrame frame;
  frame.fullScreen = modules_.display->Settings().FullScreen;
  softKeys_->Keys().SetChecked("btFullScreen", frame.fullScreen);
  frame.border = !frame.fullScreen && modules_.display->TitleBarVisible();
  if (modules_.applyFrame) modules_.applyFrame(frame);
}

void TMain::DeviceReadoutsChanged() {
  moduleKeys_->RefreshDeviceReadoutKeys();
  for (TChannel* channel : Views())
    if (channel)
      for (int t = 0; t < channel->TraceCount(); ++t) channel->Trace(t).RefreshAxis();
  RequestRefresh();
}

void TMain::SetActiveChannel(int channel) { arrangement_->SetActiveView(channel); }

void TMain::ChangeChannelLayout(int layout) {
  if (layout != ChannelLayout() || arrangement_->GetChannelMaximize()) arrangement_->SetChannelLayout(layout);
}

void TMain::Terminate() {
  if (!modules_.terminate) return;
  platform::mainLoop().post([terminate = modules_.terminate] { terminate(); });
}

void TMain::SetMainWindowVisible(bool visible) {
  if (modules_.setVisible) modules_.setVisible(visible);
}

void TMain::HideDisplay() {
  if (displayHidden_) return;
  displayHidden_ = true;
  if (modules_.repaintWindow) modules_.repaintWindow({0, 0, clientWidth_, clientHeight_});
  PanelsChanged();
}

void TMain::ShowDisplay() {
  if (!displayHidden_) return;
  displayHidden_ = false;
  if (modules_.repaintWindow) modules_.repaintWindow({0, 0, clientWidth_, clientHeight_});
  PanelsChanged();
}

}  // namespace orbel
