#pragma once
// The service bench with a power meter: the service bench host with the emulated NRP-Z sensor
// reading what port 1 delivers through the program's meter, which the service object uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/channel/channel_accessors.h"
#include "service/power_sensor_meter.h"
#include "service/range_sweep_wait.h"
#include "support/link/meter_over_libraries.h"
#include "support/platform/emulated_sensor.h"

#include "service_bench_host.h"

namespace orbel::test {

// The program's meter with a hook before each reading (which may script the sensor, close the
// dialog or fail the reading) and the bench's port power recorded at each reading.
class BenchMeter final : public PowerSensorMeter {
public:
  explicit BenchMeter(TPowerMeter& meter) : meter_(meter) {}
  // The bench whose port power each reading records, known once the host is made.
  void SetBench(SweptChannels* swept) { swept_ = swept; }
  bool Connect() override { return meter_.Connect(); }
  bool Measure(double& watts, double frequency) override {
    if (beforeRead && !beforeRead()) return false;
    Bench at;
    if (swept_) swept_->BenchPortPower(1, at.watts, at.frequency);
    bench.push_back(at);
    if (!meter_.Measure(watts, frequency)) return false;
    if (adjustReading) adjustReading(watts);
    return true;
  }
  void Disconnect() override { meter_.Disconnect(); }
  bool Connected() const override { return meter_.Connected(); }
  std::string SensorModel() const override { return meter_.SensorModel(); }
  std::string AdapterFileName() const override { return meter_.AdapterFileName(); }

  std::function<bool()> beforeRead;  // false fails the reading
  std::function<void(double& watts)> adjustReading;  // may change a good reading
  struct Bench {
    double watts = 0, frequency = 0;
  };
  std::vector<Bench> bench;

private:
  TPowerMeterSensor meter_;
  SweptChannels* swept_ = nullptr;
};

// The sensor and the meter, made before the host's service object that holds the meter.
struct BenchMeterParts {
  EmulatedSensor sensor;
  MeterOverLibraries libraries;
  BenchMeter meter{libraries.meter};
};

class ServiceBench : protected BenchMeterParts, public ServiceBenchHost {
protected:
  ServiceBench() : ServiceBenchHost(&meter) {
    meter.SetBench(&swept);
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept.env.resourceName + " port1");
    libraries.meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  }
  ~ServiceBench() override {
    Range(0).ClearFixedPoint();
    libraries.meter.Disconnect();
  }
  void Start() {
    Connect();
    ASSERT_TRUE(Sweeps(2));
    ASSERT_TRUE(meter.Connect());
  }
  // n requested sweeps of channel 1 ended (its traces are the trace folder's, which count none).
  bool Sweeps(int n) {
    for (int k = 0; k < n; ++k)
      if (!WaitForRangeSweep(Range(0), 30, [] { return false; })) return false;
    return true;
  }
  double Frequency(int i) { return Range(0).Raw().RawPoint(i)->PortFrequency[0]; }

  // Port 1's source 3 dB low with its DAC scaled to the PXI family's steepness: the test level
  // adjustment starts from the family's estimate (-500 codes per dB) and learns the slope only
  // from a move above 0.05 dB, which the bench's own DAC (near -11500 codes per dB) never makes
  // from the shortfall under 1 dB that the attenuator's 1 dB codes leave.
  static constexpr const char* kLowFamilySource = "source error port1 offset -3 scale 23";
};

}  // namespace orbel::test
