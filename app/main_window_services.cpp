#include "app/main_window_services.h"

#include "display/display_update.h"
#include "foundation/errors.h"

namespace orbel {

namespace {

class NoMainWindow final : public MainWindowServices {
public:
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

bool HasHardwareWarnings() { return InstalledMainWindowServices().HasHardwareWarnings(); }
bool GetChannelMaximize() { return InstalledMainWindowServices().GetChannelMaximize(); }
void SetChannelMaximize(bool on) { InstalledMainWindowServices().SetChannelMaximize(on); }
void GoToLocal() { InstalledMainWindowServices().GoToLocal(); }
void GoToRemote() { InstalledMainWindowServices().GoToRemote(); }
void GoToRemoteLockout() { InstalledMainWindowServices().GoToRemoteLockout(); }

void MainWindowServices::SaveScreenImage(const std::string&) { throw MainWindowMissing(); }
void MainWindowServices::PrintScreen() { throw MainWindowMissing(); }

void SaveScreenImage(const std::string& path) { InstalledMainWindowServices().SaveScreenImage(path); }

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
std::string GetFailureText() { return InstalledMainWindowServices().GetFailureText(); }

void MainWindowServices::ZeroPowerSensor() { throw MainWindowMissing(); }
bool MainWindowServices::GetDisplayUpdate() const { return orbel::GetDisplayUpdate(); }
void MainWindowServices::SetDisplayUpdate(bool on) { orbel::SetDisplayUpdate(on); }

void ZeroPowerSensor() { InstalledMainWindowServices().ZeroPowerSensor(); }
void SetMainWindowDisplayUpdate(bool on) { InstalledMainWindowServices().SetDisplayUpdate(on); }
void ShowECalProgress(bool shown) { InstalledMainWindowServices().ShowECalProgress(shown); }
void SetECalProgressWarning(bool warning) { InstalledMainWindowServices().SetECalProgressWarning(warning); }
void SetECalProgressText(const std::string& text) { InstalledMainWindowServices().SetECalProgressText(text); }
void UnhookIcmConfigEditHide() { InstalledMainWindowServices().UnhookIcmConfigEditHide(); }
void HookIcmConfigEditHide() { InstalledMainWindowServices().HookIcmConfigEditHide(); }
void RestartProgram() { InstalledMainWindowServices().RestartProgram(); }

}  // namespace orbel
