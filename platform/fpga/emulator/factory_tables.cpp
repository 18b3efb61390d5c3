#include "platform/fpga/emulator/factory_tables.h"

#include "platform/fpga/emulator/adc_linearity.h"

#include "platform/fpga/emulator/crc32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orbel::platform::fpga::emu {

namespace {

// The service counts of the PXI module: sweep plan 33 for both tables, 62 power steps, the
// 7 attenuator settings of its step list.
constexpr int kPlan = 33;
constexpr int kCalibratedSteps[] = {0, 1, 3, 6, 10, 15, 21};
constexpr int kCalibratedCount = 7;
constexpr int kDacLowLimit = 655;
constexpr int kDacPointA = 20000, kDacPointB = 50000;  // relative to the offset
constexpr double kTopHz = 9000e6;
constexpr int kMaxPowerMilliDb = 15000;
constexpr int kSystemTerms = 3;
constexpr int kHeaderBytes = 68, kCrcBytes = 4;
const char kDate[] = "2024/03/15";
const char kTime[] = "12:00:00";

double dacGain(double relativeCode) { return 1e-10 * relativeCode * relativeCode + 2e-5 * relativeCode; }
double dacGainDb(double relativeCode) { return 10 * std::log10(1 + dacGain(relativeCode)); }
double stepPowerDbm(int port, int step, double f) { return 5.0 - 1.0 * step - 0.5 * f / 9e9 - 0.2 * port; }
// What the unit's own port (its built-in box) takes of the source's power on its way out (dB),
// as the factory's meter saw it. Boxes a steering command sets stand for what the tables do
// not know (a loss the user's power calibration makes up): nothing of them is in the rows.
double trackingDb(const PortModel& ports, int port, double f) {
  if (ports.constant || !ports.boxTables[static_cast<std::size_t>(port & 1)].empty()) return 0;
  return 20 * std::log10(std::abs(PortErrors(port, f).e10));
}

class Writer {
public:
  explicit Writer(std::vector<std::uint8_t>& m) : m_(m) {}
  void u16(std::uint32_t at, std::uint16_t v) { bytes(at, &v, 2); }
  void u32(std::uint32_t at, std::uint32_t v) { bytes(at, &v, 4); }
  void f32(std::uint32_t at, double v) {
    float f = float(v);
    bytes(at, &f, 4);
  }
  void f64(std::uint32_t at, double v) { bytes(at, &v, 8); }
  void text(std::uint32_t at, const char* t) { bytes(at, t, std::strlen(t) + 1); }
  void zero(std::uint32_t at, std::uint32_t n) { std::fill_n(m_.begin() + at, n, std::uint8_t(0)); }
  // Appends the CRC-32 of the n bytes at `at`; returns the address behind it.
  std::uint32_t protect(std::uint32_t at, std::uint32_t n) {
    u32(at + n, Crc32(m_.data() + at, n));
    return at + n + 4;
  }
  // A compressed row: bounds 1 dB outside the values, in 0.01 dB, then the scaled values.
  std::uint32_t row(std::uint32_t at, const std::vector<double>& values) {
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    auto low = std::int16_t(std::floor(*lo * 100 - 100)), high = std::int16_t(std::ceil(*hi * 100 + 100));
    const double loDb = low * 0.01, hiDb = high * 0.01, mid = (loDb + hiDb) * 0.5;
    u16(at, std::uint16_t(low));
    u16(at + 2, std::uint16_t(high));
    for (std::size_t i = 0; i < values.size(); ++i)
      u16(at + 4 + 2 * std::uint32_t(i), std::uint16_t(std::int16_t(std::lround((values[i] - mid) / ((hiDb - loDb) * 1.5625e-5)))));
    return protect(at, 2 * std::uint32_t(values.size() + 2));
  }

private:
  void bytes(std::uint32_t at, const void* p, std::size_t n) { std::memcpy(m_.data() + at, p, n); }
  std::vector<std::uint8_t>& m_;
};

template <typename F>
std::vector<double> overGrid(const std::vector<double>& grid, F value) {
  std::vector<double> v;
  v.reserve(grid.size());
  for (double f : grid) v.push_back(value(f));
  return v;
}

}  // namespace

bool ParseTablesImage(const std::string& name, TablesImage& out) {
  static const std::pair<const char*, TablesImage> kNames[] = {
      {"factory", TablesImage::Factory}, {"neutral", TablesImage::Neutral}, {"bad-crc", TablesImage::BadCrc},
      {"plan-0", TablesImage::PlanZero}, {"low-top", TablesImage::LowTop},   {"oversized", TablesImage::Oversized},
      {"unsorted-linearity", TablesImage::UnsortedLinearity}};
  for (const auto& [n, image] : kNames)
    if (name == n) {
      out = image;
      return true;
    }
  return false;
}

double SourcePowerDbm(int port, int step, int dacCode, double frequency) {
  const double gain = 1 + dacGain(double(dacCode - kDacOffset));
  if (!(gain > 0)) return -200;
  return stepPowerDbm(port, step, frequency) + 10 * std::log10(gain);
}

double SourcePowerDbm(int port, int step, int dacCode, double frequency, const SourceError& error) {
  const double gain = 1 + dacGain(double(dacCode - kDacOffset));
  if (!(gain > 0)) return -200;
  const auto stepOffset = error.stepOffsets.find(step);
  return stepPowerDbm(port, step, frequency) + 10 * std::log10(gain) * error.dacScale + error.offset +
         (stepOffset == error.stepOffsets.end() ? 0 : stepOffset->second);
}

std::vector<double> TablesGrid() {
  // Plan 33, its last band ending at the top frequency; a band edge shared with the next is a
  // seam, the lower band ending 1 Hz below it and the upper one starting 1 Hz above.
  struct Band { double first, last; int points; };
  const Band bands[] = {
      {0.3e6, 0.45e6, 13},   {0.47e6, 1e6, 19},     {1.1e6, 3e6, 11},      {3.3e6, 10e6, 11},
      {10e6, 30e6, 11},      {35e6, 79.8e6, 11},    {79.8e6, 600e6, 53},   {620e6, 1177.2933333333333e6, 29},
      {1177.2933333333333e6, 1183.3333333333333e6, 2}, {1183.3333333333333e6, 1400e6, 11},
      {1400e6, 1775e6, 13},  {1775e6, 2200e6, 11},  {2200e6, 3550e6, 33},  {3550e6, 5500e6, 49},
      {5500e6, kTopHz, 117}};
  const std::size_t count = std::size(bands);
  std::vector<double> grid;
  for (std::size_t k = 0; k < count; ++k) {
    double first = bands[k].first, last = bands[k].last;
    if (k > 0 && first == bands[k - 1].last) first += 1;
    if (k + 1 < count && last == bands[k + 1].first) last -= 1;
    const long double span = static_cast<long double>(last) - first;
    for (int i = 0; i < bands[k].points; ++i)
      grid.push_back(static_cast<double>(first + (i * span) / (bands[k].points - 1)));
  }
  return grid;
}

std::uint32_t PowerBlockBytes() {
  const auto rowBytes = std::uint32_t(2 * (TablesGrid().size() + 2) + kCrcBytes);
  // Step codes, the step power rows, the half-, full- and fixed-code rows, the amplitude row.
  return 8 + kCrcBytes + rowBytes * (kAttenuatorSteps + 3 * kCalibratedCount + 1);
}

std::uint32_t SystemCalibrationAddress() {
  const std::uint32_t base = kRfPowerAddress + kHeaderBytes + kCrcBytes + 2 * kCalibratedCount + kCrcBytes;
  return base + 2 * PowerBlockBytes();
}

double FactoryTables::amplitudeFactor(int port, double frequency) const {
  if (neutral()) return 1;
  return std::pow(10.0, (0.3 + 0.1 * port + 0.4 * frequency / 9e9) / 20);
}

Complex FactoryTables::gainTerm(int port) const { return neutral() ? Complex(1) : std::polar(0.1, 0.2 + 0.1 * port); }

Complex FactoryTables::ifSwitchTerm(int flag, int range, int port, int receiver) const {
  if (neutral()) return 1;
  return std::polar(1 + 0.02 * (range + 1) + 0.01 * port + 0.004 * receiver + 0.03 * flag,
                    0.01 * (range + 1) + 0.005 * receiver - 0.02 * flag);
}

void FactoryTables::write(std::vector<std::uint8_t>& memory, const PortModel& ports) const {
  WriteLinearityTables(memory, image_ == TablesImage::UnsortedLinearity);
  Writer w(memory);
  const auto grid = TablesGrid();
  const auto n = std::uint32_t(grid.size());

  const std::uint32_t systemAddress = SystemCalibrationAddress();
  w.zero(kDirectoryAddress, 8);
  w.u16(kDirectoryAddress, 0xAA55);
  w.u32(kDirectoryAddress + 4, systemAddress);
  w.protect(kDirectoryAddress, 8);

  // RF power calibration: header, calibrated steps, two port blocks.
  const std::uint32_t h = kRfPowerAddress;
  w.zero(h, 68);
  w.u16(h, 12);
  w.u16(h + 2, image_ == TablesImage::PlanZero ? 0 : kPlan);
  w.u32(h + 4, image_ == TablesImage::LowTop ? 100 : std::uint32_t(kTopHz / 1e6));
  w.u32(h + 8, kMaxPowerMilliDb);
  const bool oversized = image_ == TablesImage::Oversized;
  w.u16(h + 12, oversized ? 0xFFFF : kAttenuatorSteps);
  w.u16(h + 14, oversized ? 0xFFFF : kCalibratedCount);
  w.u16(h + 16, kDacOffset);
  memory[h + 18] = memory[h + 19] = 1;
  w.text(h + 20, kDate);
  w.text(h + 32, kDate);
  w.text(h + 44, kTime);
  w.text(h + 54, kTime);
  w.u16(h + 64, 25);
  w.u16(h + 66, 25);
  std::uint32_t at = w.protect(h, 68);
  if (image_ == TablesImage::BadCrc) memory[at - 1] ^= 0x5A;
  for (int k = 0; k < kCalibratedCount; ++k) w.u16(at + 2 * k, std::uint16_t(kCalibratedSteps[k]));
  at = w.protect(at, 2 * kCalibratedCount);
  const double lowLimitDb = dacGainDb(kDacLowLimit - kDacOffset);
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < 2; ++k) {
      w.u16(at + 4 * k, kDacPointA);
      w.u16(at + 4 * k + 2, kDacPointB);
    }
    at = w.protect(at, 8);
    for (int s = 0; s < kAttenuatorSteps; ++s)
      at = w.row(at, overGrid(grid, [&](double f) { return stepPowerDbm(p, s, f) + trackingDb(ports, p, f); }));
    for (double db : {dacGainDb(kDacPointA), dacGainDb(kDacPointB)})
      for (int k = 0; k < kCalibratedCount; ++k) at = w.row(at, std::vector<double>(n, db));
    at = w.row(at, overGrid(grid, [&](double f) { return 20 * std::log10(amplitudeFactor(p, f)); }));
    for (int k = 0; k < kCalibratedCount; ++k) at = w.row(at, std::vector<double>(n, lowLimitDb));
  }

  // System calibration: header, three terms per frequency and port, receiver gain block.
  const std::uint32_t s = systemAddress;
  w.zero(s, 58);
  w.u16(s, 2);
  w.u16(s + 2, kPlan);
  memory[s + 8] = memory[s + 9] = 1;
  w.text(s + 10, kDate);
  w.text(s + 22, kDate);
  w.u16(s + 54, 25);
  w.u16(s + 56, 25);
  at = w.protect(s, 58);
  for (int p = 0; p < 2; ++p) {
    const std::uint32_t start = at;
    for (double f : grid) {
      const ErrorBox e = ports.box(p, f);
      const Complex terms[kSystemTerms] = {neutral() ? Complex(1) : e.e10 * e.e01, neutral() ? Complex(0) : e.e00,
                                           neutral() ? Complex(0) : e.e11};
      for (const Complex& t : terms) {
        w.f32(at, t.real());
        w.f32(at + 4, t.imag());
        at += 8;
      }
    }
    at = w.protect(start, at - start);
  }
  w.zero(at, 26);
  w.text(at + 2, kDate);
  w.u16(at + 24, 25);
  at = w.protect(at, 26);
  for (int p = 0; p < 2; ++p) {
    const std::uint32_t start = at;
    const Complex g = gainTerm(p);
    for (std::uint32_t i = 0; i < n; ++i, at += 16) {
      w.f32(at, g.real());  // term B
      w.f32(at + 4, g.imag());
      w.f32(at + 8, g.real());  // term A
      w.f32(at + 12, g.imag());
    }
    at = w.protect(start, at - start);
  }

  // IF switching: record, then [flag][range][port][receiver] complex doubles.
  at = IfSwitchingAddress(std::uint32_t(memory.size()));
  w.zero(at, 28);
  w.u16(at + 2, 1);
  w.text(at + 4, kDate);
  w.u16(at + 26, 25);
  at = w.protect(at, 28);
  for (int g = 0; g < 2; ++g)
    for (int r = 0; r < 3; ++r)
      for (int item = 0; item < 4; ++item) {
        const Complex t = ifSwitchTerm(g, r, item / 2, item % 2);
        const std::uint32_t e = at + 16 * std::uint32_t((g * 3 + r) * 4 + item);
        w.f64(e, t.real());
        w.f64(e + 8, t.imag());
      }
  w.protect(at, 384);
}

}  // namespace orbel::platform::fpga::emu
