// The extension heads' factory tables: read from each head's memory (an image, and the
// scripted module's selected memory through the engine's start-up), answered per port and
// frequency, neutral while missing; damaged or impossible tables leave the port without them.
#include "sweep/factory/power_module2.h"

#include "foundation/abort.h"
#include "support/factory_image.h"
#include "support/link/scripted_scanner.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/sweep_services_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace orbel {
namespace {

// What one head carries.
struct THeadConfig {
  std::uint16_t TableType = 12;
  std::int16_t Plan = 33;
  std::int32_t TopMHz = 9000;
  std::int32_t ReferencePowerMilliDb = 10000;
  std::uint16_t StepCount = 20;  // L
  std::vector<std::uint16_t> CalibratedSteps = {0, 10};
  std::uint16_t DacOffset = 16384;
  std::array<std::uint16_t, 4> DacPoints = {8000, 20000, 8000, 20000};
  std::string RfDate = "2026/02/03x";
  std::int16_t RfTemperature = 31;
  double AmplitudeDb = -2;
  std::function<double(int step)> StepPower = [](int step) { return 10.0 - step; };
  std::uint32_t SystemAddress = 0x30000;
  std::uint16_t SystemVersion = 2;
  std::int16_t SystemPlan = 33;
  std::string SystemDate = "2026/02/04";
  std::int16_t SystemTemperature = 27;
  std::function<Complex(int term, double f)> Term = [](int term, double f) {
    return term == 0 ? Complex{0.5, f / 1e10} : Complex{0.01 * term, 0};
  };
  // Length the image is cut to (0: whole).
  std::size_t CutAt = 0;
};

class Writer {
public:
  void At(std::size_t a) {
    if (bytes.size() < a) bytes.resize(a);
    block = a;
  }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void F32(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    U32(b);
  }
  void Text(const std::string& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) U8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  // Ends the block begun at the last At or Crc with its CRC.
  void Crc() {
    U32(test::ImageCrc32(bytes.data() + block, bytes.size() - block));
    block = bytes.size();
  }
  void Row(const std::vector<double>& values) {
    for (std::int16_t v : test::CompressRow(values)) U16(static_cast<std::uint16_t>(v));
    Crc();
  }
  std::vector<std::uint8_t> bytes;
  std::size_t block = 0;
};

std::vector<double> Grid(int plan, double topMHz) {
  std::vector<double> g;
  BuildFrequencyPlan(plan, g, topMHz * 1e6);
  return g;
}

std::vector<std::uint8_t> HeadImage(const THeadConfig& c) {
  Writer w;
  w.U32(0);
  w.U32(c.SystemAddress);
  w.Crc();
  w.At(64);
  const std::size_t h = w.bytes.size();
  w.U16(c.TableType);
  w.U16(static_cast<std::uint16_t>(c.Plan));
  w.U32(static_cast<std::uint32_t>(c.TopMHz));
  w.U32(static_cast<std::uint32_t>(c.ReferencePowerMilliDb));
  w.U16(c.StepCount);
  w.U16(static_cast<std::uint16_t>(c.CalibratedSteps.size()));
  w.U16(c.DacOffset);
  w.U16(0);
  w.Text(c.RfDate, 44);
  w.U16(static_cast<std::uint16_t>(c.RfTemperature));
  w.U16(0);
  EXPECT_EQ(w.bytes.size() - h, 68u);
  w.Crc();
  for (std::uint16_t s : c.CalibratedSteps) w.U16(s);
  w.Crc();
  for (std::uint16_t v : c.DacPoints) w.U16(v);
  w.Crc();
  const std::vector<double> grid = Grid(c.Plan, c.TopMHz);
  const auto row = [&](double v) { w.Row(std::vector<double>(grid.size(), v)); };
  for (int i = 0; i < c.StepCount; ++i) row(c.StepPower(i));
  for (std::size_t k = 0; k < c.CalibratedSteps.size(); ++k) row(1);  // DAC power A
  for (std::size_t k = 0; k < c.CalibratedSteps.size(); ++k) row(3);  // DAC power B
  row(c.AmplitudeDb);
  for (std::size_t k = 0; k < c.CalibratedSteps.size(); ++k) row(-6);  // low limit
  EXPECT_LT(w.bytes.size(), c.SystemAddress);
  w.At(c.SystemAddress);
  w.U16(c.SystemVersion);
  w.U16(static_cast<std::uint16_t>(c.SystemPlan));
  w.Text("", 6);
  w.Text(c.SystemDate, 44);
  w.U16(static_cast<std::uint16_t>(c.SystemTemperature));
  w.U16(0);
  w.Crc();
  for (double f : Grid(c.SystemPlan, c.TopMHz))
    for (int t = 0; t < 3; ++t) {
      const Complex z = c.Term(t, f);
      w.F32(static_cast<float>(z.re));
      w.F32(static_cast<float>(z.im));
    }
  w.Crc();
  if (c.CutAt) w.bytes.resize(c.CutAt);
  return w.bytes;
}

struct TLoadedHeads {
  TPowerModule2 module{0, 9e9};
  TMemoryImage memory{std::vector<std::uint8_t>{}};
  TLoadedHeads(const THeadConfig& head0, const THeadConfig& head1, std::array<bool, 2> present = {true, true}) {
    memory.SetHead(0, HeadImage(head0));
    memory.SetHead(1, HeadImage(head1));
    module.LoadHeadTables(memory, present);
  }
};

void ExpectNeutral(const TPowerModule2& m, int port) {
  const auto t = m.GetSystemTerms(port, 2e9);
  EXPECT_EQ(t[0], (Complex{1, 0}));
  EXPECT_EQ(t[1], (Complex{}));
  EXPECT_EQ(t[2], (Complex{}));
  EXPECT_EQ(m.GetReceiverFactor(port, 2e9), (Complex{1, 0}));
  EXPECT_EQ(m.GetSourceAmplitudeFactor(port, 2e9), 1);
  EXPECT_EQ(m.GetSourcePowerSetting(port, 0, 2e9), (std::pair<std::uint16_t, std::uint16_t>{10, 16384}));
}

TEST(PowerModule2, BothHeadsAnswerFromTheirTables) {
  THeadConfig head1;
  head1.AmplitudeDb = 4;
  head1.RfDate = "2026/03/01";
  head1.Term = [](int term, double) { return term == 0 ? Complex{2, 0} : Complex{0, 0.1 * term}; };
  TLoadedHeads h({}, head1);
  const TPowerModule2& m = h.module;
  ASSERT_TRUE(m.RfPowerLoaded(0) && m.RfPowerLoaded(1));
  ASSERT_TRUE(m.SystemCalLoaded(0) && m.SystemCalLoaded(1));
  EXPECT_TRUE(m.AllRfPowerLoaded());
  EXPECT_TRUE(m.AllSystemCalLoaded());
  EXPECT_EQ(m.RfPowerDate(0), "2026/02/03x");  // 11 characters kept
  EXPECT_EQ(m.RfPowerDate(1), "2026/03/01");
  EXPECT_EQ(m.SystemCalDate(0), "2026/02/04");
  EXPECT_EQ(m.RfPowerTemperature(), 31);
  EXPECT_EQ(m.SystemCalTemperature(), 27);
  EXPECT_EQ(m.TopFrequency, 9e9);
  EXPECT_EQ(m.PowerGrid, Grid(33, 9000));

  const double f = m.SystemGrid[3];
  EXPECT_NEAR(m.GetSourceAmplitudeFactor(0, f), std::pow(10, -2 / 20.0), 1e-3);
  EXPECT_NEAR(m.GetSourceAmplitudeFactor(1, f), std::pow(10, 4 / 20.0), 1e-3);
  const auto t0 = m.GetSystemTerms(0, f);
  EXPECT_NEAR(t0[0].re, 0.5, 1e-6);
  EXPECT_NEAR(t0[0].im, static_cast<float>(f / 1e10), 1e-6);
  EXPECT_NEAR(t0[2].re, 0.02, 1e-6);
  const auto t1 = m.GetSystemTerms(1, f);
  EXPECT_NEAR(t1[1].im, 0.1, 1e-6);
  const Complex r1 = m.GetReceiverFactor(1, f);
  EXPECT_NEAR(r1.re, std::pow(10, 4 / 20.0) / 2, 1e-3);
  EXPECT_NEAR(r1.im, 0, 1e-9);

  // Step i gives 10 - i dBm: 5 dBm is step 5 exactly, at the DAC offset (no difference to
  // make up); 5.4 dBm turns step 5 up; 5.6 dBm is nearer step 4 turned down, below the offset
  // but not below the heads' DAC low limit.
  EXPECT_EQ(m.GetSourcePowerSetting(0, 5, f), (std::pair<std::uint16_t, std::uint16_t>{5, 16384}));
  const auto up = m.GetSourcePowerSetting(0, 5.4, f);
  EXPECT_EQ(up.first, 5);
  EXPECT_GT(up.second, 16384);
  EXPECT_LE(up.second, 16384 + 20000);
  const auto down = m.GetSourcePowerSetting(0, 5.6, f);
  EXPECT_EQ(down.first, 4);
  EXPECT_LT(down.second, 16384);
  EXPECT_GE(down.second, TPowerModule2::DacLowLimit());
}

TEST(PowerModule2, NothingLoadedAnswersTheDefaults) {
  TPowerModule2 m(0, 9e9);
  for (int port : {0, 1, 2, -1}) ExpectNeutral(m, port);
  EXPECT_TRUE(m.AllRfPowerLoaded());  // no head present, none missing
  // A head not present is not read.
  TLoadedHeads h({}, {}, {true, false});
  EXPECT_TRUE(h.module.RfPowerLoaded(0));
  EXPECT_FALSE(h.module.RfPowerLoaded(1));
  ExpectNeutral(h.module, 1);
  EXPECT_TRUE(h.module.AllRfPowerLoaded());
}

TEST(PowerModule2, DamagedOrImpossibleTablesLeaveThePortWithout) {
  struct Case {
    const char* name;
    std::function<void(THeadConfig&)> damage;
    bool rf, system;
  } cases[] = {
      {"no calibrated steps", [](THeadConfig& c) { c.CalibratedSteps.clear(); }, false, true},
      {"system version 1", [](THeadConfig& c) { c.SystemVersion = 1; }, true, false},
      {"system version 3", [](THeadConfig& c) { c.SystemVersion = 3; }, true, false},
      {"plan 0", [](THeadConfig& c) { c.Plan = 0; }, false, true},
      {"system plan 53", [](THeadConfig& c) { c.SystemPlan = 53; }, true, false},
      {"cut inside the rows", [](THeadConfig& c) { c.CutAt = 9000; }, false, false},
      // Counts that name far more rows than the memory holds: read until the first missing
      // one, nothing beyond allocated.
      {"65535 steps", [](THeadConfig& c) { c.StepCount = 65535; c.CutAt = 0x30000; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THeadConfig bad;
    c.damage(bad);
    // The 65535-step head is written with only 20 step rows: the header is patched below.
    if (bad.StepCount == 65535) bad.StepCount = 20;
    auto image = HeadImage(bad);
    if (std::string(c.name) == "65535 steps") {
      image[64 + 12] = image[64 + 13] = 0xFF;
      const std::uint32_t crc = test::ImageCrc32(&image[64], 68);
      for (int i = 0; i < 4; ++i) image[64 + 68 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    TPowerModule2 m(0, 9e9);
    TMemoryImage memory{std::vector<std::uint8_t>{}};
    memory.SetHead(0, image);
    memory.SetHead(1, HeadImage({}));
    m.LoadHeadTables(memory, {true, true});
    EXPECT_EQ(m.RfPowerLoaded(0), c.rf);
    EXPECT_EQ(m.SystemCalLoaded(0), c.system);
    EXPECT_EQ(m.AllRfPowerLoaded(), c.rf);
    EXPECT_EQ(m.AllSystemCalLoaded(), c.system);
    EXPECT_TRUE(m.RfPowerLoaded(1));
    if (!c.rf) {
      EXPECT_EQ(m.GetSourceAmplitudeFactor(0, 2e9), 1);
    }
    if (!c.system) {
      EXPECT_EQ(m.GetReceiverFactor(0, 2e9), (Complex{1, 0}));
    }
  }
}

TEST(PowerModule2, ASecondHeadOnAnotherGridKeepsNoTablesAndTheFirstIsKept) {
  THeadConfig other;
  other.Plan = 34;
  other.SystemPlan = 34;
  TLoadedHeads h({}, other);
  EXPECT_TRUE(h.module.RfPowerLoaded(0));
  EXPECT_TRUE(h.module.SystemCalLoaded(0));
  EXPECT_FALSE(h.module.RfPowerLoaded(1));
  EXPECT_FALSE(h.module.SystemCalLoaded(1));
  EXPECT_EQ(h.module.PlanNumber, 33);
  EXPECT_EQ(h.module.PowerGrid, Grid(33, 9000));
  ExpectNeutral(h.module, 1);
}

TEST(PowerModule2, UnsortedCalibratedStepsGiveBoundedSettings) {
  THeadConfig c;
  c.CalibratedSteps = {10, 0, 10};
  TLoadedHeads h(c, c);
  ASSERT_TRUE(h.module.RfPowerLoaded(0));
  for (double power : {-20.0, -9.5, 0.0, 4.3, 9.9, 30.0}) {
    const auto [step, code] = h.module.GetSourcePowerSetting(0, power, 2e9);
    EXPECT_LT(step, 20) << power;
    EXPECT_LE(code, 65535) << power;
  }
}

TEST(PowerModule2, AttenuatorCodesAndInvertedDacWords) {
  TPowerModule2 type12(0, 9e9), type13(1, 9e9);
  struct Case {
    int step;
    std::uint16_t code12, code13;
  } cases[] = {{0, 50000, 51520}, {1, 34000, 45800}, {31, 3000, 0}, {32, 0, 0}, {40, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(type12.AttenuatorCode(c.step), c.code12) << c.step;
    EXPECT_EQ(type13.AttenuatorCode(c.step), c.code13) << c.step;
    EXPECT_EQ(type12.DefaultAttenuatorCode(c.step), c.code12) << c.step;
  }
  // Another header type takes the variant's table; the default always does.
  type12.TableType = 7;
  EXPECT_EQ(type12.AttenuatorCode(0), 50000);
  type13.TableType = 12;
  EXPECT_EQ(type13.AttenuatorCode(0), 50000);
  EXPECT_EQ(type13.DefaultAttenuatorCode(0), 51520);
  EXPECT_EQ(TPowerModule2::InvertDac(70000), 0);
  EXPECT_EQ(TPowerModule2::InvertDac(0), 65535);
  EXPECT_EQ(TPowerModule2::InvertDac(-5), 65535);
  EXPECT_EQ(TPowerModule2::InvertDac(16384), 65535 - 16384);
  EXPECT_EQ(TPowerModule2::MaxDac(), 63487);
}

// The engine's start-up on a scripted analyzer with both heads fitted reads the heads'
// memories, and the scan range's factory operations answer from them.
class HeadsOnLink : public test::ScannerOnScriptedModule {};

TEST_F(HeadsOnLink, StartUpReadsTheHeadsAndTheServicesAnswerFromThem) {
  TScanner& s = MakeScanner(16);  // hardware family 9
  device.FreqExtType = kHeadTablesExtender;
  ASSERT_TRUE(device.FreqExtCapable);
  THeadConfig head1;
  head1.AmplitudeDb = 6;
  module->SetInReply(request::ReadStatus, 1, {0x06, 0x00});  // both heads fitted
  module->SetMemory(test::TScriptedMemory::Selected, 0, 0, HeadImage({}));
  module->SetMemory(test::TScriptedMemory::Selected, 1, 0, HeadImage(head1));
  ASSERT_TRUE(ConnectAndStart());
  EXPECT_TRUE(s.Status().ExtenderBlock()[0] && s.Status().ExtenderBlock()[1]);
  ASSERT_TRUE(s.Power2().RfPowerLoaded(0) && s.Power2().RfPowerLoaded(1));
  ASSERT_TRUE(s.Power2().SystemCalLoaded(0) && s.Power2().SystemCalLoaded(1));
  // Read through the selected memory under each port as selector.
  bool selector0 = false, selector1 = false;
  for (const test::TControlRecord& r : module->ControlRecords())
    if (r.Request == request::ReadPaged) (r.Index >> 8 == 0 ? selector0 : selector1) = true;
  EXPECT_TRUE(selector0 && selector1);

  auto services = InstallScannerSweepServices(s);
  const double f = s.Power2().SystemGrid[5];
  EXPECT_NEAR(services->GetRcvMagFactor(1, f), std::pow(10, 6 / 20.0), 1e-3);
  EXPECT_EQ(services->GetRcvFactorA(0, f), s.Power2().GetReceiverFactor(0, f));
  EXPECT_EQ(services->GetSysCorrTerms(0, f).Directivity, s.Power2().GetSystemTerms(0, f)[1]);
  // Another extender kind: the analyzer's own (here missing) tables again.
  device.FreqExtType = 1;
  EXPECT_EQ(services->GetRcvMagFactor(1, f), s.Power().GetSourceAmplitudeFactor(1, f));
}

TEST_F(HeadsOnLink, WithoutTheExtenderTheHeadsAreNotRead) {
  TScanner& s = MakeScanner(16);
  module->SetInReply(request::ReadStatus, 1, {0x06, 0x00});
  module->SetMemory(test::TScriptedMemory::Selected, 0, 0, HeadImage({}));
  ASSERT_TRUE(ConnectAndStart());
  EXPECT_FALSE(s.Power2().RfPowerLoaded(0));
  for (const test::TControlRecord& r : module->ControlRecords()) EXPECT_NE(r.Request, request::ReadPaged);
}

}  // namespace
}  // namespace orbel
