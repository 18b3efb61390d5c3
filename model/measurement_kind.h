#pragma once
// Measurement kinds: a trace has one; the channel passes their union per path to its range
// (the bits of TRawScanRange::MeasurementRequest).
namespace orbel {

enum MeasurementKind {
  kMeasSParameter = 1,
  kMeasRefWave = 2,
  kMeasTestWave = 4,
  kMeasPowerSensor = 8,
  kMeasVoltmeter1 = 16,
  kMeasVoltmeter2 = 32,
};
inline constexpr int kMeasWaves = kMeasRefWave | kMeasTestWave;
inline constexpr int kMeasVoltmeters = kMeasVoltmeter1 | kMeasVoltmeter2;

constexpr bool IsMeasurementKind(int kind) {
  return kind == kMeasSParameter || kind == kMeasRefWave || kind == kMeasTestWave || kind == kMeasPowerSensor ||
         kind == kMeasVoltmeter1 || kind == kMeasVoltmeter2;
}

}  // namespace orbel
