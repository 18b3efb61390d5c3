// The main window's one implementation of the services that remote control, automation, the
// engine and the procedures reach it by: each row is one call to the window's operation that
// the keys use too. What is the analyzer's the front ends reach through their context.
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/print/print_controller.h"
#include "display/display_update.h"
#include "foundation/instance/restart.h"

namespace orbel {
namespace {

// Adapts the main window to the MainWindowServices interface, so callers need not know TMain or
// its controllers. Nearly every row looks its controller up through main_ at the moment of the
// call, and the adapter keeps no state besides that reference. Values and failures therefore come
// straight from the controllers, exceptions included. The class is local to this file and is
// handed out only as the interface, by WindowServicesOf.
class WindowServices final : public MainWindowServices {
public:
  explicit WindowServices(TMain& main) : main_(main) {}
  bool HasHardwareWarnings() const override { return main_.Controllers().Status().HasHardwareWarnings(); }
  bool GetChannelMaximize() const override { return main_.Controllers().Arrangement().GetChannelMaximize(); }
  void SetChannelMaximize(bool on) override { main_.Controllers().Arrangement().SetChannelMaximize(on); }
  // The three remote rows differ only in the state they set: 0 for local, 1 for remote and 2 for
  // remote with lockout.
  void GoToLocal() override { main_.Controllers().Locks().SetRemoteState(0); }
  void GoToRemote() override { main_.Controllers().Locks().SetRemoteState(1); }
  void GoToRemoteLockout() override { main_.Controllers().Locks().SetRemoteState(2); }
  void Terminate() override { main_.Terminate(); }
  void SetMainWindowVisible(bool visible) override { main_.SetMainWindowVisible(visible); }
  void HideDisplay() override { main_.Controllers().Panels().HideDisplay(); }
  void ShowDisplay() override { main_.Controllers().Panels().ShowDisplay(); }
  // The caller owns the returned lock object.
  std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption,
                                                        const std::string& subCaption) override {
    return main_.Controllers().Locks().BeginMeasurementLock(caption, subCaption);
  }
  // A plain pointer to the window's module, not handed over to the caller; it can be null, so
  // check it before use. The same goes for the markers below.
  TDisplayProperties* DisplayProperties() override { return main_.Modules().display; }
  TMarkerProperties* MarkerProperties() override { return main_.Modules().markers; }
  WindowBounds GetMainWindowBounds() const override { return main_.Controllers().Placement().GetWindowBounds(); }
  void SetMainWindowBounds(const WindowBounds& bounds) override { main_.Controllers().Placement().SetWindowBounds(bounds); }
  DesktopRect GetDesktop() const override { return main_.Controllers().Placement().Desktop(); }
  // Comes from the checked state of the soft key when that key exists, otherwise from the stored
  // section. The setter updates both, so the two stay in step.
  bool GetPrintDateStamp() const override { return main_.Controllers().Print().DateStamp(); }
  void SetPrintDateStamp(bool on) override { main_.Controllers().Print().SetDateStamp(on); }
  std::string GetPrintImageText() const override { return main_.Controllers().Print().ImageText(); }
  // Only the start of the text counts: NORM turns inversion off and INV turns it on, so INVERT
  // works as well. Other text changes nothing and raises nothing.
  void SetPrintImageText(const std::string& text) override { main_.Controllers().Print().SetImageText(text); }
  std::string GetPrintColorText() const override { return main_.Controllers().Print().ColorText(); }
  // A text that names no known print colour leaves the current one in place without an error.
  void SetPrintColorText(const std::string& text) override { main_.Controllers().Print().SetColorText(text); }
  // True prints at once instead of showing the preview. With no default printer the screen is
  // saved as a PDF and an ExecutionError naming that file is raised, so a caller can get an
  // exception although a file was written.
  void PrintScreen() override { main_.Controllers().Print().PrintScreen(true); }
  std::string GetFailureText() const override { return JoinStatusErrors(main_.Controllers().Status().Errors()); }

  // ---- the screen image of the remote MMEMory command
  void SaveScreenImage(const std::string& path) override { main_.Controllers().Print().SaveScreenImage(path); }

  // ---- the procedures' rows
  void ZeroPowerSensor() override { main_.Controllers().Locks().ZeroPowerSensor(); }
  // The qualifier is needed: a bare GetDisplayUpdate() would find this method itself and recurse
  // without end.
  bool GetDisplayUpdate() const override { return orbel::GetDisplayUpdate(); }
  void SetDisplayUpdate(bool on) override { main_.Controllers().DisplaySetup().SetDisplayUpdate(on); }
  void ShowECalProgress(bool shown) override { main_.Controllers().ModuleKeys().ShowECalProgress(shown); }
  void SetECalProgressWarning(bool warning) override { main_.Controllers().ModuleKeys().SetECalProgressWarning(warning); }
  void SetECalProgressText(const std::string& text) override { main_.Controllers().ModuleKeys().SetECalProgressText(text); }
  void UnhookIcmConfigEditHide() override { main_.Controllers().ModuleKeys().UnhookIcmConfigEditHide(); }
  void HookIcmConfigEditHide() override { main_.Controllers().ModuleKeys().HookIcmConfigEditHide(); }
  void RestartProgram() override { RestartApplication(); }

private:
  // Not owned: the window must outlive this object.
  TMain& main_;
};

}  // namespace

std::unique_ptr<MainWindowServices> WindowServicesOf(TMain& main) { return std::make_unique<WindowServices>(main); }

}  // namespace orbel
