#pragma once
// The main window's status bar and the instrument's status it shows: the ready cell with the
// engine's connection events, the error cell from the power trip, the reference lock and the
// factory calibration, the date, cycle-time and sweep-state cells on the once-a-second clock,
// the power-sensor cell with its time-out, the serial number, and the scripted module's
// temperature requests. Owned by the main window (TMain::Controllers().Status()).
#include <functional>
#include <string>
#include <utility>

#include "app/instrument_status.h"
#include "app/window/status_bar.h"
#include "platform/event_loop.h"

namespace orbel {

class TMain;
class TScanner;
struct MainWindowModules;

class StatusController {
public:
  // `readoutsChanged` runs after the device readouts were refreshed: the window's keys, axes
  // and soft keys that show them follow.
  StatusController(TMain& main, const MainWindowModules& modules, std::function<void()> readoutsChanged);
  ~StatusController();
  StatusController(const StatusController&) = delete;
  StatusController& operator=(const StatusController&) = delete;

  TStatusBar& Bar() { return bar_; }
  const TStatusBar& Bar() const { return bar_; }
  // The five status texts of the error cell, and whether any is set.
  const StatusErrorTexts& Errors() const { return errors_; }
  bool HasHardwareWarnings() const { return HasStatusErrors(errors_); }
  // The window's caption, from the device's title.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

  // The engine's connection, power-trip and reference-lock events lead here; the shut-down
  // removes them.
  void InstallScannerEvents();
  void RemoveScannerEvents();
  // The once-a-second update of the date, cycle-time and sweep-state cells, run now and then
  // on the loop's clock; StopTimers ends it with the other timers.
  void StartSystemClock();
  void StopTimers();
  void SystemTimeTimer();
  // The power-sensor cell shows a text for kPowerMeterStatusTimeout; its time-out: the cell goes.
  void ShowPowerSensorStatus(const std::string& text);
  void PowerMeterStatusTimeoutTimer();
  // The error cell from the five status texts, and the module's status indicator with it.
  void UpdateErrorCell();
  // The engine's power trip (with the tripped ports), its end, and the reference lock.
  void PowerTripChanged();
  void PowerTripCleared();
  void ReferenceLockChanged();
  // The engine's connection events: instrument found, sweep started, sweep stopped.
  void ShowLoading();
  void ShowReady();
  void ShowNotReady();
  void UpdateFactoryCalStatus();
  void RefreshDeviceReadouts();
  // The scripted module's temperature request, sent again at every tick while it runs.
  void TemperatureTimer();
  bool TemperatureTimerRunning() const { return temperatureTimer_ != 0; }

private:
  void StopTimer(platform::TimerId& timer);
  // The window's sweep engine (its context's), null while none is made.
  TScanner* Engine() const;

  TMain& main_;
  const MainWindowModules& modules_;
  std::function<void()> readoutsChanged_;
  TStatusBar bar_;
  StatusErrorTexts errors_;
  std::string caption_;
  bool ready_ = false;
  platform::TimerId systemTimer_ = 0, temperatureTimer_ = 0, powerMeterStatusTimer_ = 0;
};

}  // namespace orbel
