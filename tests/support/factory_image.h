#pragma once
// Builds the factory memory image of an analyzer: directory, RF power calibration (any DAC
// type, plain or compressed rows), system calibration with the receiver-gain block behind it,
// IF switching record, frequency adjustment. The parser's tests read it, and the emulated
// module serves the same layout. Standard C++ only, with its own CRC-32, so that it checks
// the parser's rather than sharing it.
#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbel::test {

struct TFactoryImageConfig {
  std::uint32_t MemorySize = 1015808;  // the PXI module's
  std::uint8_t FreqAdjust = 0x5A;

  // RF power calibration at 64.
  std::uint16_t DacType = 12;
  std::int16_t PowerPlan = 33;
  std::int32_t TopMHz = 9000;
  std::int32_t ReferencePowerMilliDb = 10000;
  std::uint16_t StepCount = 40;                         // L
  std::vector<std::uint16_t> CalibratedSteps = {0, 10, 20};
  std::uint16_t DacOffset = 6554;
  std::array<std::uint16_t, 4> DacPoints = {8000, 20000, 8000, 20000};  // A0, B0, A1, B1
  std::array<bool, 2> RfPortPresent = {true, true};
  std::array<std::string, 2> RfDate = {"2026/01/15", "2026/01/16"};
  std::array<std::int16_t, 2> RfTemperature = {23, 24};
  // The grid the plan gives (the caller expands it); rows hold one value per grid point.
  std::vector<double> PowerGrid;
  // dBm of attenuator step i; dB of DAC points A, B and of the low limit over the step power
  // for calibrated step k; source amplitude correction in dB.
  std::function<double(int port, int step, double f)> StepPower = [](int, int step, double) {
    return 10.0 - step;
  };
  std::function<double(int port, int k, double f)> DacPowerA = [](int, int, double) { return 1.0; };
  std::function<double(int port, int k, double f)> DacPowerB = [](int, int, double) { return 3.0; };
  std::function<double(int port, int k, double f)> LowLimitPower = [](int, int, double) { return -6.0; };
  std::function<double(int port, double f)> Amplitude = [](int, double) { return 0.0; };

  // System calibration (version 2: three terms), at the directory's address.
  std::uint32_t SystemAddress = 0x20000;
  std::uint16_t SystemVersion = 2;
  std::int16_t SystemPlan = 33;
  std::array<bool, 2> SystemPortPresent = {true, true};
  std::array<std::string, 2> SystemDate = {"2026/01/17", "2026/01/18"};
  std::array<std::int16_t, 2> SystemTemperature = {25, 26};
  std::vector<double> SystemGrid;
  std::function<std::complex<double>(int port, int term, double f)> SystemTerm =
      [](int, int term, double) { return term == 0 ? std::complex<double>(1, 0) : std::complex<double>(0, 0); };
  // Receiver gain terms B and A behind port 2's system data.
  bool WriteRcvGain = true;
  std::function<std::complex<double>(int port, int term, double f)> RcvGain =  // term 0: B, 1: A
      [](int, int, double) { return std::complex<double>(1, 0); };

  // IF switching at MemorySize - 6144: [port][range][item].
  bool WriteIfSwitch = true;
  std::array<std::complex<double>, 24> IfSwitch = [] {
    std::array<std::complex<double>, 24> a;
    a.fill({1, 0});
    return a;
  }();
};

// The CRC-32 the blocks carry (reflected 0xEDB88320, initial and final XOR all ones).
std::uint32_t ImageCrc32(const std::uint8_t* data, std::size_t length);

// The memory image; blocks that don't fit in MemorySize are left out.
std::vector<std::uint8_t> BuildFactoryImage(const TFactoryImageConfig& config);

// Offsets of the layout, for tests that damage one block.
std::uint32_t RfPortBlockAddress(const TFactoryImageConfig& config, int port);
std::uint32_t RfPortBlockSize(const TFactoryImageConfig& config);

// A compressed row of values: bounds in 0.01 dB, then values scaled between them.
std::vector<std::int16_t> CompressRow(const std::vector<double>& values);

}  // namespace orbel::test
