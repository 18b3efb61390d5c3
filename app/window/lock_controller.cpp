// The main window's locks: the measurement lock, the offset adjustment's lock, the remote
// states and the power-sensor zeroing.
#include "app/window/lock_controller.h"

#include "app/keys/soft_key_pages.h"
#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "app/startup/life_cycle_steps.h"
#include "foundation/errors.h"
#include "link/power_meter/power_meter.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

std::unique_ptr<MeasurementLock> LockController::BeginMeasurementLock(const std::string& caption,
                                                             const std::string& subCaption) {
  TKivButtonBar& page = main_.Controllers().SoftKeys().Pages().Page(PageId::bbMeasLockCancel);
  TKivButtonBar* front = main_.Controllers().SoftKeys().FrontPage();
  // A lock begun under a running one keeps the page the first one came from.
  if (!measurementLock_) lockReturnPage_ = front != &page ? front : nullptr;
  page.TopButton().SetCaption(caption);
  page.TopButton().SetSubCaption(subCaption);
  page.SetTopmost(true);
  leftPartEnabled_ = false;
  lockState_ = 1;
  auto lock = std::make_unique<MeasurementLock>([this] { EndMeasurementLock(); });
  measurementLock_ = lock.get();
  PanelsChanged();
  return lock;
}

void LockController::EndMeasurementLock() {
  measurementLock_ = nullptr;
  leftPartEnabled_ = true;
  lockState_ = 0;
  TKivButtonBar* back = lockReturnPage_ ? lockReturnPage_ : &main_.Controllers().SoftKeys().Pages().Page(PageId::bbMain);
  lockReturnPage_ = nullptr;
  back->SetTopmost(true);
  PanelsChanged();
}

void LockController::CancelMeasurementLock() {
  if (measurementLock_) measurementLock_->Cancel();
}

void LockController::RunPowerSensorZeroing(const std::function<void()>& zero) {
  TScanner* scanner = KeyContext(main_).Engine();
  const bool rfOn = scanner && scanner->Settings().RFOut;
  // Restores what the zeroing changed, also when the meter raises or the program shuts down.
  struct Restore {
    LockController& locks;
    TScanner* scanner;
    bool rfOn, leftPart, softKeys;
    ~Restore() {
      locks.windowEnabled_ = true;
      locks.leftPartEnabled_ = leftPart;
      locks.softKeysEnabled_ = softKeys;
      locks.PanelsChanged();
      if (!scanner || scanner->Settings().RFOut == rfOn) return;
      try {
        scanner->SetRfOut(rfOn);
      } catch (...) {
        // An engine that refuses now keeps the zeroing's failure in front.
      }
    }
  };
  if (scanner) scanner->SetRfOut(false);
  Restore restore{*this, scanner, rfOn, leftPartEnabled_, softKeysEnabled_};
  // The whole window: the panels the front end disables, and the flag for the rest.
  windowEnabled_ = false;
  leftPartEnabled_ = false;
  softKeysEnabled_ = false;
  PanelsChanged();
  zero();
}

void LockController::ZeroPowerSensor() {
  TPowerMeter* meter = modules_.powerMeter;
  if (!meter) throw NoPowerMeter();
  RunPowerSensorZeroing([meter] { meter->Zero(); });
}

void LockController::PanelsChanged() const { RunIfSet(panelsChanged_); }

void LockController::BeginOffsetAdjustLock() {
  leftPartEnabled_ = false;
  softKeysEnabled_ = false;
  lockState_ = 2;
  main_.Controllers().DisplaySetup().SetDisplayUpdate(false);
  offsetAdjustProgressShown_ = true;
  PanelsChanged();
}

void LockController::EndOffsetAdjustLock(bool displayUpdate) {
  leftPartEnabled_ = true;
  softKeysEnabled_ = true;
  lockState_ = 0;
  main_.Controllers().DisplaySetup().SetDisplayUpdate(displayUpdate);
  offsetAdjustProgressShown_ = false;
  PanelsChanged();
}

void LockController::SetRemoteState(int state) {
  // A value outside the three states would leave the keyboard handling without a rule.
  if (state < 0 || state > 2 || state == lockState_) return;
  lockState_ = state;
  leftPartEnabled_ = state == 0;
  if (TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page(state == 0 ? "bbMain" : "bbRemoteState")) page->SetTopmost(true);
  if (state != 0) main_.Controllers().SoftKeys().Keys().SetEnabled("btRemoteState1", state == 1);
  PanelsChanged();
}

}  // namespace orbel
