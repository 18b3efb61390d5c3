#pragma once
// The receivers' ADC linearity: each of the four receivers compresses its readings a little,
// and the module's memory holds the factory table per receiver that a host multiplies back in.
// The module reports every wave as the ADC reads it, so that a host applying the tables
// recovers the true wave. Table k: 0 test receiver of port 1, 1 its reference receiver, 2 and
// 3 those of port 2; entries of falling amplitude, factors from 1 up to 1.056.
#include <array>
#include <complex>
#include <cstdint>
#include <vector>

namespace orbel::platform::fpga::emu {

struct LinearityTable {
  std::vector<std::array<float, 2>> entries;  // amplitude, factor
  float low = 0, high = 0;                    // Hz: the correction fades in between them
};

inline constexpr std::uint16_t kLinearitySignature = 0x9547;
inline constexpr int kLinearityEntries = 8;

// The receivers' behaviour (the same for every image: it is the hardware).
const std::array<LinearityTable, 4>& ReceiverLinearity();

// Writes the common bounds (address 20), the per-table bound pairs with their CRC (address 32)
// and the four tables at memory size - 2048 - 1024 k. `unsorted`: two entries of every table
// swapped, as a damaged table.
void WriteLinearityTables(std::vector<std::uint8_t>& memory, bool unsorted);

// What the ADC reads of a wave v at frequency f: the w whose corrected value w g(|w|) is v.
std::complex<double> ReadThroughAdc(const LinearityTable& table, double frequency, std::complex<double> v);

}  // namespace orbel::platform::fpga::emu
