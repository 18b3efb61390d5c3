// The LO output power calibration: the meter on the LO output reads its power over a linear
// sweep from 3.9 GHz at seven LO DAC codes spread over the DAC's range; on the user's
// confirmation the seven lists are written into the LO memory.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "service/power_sensor_meter.h"
#include "service/procedure_channel.h"
#include "service/service.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

constexpr double kLoStart = 3.9e9;      // Hz
constexpr double kLoPointStep = 41e6;   // Hz, about one point per step
constexpr double kLoScaleDiv = 4;       // dB per division
// The codes measured, as fractions of the DAC's full scale, in ascending order.
constexpr std::array<double, 7> kLoDacFractions = {0, 0.05, 0.12, 0.25, 0.45, 0.7, 1.0};

}  // namespace

void TService::RunLoPowerCal() { RunLoPowerCalibration(); }

void TService::RunLoPowerCalibration() {
  if (!TDevice::Installed()) return;
  const TDevice& device = TDevice::Instance();
  if (!device.FreqExtCapable || device.FreqExtType != 0) return;
  PresetSession(session_);
  TStimulusRange& plan = GetActiveScanRange(Channels()).Plan();
  plan.SetStartFrequency(kLoStart);
  const double points = std::trunc((plan.FrequencyStop - plan.FrequencyStart) / kLoPointStep) + 1;
  plan.SetPoints(std::isfinite(points) ? static_cast<int>(std::clamp(points, 2.0, 1e6)) : 2);
  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(1);
  SetProcedureTrace(AsTrace(channel.Trace(0)), {kMeasPowerSensor, 0, 0, kLoScaleDiv, 0, -1});
  // The LO DAC by hand from the body's start until the dialog closes (a shut-down raises from
  // its waits).
  struct LoDacOff {
    TService& service;
    bool on = false;
    ~LoDacOff() {
      if (on) service.SetLoDacControl(false);
    }
  } lo{*this};
  RunWithMeter("LO Port Power Cal", [this, &lo] {
    lo.on = true;
    SetLoDacControl(true);
    LoPowerCalibrationTimer();
  });
}

void TService::LoPowerCalibrationTimer() {
  dialog_.SetStartTimerEnabled(false);
  if (dialog_.Closed()) return;
  TScanner* engine = Engine();
  const int fullScale = engine ? engine->Power().DacFullScale() : model_.DacFullScale;
  std::array<std::vector<double>, kLoDacFractions.size()> tables;
  for (std::size_t k = 0; k < tables.size(); ++k)
    if (!MeasureLoPowerAtDac(static_cast<int>(std::trunc(fullScale * kLoDacFractions[k])), tables[k])) return;
  if (ShowMessageBoxT("LO Port Power Calibration Ready\nWrite EEPROM ?\n", "LO Power Calibration Complete.",
                      MB_OKCANCEL) != IDOK) {
    dialog_.Close(ModalResult::Cancel);
    return;
  }
  dialog_.SetMessage("Save LO Power Calibration Data to EEPROM...");
  // A confirmed write that succeeded ends with OK, a failed one (its box shown) with Cancel.
  dialog_.Close(WriteLoPowerCalibration(tables) ? ModalResult::Ok : ModalResult::Cancel);
}

}  // namespace orbel
