/*
 * Turns the instrument's records into averaged temperatures, supply current and block flags.
 */
#include "sweep/scanner/engine_status.h"

namespace orbel {

void TEngineStatus::AddMeasuredValues(const TReply& record, bool currentMonitor) {
  // Both module temperatures share this count. It stops growing at the depth, so at depth 24 a
  // report finally weighs 1/25, and at depth 0 it replaces the last one.
  const double n = temperatureCount_;
  temperature_ = (record.BigEndianTemperature(4) + n * temperature_) / (n + 1);
  temperatures_[0] = (record.BigEndianTemperature(8) + n * temperatures_[0]) / (n + 1);
  if (temperatureCount_ < temperatureDepth_) ++temperatureCount_;
  if (currentMonitor) supplyCurrent_ = record.U16(12) * 2.81 / 65535;
}

void TEngineStatus::SetExtenderTemperatures(const TReply& record) {
  temperatures_[1] = record.BigEndianTemperature(4);
  temperatures_[2] = record.BigEndianTemperature(6);
  extTemperaturesValid_ = true;
}

void TEngineStatus::SetBlocks(std::uint16_t blocks) {
  voltmeterBlock_ = (blocks & 1) != 0;
  // A word of 4 sets entry 1 alone: 4 >> 2 & 1 is 1, 4 >> 1 & 1 is 0.
  for (std::size_t p = 0; p < 2; ++p) extenderBlock_[p] = (blocks >> (p + 1) & 1) != 0;
}

}  // namespace orbel

namespace orbel {

double AnalyzerTemperature(const TEngineStatus& status, long long sensor) {
  return sensor == 1 ? status.Temperature() : sensor == 2 ? status.Temperatures()[0] : 0.0;
}

}  // namespace orbel
