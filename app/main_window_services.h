#pragma once
// What the remote commands ask of the main window: the preset, its hardware warnings, the
// Touchstone load option, the maximised channel window and the remote state. The program start
// installs the main window's implementation; until then a stand-in does nothing and reports
// no warning.
#include <memory>
#include <string>

namespace orbel {

class MainWindowServices {
public:
  virtual ~MainWindowServices() = default;
  // The main window's preset of the whole analyzer.
  virtual void PresetAnalyzer() = 0;
  // Any of the five hardware warnings: power trip, factory calibration failure, frequency
  // alignment error, reference not locked, ADC alignment error.
  virtual bool HasHardwareWarnings() const = 0;
  // The state of that name with ".sta" in the State folder, the present save type, replaced
  // without a question; a name outside the data root raises "File name error" (257). The
  // recall returns whether the file existed (a missing one recalls the preset).
  virtual bool RecallAnalyzerState(const std::string&) { return false; }
  virtual void SaveAnalyzerState(const std::string&) {}
  // Remote Touchstone loads first adapt the active channel's sweep to the file's frequencies.
  // Off without a main window.
  virtual bool GetTouchLoadFrequency() const { return false; }
  virtual void SetTouchLoadFrequency(bool) {}
  // The active channel window fills the graph area.
  virtual bool GetChannelMaximize() const { return false; }
  virtual void SetChannelMaximize(bool) {}
  virtual void GoToLocal() = 0;
  virtual void GoToRemote() = 0;
  virtual void GoToRemoteLockout() = 0;
};

// Null puts the stand-in back.
void InstallMainWindowServices(std::unique_ptr<MainWindowServices> services);
MainWindowServices& InstalledMainWindowServices();

void PresetAnalyzer();
bool HasHardwareWarnings();
bool RecallAnalyzerState(const std::string& name);
void SaveAnalyzerState(const std::string& name);
bool GetTouchLoadFrequency();
void SetTouchLoadFrequency(bool on);
bool GetChannelMaximize();
void SetChannelMaximize(bool on);
void GoToLocal();
void GoToRemote();
void GoToRemoteLockout();

}  // namespace orbel
