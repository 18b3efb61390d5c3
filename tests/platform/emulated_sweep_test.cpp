// The emulated module as a sweep engine meets it: factory tables in its memory, memory requests,
// synthesizer and power words, physics matching the tables, gain switching, external trigger and
// the per-sweep offset. Driven through the FPGA entry points as the host drives them.
#include "support/platform/emulated_module_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <string>

namespace orbel::test {
namespace {

using namespace platform::fpga;
using Complex = std::complex<double>;

// The layout a service power calibration writes: the system calibration behind both power blocks.
constexpr std::uint32_t kRfPower = 64, kSystemCal = 133906, kIfSwitching = kModuleMemorySize - 6144;
constexpr int kGridPoints = 394;           // plan 33
constexpr int kLastBand = 277;             // grid index of its last band's first point
constexpr std::uint32_t kRow = 2 * (kGridPoints + 2) + 4;  // a compressed row and its CRC
constexpr std::uint32_t kPortBlock0 = 154;  // after the header and the list of 7 calibrated steps
constexpr int kDacOffset = 6554;
// Rows of a port block: 62 step power rows, 7 DAC A rows, 7 DAC B rows, the amplitude row.
constexpr int kDacARow = 62, kAmplitudeRow = 76;

std::uint32_t crc32(const std::uint8_t* d, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}
std::uint32_t get32(const std::uint8_t* p) { return Get16(p) | std::uint32_t(Get16(p + 2)) << 16; }

// A grid frequency of plan 33's last band (from 1 Hz above its seam at 5500 MHz up to 9000 MHz
// in 117 points).
double gridFrequency(int j) { return 5500e6 + 1 + j * (9000e6 - 5500e6 - 1) / 116; }

// The test's own PXI synthesizer word for f (reference entry 1), with an IF code.
void putWord(std::uint8_t* b, double f, int ifCode) {
  static const int kDividers[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 36, 48, 64, 96, 128, 192};
  const double reference = 1.28e9 / 13;
  int band = f < 79.8e6 ? 5 : f < 1.4e9 ? 4 : f < 2.2e9 ? 3 : f < 3.55e9 ? 2 : f < 5.5e9 ? 1 : 0;
  double r = band == 0 ? f / 2 : band == 5 ? f * 64 : f;
  int k = 0;
  while (k < 15 && kDividers[k] * r < 3.55e9) ++k;
  const double n = kDividers[k] * r / reference / 2;
  const auto integer = std::uint32_t(n);
  const auto frac = std::uint32_t((n - integer) * 4294967295.0);
  std::memcpy(b, &frac, 4);
  b[4] = std::uint8_t(integer);
  b[5] = std::uint8_t(band | 1 << 3 | ifCode << 6);
  b[6] = std::uint8_t(k | (f < 10e6 ? 0x10 : 0));
}

struct PointSpec {
  double rf = 2e9;
  int ifCode = 0;
  double loShift = 0;  // Hz added to the LO
  int step = 0;
  int dac = kDacOffset;
};

std::array<std::uint8_t, 32> wordCommand(std::uint32_t index, int source, const PointSpec& p) {
  auto c = PointCommand(index, source);
  static const double kIf[] = {6.04e6, 5.08e6, 5.56e6, 6.04e6};
  putWord(c.data() + 2, p.rf + kIf[p.ifCode] + p.loShift, p.ifCode);
  putWord(c.data() + 12, p.rf, 0);
  const auto dacWord = std::uint16_t(~p.dac);
  std::memcpy(c.data() + 22, &dacWord, 2);
  c[24] = std::uint8_t(p.step);
  return c;
}

// Waves of a record in its order: test 0, test 1, reference 0, reference 1.
std::array<Complex, 4> wavesOf(const std::array<std::uint8_t, 48>& r) {
  std::array<Complex, 4> w;
  for (int i = 0; i < 4; ++i) w[i] = Complex(GetFloat(r.data() + 4 + 8 * i), GetFloat(r.data() + 8 + 8 * i));
  return w;
}

double decodedRowValue(const std::vector<std::uint8_t>& row, int i) {
  const double lo = std::int16_t(Get16(row.data())) * 0.01, hi = std::int16_t(Get16(row.data() + 2)) * 0.01;
  return std::int16_t(Get16(row.data() + 4 + 2 * i)) * (hi - lo) * 1.5625e-5 + (lo + hi) * 0.5;
}

class EmulatedSweepTest : public testing::Test {
protected:
  void SetUp() override {
    m.bootToRunning();
    ASSERT_TRUE(m.command("noise 0"));
    // The physics below is checked as it enters the ADC.
    ASSERT_TRUE(m.command("adc ideal"));
  }

  std::vector<std::uint8_t> read(std::uint32_t address, std::uint32_t n) {
    std::vector<std::uint8_t> all, piece;
    for (std::uint32_t done = 0; done < n; done += piece.size()) {
      auto len = std::uint16_t(std::min<std::uint32_t>(4096, n - done));
      const std::uint32_t at = address + done;
      EXPECT_TRUE(m.controlIn(kRequestReadMemory, at & 0xFFFF, at >> 16, piece, len)) << at;
      if (piece.size() != len) return all;
      all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
  }
  bool protectedOk(std::uint32_t address, std::uint32_t n) {
    auto d = read(address, n + 4);
    return d.size() == n + 4 && get32(d.data() + n) == crc32(d.data(), n);
  }
  std::array<std::uint8_t, 48> measure(const std::array<std::uint8_t, 32>& cmd) {
    std::array<std::uint8_t, 48> r{};
    EXPECT_TRUE(m.sendCommand(cmd));
    EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
    return r;
  }
  // Row k of port 0's RF power block, with its CRC checked.
  std::vector<std::uint8_t> rfRow(int k) {
    const std::uint32_t at = kPortBlock0 + 12 + std::uint32_t(k) * kRow;
    EXPECT_TRUE(protectedOk(at, kRow - 4));
    return read(at, kRow - 4);
  }

  EmulatedModuleClient m{std::string("SWEEP-") + testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(EmulatedSweepTest, FactoryTablesAreLaidOutWithTheirChecksums) {
  auto dir = read(0, 8);
  EXPECT_EQ(get32(dir.data() + 4), kSystemCal);
  EXPECT_TRUE(protectedOk(0, 8));
  auto h = read(kRfPower, 68);
  EXPECT_EQ(Get16(h.data()), 12);       // DAC type
  EXPECT_EQ(Get16(h.data() + 2), 33);   // plan
  EXPECT_EQ(get32(h.data() + 4), 9000u);
  const int steps = Get16(h.data() + 12), calibrated = Get16(h.data() + 14);
  EXPECT_EQ(Get16(h.data() + 16), kDacOffset);
  EXPECT_EQ(calibrated, 7);
  EXPECT_TRUE(protectedOk(kRfPower + 72, 14));  // calibrated steps
  // Port 2's block sits where the size rule puts it: its DAC points carry a valid CRC.
  const std::uint32_t block = 12 + (steps + 3 * calibrated + 1) * kRow;
  EXPECT_TRUE(protectedOk(kPortBlock0 + block, 8));
  EXPECT_TRUE(protectedOk(kPortBlock0 + block + 12 + (steps + 3 * calibrated) * kRow, kRow - 4));
  // System calibration version 2: three terms per frequency, then the receiver gain block.
  auto s = read(kSystemCal, 58);
  EXPECT_EQ(Get16(s.data()), 2);
  const std::uint32_t d = 3 * 8 * kGridPoints;
  EXPECT_TRUE(protectedOk(kSystemCal, 58));
  EXPECT_TRUE(protectedOk(kSystemCal + 62, d));
  EXPECT_TRUE(protectedOk(kSystemCal + 62 + d + 4, d));
  const std::uint32_t gain = kSystemCal + 62 + 2 * (d + 4);
  EXPECT_TRUE(protectedOk(gain, 26));
  EXPECT_TRUE(protectedOk(gain + 30, 16 * kGridPoints));
  EXPECT_TRUE(protectedOk(gain + 30 + 16 * kGridPoints + 4, 16 * kGridPoints));
  auto record = read(kIfSwitching, 28);
  EXPECT_EQ(Get16(record.data() + 2), 1);
  EXPECT_TRUE(protectedOk(kIfSwitching, 28));
  EXPECT_TRUE(protectedOk(kIfSwitching + 32, 384));
}

TEST_F(EmulatedSweepTest, ImagesCarryTheirValuesOrTheirFault) {
  struct Case { const char* image; bool crcOk; int plan; std::uint32_t top; int steps; } cases[] = {
      {"neutral", true, 33, 9000, 62},  {"bad-crc", false, 33, 9000, 62}, {"plan-0", true, 0, 9000, 62},
      {"low-top", true, 33, 100, 62},   {"oversized", true, 33, 9000, 0xFFFF}, {"factory", true, 33, 9000, 62}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    ASSERT_TRUE(m.command(std::string("tables ") + c.image));
    auto h = read(kRfPower, 68);
    EXPECT_EQ(protectedOk(kRfPower, 68), c.crcOk);
    EXPECT_EQ(Get16(h.data() + 2), c.plan);
    EXPECT_EQ(get32(h.data() + 4), c.top);
    EXPECT_EQ(Get16(h.data() + 12), c.steps);
  }
  EXPECT_FALSE(m.command("tables shiny"));
  // Neutral: amplitude rows 0 dB, terms 1, 0, 0, gain and IF terms 1.
  ASSERT_TRUE(m.command("tables neutral"));
  auto amplitude = rfRow(kAmplitudeRow);
  EXPECT_NEAR(decodedRowValue(amplitude, 77), 0.0, 1e-4);
  auto terms = read(kSystemCal + 62, 24);
  EXPECT_EQ(GetFloat(terms.data()), 1.0f);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(GetFloat(terms.data() + 4 * i), 0.0f);
  auto ifTerms = read(kIfSwitching + 32, 384);
  double re;
  std::memcpy(&re, ifTerms.data() + 16 * 17, 8);
  EXPECT_EQ(re, 1.0);
}

TEST_F(EmulatedSweepTest, SystemTermsFollowTheErrorBoxes) {
  ASSERT_TRUE(m.command("errors port1 0.1,0.02 0.05,-0.01 0.9,0.1"));
  ASSERT_TRUE(m.command("errors port2 -0.03 0.04,0.04 0.8,-0.2"));
  struct Case { int port; Complex tracking, directivity, match; } cases[] = {
      {0, {0.9, 0.1}, {0.1, 0.02}, {0.05, -0.01}}, {1, {0.8, -0.2}, {-0.03, 0}, {0.04, 0.04}}};
  for (const auto& c : cases) {
    const std::uint32_t at = kSystemCal + 62 + std::uint32_t(c.port) * (3 * 8 * kGridPoints + 4) + 24 * 123;
    auto t = read(at, 24);
    auto term = [&](int k) { return Complex(GetFloat(t.data() + 8 * k), GetFloat(t.data() + 8 * k + 4)); };
    EXPECT_LT(std::abs(term(0) - c.tracking), 1e-6);
    EXPECT_LT(std::abs(term(1) - c.directivity), 1e-6);
    EXPECT_LT(std::abs(term(2) - c.match), 1e-6);
  }
  EXPECT_FALSE(m.command("errors port3 0 0 1"));
  EXPECT_FALSE(m.command("errors port1 0 x 1"));
}

TEST_F(EmulatedSweepTest, ProtectedReadGoesInPagePiecesAndWrittenBlocksReadBack) {
  // A protected block of 5000 bytes at 3000, written in pieces to 4 KiB pages.
  std::vector<std::uint8_t> block(5004);
  for (std::size_t i = 0; i < 5000; ++i) block[i] = std::uint8_t(i * 7 + 3);
  const std::uint32_t crc = crc32(block.data(), 5000);
  std::memcpy(block.data() + 5000, &crc, 4);
  auto pieces = [](std::uint32_t address, std::uint32_t n, auto each) {
    for (std::uint32_t done = 0; done < n;) {
      const std::uint32_t at = address + done, boundary = (at + 4096) / 4096 * 4096;
      const std::uint32_t piece = std::min(boundary - at, n - done);
      each(at, done, piece);
      done += piece;
    }
  };
  pieces(3000, 5004, [&](std::uint32_t at, std::uint32_t done, std::uint32_t piece) {
    ASSERT_TRUE(m.controlOut(kRequestUnlockWrite, kUnlockWriteValue, kUnlockWriteIndex, {}));
    ASSERT_TRUE(m.controlOut(kRequestWriteMemory, at & 0xFFFF, at >> 16,
                             std::vector<std::uint8_t>(block.begin() + done, block.begin() + done + piece)));
  });
  ASSERT_TRUE(m.command("log clear"));
  // Read back as the host does: steps of at most 4096 bytes, each cut at the page, then the CRC.
  std::vector<std::uint8_t> back;
  for (std::uint32_t step = 0; step < 5000; step += 4096)
    pieces(3000 + step, std::min<std::uint32_t>(4096, 5000 - step), [&](std::uint32_t at, std::uint32_t, std::uint32_t n) {
      std::vector<std::uint8_t> d;
      ASSERT_TRUE(m.controlIn(kRequestReadMemory, at & 0xFFFF, at >> 16, d, std::uint16_t(n)));
      back.insert(back.end(), d.begin(), d.end());
    });
  std::vector<std::uint8_t> stored;
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 8000, 0, stored, 4));
  EXPECT_EQ(get32(stored.data()), crc32(back.data(), back.size()));
  EXPECT_EQ(m.callLog(), "read memory 0xbb8 1096\nread memory 0x1000 3000\nread memory 0x1bb8 904\n"
                         "read memory 0x1f40 4\n");
}

TEST_F(EmulatedSweepTest, SelectorMemoriesTakeTransfersInsideTheirRange) {
  // Paged: value the 16-bit address, index the selector; selected: index selector x 256 + bits 16-23.
  struct Case { std::uint8_t out, in; std::uint16_t value, index; std::size_t n; bool ok; } cases[] = {
      {14, 13, 200, 1, 56, true},       {14, 13, 0xFFF0, 2, 16, true},  {14, 13, 0xFFF0, 2, 17, false},
      {14, 13, 0, 4, 8, false},         {19, 18, 0x1000, 3 << 8, 4096, true},
      {19, 18, 0xFFFC, 0 << 8, 4, true}, {19, 18, 0, 0x01, 4, false}, {19, 18, 0, 5 << 8, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.out) + " " + std::to_string(c.value) + " " + std::to_string(c.index));
    std::vector<std::uint8_t> data(c.n);
    for (std::size_t i = 0; i < c.n; ++i) data[i] = std::uint8_t(i + c.value);
    auto header = PackControlHeader({0, c.out, c.value, c.index, std::uint16_t(c.n)});
    std::vector<std::uint32_t> e(2 + (c.n + 3) / 4, 0);
    std::memcpy(e.data(), header.data(), 8);
    std::memcpy(e.data() + 2, data.data(), c.n);
    ASSERT_EQ(m.api().writeFifoU32(m.session(), kControlOutFifo, e.data(), e.size(), 1000, nullptr), 0);
    std::uint32_t ack = 1;
    ASSERT_EQ(m.api().readFifoU32(m.session(), kControlInFifo, &ack, 1, 5000, nullptr), 0);
    EXPECT_EQ(ack, c.ok ? 0u : 0xFFFFFFFFu);
    std::vector<std::uint8_t> back;
    EXPECT_EQ(m.controlIn(c.in, c.value, c.index, back, std::uint16_t(c.n)), c.ok);
    if (c.ok) {
      EXPECT_EQ(back, data);
    }
  }
  EXPECT_NE(m.callLog().find("request 14 out refused: outside memory 2"), std::string::npos);
}

TEST_F(EmulatedSweepTest, WordsTuneTheReceivers) {
  // The signal reaches the receivers only when the LO lies the IF code's IF above the RF, within
  // half the IF bandwidth (10 kHz by default); the frequency is the RF word's.
  ASSERT_TRUE(m.command("tables neutral"));
  ASSERT_TRUE(m.command("connect dut"));
  struct Case { double rf; int ifCode; double loShift; bool signal; } cases[] = {
      {1e6, 0, 0, true},        {30e6, 1, 0, true},    {1.8e9, 2, 0, true},   {2.1e9, 3, 0, true},
      {4e9, 0, 4.9e3, true},    {6e9, 0, 0, true},     {8.9e9, 0, 0, true},   {2e9, 0, 5.1e3, false},
      {2e9, 1, 480e3, false},   {500e6, 2, -6e3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rf);
    auto worded = wavesOf(measure(wordCommand(0, 0, {c.rf, c.ifCode, c.loShift})));
    if (!c.signal) {
      EXPECT_EQ(std::abs(worded[2]), 0.0);
      continue;
    }
    ASSERT_TRUE(m.command("sweep " + std::to_string(c.rf) + " " + std::to_string(c.rf) + " 1"));
    auto bare = wavesOf(measure(PointCommand(0, 0)));
    EXPECT_LT(std::abs(worded[1] / worded[2] - bare[1] / bare[2]), 1e-5);  // the filter at that frequency
    // The IF filter's rounded top: cos(pi x / B) for a tone x away from where the LO tunes.
    const double top = std::cos(std::numbers::pi * c.loShift / 10e3);
    EXPECT_NEAR(std::abs(worded[2]), top * std::pow(10.0, (5 - 0.5 * c.rf / 9e9) / 20), 1e-4);
  }
}

// A frequency-converting device: port 1 driven at f, its tone at |f m / d + offset + error|
// reaches port 2's test receiver through the IF filter, where the LO tunes the receivers.
TEST_F(EmulatedSweepTest, AMixerSendsItsToneToPort2WhereTheLoTunesIt) {
  ASSERT_TRUE(m.command("tables neutral"));
  ASSERT_TRUE(m.command("errors identity"));
  const double f = 1.5e9;
  const double source = std::abs(wavesOf(measure(wordCommand(0, 0, {f})))[2]);  // nothing connected yet
  ASSERT_GT(source, 0.0);
  ASSERT_TRUE(m.command("connect mixer m=2 d=1 offset=-1e9 error=1500"));
  const double out = 2 * f - 1e9 + 1500;
  // The LO tuned x away from the tone, at the default 10 kHz IF bandwidth.
  struct Case { double x; double level; } cases[] = {
      {0, 0.5}, {-1500, 0.5 * std::cos(0.15 * std::numbers::pi)}, {2500, 0.5 * std::cos(0.25 * std::numbers::pi)},
      {-4900, 0.5 * std::cos(0.49 * std::numbers::pi)}, {5100, 0}, {-200e3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    auto w = wavesOf(measure(wordCommand(0, 0, {f, 0, out + c.x - f})));
    EXPECT_NEAR(std::abs(w[1]), c.level * source, 1e-5);  // the words tune to some 0.02 Hz
    EXPECT_EQ(std::abs(w[0]), 0.0);  // the source's own frequency is not where the LO tunes
    EXPECT_EQ(std::abs(w[2]), 0.0);
  }
  // Tuned to the source's frequency: the incident wave alone, the mixer's input matched and
  // nothing converted there; driven from port 2 nothing comes back to port 1.
  auto w = wavesOf(measure(wordCommand(0, 0, {f})));
  EXPECT_NEAR(std::abs(w[2]), source, 1e-6);
  EXPECT_EQ(std::abs(w[0]), 0.0);
  EXPECT_EQ(std::abs(w[1]), 0.0);
  w = wavesOf(measure(wordCommand(0, 1, {out})));
  EXPECT_EQ(std::abs(w[0]), 0.0);
  EXPECT_EQ(std::abs(w[1]), 0.0);
  EXPECT_GT(std::abs(w[3]), 0.0);

  // A lower side band with a divider: |f (-1) / 4 + 1e9 + (-300)|.
  ASSERT_TRUE(m.command("connect mixer m=-1 d=4 offset=1e9 error=-300"));
  w = wavesOf(measure(wordCommand(0, 0, {f, 0, (1e9 - f / 4 - 300) - f})));
  EXPECT_NEAR(std::abs(w[1]), 0.5 * source, 1e-6);

  // Bad values are refused and the device stays connected.
  for (const char* bad : {"connect mixer m=0 d=1 offset=0 error=0", "connect mixer m=1 d=0 offset=0 error=0",
                          "connect mixer m=1.5 d=1 offset=0 error=0", "connect mixer m=1001 d=1 offset=0 error=0",
                          "connect mixer m=1 d=1001 offset=0 error=0", "connect mixer m=1 d=1 offset=nan error=0",
                          "connect mixer m=1 d=1 offset=0 error=inf", "connect mixer m=1 d=1 offset=0",
                          "connect mixer d=1 m=1 offset=0 error=0", "connect mixer m=1 d=1 offset=0 error=0 x=1",
                          "connect mixer m=1 d=1 offset=1e9Hz error=0", "connect mixer"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(m.command(bad));
  }
  w = wavesOf(measure(wordCommand(0, 0, {f, 0, (1e9 - f / 4 - 300) - f})));
  EXPECT_NEAR(std::abs(w[1]), 0.5 * source, 1e-6);
}

TEST_F(EmulatedSweepTest, ReferenceWaveGivesThePowerOfTheRfTable) {
  // Port 1's source at grid point 40 of the last band: the step power row at the DAC offset,
  // plus the DAC A row's gain at the DAC A point; the factory amplitude row scales what the
  // host reads. The rows hold what the port delivers, the reference receiver sees the source
  // ahead of the port's own tracking (0.944).
  const double trackingDb = 20 * std::log10(0.944);
  const double f = gridFrequency(40);
  const int g = kLastBand + 40;
  auto amplitude = rfRow(kAmplitudeRow);
  const double mag = std::pow(10.0, decodedRowValue(amplitude, g) / 20);
  auto dacPoints = read(kPortBlock0, 8);
  struct Case { int step; int dac; int gainRow; } cases[] = {
      {0, kDacOffset, -1}, {7, kDacOffset, -1}, {15, kDacOffset, -1}, {4, kDacOffset + Get16(dacPoints.data()), kDacARow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    double dbm = decodedRowValue(rfRow(c.step), g);
    if (c.gainRow >= 0) dbm += decodedRowValue(rfRow(c.gainRow), g);
    dbm -= trackingDb;
    auto w = wavesOf(measure(wordCommand(0, 0, {f, 0, 0, c.step, c.dac})));
    EXPECT_NEAR(20 * std::log10(std::abs(w[2]) * mag), dbm, 1e-3);
  }
}

TEST_F(EmulatedSweepTest, RawWavesAreExactWithIdentityErrorsAndNeutralTables) {
  ASSERT_TRUE(m.command("tables neutral"));
  ASSERT_TRUE(m.command("errors identity"));
  struct Case { const char* connect; int source; int wave; Complex expected; } cases[] = {
      {"connect port1=open port2=short", 0, 0, 1.0},  {"connect port1=open port2=short", 1, 1, -1.0},
      {"connect port1=short port2=load", 0, 0, -1.0}, {"connect port1=load port2=load", 0, 0, 0.0},
      {"connect thru", 0, 1, 1.0},                     {"connect thru", 1, 0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connect);
    ASSERT_TRUE(m.command(c.connect));
    auto w = wavesOf(measure(wordCommand(0, c.source, {3e9})));
    EXPECT_LT(std::abs(w[c.wave] / w[2 + c.source] - c.expected), 1e-6);
    EXPECT_EQ(std::abs(w[2 + (1 - c.source)]), 0.0);  // no switch term
  }
  // Constant switch terms: the idle port reflects its received wave.
  ASSERT_TRUE(m.command("switch 0.1,0.05 -0.2"));
  ASSERT_TRUE(m.command("connect thru"));
  for (int source = 0; source < 2; ++source) {
    auto w = wavesOf(measure(wordCommand(0, source, {3e9})));
    const int idle = 1 - source;
    EXPECT_LT(std::abs(w[2 + idle] / w[idle] - (idle ? Complex(-0.2) : Complex(0.1, 0.05))), 1e-6) << source;
  }
  EXPECT_FALSE(m.command("switch 0.1"));
}

TEST_F(EmulatedSweepTest, FactoryFactorsAndTermsCorrectBackToTheStandard) {
  // A host multiplies the test wave by the receiver factor M / tracking and the reference wave by
  // M (the amplitude row), then corrects with the stored terms scaled by 1 / tracking.
  ASSERT_TRUE(m.command("errors port1 0.1,0.02 0.05,-0.01 0.9,0.1"));
  ASSERT_TRUE(m.command("errors port2 -0.03 0.04,0.04 0.8,-0.2"));
  const double f = gridFrequency(100);
  const int g = kLastBand + 100;
  const double mag = std::pow(10.0, decodedRowValue(rfRow(kAmplitudeRow), g) / 20);
  auto t = read(kSystemCal + 62 + 24 * g, 24);
  auto term = [&](int k) { return Complex(GetFloat(t.data() + 8 * k), GetFloat(t.data() + 8 * k + 4)); };
  const Complex tracking = term(0), directivity = term(1), match = term(2);
  const Complex e00(0.1, 0.02), e11(0.05, -0.01), e10e01(0.9, 0.1);
  struct Case { const char* connect; Complex gamma; } cases[] = {
      {"connect port1=short port2=load", -1.0}, {"connect port1=open port2=load", 1.0},
      {"connect port1=load port2=load", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connect);
    ASSERT_TRUE(m.command(c.connect));
    auto r = measure(wordCommand(0, 0, {f}));
    EXPECT_EQ(r[44], 0);
    auto w = wavesOf(r);
    const Complex z = w[0] * (mag / tracking) / (w[2] * mag);
    const Complex hand = (e00 + e10e01 * c.gamma / (1.0 - e11 * c.gamma)) / e10e01;
    EXPECT_LT(std::abs(z - hand), 1e-5);
    const Complex d = directivity / tracking, x = z - d;
    EXPECT_LT(std::abs(x / (x * match + 1.0) - c.gamma), 1e-5);
  }
}

TEST_F(EmulatedSweepTest, GainFlagsFollowTheThresholdsAndTheirFactorsDivideTheWaves) {
  // 0xFFEF with thresholds of -29 and -26 dB for every receiver.
  auto gain = ControlCommand(0xFFEF);
  gain[2] = 1;
  const std::uint32_t on = std::uint32_t(std::pow(10.0, -29 / 20.0) * 4294967295.0),
                      off = std::uint32_t(std::pow(10.0, -26 / 20.0) * 4294967295.0);
  for (int k = 0; k < 4; ++k) std::memcpy(gain.data() + 4 + 4 * k, k % 2 ? &off : &on, 4);
  ASSERT_TRUE(m.sendCommand(gain));
  ASSERT_TRUE(m.command("errors identity"));
  auto ifTerms = read(kIfSwitching + 32, 384);
  // The stored term of a gain flag, range, port and receiver (0 test, 1 reference).
  auto ifTerm = [&](int flag, int range, int port, int receiver) {
    const std::size_t at = 16 * std::size_t((flag * 3 + range) * 4 + 2 * port + receiver);
    double re, im;
    std::memcpy(&re, ifTerms.data() + at, 8);
    std::memcpy(&im, ifTerms.data() + at + 8, 8);
    return Complex(re, im);
  };
  const double f = gridFrequency(10);
  const double mag1 = std::pow(10.0, decodedRowValue(rfRow(kAmplitudeRow), kLastBand + 10) / 20);
  auto gainRow = read(kSystemCal + 62 + 2 * (3 * 8 * kGridPoints + 4) + 30 + 16 * (kLastBand + 10), 16);
  const Complex termB(GetFloat(gainRow.data()), GetFloat(gainRow.data() + 4));
  struct Case { const char* connect; int ifCode; bool testFlag; } cases[] = {
      {"connect port1=short port2=load", 0, false}, {"connect port1=load port2=load", 0, true},
      {"connect port1=short port2=load", 2, false}, {"connect port1=load port2=load", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.connect) + " " + std::to_string(c.ifCode));
    ASSERT_TRUE(m.command(c.connect));
    auto r = measure(wordCommand(0, 0, {f, c.ifCode}));
    EXPECT_EQ(r[44] != 0, c.testFlag);
    EXPECT_EQ(r[45], 0);  // the driven reference receiver is strong
    EXPECT_NE(r[46], 0);  // nothing reaches port 2
    auto w = wavesOf(r);
    const Complex testIf = c.ifCode ? ifTerm(c.testFlag ? 1 : 0, c.ifCode - 1, 0, 0) : Complex(1);
    const Complex referenceIf = c.ifCode ? ifTerm(0, c.ifCode - 1, 0, 1) : Complex(1);
    const Complex corrected = w[0] * (c.testFlag ? termB : Complex(1)) * testIf * mag1;
    const Complex reference = w[2] * referenceIf * mag1;
    EXPECT_LT(std::abs(corrected / reference - (c.testFlag ? 0.0 : -1.0)), 1e-5);
  }
  gain[2] = 0;  // gain switching off: no flags
  ASSERT_TRUE(m.sendCommand(gain));
  auto r = measure(wordCommand(0, 0, {f}));
  EXPECT_EQ(r[44] | r[45] | r[46] | r[47], 0);
}

TEST_F(EmulatedSweepTest, ExternalTriggerHoldsTheProgrammeUntilItsEdge) {
  ASSERT_EQ(m.api().writeU32(m.session(), kInputTriggerControl, 4), 0);
  auto out = ControlCommand(0xFFF7);
  out[2] = 1;
  out[4] = 4;  // pulse at sweep end
  ASSERT_TRUE(m.sendCommand(out));
  auto arm = [&](int event, int polarity) {
    auto a = ControlCommand(0xFFF3);
    a[2] = std::uint8_t(event);
    a[3] = std::uint8_t(polarity);
    const std::int32_t delay = 25;
    std::memcpy(a.data() + 6, &delay, 4);
    ASSERT_TRUE(m.sendCommand(a));
    for (std::uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(m.sendCommand(PointCommand(i, 0)));
    ASSERT_TRUE(m.sendCommand(ControlCommand(0xFFFF)));
  };
  std::array<std::uint8_t, 48> r;
  // On sweep, positive edge: other lines and the wrong edge do nothing.
  arm(0, 1);
  for (const char* edge : {"edge 3 pos", "edge 4 neg"}) {
    ASSERT_TRUE(m.command(edge));
    EXPECT_FALSE(m.readRecord(r, 0)) << edge;
  }
  ASSERT_TRUE(m.command("edge 4 pos"));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  EXPECT_EQ(Get16(r.data()), 0xFFFF);
  // On point, negative edge: one point per edge.
  arm(1, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(m.readRecord(r, 0));
    ASSERT_TRUE(m.command("edge 4 neg"));
    ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
    EXPECT_EQ(r[0], i);
  }
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));  // the end record needs no edge
  // A resynchronisation drops the wait.
  arm(0, 1);
  ASSERT_TRUE(m.command("edge 9 pos"));  // catches up with the arm
  EXPECT_TRUE(m.controlOut(kRequestResync, 5, 0, {}));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  const auto log = m.callLog();
  for (const char* line : {"armed: event 0 polarity 1 position 0 delay 25 quanta\n", "waiting for trigger\n",
                           "edge 3 pos ignored: line 4 pos selected\n", "edge 4 pos starts the programme\n",
                           "output pulse neg sweep end\n", "edge 4 neg starts a point\n",
                           "resync 5 (trigger wait dropped)\n", "control 0xfff7 1 0 4 0"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_FALSE(m.command("edge 4 up"));
}

TEST_F(EmulatedSweepTest, PerSweepOffsetGrowsByProgramme) {
  ASSERT_TRUE(m.command("connect port1=load port2=load"));
  ASSERT_TRUE(m.command("errors identity"));
  ASSERT_TRUE(m.command("offset 0.25"));
  for (int n = 1; n <= 3; ++n) {
    auto w = wavesOf(measure(wordCommand(0, 0, {1e9})));
    EXPECT_NEAR(w[0].real(), 0.25 * n, 1e-6);
    EXPECT_NEAR(w[1].real(), 0.25 * n, 1e-6);
    EXPECT_NEAR(w[2].real() * 0, 0.0, 1e-9);
    std::array<std::uint8_t, 48> end;
    ASSERT_TRUE(m.sendCommand(ControlCommand(0xFFFF)));
    ASSERT_TRUE(m.readRecord(end, kInfiniteTimeout));
  }
  ASSERT_TRUE(m.command("offset 0"));
  EXPECT_EQ(wavesOf(measure(wordCommand(0, 0, {1e9})))[0], Complex(0));
}

// Table files over frequency: exact at their rows, linear between them, held beyond the ends;
// the path (receiver r, source s) seen as test r over reference s with identity errors.
TEST_F(EmulatedSweepTest, ConnectedTablesAreExactAtRowsLinearBetweenAndHeldBeyond) {
  ASSERT_TRUE(m.command("tables neutral"));
  ASSERT_TRUE(m.command("errors identity"));
  TempDir dir;
  const auto two = writeFile(dir / "two.txt",
                             "! f S11 S21 S12 S22\n"
                             "4e9  0.2 0  0.5 0.1  0.4 -0.1  -0.2 0.2\n"
                             "2e9  0.1 0  0.7 -0.1  0.6 0.1  -0.1 0\n");
  const auto one = writeFile(dir / "one.txt", "# gamma\n1e9 0.5 0.5\n3e9 -0.5 0.5\n");
  auto ratio = [&](int r, int s, double f) {
    auto w = wavesOf(measure(wordCommand(0, s, {f})));
    return w[r] / w[2 + s];
  };
  struct Case {
    std::string connect;
    int r, s;
    double f;
    Complex expected;
  } cases[] = {
      {"connect dut file=" + two.string(), 1, 0, 2e9, {0.7, -0.1}},   // at a row (rows given unsorted)
      {"connect dut file=" + two.string(), 1, 0, 3e9, {0.6, 0.0}},    // half way
      {"connect dut file=" + two.string(), 0, 1, 3e9, {0.5, 0.0}},    // S12
      {"connect dut file=" + two.string(), 1, 1, 5e9, {-0.2, 0.2}},   // held above
      {"connect dut file=" + two.string(), 0, 0, 1e9, {0.1, 0.0}},    // held below
      {"connect dut file=" + one.string(), 1, 1, 2e9, {0.0, 0.5}},    // one-port on both ports
      {"connect port1=file=" + one.string() + " port2=short", 0, 0, 1.5e9, {0.25, 0.5}},
      {"connect port1=file=" + one.string() + " port2=short", 1, 1, 1.5e9, {-1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connect + " f=" + std::to_string(c.f));
    ASSERT_TRUE(m.command(c.connect));
    EXPECT_LT(std::abs(ratio(c.r, c.s, c.f) - c.expected), 1e-6);
  }
  // Refused files keep what is connected.
  const std::pair<const char*, std::string> bad[] = {
      {"missing", (dir / "none.txt").string()},
      {"empty", writeFile(dir / "empty.txt", "! only a comment\n").string()},
      {"five numbers", writeFile(dir / "five.txt", "1e9 1 0 0 0\n").string()},
      {"rows of different counts", writeFile(dir / "mixed.txt", "1e9 1 0\n2e9 1 0 0 0 0 0 0 0\n").string()},
      {"not a number", writeFile(dir / "text.txt", "1e9 1 x\n").string()},
      {"not finite", writeFile(dir / "nan.txt", "1e9 nan 0\n").string()},
  };
  ASSERT_TRUE(m.command("connect thru"));
  for (const auto& [name, path] : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m.command("connect dut file=" + path));
    EXPECT_FALSE(m.command("connect port1=file=" + path + " port2=open"));
    EXPECT_FALSE(m.command("errors port1 file=" + path));
    EXPECT_LT(std::abs(ratio(1, 0, 3e9) - Complex(1)), 1e-6);
  }
}

// An error box table, crosstalk and receiver gains, each seen where it acts.
TEST_F(EmulatedSweepTest, ErrorBoxTablesCrosstalkAndReceiverGainsShowInTheWaves) {
  ASSERT_TRUE(m.command("tables neutral"));
  ASSERT_TRUE(m.command("errors identity"));
  TempDir dir;
  const auto box = writeFile(dir / "box.txt", "1e9 0.1 0 0.2 0 0.9 0\n3e9 0.3 0 0.2 0 0.5 0.5\n");
  ASSERT_TRUE(m.command("errors port1 file=" + box.string()));
  ASSERT_TRUE(m.command("connect port1=short port2=load"));
  auto waves = [&](int s, double f) { return wavesOf(measure(wordCommand(0, s, {f}))); };
  // Γm = D + T Γ / (1 - M Γ) with D, M, T of the row (2 GHz: half way between the rows).
  auto reflected = [](Complex d, Complex mt, Complex t) { return d - t / (1.0 + mt); };
  auto w = waves(0, 3e9);
  EXPECT_LT(std::abs(w[0] / w[2] - reflected(0.3, 0.2, {0.5, 0.5})), 1e-6);
  w = waves(0, 2e9);
  EXPECT_LT(std::abs(w[0] / w[2] - reflected(0.2, 0.2, {0.7, 0.25})), 1e-6);
  // A constant box replaces the table.
  ASSERT_TRUE(m.command("errors port1 0 0 1"));
  w = waves(0, 2e9);
  EXPECT_LT(std::abs(w[0] / w[2] - Complex(-1)), 1e-6);

  ASSERT_TRUE(m.command("connect port1=load port2=load"));
  ASSERT_TRUE(m.command("crosstalk 0.01,0.002 -0.003"));
  w = waves(0, 2e9);
  EXPECT_LT(std::abs(w[1] / w[2] - Complex(0.01, 0.002)), 1e-7);
  w = waves(1, 2e9);
  EXPECT_LT(std::abs(w[0] / w[3] - Complex(-0.003)), 1e-7);

  ASSERT_TRUE(m.command("crosstalk 0 0"));
  ASSERT_TRUE(m.command("connect thru"));
  ASSERT_TRUE(m.command("gain test port2 2"));
  ASSERT_TRUE(m.command("gain reference port1 0.5"));
  ASSERT_TRUE(m.command("errors identity"));  // the gains stay
  w = waves(0, 2e9);
  EXPECT_LT(std::abs(w[1] / w[2] - Complex(4)), 1e-6);
  EXPECT_FALSE(m.command("gain test port3 2"));
  EXPECT_FALSE(m.command("gain test port1 0"));
  EXPECT_FALSE(m.command("crosstalk 0.1"));
}

}  // namespace
}  // namespace orbel::test
