#include "app/main_window_services.h"

#include "display/display_update.h"
#include "foundation/errors.h"
#include "instrument/analyzer_context.h"

namespace orbel {

namespace {

class NoMainWindow final : public MainWindowServices {
public:
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
};

}  // namespace

MainWindowServices& WindowOf(const AnalyzerContext* context) {
  // One object serves every context without a window; it holds no state of its own.
  static NoMainWindow standIn;
  return context && context->window ? *context->window : standIn;
}

MeasurementLock::~MeasurementLock() {
  // A default-made lock has no end function. One that is set must not throw, because it runs in a
  // destructor.
  if (end_) end_();
}

void MainWindowServices::SaveScreenImage(const std::string&) { throw MainWindowMissing(); }
void MainWindowServices::PrintScreen() { throw MainWindowMissing(); }
void MainWindowServices::ZeroPowerSensor() { throw MainWindowMissing(); }
bool MainWindowServices::GetDisplayUpdate() const { return orbel::GetDisplayUpdate(); }
void MainWindowServices::SetDisplayUpdate(bool on) { orbel::SetDisplayUpdate(on); }

TDisplayProperties& DisplayPropertiesOf(MainWindowServices& window) {
  TDisplayProperties* display = window.DisplayProperties();
  if (!display) throw MainWindowMissing();
  return *display;
}
TMarkerProperties& MarkerPropertiesOf(MainWindowServices& window) {
  TMarkerProperties* markers = window.MarkerProperties();
  if (!markers) throw MainWindowMissing();
  return *markers;
}
void PlaceMainWindow(MainWindowServices& window, const WindowBounds& wanted) {
  window.SetMainWindowBounds(ClampWindowBounds(wanted, window.GetDesktop()));
}

}  // namespace orbel
