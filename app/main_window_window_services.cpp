// The main window's one implementation of the services that remote control, automation, the
// engine and the procedures reach it by: each row is one call to the window's operation that
// the keys use too.
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/print/print_controller.h"
#include "app/touchstone_loads.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/display_update.h"
#include "foundation/restart.h"

namespace orbel {
namespace {

class WindowServices final : public MainWindowServices {
public:
  explicit WindowServices(TMain& main) : main_(main) {}
  void PresetAnalyzer() override { main_.Analyzer().Preset(); }
  bool HasHardwareWarnings() const override { return main_.Status().HasHardwareWarnings(); }
  bool GetTouchLoadFrequency() const override { return main_.GetTouchLoadFrequency(); }
  void SetTouchLoadFrequency(bool on) override { main_.SetTouchLoadFrequency(on); }
  bool GetChannelMaximize() const override { return main_.GetChannelMaximize(); }
  bool RecallAnalyzerState(const std::string& name) override {
    return main_.Analyzer().RecallState(TAnalyzer::RemoteStatePath(name, ".sta"));
  }
  void SaveAnalyzerState(const std::string& name) override {
    main_.Analyzer().SaveState(TAnalyzer::RemoteStatePath(name, ".sta"), main_.Analyzer().StateKeys().SaveTypeSelect, false);
  }
  void SetChannelMaximize(bool on) override { main_.SetChannelMaximize(on); }
  void GoToLocal() override { main_.Locks().SetRemoteState(0); }
  void GoToRemote() override { main_.Locks().SetRemoteState(1); }
  void GoToRemoteLockout() override { main_.Locks().SetRemoteState(2); }
  void Terminate() override { main_.Terminate(); }
  void SetMainWindowVisible(bool visible) override { main_.SetMainWindowVisible(visible); }
  void HideDisplay() override { main_.HideDisplay(); }
  void ShowDisplay() override { main_.ShowDisplay(); }
  std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption,
                                                        const std::string& subCaption) override {
    return main_.Locks().BeginMeasurementLock(caption, subCaption);
  }
  void EndMeasurementLock() override { main_.Locks().EndMeasurementLock(); }
  TDisplayProperties* DisplayProperties() override { return main_.Display(); }
  TMarkerProperties* MarkerProperties() override { return main_.Markers(); }
  WindowBounds GetMainWindowBounds() const override { return main_.GetWindowBounds(); }
  void SetMainWindowBounds(const WindowBounds& bounds) override { main_.SetWindowBounds(bounds); }
  DesktopRect GetDesktop() const override { return main_.Desktop(); }
  bool GetPrintDateStamp() const override { return main_.Print().DateStamp(); }
  void SetPrintDateStamp(bool on) override { main_.Print().SetDateStamp(on); }
  std::string GetPrintImageText() const override { return main_.Print().ImageText(); }
  void SetPrintImageText(const std::string& text) override { main_.Print().SetImageText(text); }
  std::string GetPrintColorText() const override { return main_.Print().ColorText(); }
  void SetPrintColorText(const std::string& text) override { main_.Print().SetColorText(text); }
  void PrintScreen() override { main_.Print().PrintScreen(true); }
  std::string GetFailureText() const override { return JoinStatusErrors(main_.Status().Errors()); }
  void SetSystemCorrection(bool on) override { main_.SetSystemCorrection(on); }

  // ---- the files and options of the remote MMEMory commands
  int GetStateSaveType() const override { return main_.Analyzer().StateKeys().SaveTypeSelect; }
  void SetStateSaveType(int type) override { main_.Analyzer().SetSaveType(type); }
  std::string GetStateSaveTypeText() const override { return main_.GetSaveTypeText(); }
  void SetStateSaveTypeText(std::string_view text) override { main_.SetSaveTypeText(text); }
  bool LoadCalibration(const std::string& path, int channel) override { return main_.Analyzer().RecallChannelCal(path, channel); }
  void SaveCalibration(const std::string& path, int channel) override { main_.Analyzer().SaveChannelCal(path, channel, false); }
  int GetTouchstoneType() const override { return main_.Analyzer().StateKeys().TouchType; }
  void SetTouchstoneType(int type) override { main_.Analyzer().SetTouchstoneType(type); }
  std::string GetTouchstoneTypeStr() const override { return main_.GetTouchstoneTypeText(); }
  int GetS1PPort() const override { return main_.Analyzer().StateKeys().S1PPort; }
  void SetS1PPort(int port) override { main_.Analyzer().SetS1PPort(port); }
  int GetTouchstoneFormat() const override { return main_.Analyzer().StateKeys().TouchFormat; }
  void SetTouchstoneFormat(int format) override { main_.Analyzer().SetTouchstoneFormat(format); }
  int GetTouchstoneSeparator() const override { return main_.Analyzer().StateKeys().TouchSeparator; }
  void SetTouchstoneSeparator(int separator) override { main_.Analyzer().SetTouchstoneSeparator(separator); }
  bool GetTouchIncludeTrace() const override { return main_.Analyzer().StateKeys().TouchIncludeTrace; }
  void SetTouchIncludeTrace(bool on) override { main_.Analyzer().SetTouchIncludeTrace(on); }
  void SaveTouchstoneFile(const std::string& path) override { main_.SaveTouchstoneFile(path); }
  void LoadSnpFile(const std::string& path) override { main_.LoadTouchstoneToChannel(path); }
  void LoadSnpFileToTraceMemory(const std::string& path, int trace) override {
    main_.LoadTouchstoneToTraceMemory(path, trace);
  }
  void SaveScreenImage(const std::string& path) override { main_.Print().SaveScreenImage(path); }
  int GetCsvSource() const override { return main_.Analyzer().StateKeys().SourceCSV; }
  void SetCsvSource(int source) override { main_.Analyzer().SetCsvSource(source); }
  int GetCsvFormat() const override { return main_.Analyzer().StateKeys().FormatCSV; }
  void SetCsvFormat(int format) override { main_.Analyzer().SetCsvFormat(format); }
  bool GetCsvLocalSeparator() const override { return main_.Analyzer().StateKeys().LocalSepCSV; }
  void SetCsvLocalSeparator(bool on) override { main_.Analyzer().SetCsvLocalSeparator(on); }
  bool GetCsvHeader() const override { return main_.Analyzer().StateKeys().HeaderCSV; }
  void SetCsvHeader(bool on) override { main_.Analyzer().SetCsvHeader(on); }
  bool GetCsvStimulus() const override { return main_.Analyzer().StateKeys().StimulusCSV; }
  void SetCsvStimulus(bool on) override { main_.Analyzer().SetCsvStimulus(on); }
  std::string GetCsvScopeStr() const override { return main_.GetCsvScopeStr(); }
  void SetCsvScopeStr(const std::string& text) override { main_.SetCsvScopeStr(text); }
  std::string GetCsvFormatStr() const override { return main_.GetCsvFormatStr(); }
  void SetCsvFormatStr(const std::string& text) override { main_.SetCsvFormatStr(text); }
  std::string GetCsvSeparatorStr() const override { return main_.GetCsvSeparatorStr(); }
  void SetCsvSeparatorStr(const std::string& text) override { main_.SetCsvSeparatorStr(text); }

  // ---- the procedures' rows
  void ZeroPowerSensor() override { main_.Locks().ZeroPowerSensor(); }
  bool GetDisplayUpdate() const override { return orbel::GetDisplayUpdate(); }
  void SetDisplayUpdate(bool on) override { main_.SetDisplayUpdate(on); }
  void ShowECalProgress(bool shown) override { main_.ShowECalProgress(shown); }
  void SetECalProgressWarning(bool warning) override { main_.SetECalProgressWarning(warning); }
  void SetECalProgressText(const std::string& text) override { main_.SetECalProgressText(text); }
  void UnhookIcmConfigEditHide() override { main_.UnhookIcmConfigEditHide(); }
  void HookIcmConfigEditHide() override { main_.HookIcmConfigEditHide(); }
  void RestartProgram() override { RestartApplication(); }

private:
  TMain& main_;
};

}  // namespace

std::unique_ptr<MainWindowServices> TMain::Services() { return std::make_unique<WindowServices>(*this); }

void TMain::ShowECalProgress(bool shown) { status_->Bar().SetVisible(StatusCell::ECalProgress, shown); }
void TMain::SetECalProgressWarning(bool warning) { status_->Bar().SetWarning(StatusCell::ECalProgress, warning); }
void TMain::SetECalProgressText(const std::string& text) { status_->Bar().SetText(StatusCell::ECalProgress, text); }

void TMain::UnhookIcmConfigEditHide() {
  TKivButtonBar* page = keys_.Page("bbIcmConfigEdit");
  if (!page || !page->OnHide) return;
  icmConfigEditHide_ = std::move(page->OnHide);
  page->OnHide = nullptr;
}

void TMain::HookIcmConfigEditHide() {
  TKivButtonBar* page = keys_.Page("bbIcmConfigEdit");
  if (!page || !icmConfigEditHide_) return;
  page->OnHide = std::move(icmConfigEditHide_);
  icmConfigEditHide_ = nullptr;
}

void TMain::LoadTouchstoneToChannel(const std::string& path) {
  LoadTouchstoneIntoChannel(path, touchLoadFrequency_, analyzer_->StateKeys().S1PPort);
}

void TMain::LoadTouchstoneToTraceMemory(const std::string& path, int trace) {
  LoadTouchstoneIntoTraceMemory(path, trace, touchLoadFrequency_, analyzer_->StateKeys().S1PPort);
}

}  // namespace orbel
