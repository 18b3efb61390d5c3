/*
 * Holds one set of compression tables for the four receivers and uses it on both sides of a
 * measurement. WriteLinearityTables puts the entries into a memory image for the host to read,
 * while ReadThroughAdc bends a true wave by the same numbers. Correction is the host's own
 * calculation, which ReadThroughAdc inverts, so a change to the interpolation or the fade must
 * match what hosts do.
 */
#include "platform/fpga/emulator/adc_linearity.h"

#include "platform/fpga/emulator/crc32.h"
#include "platform/fpga/emulator/memory_bytes.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace orbel::platform::fpga::emu {

namespace {

constexpr std::uint32_t kBoundsAddress = 20;
constexpr std::uint32_t kPairsCrcAddress = 32;

// The correction a host applies to amplitude m: interpolated between the entries that
// bracket it, 1 above the first, the last factor below the last; faded in over the bounds.
double Correction(const LinearityTable& t, double f, double m) {
  const auto& e = t.entries;
  double r = 1;
  if (!e.empty() && m < e.front()[0]) {
    r = e.back()[1];
    // Amplitudes fall along the table, so the first entry not above m closes the bracket. In table
    // 0, m = 0.625 lies between 1 and 0.25, giving s = 0.5 and r = 1.001.
    for (std::size_t i = 1; i < e.size(); ++i)
      if (m >= e[i][0]) {
        const double s = (m - e[i - 1][0]) / (e[i][0] - e[i - 1][0]);
        r = e[i - 1][1] + s * (e[i][1] - e[i - 1][1]);
        break;
      }
  }
  // With equal bounds a numeric f takes one of these two returns, so the fade never divides by
  // zero.
  if (f >= t.high) return r;
  if (f < t.low) return 1;
  return 1 + (r - 1) * (f - t.low) / (t.high - t.low);
}

}  // namespace

const std::array<LinearityTable, 4>& ReceiverLinearity() {
  static const std::array<LinearityTable, 4> tables = [] {
    std::array<LinearityTable, 4> t;
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < kLinearityEntries; ++i)
        t[k].entries.push_back({1.0f / float(1 << (2 * i)), 1.0f + 0.002f * float(i) * float(k + 1)});
      t[k].low = 4e6f + 1e5f * float(k);
      t[k].high = 7e6f + 1e5f * float(k);
    }
    return t;
  }();
  return tables;
}

void WriteLinearityTables(std::vector<std::uint8_t>& m, bool unsorted) {
  const auto size = std::uint32_t(m.size());
  putFloat(m, kBoundsAddress, 4e6f);
  putFloat(m, kBoundsAddress + 4, 7e6f);
  protect(m, kBoundsAddress, 8);
  std::uint32_t pairsCrc = 0;
  for (int k = 0; k < 4; ++k) {
    const LinearityTable& t = ReceiverLinearity()[k];
    // The memory needs at least 5120 bytes: table 3 starts that far below the end, and the
    // subtraction is unsigned.
    const std::uint32_t at = size - 2048 - 1024 * std::uint32_t(k);
    put16(m, at, kLinearitySignature);
    put16(m, at + 2, 1);
    put16(m, at + 4, std::uint16_t(t.entries.size()));
    const std::uint32_t entries = protect(m, at, 6);
    auto stored = t.entries;
    if (unsorted) std::swap(stored[2], stored[5]);
    for (std::size_t i = 0; i < stored.size(); ++i) {
      putFloat(m, entries + 8 * std::uint32_t(i), stored[i][0]);
      putFloat(m, entries + 8 * std::uint32_t(i) + 4, stored[i][1]);
    }
    protect(m, entries, 8 * std::uint32_t(stored.size()));
    const std::uint32_t pair = at + 1016;
    putFloat(m, pair, t.low);
    putFloat(m, pair + 4, t.high);
    // Chained from pair to pair, this ends as the CRC of all 32 bytes in table order.
    pairsCrc = Crc32(m.data() + pair, 8, pairsCrc);
  }
  put16(m, kPairsCrcAddress, 1);
  put32(m, kPairsCrcAddress + 2, pairsCrc);
  protect(m, kPairsCrcAddress, 6);
}

std::complex<double> ReadThroughAdc(const LinearityTable& table, double frequency, std::complex<double> v) {
  const double target = std::abs(v);
  // Zero and NaN both fail the comparison; they and infinities go back unchanged, which keeps the
  // division by target valid.
  if (!(target > 0) || !std::isfinite(target)) return v;
  // w g(w) = |v|: g varies slowly with w, so the fixed point converges within a few steps.
  double w = target;
  for (int i = 0; i < 30; ++i) w = target / Correction(table, frequency, w);
  return v * (w / target);
}

}  // namespace orbel::platform::fpga::emu
