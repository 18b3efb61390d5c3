// The main window's status bar: the cells the engine's events, the clock and the power sensor
// write, and the error cell with the module's status indicator.
#include "app/window/status_controller.h"

#include <ctime>
#include <string>

#include "app/main_window.h"
#include "app/keys/key_context.h"
#include "app/keys/main_window_keys.h"
#include "app/startup/life_cycle_steps.h"
#include "calkit/cal_abort.h"
#include "display/display_properties.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/text_format.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

// The cycle time's readout: three digits in engineering form and the seconds' symbol.
std::string CycleTimeText(double seconds) { return FormatReadoutPadded(3, false, true, true, seconds) + UnitSymbol(3); }

}  // namespace

StatusController::StatusController(TMain& main, const MainWindowModules& modules,
                                   std::function<void()> readoutsChanged)
    : main_(main), modules_(modules), readoutsChanged_(std::move(readoutsChanged)) {}

StatusController::~StatusController() { StopTimers(); }

TScanner* StatusController::Engine() const { return KeyContext(main_).Engine(); }

void StatusController::StartSystemClock() {
  SystemTimeTimer();
  if (platform::hasMainLoop())
    systemTimer_ = platform::mainLoop().startPeriodic(kSystemTimeInterval, [this] { SystemTimeTimer(); });
}

void StatusController::StopTimers() {
  StopTimer(systemTimer_);
  StopTimer(temperatureTimer_);
  StopTimer(powerMeterStatusTimer_);
}

void StatusController::StopTimer(platform::TimerId& timer) {
  if (timer && platform::hasMainLoop()) platform::mainLoop().stopTimer(timer);
  timer = 0;
}

void StatusController::InstallScannerEvents() {
  TScanner* scanner = Engine();
  if (!scanner) return;
  scanner->OnStarted = [this] { ShowReady(); };
  scanner->OnStopped = [this] { ShowNotReady(); };
  scanner->OnDeviceFound = [this](TScanner&, TDevice&) { ShowLoading(); };
  scanner->OnMeasuredValues = [] {};
  scanner->OnPowerTrip = [this] { PowerTripChanged(); };
  scanner->OnRFOn = [this] { PowerTripCleared(); };
  scanner->OnRefLockChanged = [this] { ReferenceLockChanged(); };
}

void StatusController::RemoveScannerEvents() {
  TScanner* scanner = Engine();
  if (!scanner) return;
  for (auto* event : {&scanner->OnStarted, &scanner->OnStopped, &scanner->OnMeasuredValues, &scanner->OnPowerTrip,
                      &scanner->OnRFOn, &scanner->OnRefLockChanged})
    *event = nullptr;
  scanner->OnDeviceFound = nullptr;
}

void StatusController::SystemTimeTimer() {
  if (!modules_.display) return;
  const DisplaySettings& d = modules_.display->Settings();
  const std::time_t now = modules_.wallClock ? modules_.wallClock() : std::time(nullptr);
  const std::string date = DateTimeText(d.SystemDateEnable, d.SystemTimeEnable, now, modules_.shortDate);
  if (!d.SystemDateEnable && !d.SystemTimeEnable) {
    bar_.SetVisible(StatusCell::DateTime, false);
  } else if (date != bar_.Text(StatusCell::DateTime) || !bar_.Visible(StatusCell::DateTime)) {
    bar_.SetVisible(StatusCell::DateTime, true);
    bar_.SetText(StatusCell::DateTime, date);
  }
  const TScanner* scanner = Engine();
  if (!d.CycleTimeEnable) {
    bar_.SetVisible(StatusCell::CycleTime, false);
  } else if (scanner) {
    const std::string cycle = CycleTimeText(scanner->Cycles().CycleTime());
    if (cycle != bar_.Text(StatusCell::CycleTime)) {
      bar_.SetVisible(StatusCell::CycleTime, true);
      bar_.SetText(StatusCell::CycleTime, cycle);
    }
  }
  if (scanner) {
    const std::string state = scanner->GetSweepStateText();
    if (state != bar_.Text(StatusCell::ScannerStatus)) {
      bar_.SetVisible(StatusCell::ScannerStatus, true);
      bar_.SetText(StatusCell::ScannerStatus, state);
    }
  }
}

void StatusController::ShowPowerSensorStatus(const std::string& text) {
  bar_.SetText(StatusCell::PowerSensor, text);
  bar_.SetVisible(StatusCell::PowerSensor, true);
  StopTimer(powerMeterStatusTimer_);
  if (platform::hasMainLoop())
    powerMeterStatusTimer_ = platform::mainLoop().startTimer(kPowerMeterStatusTimeout, [this] {
      powerMeterStatusTimer_ = 0;
      PowerMeterStatusTimeoutTimer();
    });
}

void StatusController::PowerMeterStatusTimeoutTimer() {
  StopTimer(powerMeterStatusTimer_);
  bar_.SetVisible(StatusCell::PowerSensor, false);
  bar_.SetText(StatusCell::PowerSensor, {});
}

void StatusController::UpdateErrorCell() {
  const bool errors = HasStatusErrors(errors_);
  if (errors) {
    bar_.SetVisible(StatusCell::Error, true);
    bar_.SetText(StatusCell::Error, JoinStatusErrors(errors_));
  } else {
    bar_.SetText(StatusCell::Error, {});
    bar_.SetVisible(StatusCell::Error, false);
  }
  if (modules_.sweep) modules_.sweep->SetStatusIndicator(StatusIndicatorCode(errors, ready_));
}

void StatusController::PowerTripChanged() {
  if (const TScanner* scanner = Engine()) {
    main_.Controllers().SoftKeys().Keys().SetSubCaption("btRFOut", OnOffText(scanner->Settings().RFOut));
    main_.Controllers().SoftKeys().Keys().SetMenuChecked("miRFOut", scanner->Settings().RFOut);
    errors_.powerTrip = PowerTripText(scanner->Status().PowerTripped());
  }
  UpdateErrorCell();
}

void StatusController::PowerTripCleared() {
  errors_.powerTrip.clear();
  UpdateErrorCell();
}

void StatusController::ReferenceLockChanged() {
  const TScanner* scanner = Engine();
  errors_.refLock = !scanner || scanner->Status().RefLocked() ? std::string() : TranslateText("Ref Not Locked");
  UpdateErrorCell();
}

void StatusController::ShowLoading() {
  ready_ = false;
  bar_.SetState(StatusCell::Ready, TranslateText("Loading"), false);
  errors_ = {};
  UpdateErrorCell();
}

void StatusController::ShowReady() {
  ready_ = true;
  bar_.SetState(StatusCell::Ready, TranslateText("Ready"), false);
  RefreshDeviceReadouts();
  TScanner* scanner = Engine();
  if (scanner && modules_.device && modules_.device->HardwareFamily == kTemperatureRequestFamily) {
    scanner->RequestMeasuredValues();
    if (!temperatureTimer_ && platform::hasMainLoop())
      temperatureTimer_ = platform::mainLoop().startPeriodic(kTemperatureInterval, [this] { TemperatureTimer(); });
  }
  RunIfSet(modules_.closeSplash);
  UpdateFactoryCalStatus();
  UpdateErrorCell();
}

void StatusController::ShowNotReady() {
  ready_ = false;
  bar_.SetState(StatusCell::Ready, TranslateText("Not Ready"), true);
  AbortCalMeasurement();
  RefreshDeviceReadouts();
}

void StatusController::TemperatureTimer() {
  if (TScanner* scanner = Engine()) scanner->RequestMeasuredValues();
}

void StatusController::UpdateFactoryCalStatus() {
  const TScanner* scanner = Engine();
  if (!scanner || !modules_.device) return;
  UpdateFactoryCalTexts(FactoryCalFactsOf(*modules_.device, *scanner), errors_);
}

void StatusController::RefreshDeviceReadouts() {
  const TScanner* scanner = Engine();
  // A closed link reports no serial number, whatever the module's information block said.
  if (scanner && scanner->Started() && scanner->HasSerialNumber()) {
    bar_.SetText(StatusCell::SerialN, "N" + scanner->GetSerialNumber());
  } else {
    bar_.SetText(StatusCell::SerialN, {});
    bar_.SetText(StatusCell::Temperature, {});
  }
  if (modules_.device) caption_ = modules_.device->GetTitle();
  RunIfSet(readoutsChanged_);
}

}  // namespace orbel
