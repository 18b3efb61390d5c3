#include "app/main_window_services.h"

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

MeasurementLock::~MeasurementLock() { EndMeasurementLock(); }
std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& subCaption) {
  return InstalledMainWindowServices().BeginMeasurementLock(caption, subCaption);
}
void EndMeasurementLock() { InstalledMainWindowServices().EndMeasurementLock(); }
void TerminateProgram() { InstalledMainWindowServices().Terminate(); }
void SetMainWindowVisible(bool visible) { InstalledMainWindowServices().SetMainWindowVisible(visible); }

}  // namespace orbel
