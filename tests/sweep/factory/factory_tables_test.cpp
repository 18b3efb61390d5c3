/*
 * Builds calibration memory images from known formulas, loads them into a TPowerModule and
 * compares what its getters return with the same formulas. PxiImage supplies the starting
 * configuration; a test either changes its fields before BuildFactoryImage lays out the bytes and
 * CRCs, or patches the finished bytes. LoadFactoryTables then reads the image, and ExpectNeutral
 * holds the values the getters fall back to when tables are not accepted. A patched block needs
 * its CRC recomputed if the test is to reach a check beyond the CRC. The voltmeter and LO power
 * tables come from separate module memories installed with SetModule.
 */
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_module.h"

#include "foundation/abort.h"
#include "support/factory_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace orbel {
namespace {

using test::TFactoryImageConfig;

// The values differ by port, term and frequency, so a mixed-up index shows in the result: at 1 GHz
// term 0 of port 1 is 1.5 + 0.1i and its term 2 is 0.02 + 0.1i. Both grids are built here from the
// plan and top of the moment; a test that changes those fields later keeps these grids.
TFactoryImageConfig PxiImage() {
  TFactoryImageConfig c;
  BuildFrequencyPlan(c.PowerPlan, c.PowerGrid, c.TopMHz * 1e6);
  BuildFrequencyPlan(c.SystemPlan, c.SystemGrid, c.TopMHz * 1e6);
  // Amplitudes are in dB, so port 0's -1 must come back as the factor 10^(-1/20), about 0.891.
  c.Amplitude = [](int port, double f) { return port == 0 ? -1.0 : f / 1e9; };
  c.SystemTerm = [](int port, int term, double f) {
    return std::complex<double>(term == 0 ? 0.5 + port : 0.01 * term, f / 1e10);
  };
  c.RcvGain = [](int port, int term, double) { return std::complex<double>(term == 0 ? 2 : 3, port); };
  for (int i = 0; i < 24; ++i) c.IfSwitch[static_cast<std::size_t>(i)] = {1 + i * 0.01, -0.5};
  return c;
}

// Writes a 16-bit field of the RF header and its CRC again: a header that reads well but
// names impossible sizes.
void PatchRfHeader(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t value) {
  // The RF header is the 68 bytes from offset 64, low byte first, and its CRC follows at 132.
  // Recomputing the CRC lets the reader get as far as the patched value instead of stopping at the
  // checksum.
  image[64 + offset] = static_cast<std::uint8_t>(value);
  image[64 + offset + 1] = static_cast<std::uint8_t>(value >> 8);
  const std::uint32_t crc = test::ImageCrc32(&image[64], 68);
  for (int i = 0; i < 4; ++i) image[64 + 68 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TFactoryContext PxiContext() { return {21, true, false, 1015808}; }

struct TLoaded {
  TPowerModule module{41};
  // Kept beside the module because loading also leaves a result in the image object,
  // FreqAdjustSent, which a test reads afterwards.
  TMemoryImage memory;
  explicit TLoaded(std::vector<std::uint8_t> image, TFactoryContext context = PxiContext())
      : memory(std::move(image)) {
    // An EAbort thrown here leaves the constructor, so no TLoaded exists to inspect. Tests that
    // look at the module after a failed load build the module and memory themselves.
    module.LoadFactoryTables(memory, context);
  }
};

// Neutral means that applying the corrections changes nothing: factors and scales are 1, offsets
// and the remaining system terms are 0. Pass false for ifSwitchMissing when the IF switching block
// was read, since its terms then hold image data.
void ExpectNeutral(const TPowerModule& m, bool ifSwitchMissing = true) {
  for (int port : {0, 1}) {
    const auto terms = m.GetSystemTerms(port, 1e9);
    EXPECT_EQ(terms[0], (Complex{1, 0}));
    EXPECT_EQ(terms[1], (Complex{}));
    EXPECT_EQ(terms[2], (Complex{}));
    EXPECT_EQ(m.GetReceiverFactor(port, 1e9), (Complex{1, 0}));
    EXPECT_EQ(m.GetSourceAmplitudeFactor(port, 1e9), 1);
    EXPECT_EQ(m.GetRcvGainTermA(port, 1e9), (Complex{1, 0}));
    EXPECT_EQ(m.GetRcvGainTermB(port, 1e9), (Complex{1, 0}));
    EXPECT_EQ(m.GetVmScaleA(port), 1);
    EXPECT_EQ(m.GetVmOffsetB(port), 0);
    EXPECT_FALSE(m.RfPowerLoaded(port));
    // Without RF power data the source setting is this fixed pair, whatever the frequency.
    const auto setting = m.GetSourcePowerSetting(port, 0, 1e9);
    EXPECT_EQ(setting.first, 10);
    EXPECT_EQ(setting.second, 6554);
  }
  if (!ifSwitchMissing) return;
  for (const auto& port : m.IfSwitchTerms)
    for (const auto& range : port)
      for (const Complex& item : range) EXPECT_EQ(item, (Complex{1, 0}));
}

TEST(FactoryTables, ReadsEveryTableOfTheImage) {
  const TFactoryImageConfig c = PxiImage();
  TLoaded t(test::BuildFactoryImage(c));
  const TPowerModule& m = t.module;
  EXPECT_TRUE(m.AllRfPowerLoaded());
  EXPECT_TRUE(m.AllSystemCalLoaded());
  EXPECT_TRUE(m.AllAmplitudeRowsLoaded());
  EXPECT_TRUE(m.RcvGainLoaded);
  EXPECT_TRUE(m.IfSwitchLoaded);
  EXPECT_EQ(m.DacType, 12);
  EXPECT_EQ(m.TopFrequency, 9000e6);
  // The same count that the frequency plan tests expect for plan 33.
  EXPECT_EQ(m.PowerGrid.size(), 394u);
  EXPECT_EQ(m.CalibratedSteps, (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(m.RfPowerDate(1), "2026/01/16");
  EXPECT_EQ(m.SystemCalDate(0), "2026/01/17");
  EXPECT_EQ(m.RfPowerTemperature(0), 23);
  EXPECT_EQ(m.SystemCalTemperature(1), 26);
  ASSERT_TRUE(t.memory.FreqAdjustSent.has_value());
  EXPECT_EQ(*t.memory.FreqAdjustSent, 0x5A);

  // Terms are floats in memory; between grid points they interpolate linearly.
  const double f = (m.SystemGrid[100] + m.SystemGrid[101]) / 2;
  // The midpoint of two neighbouring grid points forces an interpolation. The imaginary part is
  // linear in frequency, so the exact answer is f / 1e10, while the real part stays 1.5.
  const auto terms = m.GetSystemTerms(1, f);
  EXPECT_NEAR(terms[0].re, 1.5, 1e-6);
  EXPECT_NEAR(terms[0].im, f / 1e10, 1e-6);
  EXPECT_NEAR(terms[2].re, 0.02, 1e-6);
  EXPECT_NEAR(m.GetSourceAmplitudeFactor(0, 2e9), std::pow(10, -0.05), 1e-3);
  // The receiver factor is the port's source amplitude factor divided by its system term 0: 0.891
  // / (0.5 + 0.3i), about 1.31 - 0.79i at 3 GHz.
  const Complex factor = m.GetReceiverFactor(0, 3e9);
  const Complex expected = Complex{std::pow(10, -0.05), 0} / Complex{0.5, 0.3};
  EXPECT_NEAR(factor.re, expected.re, 1e-3);
  EXPECT_NEAR(factor.im, expected.im, 1e-3);
  // Term B is the gain block's first stored term (real part 2); the imaginary part carries the
  // port number.
  EXPECT_NEAR(m.GetRcvGainTermB(1, 1e9).re, 2, 1e-6);
  EXPECT_NEAR(m.GetRcvGainTermA(1, 1e9).im, 1, 1e-6);
  EXPECT_NEAR(m.IfSwitchTerms[1][2][3].re, 1.23, 1e-12);  // high, range 2, port 2's reference is entry 23
  // Step power: 10 - step dBm everywhere.
  EXPECT_NEAR(m.RfPorts[0].StepPower[7][50], 3, 0.01);
}

// The PXI module's service counts (62 steps, 7 attenuator settings, plan 33): the directory's
// system calibration lies right behind port 2's power block, the gain block behind it.
TEST(FactoryTables, ServiceCountsPlaceTheSystemCalibrationBehindThePowerBlocks) {
  TFactoryImageConfig c = PxiImage();
  c.StepCount = 62;
  c.CalibratedSteps = {0, 1, 3, 6, 10, 15, 21};
  // Two blocks of 66876 bytes from address 154 end at 154 + 133752 = 133906, exactly where the
  // system table starts. A wrong row size or count would make the two overlap or leave a gap.
  c.SystemAddress = 133906;
  ASSERT_EQ(test::RfPortBlockAddress(c, 0), 154u);
  ASSERT_EQ(test::RfPortBlockSize(c), 66876u);
  TLoaded t(test::BuildFactoryImage(c));
  EXPECT_TRUE(t.module.AllRfPowerLoaded());
  EXPECT_TRUE(t.module.AllSystemCalLoaded());
  EXPECT_TRUE(t.module.RcvGainLoaded);
  // A 58-byte header with its CRC, then per port 394 points of 24 bytes (three complex terms as
  // floats) and a CRC. The next table therefore starts at 133906 + 62 + 18920 = 152888.
  EXPECT_EQ(t.module.NextTableAddress, 133906u + 58 + 4 + 2 * (24 * 394 + 4));
  EXPECT_NEAR(t.module.RfPorts[1].StepPower[61][7], 10 - 61, 0.01);
}

// With no calibrated steps there are no amplitude rows, and the step list with its CRC disappears
// as well. The first port block then follows the header directly at 64 + 68 + 4 = 136, against 154
// with seven steps (14 bytes and a CRC more).
TEST(FactoryTables, PlainRowsAndVersionOneSystemTables) {
  TFactoryImageConfig c = PxiImage();
  c.DacType = 2;
  c.CalibratedSteps.clear();
  c.StepCount = 3;
  c.StepPower = [](int, int step, double) { return 8.5 - step; };
  c.SystemVersion = 1;
  c.WriteRcvGain = false;
  TLoaded t(test::BuildFactoryImage(c));
  const TPowerModule& m = t.module;
  ASSERT_TRUE(m.AllRfPowerLoaded());
  EXPECT_NEAR(m.RfPorts[1].StepPower[0][0], 8.5, 1e-9);  // 10 dBm - 1500 x 0.001
  EXPECT_FALSE(m.AllAmplitudeRowsLoaded());
  EXPECT_EQ(test::RfPortBlockAddress(c, 0), 136u);
  EXPECT_EQ(test::RfPortBlockSize(c), 12 + 3 * (2 * 394 + 4));
  // Version 1: port 0's factor uses port 1's amplitude (none: 1) and its fourth term.
  const Complex factor = m.GetReceiverFactor(0, 1e9);
  // The fourth term of port 0 at 1 GHz is 0.03 + 0.1i.
  const Complex expected = Complex{1, 0} / Complex{0.03, 0.1};
  EXPECT_NEAR(factor.re, expected.re, 1e-3);
  EXPECT_NEAR(factor.im, expected.im, 1e-3);
}

// A zero divisor does not fall back to the neutral factor 1 and does not throw; both parts of the
// result are NaN, and the caller sees it.
TEST(FactoryTables, ZeroTermGivesNaNFactor) {
  TFactoryImageConfig c = PxiImage();
  c.SystemTerm = [](int, int, double) { return std::complex<double>(0, 0); };
  TLoaded t(test::BuildFactoryImage(c));
  EXPECT_TRUE(std::isnan(t.module.GetReceiverFactor(0, 1e9).re));
  EXPECT_TRUE(std::isnan(t.module.GetReceiverFactor(0, 1e9).im));
}

TEST(FactoryTables, DamagedImagesGiveNeutralDefaults) {
  const TFactoryImageConfig good = PxiImage();
  using TImage = std::vector<std::uint8_t>;
  // config changes the settings before the image is built, so its CRCs match; image damages the
  // finished bytes. Either may be null.
  struct Case {
    const char* what;
    std::function<void(TFactoryImageConfig&)> config;
    std::function<void(TImage&)> image;
    bool systemMissing = true;  // the system table has its own plan and stays readable
  };
  const Case cases[] = {
      {"bad RF header CRC", nullptr, [](TImage& img) { img[64 + 6] ^= 1; }},
      {"plan 0", [](TFactoryImageConfig& c) { c.PowerPlan = 0; }, nullptr, false},
      {"oversized step count", nullptr, [](TImage& img) { PatchRfHeader(img, 12, 65535); }, false},
      {"oversized calibrated steps", nullptr, [](TImage& img) { PatchRfHeader(img, 14, 65535); }, false},
      {"image cut short", nullptr, [](TImage& img) { img.resize(100); }},
      {"empty image", nullptr, [](TImage& img) { img.clear(); }},
      {"bad directory", nullptr, [](TImage& img) { img[2] ^= 0xFF; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TFactoryImageConfig c = good;
    if (k.config) k.config(c);
    TImage image = test::BuildFactoryImage(c);
    if (k.image) k.image(image);
    TMemoryImage memory(std::move(image));
    TPowerModule m(41);
    EXPECT_NO_THROW(m.LoadFactoryTables(memory, PxiContext()));
    // One unusable RF header or plan takes the power data of both ports away.
    EXPECT_FALSE(m.RfPowerLoaded(0) || m.RfPowerLoaded(1));
    EXPECT_EQ(m.GetSourcePowerSetting(0, 0, 1e9), (std::pair<std::uint16_t, std::uint16_t>{10, 6554}));
    EXPECT_EQ(m.GetSourceAmplitudeFactor(1, 1e9), 1);
    EXPECT_EQ(m.AllSystemCalLoaded(), !k.systemMissing);
    // The IF switching block stands apart from the power and system tables.
    if (k.systemMissing) ExpectNeutral(m, !m.IfSwitchLoaded);
  }
}

TEST(FactoryTables, ImpossibleSizesAndFaultsOfSingleBlocks) {
  // A system table whose ports would reach past the memory.
  TFactoryImageConfig c = PxiImage();
  // The system header and its CRC take 62 of the last 100 bytes, leaving 38 where each port needs
  // 9460. The RF power tables lie elsewhere and still load.
  c.SystemAddress = c.MemorySize - 100;
  {
    TLoaded t(test::BuildFactoryImage(c));
    EXPECT_TRUE(t.module.AllRfPowerLoaded());
    EXPECT_FALSE(t.module.SystemCalLoaded(0));
  }
  // An IF switching record of another kind counts as missing.
  c = PxiImage();
  std::vector<std::uint8_t> image = test::BuildFactoryImage(c);
  const std::uint32_t at = c.MemorySize - 6144;
  // The CRC over the first 28 bytes is renewed below, so only the changed kind can make the reader
  // refuse the record.
  image[at + 2] = 2;
  const std::uint32_t crc = test::ImageCrc32(&image[at], 28);
  for (int i = 0; i < 4; ++i) image[at + 28 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  {
    TLoaded t(std::move(image));
    EXPECT_FALSE(t.module.IfSwitchLoaded);
    EXPECT_EQ(t.module.IfSwitchTerms[0][0][0], (Complex{1, 0}));
    EXPECT_TRUE(t.module.AllSystemCalLoaded());
  }
  // A damaged row of port 1 leaves port 1 and 2 missing; port 2 alone missing keeps port 1.
  c = PxiImage();
  // The earlier image was moved into TLoaded, so it is built afresh.
  image = test::BuildFactoryImage(c);
  image[test::RfPortBlockAddress(c, 1) + 20] ^= 1;
  {
    TLoaded t(std::move(image));
    EXPECT_TRUE(t.module.RfPowerLoaded(0));
    EXPECT_FALSE(t.module.RfPowerLoaded(1));
  }
}

TEST(FactoryTables, TopBelowTheLastBandReportsAndLeavesDefaults) {
  TFactoryImageConfig c = PxiImage();
  // Set after PxiImage has built its grids; building them with this top would already throw.
  c.TopMHz = 5000;  // plan 33's last band starts at 5500 MHz
  TMemoryImage memory(test::BuildFactoryImage(c));
  TPowerModule m(41);
  try {
    m.LoadFactoryTables(memory, PxiContext());
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Invalid Factory Cal Data");
  }
  // The IF switching terms are neutral too, although the image holds a good record for them.
  ExpectNeutral(m);
}

TEST(FactoryTables, VoltmeterAndLoPowerTablesOfTheSubModules) {
  TFactoryImageConfig c = PxiImage();
  TMemoryImage memory(test::BuildFactoryImage(c));
  std::vector<std::uint8_t> vm(64, 0);
  // Eight floats, 1.5 to 8.5, followed by their CRC. Each value names its position: 4.5 is entry 3
  // and 5.5 is entry 4.
  for (int i = 0; i < 8; ++i) {
    const float v = 1.5f + static_cast<float>(i);
    std::memcpy(&vm[4 * static_cast<std::size_t>(i)], &v, 4);
  }
  const std::uint32_t crc = test::ImageCrc32(vm.data(), 32);
  for (int i = 0; i < 4; ++i) vm[32 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  memory.SetModule(2, vm);
  TPowerModule m(41);
  TFactoryContext context = PxiContext();
  context.VoltmeterPresent = true;
  m.LoadFactoryTables(memory, context);
  EXPECT_TRUE(m.VmLoaded);
  EXPECT_EQ(m.GetVmScaleB(1), 4.5);
  EXPECT_EQ(m.GetVmOffsetA(0), 5.5);

  // LO power table: point counts outside 2..1001 and unknown kinds are refused.
  for (auto [kind, points] : {std::pair{2, 1}, {2, 1002}, {1, 10}}) {
    // The header CRC is correct, so the refusal comes from the kind or point count.
    std::vector<std::uint8_t> lop(4096, 0);
    lop[2560] = static_cast<std::uint8_t>(kind);
    lop[2562] = static_cast<std::uint8_t>(points), lop[2563] = static_cast<std::uint8_t>(points >> 8);
    const std::uint32_t hc = test::ImageCrc32(&lop[2560], 12);
    for (int i = 0; i < 4; ++i) lop[2572 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hc >> (8 * i));
    memory.SetModule(0, lop);
    EXPECT_FALSE(m.ReadLoPowerTable(memory, 14)) << kind << " " << points;
    EXPECT_TRUE(m.LoGrid.empty());
  }
  // Without a table the drive is half of full scale, 65535 / 2, at any power.
  EXPECT_EQ(m.GetLoDriveDac(0, 1e9), 32767);

  // Kind 2: rows at codes 0, FS / 3 and 3 FS / 4; kind 3: seven rows on fixed shares of FS.
  const auto loTable = [](int kind, const std::vector<double>& rowPowers) {
    std::vector<std::uint8_t> lop(4096, 0);
    std::size_t at = 2560;
    const auto put16 = [&](std::uint32_t v) {
      lop[at++] = static_cast<std::uint8_t>(v), lop[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto crc = [&](std::size_t start) {
      const std::uint32_t c = test::ImageCrc32(&lop[start], static_cast<std::uint32_t>(at - start));
      for (int i = 0; i < 4; ++i) lop[at++] = static_cast<std::uint8_t>(c >> (8 * i));
    };
    put16(static_cast<std::uint32_t>(kind)), put16(3);
    const float first = 1e9f, last = 3e9f;
    std::memcpy(&lop[at], &first, 4), std::memcpy(&lop[at + 4], &last, 4);
    at += 8;
    crc(2560);
    for (double p : rowPowers) {
      const std::size_t start = at;
      // Equal powers across a row make the result independent of frequency, so 1.5 GHz between two
      // grid points gives the same code as the points themselves.
      for (std::int16_t v : test::CompressRow({p, p, p})) put16(static_cast<std::uint16_t>(v));
      crc(start);
    }
    return lop;
  };
  memory.SetModule(0, loTable(2, {-10, 0, 3}));
  ASSERT_TRUE(m.ReadLoPowerTable(memory, 14));
  EXPECT_EQ(m.LoGrid, (std::vector<double>{1e9, 2e9, 3e9}));
  // The getter returns the code with its bits inverted, and ~ restores it. 0 dBm is the middle
  // row's power, hence code 21845; 3 dBm is the last row's, hence 49151.
  EXPECT_NEAR(~m.GetLoDriveDac(0, 1.5e9), 65535 / 3, 2);
  EXPECT_NEAR(~m.GetLoDriveDac(3, 1.5e9), 3 * 65535 / 4, 2);
  memory.SetModule(0, loTable(3, {-20, -10, -5, 0, 3, 5, 6}));
  // The refused read also clears the grid loaded just before, so a stale table cannot stay in use.
  EXPECT_FALSE(m.ReadLoPowerTable(memory, 9));  // families 9 and 15 keep it at 2048
  EXPECT_TRUE(m.LoGrid.empty());
  ASSERT_TRUE(m.ReadLoPowerTable(memory, 17));
  // 0 dBm is the fourth of the seven rows, at a quarter of full scale; 6 dBm is the last, at full
  // scale.
  EXPECT_NEAR(~m.GetLoDriveDac(0, 2e9), 16383, 2);
  EXPECT_NEAR(~m.GetLoDriveDac(6, 2e9), 65535, 2);
  TPowerModule small(5);  // full scale 4095
  EXPECT_EQ(small.GetLoDriveDac(0, 1e9), 2047);
}

}  // namespace
}  // namespace orbel
