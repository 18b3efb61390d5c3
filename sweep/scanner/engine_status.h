#pragma once
// What the engine knows of the instrument's condition: the temperatures and supply current it
// reports (averaged over the last reports), the power trip, the reference lock, the fitted
// blocks and the extender fault, and the verdicts of the start-up checks (factory tables,
// frequency and ADC alignment). The engine owns it and changes it from the records it receives
// and the checks it runs; everyone else reads it.
#include "link/link_records.h"

#include <array>

namespace orbel {

// The start-up checks' verdicts; true until a check finds a table missing or an alignment failed.
struct TStartupChecks {
  bool RFSlopeCalOk = true, LOSlopeCalOk = true, LOPowerCalOk = true, RFALCCalOk = true;
  bool FreqAlignOk = true;
  bool ADCAlignOk = true;
  bool RFLMXPowerCalOk = true, LOLMXPowerCalOk = true;
};

class TEngineStatus;

// The analyzer's temperature that the remote and automation front ends read: sensor 1 the
// averaged module temperature, sensor 2 the second sensor's, any other number 0.0.
double AnalyzerTemperature(const TEngineStatus& status, long long sensor);

class TEngineStatus {
public:
  // Degrees Celsius of the module, averaged over the last reports.
  double Temperature() const { return temperature_; }
  // [0] the module's second sensor (averaged), [1] and [2] the extenders' (the last report).
  const std::array<double, 3>& Temperatures() const { return temperatures_; }
  // Whether an extender temperature report arrived since the last request for a fresh one.
  bool ExtTemperaturesValid() const { return extTemperaturesValid_; }
  // The number of reports the temperature average runs over.
  int TemperatureDepth() const { return temperatureDepth_; }
  // A, of the models with a current monitor; 0 else.
  double SupplyCurrent() const { return supplyCurrent_; }
  // The sources whose output tripped, ports 1 and 2.
  const std::array<bool, 2>& PowerTripped() const { return powerTripped_; }
  bool RefLocked() const { return refLocked_; }
  bool VoltmeterBlock() const { return voltmeterBlock_; }
  const std::array<bool, 2>& ExtenderBlock() const { return extenderBlock_; }
  bool ExtenderFault() const { return extenderFault_; }
  const TStartupChecks& Checks() const { return checks_; }

  // ---- the engine's changes ----
  // The number of reports the temperature average runs over (0: the last report alone).
  void SetTemperatureDepth(int depth) { temperatureDepth_ = depth; }
  // The next report starts the average afresh.
  void RestartTemperatureAverage() { temperatureCount_ = 0; }
  // A measured-values record: the module's temperatures join their average, and the supply
  // current is read when the model monitors it.
  void AddMeasuredValues(const TReply& record, bool currentMonitor);
  // An extender temperatures record.
  void SetExtenderTemperatures(const TReply& record);
  // A fresh extender report is awaited: the last one no longer counts.
  void ForgetExtenderTemperatures() { extTemperaturesValid_ = false; }
  void SetPowerTripped(const std::array<bool, 2>& tripped) { powerTripped_ = tripped; }
  void SetRefLocked(bool locked) { refLocked_ = locked; }
  // The block word of the start-up: bit 0 the voltmeter, bits 1 and 2 the extender blocks.
  void SetBlocks(std::uint16_t blocks);
  void SetVoltmeterBlock(bool fitted) { voltmeterBlock_ = fitted; }
  void SetExtenderBlock(const std::array<bool, 2>& fitted) { extenderBlock_ = fitted; }
  void SetExtenderFault(bool fault) { extenderFault_ = fault; }
  TStartupChecks& MutableChecks() { return checks_; }

private:
  friend struct TScannerTestAccess;

  double temperature_ = 0;
  std::array<double, 3> temperatures_{};
  bool extTemperaturesValid_ = false;
  int temperatureCount_ = 0;
  int temperatureDepth_ = 24;
  double supplyCurrent_ = 0;
  std::array<bool, 2> powerTripped_{};
  bool refLocked_ = true;
  bool voltmeterBlock_ = false;
  std::array<bool, 2> extenderBlock_{};
  bool extenderFault_ = false;
  TStartupChecks checks_;
};

}  // namespace orbel
