// The measurement lock and the power-sensor zeroing of the main window.
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/errors.h"
#include "link/power_meter.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {

std::unique_ptr<MeasurementLock> TMain::BeginMeasurementLock(const std::string& caption,
                                                             const std::string& subCaption) {
  TKivButtonBar& page = SoftKeyPages().Page(PageId::bbMeasLockCancel);
  TKivButtonBar* front = FrontPage();
  // A lock begun under a running one keeps the page the first one came from.
  if (!measurementLock_) lockReturnPage_ = front != &page ? front : nullptr;
  page.TopButton().SetCaption(caption);
  page.TopButton().SetSubCaption(subCaption);
  page.SetTopmost(true);
  leftPartEnabled_ = false;
  lockState_ = 1;
  auto lock = std::make_unique<MeasurementLock>();
  measurementLock_ = lock.get();
  PanelsChanged();
  return lock;
}

void TMain::EndMeasurementLock() {
  measurementLock_ = nullptr;
  leftPartEnabled_ = true;
  lockState_ = 0;
  TKivButtonBar* back = lockReturnPage_ ? lockReturnPage_ : &SoftKeyPages().Page(PageId::bbMain);
  lockReturnPage_ = nullptr;
  back->SetTopmost(true);
  PanelsChanged();
}

void TMain::CancelMeasurementLock() {
  if (measurementLock_) measurementLock_->Cancel();
}

void TMain::RunPowerSensorZeroing(const std::function<void()>& zero) {
  TScanner* scanner = InstalledScanner();
  const bool rfOn = scanner && scanner->Settings().RFOut;
  // Restores what the zeroing changed, also when the meter raises or the program shuts down.
  struct Restore {
    TMain& main;
    TScanner* scanner;
    bool rfOn, leftPart, softKeys;
    ~Restore() {
      main.windowEnabled_ = true;
      main.leftPartEnabled_ = leftPart;
      main.softKeysEnabled_ = softKeys;
      main.PanelsChanged();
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

void TMain::ZeroPowerSensor() {
  TPowerMeter* meter = modules_.powerMeter;
  if (!meter) throw NoPowerMeter();
  RunPowerSensorZeroing([meter] { meter->Zero(); });
}

}  // namespace orbel
