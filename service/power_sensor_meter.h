#pragma once
// What the service's power-meter procedures use of the external power meter: connect, one
// reading in watts at a frequency, disconnect. The program's meter (TPowerMeter) stands behind
// it; tests give scripted meters.
#include <string>

#include "link/power_meter/power_meter.h"

namespace orbel {

class PowerSensorMeter {
public:
  virtual ~PowerSensorMeter() = default;
  virtual bool Connect() = 0;
  // false when the reading failed.
  virtual bool Measure(double& watts, double frequency) = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // The connected sensor's model as its driver names it ("NRV-Z4"); empty when none.
  virtual std::string SensorModel() const = 0;
  // The loaded sensor network (adapter) file; "None" when none is loaded.
  virtual std::string AdapterFileName() const = 0;
};

// One reading in dBm; false when it failed or its value is not a finite level (a NaN, an
// overflow or no power at all), which the procedures treat alike.
bool MeasureDbm(PowerSensorMeter& meter, double& dbm, double frequency);
// The same level of a reading in watts; false when it is not a finite level.
bool DbmOfWatts(double watts, double& dbm);

// The program's meter; it must outlive this.
class TPowerMeterSensor final : public PowerSensorMeter {
public:
  explicit TPowerMeterSensor(TPowerMeter& meter) : meter_(meter) {}
  bool Connect() override { return meter_.Connect(); }
  bool Measure(double& watts, double frequency) override { return meter_.Measure(watts, frequency); }
  void Disconnect() override { meter_.Disconnect(); }
  bool Connected() const override { return meter_.Connected(); }
  std::string SensorModel() const override { return meter_.SensorModel(); }
  std::string AdapterFileName() const override { return meter_.AdapterFileName(); }

private:
  TPowerMeter& meter_;
};

}  // namespace orbel
