#include "app/main_window_services.h"

#include "instrument/state_keys.h"
#include "app/save_type_text.h"
#include "display/display_update.h"
#include "app/csv_option_text.h"

#include "foundation/errors.h"
#include "model/channel_accessors.h"

namespace orbel {

namespace {

class NoMainWindow final : public MainWindowServices {
public:
  void PresetAnalyzer() override {}
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
};

std::unique_ptr<MainWindowServices>& Installed() {
  static std::unique_ptr<MainWindowServices> services = std::make_unique<NoMainWindow>();
  return services;
}

}  // namespace

void InstallMainWindowServices(std::unique_ptr<MainWindowServices> services) {
  Installed() = services ? std::move(services) : std::make_unique<NoMainWindow>();
}

MainWindowServices& InstalledMainWindowServices() { return *Installed(); }

void PresetAnalyzer() { InstalledMainWindowServices().PresetAnalyzer(); }
bool HasHardwareWarnings() { return InstalledMainWindowServices().HasHardwareWarnings(); }
bool RecallAnalyzerState(const std::string& name) { return InstalledMainWindowServices().RecallAnalyzerState(name); }
void SaveAnalyzerState(const std::string& name) { InstalledMainWindowServices().SaveAnalyzerState(name); }
bool GetTouchLoadFrequency() { return InstalledMainWindowServices().GetTouchLoadFrequency(); }
void SetTouchLoadFrequency(bool on) { InstalledMainWindowServices().SetTouchLoadFrequency(on); }
bool GetChannelMaximize() { return InstalledMainWindowServices().GetChannelMaximize(); }
void SetChannelMaximize(bool on) { InstalledMainWindowServices().SetChannelMaximize(on); }
void GoToLocal() { InstalledMainWindowServices().GoToLocal(); }
void GoToRemote() { InstalledMainWindowServices().GoToRemote(); }
void GoToRemoteLockout() { InstalledMainWindowServices().GoToRemoteLockout(); }

bool MainWindowServices::LoadCalibration(const std::string&, int) { throw MainWindowMissing(); }
void MainWindowServices::SaveCalibration(const std::string&, int) { throw MainWindowMissing(); }
void MainWindowServices::SaveTouchstoneFile(const std::string&) { throw MainWindowMissing(); }
void MainWindowServices::LoadSnpFile(const std::string&) { throw MainWindowMissing(); }
void MainWindowServices::LoadSnpFileToTraceMemory(const std::string&, int) { throw MainWindowMissing(); }
void MainWindowServices::SaveScreenImage(const std::string&) { throw MainWindowMissing(); }
std::string MainWindowServices::GetCsvScopeStr() const { return CsvScopeText(GetCsvSource()); }
void MainWindowServices::SetCsvScopeStr(const std::string& text) { SetCsvSource(CsvScopeOfText(text)); }
std::string MainWindowServices::GetCsvFormatStr() const { return CsvFormatText(GetCsvFormat()); }
void MainWindowServices::SetCsvFormatStr(const std::string& text) { SetCsvFormat(CsvFormatOfText(text)); }
std::string MainWindowServices::GetCsvSeparatorStr() const { return CsvSeparatorText(GetCsvLocalSeparator()); }
void MainWindowServices::SetCsvSeparatorStr(const std::string& text) {
  SetCsvLocalSeparator(CsvLocalSeparatorOfText(text));
}
void MainWindowServices::PrintScreen() { throw MainWindowMissing(); }

int GetStateSaveType() { return InstalledMainWindowServices().GetStateSaveType(); }
void SetStateSaveType(int type) { InstalledMainWindowServices().SetStateSaveType(type); }
bool LoadCalibration(const std::string& path, int channel) { return InstalledMainWindowServices().LoadCalibration(path, channel); }
void SaveCalibration(const std::string& path, int channel) { InstalledMainWindowServices().SaveCalibration(path, channel); }
int GetTouchstoneType() { return InstalledMainWindowServices().GetTouchstoneType(); }
void SetTouchstoneType(int type) { InstalledMainWindowServices().SetTouchstoneType(type); }
int GetS1PPort() { return InstalledMainWindowServices().GetS1PPort(); }
void SetS1PPort(int port) { InstalledMainWindowServices().SetS1PPort(port); }
int GetTouchstoneFormat() { return InstalledMainWindowServices().GetTouchstoneFormat(); }
void SetTouchstoneFormat(int format) { InstalledMainWindowServices().SetTouchstoneFormat(format); }
int GetTouchstoneSeparator() { return InstalledMainWindowServices().GetTouchstoneSeparator(); }
void SetTouchstoneSeparator(int separator) { InstalledMainWindowServices().SetTouchstoneSeparator(separator); }
bool GetTouchIncludeTrace() { return InstalledMainWindowServices().GetTouchIncludeTrace(); }
void SetTouchIncludeTrace(bool on) { InstalledMainWindowServices().SetTouchIncludeTrace(on); }
void SaveTouchstoneFile(const std::string& path) { InstalledMainWindowServices().SaveTouchstoneFile(path); }
void LoadSnpFile(const std::string& path) { InstalledMainWindowServices().LoadSnpFile(path); }
void LoadSnpFileToTraceMemory(const std::string& path, int trace) {
  InstalledMainWindowServices().LoadSnpFileToTraceMemory(path, trace);
}
void SaveScreenImage(const std::string& path) { InstalledMainWindowServices().SaveScreenImage(path); }
int GetCsvSource() { return InstalledMainWindowServices().GetCsvSource(); }
void SetCsvSource(int source) { InstalledMainWindowServices().SetCsvSource(source); }
int GetCsvFormat() { return InstalledMainWindowServices().GetCsvFormat(); }
void SetCsvFormat(int format) { InstalledMainWindowServices().SetCsvFormat(format); }
bool GetCsvLocalSeparator() { return InstalledMainWindowServices().GetCsvLocalSeparator(); }
void SetCsvLocalSeparator(bool on) { InstalledMainWindowServices().SetCsvLocalSeparator(on); }
bool GetCsvHeader() { return InstalledMainWindowServices().GetCsvHeader(); }
void SetCsvHeader(bool on) { InstalledMainWindowServices().SetCsvHeader(on); }
bool GetCsvStimulus() { return InstalledMainWindowServices().GetCsvStimulus(); }
void SetCsvStimulus(bool on) { InstalledMainWindowServices().SetCsvStimulus(on); }
std::string GetCsvScopeStr() { return InstalledMainWindowServices().GetCsvScopeStr(); }
void SetCsvScopeStr(const std::string& text) { InstalledMainWindowServices().SetCsvScopeStr(text); }
std::string GetCsvFormatStr() { return InstalledMainWindowServices().GetCsvFormatStr(); }
void SetCsvFormatStr(const std::string& text) { InstalledMainWindowServices().SetCsvFormatStr(text); }
std::string GetCsvSeparatorStr() { return InstalledMainWindowServices().GetCsvSeparatorStr(); }
void SetCsvSeparatorStr(const std::string& text) { InstalledMainWindowServices().SetCsvSeparatorStr(text); }

MeasurementLock::~MeasurementLock() { EndMeasurementLock(); }
std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& subCaption) {
  return InstalledMainWindowServices().BeginMeasurementLock(caption, subCaption);
}
void EndMeasurementLock() { InstalledMainWindowServices().EndMeasurementLock(); }
void TerminateProgram() { InstalledMainWindowServices().Terminate(); }
void SetMainWindowVisible(bool visible) { InstalledMainWindowServices().SetMainWindowVisible(visible); }
void HideDisplay() { InstalledMainWindowServices().HideDisplay(); }
void ShowDisplay() { InstalledMainWindowServices().ShowDisplay(); }

TDisplayProperties& RequiredDisplayProperties() {
  TDisplayProperties* display = InstalledMainWindowServices().DisplayProperties();
  if (!display) throw MainWindowMissing();
  return *display;
}
TMarkerProperties& RequiredMarkerProperties() {
  TMarkerProperties* markers = InstalledMainWindowServices().MarkerProperties();
  if (!markers) throw MainWindowMissing();
  return *markers;
}
WindowBounds GetMainWindowBounds() { return InstalledMainWindowServices().GetMainWindowBounds(); }
void SetMainWindowBounds(const WindowBounds& wanted) {
  MainWindowServices& services = InstalledMainWindowServices();
  services.SetMainWindowBounds(ClampWindowBounds(wanted, services.GetDesktop()));
}
bool GetPrintDateStamp() { return InstalledMainWindowServices().GetPrintDateStamp(); }
void SetPrintDateStamp(bool on) { InstalledMainWindowServices().SetPrintDateStamp(on); }
std::string GetPrintImageText() { return InstalledMainWindowServices().GetPrintImageText(); }
void SetPrintImageText(const std::string& text) { InstalledMainWindowServices().SetPrintImageText(text); }
std::string GetPrintColorText() { return InstalledMainWindowServices().GetPrintColorText(); }
void SetPrintColorText(const std::string& text) { InstalledMainWindowServices().SetPrintColorText(text); }
void PrintScreen() { InstalledMainWindowServices().PrintScreen(); }
void MainWindowServices::SetSystemCorrection(bool on) { SetSystemCorrectionOfAllChannels(on); }
void SetSystemCorrection(bool on) { InstalledMainWindowServices().SetSystemCorrection(on); }
std::string GetFailureText() { return InstalledMainWindowServices().GetFailureText(); }

std::string MainWindowServices::GetStateSaveTypeText() const { return SaveTypeText(GetStateSaveType()); }
void MainWindowServices::SetStateSaveTypeText(std::string_view text) { SetStateSaveType(SaveTypeOfText(text)); }
std::string MainWindowServices::GetTouchstoneTypeStr() const { return TouchstoneTypeText(GetTouchstoneType()); }
void MainWindowServices::ZeroPowerSensor() { throw MainWindowMissing(); }
bool MainWindowServices::GetDisplayUpdate() const { return orbel::GetDisplayUpdate(); }
void MainWindowServices::SetDisplayUpdate(bool on) { orbel::SetDisplayUpdate(on); }

std::string GetStateSaveTypeText() { return InstalledMainWindowServices().GetStateSaveTypeText(); }
void SetStateSaveType(std::string_view text) { InstalledMainWindowServices().SetStateSaveTypeText(text); }
std::string GetTouchstoneTypeStr() { return InstalledMainWindowServices().GetTouchstoneTypeStr(); }
void ZeroPowerSensor() { InstalledMainWindowServices().ZeroPowerSensor(); }
void SetMainWindowDisplayUpdate(bool on) { InstalledMainWindowServices().SetDisplayUpdate(on); }
void ShowECalProgress(bool shown) { InstalledMainWindowServices().ShowECalProgress(shown); }
void SetECalProgressWarning(bool warning) { InstalledMainWindowServices().SetECalProgressWarning(warning); }
void SetECalProgressText(const std::string& text) { InstalledMainWindowServices().SetECalProgressText(text); }
void UnhookIcmConfigEditHide() { InstalledMainWindowServices().UnhookIcmConfigEditHide(); }
void HookIcmConfigEditHide() { InstalledMainWindowServices().HookIcmConfigEditHide(); }
void RestartProgram() { InstalledMainWindowServices().RestartProgram(); }

}  // namespace orbel
