#pragma once
// The emulated module's source offset so that the factory test's 10 dBm level needs attenuator
// step 0 and 1 dB of DAC at the top frequency: the fixtures measure what the port delivers
// there, in-process or in the composed program alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/waiting_for.h"
#include "instrument/service_access.h"
#include "model/scan_range.h"

namespace orbel::test {

// The DAC's decibels scaled to the PXI family's steepness: the test level adjustment learns the
// slope only from a move above 0.05 dB, which the bench's own DAC never makes.
inline constexpr const char* kFamilyDacScale = " scale 23";

// The bench's power at port 1..2 (watts, and its frequency); false when it has none.
using BenchPortPowerReader = std::function<bool(int port, double& watts, double& frequency)>;

// The power (dBm) port 0..1 delivers at the top of the channel's sweep with the attenuator at
// the code and the DAC at its start code.
inline double TopOfSweepDbm(ServiceAccess& service, TScanRange& range, TWaitingFor& waits,
                            const BenchPortPowerReader& read, int port, int atten) {
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(atten);
  service.SetRfPowerDacByOffset(0);
  range.SetFixedPoint(port, range.Plan().Count() - 1);
  double watts = 0, frequency = 0;
  const bool swept2 = waits.WaitMeasurement(range.Raw()) && waits.WaitMeasurement(range.Raw());
  EXPECT_TRUE(swept2 && read(port + 1, watts, frequency));
  range.ClearFixedPoint();
  service.SetRfPowerControlState(false);
  return 10 * std::log10(watts * 1000);
}

// Offsets port 0..1's source (with the terms, plus extra dB) so that the test level needs step 0
// and 1 dB of DAC at the top of the channel's sweep; the offset given.
inline double OffsetBenchSource(const std::function<bool(const std::string&)>& command, ServiceAccess& service,
                                TScanRange& range, TWaitingFor& waits, const BenchPortPowerReader& read,
                                double testLevel, int port, double extra = 0, const std::string& terms = "") {
  const std::string name = "source error port" + std::to_string(port + 1) + terms + kFamilyDacScale;
  EXPECT_TRUE(command(name)) << name;
  const double offset = testLevel - 1 - TopOfSweepDbm(service, range, waits, read, port, 0) + extra;
  EXPECT_TRUE(command(name + " offset " + std::to_string(offset))) << name;
  return offset;
}

}  // namespace orbel::test
