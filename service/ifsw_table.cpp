/*
 * Turns the measured mean waves into correction ratios and packs them as bytes for the
 * instrument's memory. IfswRatioTable divides path 1 by each other path, settles the phases and
 * returns nothing if any ratio is unusable. Bad input travels as NaN through the helpers, so one
 * check at the end is enough. The two byte functions lay out the header and the table separately,
 * low byte first.
 */
#include "service/ifsw_table.h"

#include <cmath>
#include <cstring>

namespace orbel {
namespace {

constexpr std::uint16_t kIfswTag = 0x4649, kIfswVersion = 1;
constexpr std::size_t kIfswHeaderSize = 28, kIfswTableSize = 384;

// Keeps the direction and drops the size: 3 + 4i gives 0.6 + 0.8i. Zero has no direction and gives
// NaN.
Complex UnitPhasor(Complex z) {
  const double m = Abs(z);
  const double nan = std::nan("");
  if (!(m > 0) || !std::isfinite(m)) return {nan, nan};
  return {z.re / m, z.im / m};
}


void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutF64(std::vector<std::uint8_t>& b, std::size_t at, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

// A zero or non-finite divisor becomes NaN in both parts, so the final check is certain to catch
// it.
Complex IfswDivided(Complex a, Complex b) {
  const double nan = std::nan("");
  if (!IsFinite(b) || (b.re == 0 && b.im == 0)) return {nan, nan};
  return a / b;
}

std::optional<IfswCalTable> IfswRatioTable(const IfswWaves& w) {
  IfswCalTable t{};
  for (int k = 0; k < kIfswSensitivities; ++k)
    for (int s = 0; s < kIfswSteps; ++s) {
      // The wave on path 1 over the wave on path s + 2.
      const auto rho = [&](const IfswWaveArray& a, int r, int c) {
        return IfswDivided(a[k][0][r][c], a[k][s + 1][r][c]);
      };
      IfswRatio& port2 = t[k][s][1];
      IfswRatio& port1 = t[k][s][0];
      port2.test = rho(w.test, 1, 0);
      port2.reference = rho(w.reference, 1, 1);
      const Complex x = IfswDivided(rho(w.test, 0, 0), rho(w.test, 0, 1));
      port1.test = rho(w.test, 0, 1);
      port1.reference = rho(w.reference, 0, 0);
      // y is 1 / x, so for magnitudes near 1 their mean is almost real and u comes out close to +1
      // or -1. With x = -1 the mean is -1, and both ratios below change sign; their magnitudes
      // stay.
      const Complex y = IfswDivided(rho(w.test, 0, 1), rho(w.test, 0, 0));
      const Complex u = UnitPhasor((x + y) * 0.5);
      port2.reference = port2.reference * u;
      port1.test = port1.test * u;
    }
  // Needs the finished ratios of both sensitivities, hence a second loop. It predicts the path 1
  // wave from path s + 2 in each direction and compares it with the measured one. Only the phase
  // of the averaged result is used, and all four high ratios turn by it, so their relation to each
  // other is kept.
  for (int s = 0; s < kIfswSteps; ++s) {
    IfswRatio& high2 = t[1][s][1];
    IfswRatio& high1 = t[1][s][0];
    const Complex a1 = IfswDivided(w.a[s] * high2.test, t[0][s][0].reference);
    const Complex a2 = IfswDivided(w.b[s] * high1.test, t[0][s][1].reference);
    const Complex u = UnitPhasor((IfswDivided(w.a1, a1) + IfswDivided(w.b1, a2)) * 0.5);
    for (IfswRatio* r : {&high2, &high1}) {
      r->test = r->test * u;
      r->reference = r->reference * u;
    }
  }
  for (const auto& sensitivity : t)
    for (const auto& step : sensitivity)
      for (const IfswRatio& r : step)
        if (!IsFinite(r.test) || !IsFinite(r.reference)) return std::nullopt;
  return t;
}

// The date takes bytes 4 to 13, the time 16 to 23 and the temperature 26 and 27. Longer text is
// cut and shorter text is followed by zeros.
std::vector<std::uint8_t> IfswHeaderBytes(const TableStamp& stamp) {
  std::vector<std::uint8_t> h(kIfswHeaderSize, 0);
  PutU16(h, 0, kIfswTag);
  PutU16(h, 2, kIfswVersion);
  std::memcpy(&h[4], stamp.Date.data(), std::min<std::size_t>(stamp.Date.size(), 10));
  std::memcpy(&h[16], stamp.Time.data(), std::min<std::size_t>(stamp.Time.size(), 8));
  PutU16(h, 26, static_cast<std::uint16_t>(stamp.Temperature));
  return h;
}

// Two sensitivities, three steps, two ports and two ratios of 16 bytes each fill the 384 bytes
// exactly. A change to any of these counts must change kIfswTableSize as well, or the writes run
// past the buffer.
std::vector<std::uint8_t> IfswTableBytes(const IfswCalTable& table) {
  std::vector<std::uint8_t> b(kIfswTableSize, 0);
  std::size_t at = 0;
  for (const auto& sensitivity : table)
    for (const auto& step : sensitivity)
      for (const IfswRatio& r : step)
        for (const Complex z : {r.test, r.reference}) {
          PutF64(b, at, z.re);
          PutF64(b, at + 8, z.im);
          at += 16;
        }
  return b;
}

}  // namespace orbel
