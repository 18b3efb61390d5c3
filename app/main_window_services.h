#pragma once
// What the remote commands ask of the main window: the preset, its hardware warnings, the
// Touchstone load option, the maximised channel window and the remote state. The program start
// installs the main window's implementation; until then a stand-in does nothing and reports
// no warning.
#include <memory>
#include <string>

namespace orbel {

// The measurement lock of a long procedure: the main window's lock page with a caption, a
// sub-caption and a Cancel key that sets the lock's cancel flag. The object owns the flag;
// the lock ends when the object goes.
class MeasurementLock {
public:
  MeasurementLock() = default;
  MeasurementLock(const MeasurementLock&) = delete;
  MeasurementLock& operator=(const MeasurementLock&) = delete;
  virtual ~MeasurementLock();
  bool Cancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }

private:
  bool cancelled_ = false;
};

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
  // The lock page: shown by the begin, taken down by the end (which the lock's destructor
  // calls). Without a main window nothing shows and nothing cancels.
  virtual std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& /*caption*/,
                                                                const std::string& /*subCaption*/) {
    return std::make_unique<MeasurementLock>();
  }
  virtual void EndMeasurementLock() {}
  // The program's normal shut-down, posted so that the caller's reply leaves first; and the
  // main form shown or hidden (SYSTem:TERMinate, SHOW and HIDE, and the automation methods).
  virtual void Terminate() {}
  virtual void SetMainWindowVisible(bool) {}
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
std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& subCaption);
void EndMeasurementLock();
void TerminateProgram();
void SetMainWindowVisible(bool visible);

}  // namespace orbel
