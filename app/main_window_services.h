#pragma once
// What the remote commands, automation and the procedures ask of the main window: its hardware
// warnings and failure texts, the maximised channel window, the remote state, the lock page,
// showing and hiding, the screen (display settings, bounds, print options and images) and the
// procedures' panels. What is the analyzer's (the preset, states, calibration files, Touchstone
// and CSV files and options) the front ends reach through their AnalyzerContext instead. The
// program puts the main window's implementation in the session's context (AnalyzerContext::
// window); a context without one gets a stand-in that does nothing and reports no warning.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/window/main_window_sections.h"
#include "app/window/window_bounds.h"

namespace orbel {

class TDisplayProperties;
class TMarkerProperties;
class TMain;
struct AnalyzerContext;

// The measurement lock of a long procedure: the main window's lock page with a caption, a
// sub-caption and a Cancel key that sets the lock's cancel flag. The object owns the flag;
// the lock ends when the object goes, on the window that began it (its `end`; none without a
// main window).
class MeasurementLock {
public:
  MeasurementLock() = default;
  explicit MeasurementLock(std::function<void()> end) : end_(std::move(end)) {}
  MeasurementLock(const MeasurementLock&) = delete;
  MeasurementLock& operator=(const MeasurementLock&) = delete;
  ~MeasurementLock();
  bool Cancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }

private:
  std::function<void()> end_;
  bool cancelled_ = false;
};

class MainWindowServices {
public:
  virtual ~MainWindowServices() = default;
  // Any of the five hardware warnings: power trip, factory calibration failure, frequency
  // alignment error, reference not locked, ADC alignment error.
  virtual bool HasHardwareWarnings() const = 0;
  // The active channel window fills the graph area.
  virtual bool GetChannelMaximize() const { return false; }
  virtual void SetChannelMaximize(bool) {}
  // The busy picture over channel window 1 while the remote measurement runs.
  virtual void ShowRemoteBusy(bool) {}
  virtual void GoToLocal() = 0;
  virtual void GoToRemote() = 0;
  virtual void GoToRemoteLockout() = 0;
  // The lock page: shown by the begin, taken down when the lock goes. Without a main window
  // nothing shows and nothing cancels.
  virtual std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& /*caption*/,
                                                                const std::string& /*subCaption*/) {
    return std::make_unique<MeasurementLock>();
  }

  // The screen image of the remote MMEMory command, its path resolved (inside the data root,
  // with its extension): PNG for a ".png" name (any case), else a Windows bitmap. Without a
  // main window it raises "No main window" (200).
  virtual void SaveScreenImage(const std::string& path);
  // The program's normal shut-down, posted so that the caller's reply leaves first; and the
  // main form shown or hidden (SYSTem:TERMinate, SHOW and HIDE, and the automation methods).
  virtual void Terminate() {}
  virtual void SetMainWindowVisible(bool) {}
  // The window's contents hidden behind the "Remote Control" label, and shown again.
  virtual void HideDisplay() {}
  virtual void ShowDisplay() {}

  // ---- the screen as the remote DISPlay and HCOPy commands reach it. Without a main window
  // there are no display settings, the bounds read as 0 and are not kept, the print options
  // read as their defaults and are not kept, and printing raises "No main window" (200).
  virtual TDisplayProperties* DisplayProperties() { return nullptr; }
  virtual TMarkerProperties* MarkerProperties() { return nullptr; }
  // The main form's frame on the screen, and the desktop on which it is kept.
  virtual WindowBounds GetMainWindowBounds() const { return {}; }
  virtual void SetMainWindowBounds(const WindowBounds&) {}
  virtual DesktopRect GetDesktop() const { return {0, 0, 1024, 768}; }
  // The print options: the date stamp; "NORM" or "INV"; "COL", "GRAY" or "BW" (a text that
  // begins with none of them, in any case, changes nothing).
  virtual bool GetPrintDateStamp() const { return MainWindowSections{}.printTime; }
  virtual void SetPrintDateStamp(bool) {}
  virtual std::string GetPrintImageText() const { return MainWindowSections{}.printInverted ? "INV" : "NORM"; }
  virtual void SetPrintImageText(const std::string&) {}
  virtual std::string GetPrintColorText() const { return MainWindowSections{}.printColor; }
  virtual void SetPrintColorText(const std::string&) {}
  // The screen printed with the options above; it never asks. Without a printer the page
  // goes to a PDF in the Image folder and 200 names it (TMain::PrintScreen).
  virtual void PrintScreen();
  // ---- the remote SYSTem rows: the present failure texts joined by "; " (empty without
  // failures or a main window).
  virtual std::string GetFailureText() const { return {}; }

  // ---- what the procedures and the remaining remote rows need of the window.
  // The external power sensor zeroed with the RF output off and the window disabled meanwhile;
  // "No main window" (200) without one.
  virtual void ZeroPowerSensor();
  // Screen updating: the process-wide switch; the window also shows it on its "Update" key
  // and its "Update Off" cell. Without a main window only the switch changes.
  virtual bool GetDisplayUpdate() const;
  virtual void SetDisplayUpdate(bool on);
  // The "ECal Characterization..." panel of the module procedures: shown or hidden, in its
  // warning colours or not, and its label's text.
  virtual void ShowECalProgress(bool) {}
  virtual void SetECalProgressWarning(bool) {}
  virtual void SetECalProgressText(const std::string&) {}
  // The in-line module configuration page's hide event taken away while a procedure shows the
  // page, and put back.
  virtual void UnhookIcmConfigEditHide() {}
  virtual void HookIcmConfigEditHide() {}
  // The program ends and starts again with its own command line.
  virtual void RestartProgram() {}
};

// The session's main window: the context's, or the stand-in for no context or one without a
// window.
MainWindowServices& WindowOf(const AnalyzerContext* context);
// The services of a main window, each row one call to the window's operation that its keys use
// too (main_window_window_services.cpp); the program puts them in its context.
std::unique_ptr<MainWindowServices> WindowServicesOf(TMain& main);

// The screen's settings (see above); "No main window" (200) without them.
TDisplayProperties& DisplayPropertiesOf(MainWindowServices& window);
TMarkerProperties& MarkerPropertiesOf(MainWindowServices& window);
// The bounds go to the window clamped onto its desktop (ClampWindowBounds).
void PlaceMainWindow(MainWindowServices& window, const WindowBounds& wanted);

}  // namespace orbel
