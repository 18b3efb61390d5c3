#pragma once
// The factory tables in the module memory, as a host reads them at start-up, in the layout and
// with the counts a service power calibration of the PXI module writes: the directory (address
// 0, tag 0xAA55), the RF power calibration (64: DAC type 12, sweep plan 33 up to 9000 MHz,
// maximum power 15 dBm, 62 power steps, the step list 0, 1, 3, 6, 10, 15, 21, packed rows), the
// system calibration (version 2, plan 33, three terms per frequency) at the directory's address
// 133906 right behind port 2's power block, with the receiver gain block behind it, and the IF
// switching block (memory size - 6144). Every block carries its CRC-32. The same values drive
// the module's physics, so what a host reads is what the receivers do:
//   - the source of port p at attenuator step s (0..61) and DAC code c (absolute) delivers
//     StepPower(p, s, f) + 10 log10(1 + y(c - 6554)) dBm with y(x) = 1e-10 x^2 + 2e-5 x and
//     StepPower(p, s, f) = 5 - s - 0.5 f / 9 GHz - 0.2 p, 1 dB per step; the port delivers that
//     through its tracking e10, and the step power rows hold what the unit's own port (its
//     built-in box, 0.944: -0.5 dB) delivers, as a factory calibration with the meter at the
//     port stores it (any image); boxes a steering command sets are a loss the rows do not know;
//   - the amplitude row is 0.3 + 0.1 p + 0.4 f / 9 GHz dB (neutral: 0), the receiver gain terms
//     A and B are both 0.1 e^(j(0.2 + 0.1 p)) (neutral: 1), the IF switching terms of gain flag g,
//     range r, port p and receiver q (0 test, 1 reference), one for each of the 24 entries:
//     (1 + 0.02 (r + 1) + 0.01 p + 0.004 q + 0.03 g) e^(j (0.01 (r + 1) + 0.005 q - 0.02 g))
//     (neutral: 1);
//   - the system terms (tracking, directivity, source match) are the ports' error boxes
//     (e10 e01, e00, e11) on the grid (neutral: 1, 0, 0).
//   - the ADC linearity tables (adc_linearity.h) are the receivers' own in every image.
// The fault images are the factory image with one defect.
#include "platform/fpga/emulator/wave_model.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbel::platform::fpga::emu {

enum class TablesImage { Factory, Neutral, BadCrc, PlanZero, LowTop, Oversized, UnsortedLinearity };

// "factory", "neutral", "bad-crc", "plan-0", "low-top", "oversized", "unsorted-linearity".
bool ParseTablesImage(const std::string& name, TablesImage& out);

inline constexpr std::uint32_t kDirectoryAddress = 0;
inline constexpr std::uint32_t kRfPowerAddress = 64;
constexpr std::uint32_t IfSwitchingAddress(std::uint32_t memorySize) { return memorySize - 6144; }

inline constexpr int kAttenuatorSteps = 62;
inline constexpr int kDacOffset = 6554;

// Power in dBm of port's source; -200 where the DAC curve gives no power.
double SourcePowerDbm(int port, int step, int dacCode, double frequency);

// How a port's source departs from the tables (a unit the stored tables no longer describe):
// per attenuator step an offset, the DAC curve's decibels scaled, an overall offset.
struct SourceError {
  std::map<int, double> stepOffsets;  // dB by step
  double dacScale = 1;
  double offset = 0;  // dB
};
// SourcePowerDbm of a source with that error.
double SourcePowerDbm(int port, int step, int dacCode, double frequency, const SourceError& error);
// The frequencies of the tables' grid (plan 33 up to 9000 MHz, 394 points).
std::vector<double> TablesGrid();
// The directory's system calibration address: behind the two power blocks.
std::uint32_t SystemCalibrationAddress();

class FactoryTables {
public:
  void select(TablesImage image) { image_ = image; }
  TablesImage image() const { return image_; }

  // 10^(amplitude row / 20) of the port.
  double amplitudeFactor(int port, double frequency) const;
  Complex gainTerm(int port) const;
  // Gain flag 0..1, range 0..2 (IF path range + 2 against path 1), port 0..1, receiver 0 test,
  // 1 reference.
  Complex ifSwitchTerm(int flag, int range, int port, int receiver) const;

  // Writes every block of the image into memory (the module memory's size).
  void write(std::vector<std::uint8_t>& memory, const PortModel& ports) const;

private:
  bool neutral() const { return image_ == TablesImage::Neutral; }
  TablesImage image_ = TablesImage::Factory;
};

}  // namespace orbel::platform::fpga::emu
