// The ADC linearity correction: its factor, the tables read from memory, the correction of
// point records, and the engine on the emulated module whose receivers compress.
#include "sweep/adjust/adc_linearity.h"

#include "foundation/abort.h"
#include "foundation/files/crc32.h"
#include "support/sweep/scanner_fixture.h"
#include "sweep/factory/factory_memory.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

namespace orbel::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint32_t kSize = 65536;

TEST(AdcLinearity, FactorInterpolatesAndFadesIn) {
  const std::vector<TLinEntry> table{{1.0f, 1.0f}, {0.5f, 1.2f}, {0.25f, 1.2f}};
  const std::vector<TLinEntry> neutral{{1.0f, 1.0f}, {0.5f, 1.0f}};
  struct Case {
    const std::vector<TLinEntry>* t;
    float f, m, factor;
  } cases[] = {
      {&table, 8e6f, 1.0f, 1.0f},    // at the first amplitude
      {&table, 8e6f, 2.0f, 1.0f},    // above it
      {&table, 8e6f, 0.25f, 1.2f},   // at the last
      {&table, 8e6f, 0.01f, 1.2f},   // below it
      {&table, 8e6f, 0.75f, 1.1f},   // between
      {&table, 5.5e6f, 0.5f, 1.1f},  // half faded in
      {&table, 3e6f, 0.5f, 1.0f},    // below the lower bound
      {&table, 7e6f, 0.5f, 1.2f},    // at the upper bound
      {&neutral, 8e6f, 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f << " " << c.m);
    EXPECT_NEAR(LinearityFactor(*c.t, 7e6f, 4e6f, c.f, c.m), c.factor, 1e-6);
  }
  EXPECT_EQ(LinearityFactor({}, 7e6f, 4e6f, 8e6f, 0.5f), 1.0f);
}

TEST(AdcLinearity, OnlyStrictlyFallingFiniteTablesAreUsable) {
  struct Case {
    std::vector<TLinEntry> t;
    bool usable;
  } cases[] = {
      {{{1, 1}, {0.5f, 1.1f}}, true},
      {{{1, 1}}, true},
      {{{1, 1}, {1, 1.1f}}, false},           // equal amplitudes divide by zero
      {{{0.5f, 1}, {1, 1.1f}}, false},        // rising
      {{{1, 1}, {kNaN, 1.1f}}, false},
      {{{1, 1}, {0.5f, std::numeric_limits<float>::infinity()}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUsableLinTable(c.t), c.usable) << c.t.size();
}

// A memory image with the tables, bounds and pair CRC laid out as the instrument keeps them.
class LinearityImage {
public:
  LinearityImage() : bytes_(kSize, 0xFF) {}
  void Table(int k, std::vector<TLinEntry> entries, int count = -1, std::uint16_t signature = 0x9547) {
    const std::uint32_t at = kSize - 2048 - 1024 * static_cast<std::uint32_t>(k);
    Put16(at, signature);
    Put16(at + 2, 1);
    Put16(at + 4, static_cast<std::uint16_t>(count < 0 ? entries.size() : static_cast<std::size_t>(count)));
    Protect(at, 6);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      PutF(at + 10 + 8 * static_cast<std::uint32_t>(i), entries[i].Amplitude);
      PutF(at + 14 + 8 * static_cast<std::uint32_t>(i), entries[i].Factor);
    }
    Protect(at + 10, 8 * static_cast<std::uint32_t>(entries.size()));
  }
  void CommonBounds(float low, float high) {
    PutF(20, low);
    PutF(24, high);
    Protect(20, 8);
  }
  // Each table's pair, with the CRC over all four (wrong when `damaged`).
  void Pairs(bool damaged = false) {
    std::uint32_t crc = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t at = kSize - 2048 - 1024 * static_cast<std::uint32_t>(k) + 1016;
      PutF(at, 1e6f * static_cast<float>(k + 1));
      PutF(at + 4, 2e6f * static_cast<float>(k + 1));
      crc = CalcCrc32(crc, &bytes_[at], 8);
    }
    Put16(32, 1);
    Put32(34, damaged ? ~crc : crc);
    Protect(32, 6);
  }
  TMemoryImage Memory() const { return TMemoryImage(bytes_); }

private:
  void Put16(std::uint32_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void Put32(std::uint32_t at, std::uint32_t v) {
    Put16(at, static_cast<std::uint16_t>(v));
    Put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  void PutF(std::uint32_t at, float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put32(at, v);
  }
  void Protect(std::uint32_t at, std::uint32_t n) { Put32(at + n, CalcCrc32(0, &bytes_[at], n)); }
  std::vector<std::uint8_t> bytes_;
};

const std::vector<TLinEntry> kGood{{1, 1}, {0.5f, 1.02f}, {0.1f, 1.05f}};

TEST(AdcLinearity, LoadTakesWholeTablesAndTheBestBounds) {
  struct Case {
    const char* name;
    std::function<void(LinearityImage&)> damage;
    bool loaded;
    float low0, high3;
  } cases[] = {
      {"whole", [](LinearityImage&) {}, true, 1e6f, 8e6f},
      {"count 126", [](LinearityImage& m) { m.Table(2, kGood, 126); }, false, 1e6f, 8e6f},
      {"count 0", [](LinearityImage& m) { m.Table(1, kGood, 0); }, false, 1e6f, 8e6f},
      {"signature", [](LinearityImage& m) { m.Table(3, kGood, -1, 0x1234); }, false, 1e6f, 8e6f},
      {"unsorted", [](LinearityImage& m) { m.Table(0, {{1, 1}, {0.1f, 1.1f}, {0.5f, 1.2f}}); }, false, 1e6f, 8e6f},
      {"equal", [](LinearityImage& m) { m.Table(0, {{1, 1}, {0.5f, 1.1f}, {0.5f, 1.2f}}); }, false, 1e6f, 8e6f},
      {"pairs' CRC", [](LinearityImage& m) { m.Pairs(true); }, true, 3e6f, 5e6f},
      {"NaN bounds",
       [](LinearityImage& m) {
         m.CommonBounds(kNaN, 5e6f);
         m.Pairs(true);
       },
       true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinearityImage image;
    for (int k = 0; k < 4; ++k) image.Table(k, kGood);
    image.CommonBounds(3e6f, 5e6f);
    image.Pairs();
    c.damage(image);
    TMemoryImage memory = image.Memory();
    TAdcLinearity lin;
    lin.Load(memory, kSize, false, false);
    EXPECT_EQ(lin.Loaded, c.loaded);
    EXPECT_EQ(lin.LinLow[0], c.low0);
    EXPECT_EQ(lin.LinHigh[3], c.high3);
  }
  // Nothing in memory: the model's default bounds.
  TMemoryImage empty(std::vector<std::uint8_t>(kSize, 0xFF));
  TAdcLinearity lin;
  lin.Load(empty, kSize, true, false);
  EXPECT_FALSE(lin.Loaded);
  EXPECT_EQ(lin.LinLow, (std::array<float, 4>{4e6f, 4e6f, 4e6f, 4e6f}));
  EXPECT_EQ(lin.LinHigh[1], 7e6f);
  lin.Load(empty, kSize, false, true);
  EXPECT_EQ(lin.LinLow[2], 9e3f);
  EXPECT_EQ(lin.LinHigh[2], 6e5f);
}

TEST(AdcLinearity, ApplyScalesEachWaveByItsReceiversFactor) {
  TAdcLinearity lin;
  lin.SetDefaultBounds(true, false);  // 4 and 7 MHz
  lin.LinTables = {std::vector<TLinEntry>{{1, 1}, {0.5f, 1.2f}}, {}, std::vector<TLinEntry>{{1, 1}, {0.5f, 1.0f}},
                   std::vector<TLinEntry>{{1, 1}, {0.1f, 2.0f}}};
  TReply r;
  const float waves[4][2] = {{0.3f, 0.4f}, {0.0f, 0.5f}, {0.6f, 0.0f}, {0.05f, 0.0f}};  // T1, T2, R1, R2
  const std::size_t at[4] = {4, 12, 20, 28};
  for (std::size_t i = 0; i < 4; ++i) r.SetF32(at[i], waves[i][0]), r.SetF32(at[i] + 4, waves[i][1]);
  TReply atLowFrequency = r;
  lin.Apply(r, 8e6);
  // T1 (|0.5|, table 0): 1.2, its phase kept; T2 (table 2, neutral) unchanged; R1 (table 1,
  // empty) unchanged; R2 (table 3, below its last amplitude) 2.
  EXPECT_FLOAT_EQ(r.F32(4), 0.36f);
  EXPECT_FLOAT_EQ(r.F32(8), 0.48f);
  EXPECT_FLOAT_EQ(r.F32(16), 0.5f);
  EXPECT_FLOAT_EQ(r.F32(20), 0.6f);
  EXPECT_FLOAT_EQ(r.F32(28), 0.1f);
  lin.Apply(atLowFrequency, 3e6);
  EXPECT_EQ(atLowFrequency.F32(4), 0.3f);
  EXPECT_EQ(atLowFrequency.F32(28), 0.05f);
}

TEST(AdcLinearity, BoundSettersKeepTheIntervalOrdered) {
  TAdcLinearity lin;
  lin.SetDefaultBounds(true, false);
  EXPECT_TRUE(lin.SetLinLow(2, 8e6));
  EXPECT_EQ(lin.LinLow[2], 8e6f);
  EXPECT_EQ(lin.LinHigh[2], 8e6f);
  EXPECT_FALSE(lin.SetLinLow(2, 8e6));
  EXPECT_TRUE(lin.SetLinHigh(1, 1e6));
  EXPECT_EQ(lin.LinLow[1], 1e6f);
  EXPECT_TRUE(lin.SetLinHigh(0, 2e12));
  EXPECT_EQ(lin.LinHigh[0], 999e9f);
  EXPECT_TRUE(lin.SetLinLow(0, std::nan("")));
  EXPECT_EQ(lin.LinLow[0], 0.0f);
  EXPECT_FALSE(lin.SetLinLow(4, 1e6));
}

TEST(AdcLinearity, TheEngineRaisesExecutionErrorForNewTables) {
  TDevice device;
  TScanner scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  EXPECT_THROW(scanner.StartAdcLinearization(), EAbort);
  EXPECT_THROW(scanner.GetReceiverLinearity(), EAbort);
}

// The engine on the emulated module: the waves it stores from the compressing receivers.
class LinearityOnEmulator : public ScannerOnEmulator {
protected:
  // One engine after another on the same module (each takes the seams over).
  TScanner& NextScanner() {
    seams = TScannerSeams{};
    return MakeScanner();
  }
  // Points at f with the engine's words, port 1 driving.
  void Sweep(TFixedSweepRange& range, std::initializer_list<double> frequencies) {
    for (double f : frequencies) {
      TProgrammePoint p;
      for (std::size_t port = 0; port < 2; ++port) {
        scanner->Synth().ComputeRfWord(p.RfWords[port], f);
        scanner->Synth().ComputeLoWord(p.LoWords[port], f, TSyntU7312::WordFrequency(p.RfWords[port]));
        p.PowerWord[port] = {25, 6554};  // well below full scale, where the receivers compress
        p.PortFrequency[port] = f;
      }
      p.Stimulus = f;
      p.IFBW = 1e3;
      range.Points.push_back(p);
    }
  }
  // The test and reference waves of port 1 of the first pass, as stored.
  std::vector<std::complex<float>> Stored(TFixedSweepRange& range) {
    EXPECT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= 1; }));
    std::vector<std::complex<float>> w;
    for (std::size_t i = 0; i < range.Points.size() && i < range.Records.size(); ++i) {
      w.emplace_back(range.Records[i].TestWaveRe(0), range.Records[i].TestWaveIm(0));
      w.emplace_back(range.Records[i].RefWaveRe(0), range.Records[i].RefWaveIm(0));
    }
    return w;
  }
  std::vector<std::complex<float>> Measure(const char* tables, const char* adc) {
    Command(std::string("tables ") + tables);
    Command(std::string("adc ") + adc);
    NextScanner();
    TFixedSweepRange range;
    Sweep(range, {1e9, 2e9, 5.5e6, 3e6});
    scanner->Add(range);
    EXPECT_TRUE(scanner->Connect());
    auto w = Stored(range);
    scanner->Disconnect();
    scanner.reset();
    return w;
  }
};

TEST_F(LinearityOnEmulator, CorrectionRestoresTheWavesBeforeTheAdc) {
  Command("noise 0");
  Command("connect port1=open port2=short");
  // The truth: receivers without compression and a host whose correction is off (the damaged
  // image's tables are refused).
  const auto truth = Measure("unsorted-linearity", "ideal");
  const auto corrected = Measure("factory", "factory");
  const auto uncorrected = Measure("unsorted-linearity", "factory");
  ASSERT_EQ(truth.size(), 8u);
  ASSERT_EQ(corrected.size(), 8u);
  ASSERT_EQ(uncorrected.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(std::abs(corrected[i] / truth[i] - 1.0f), 2e-6);
    // Uncorrected, the compression shows where the correction is faded in (1 and 2 GHz, half
    // at 5.5 MHz), not below the bounds (3 MHz).
    const float error = std::abs(uncorrected[i] / truth[i] - 1.0f);
    if (i < 6)
      EXPECT_GT(error, 1e-3);
    else
      EXPECT_LT(error, 2e-6);
  }
}

TEST_F(LinearityOnEmulator, StartUpTurnsTheCorrectionOnOnlyWithAllTables) {
  struct Case {
    const char* image;
    bool on;
  } cases[] = {{"factory", true}, {"neutral", true}, {"unsorted-linearity", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    Command(std::string("tables ") + c.image);
    auto& s = NextScanner();
    ASSERT_TRUE(s.Connect());
    EXPECT_EQ(s.Receiver().ADCLinearityLoaded(), c.on);
    EXPECT_EQ(s.Receiver().ADCLinearityOn(), c.on);
    // The image's own pairs.
    EXPECT_EQ(s.Receiver().Linearity().LinLow[3], 4.3e6f);
    s.Disconnect();
    scanner.reset();
  }
}

}  // namespace
}  // namespace orbel::test
