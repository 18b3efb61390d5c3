// The IF switching calibration: its ratio table on plain waves (all alike, singular ones), the
// block's header, and the whole procedure on the bench whose receivers' IF paths carry distinct
// gains in every entry: the block at 1009664 with both CRCs, read back by the engine after the
// reboot; a cancelled box and a model without the PXI synthesizer.
#include "service/ifsw_table.h"

#include <zlib.h>

#include <complex>
#include <string>
#include <vector>

#include "link/device.h"
#include "platform/system_clock.h"
#include "service/service.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_u7312.h"

#include "support/foundation/recorded_box_texts.h"
#include "support/service/scripted_service_dialog.h"
#include "service_bench_host.h"

namespace orbel::test {
namespace {

constexpr const char* kCalError = "Error Calibrating Receiver IF Switching";

IfswWaves AllAlike(Complex z) {
  IfswWaves w;
  for (auto* a : {&w.test, &w.reference})
    for (auto& k : *a)
      for (auto& path : k)
        for (auto& r : path) r.fill(z);
  w.a1 = w.b1 = z;
  w.a.fill(z);
  w.b.fill(z);
  return w;
}

TEST(IfswTable, WavesAlikeOnEveryPathGiveOneEverywhere) {
  const std::optional<IfswCalTable> t = IfswRatioTable(AllAlike({0.3, -0.2}));
  ASSERT_TRUE(t);
  for (const auto& k : *t)
    for (const auto& s : k)
      for (const IfswRatio& r : s) {
        EXPECT_NEAR(r.test.re, 1, 1e-12);
        EXPECT_NEAR(r.test.im, 0, 1e-12);
        EXPECT_NEAR(r.reference.re, 1, 1e-12);
        EXPECT_NEAR(r.reference.im, 0, 1e-12);
      }
}

TEST(IfswTable, AnEntryThatIsNotANumberRefusesTheTable) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    std::function<void(IfswWaves&)> spoil;
  };
  const Case cases[] = {
      {"a zero mean", [](IfswWaves& w) { w.test[0][2][1][0] = {0, 0}; }},
      {"a NaN mean", [nan](IfswWaves& w) { w.reference[1][0][0][0] = {nan, 0}; }},
      // X = i and Y = -i: their mean is 0, its phase undefined.
      {"X and Y half a turn apart", [](IfswWaves& w) { w.test[0][1][0][1] = {0, 1}; }},
      {"a zero alignment wave", [](IfswWaves& w) { w.a[1] = {0, 0}; }},
  };
  for (const Case& c : cases) {
    IfswWaves w = AllAlike({1, 0});
    c.spoil(w);
    EXPECT_FALSE(IfswRatioTable(w)) << c.what;
  }
}

TEST(IfswTable, TheHeaderCarriesTagVersionStampsAndTheRoundedTemperature) {
  for (const auto& [celsius, stored] : std::vector<std::pair<double, int>>{{-0.5, -1}, {0.4, 0}, {25.5, 26}}) {
    TableStamp stamp = StampNow(celsius);
    stamp.Date = "2026/12/29";
    stamp.Time = "19:31:18";
    const std::vector<std::uint8_t> h = IfswHeaderBytes(stamp);
    ASSERT_EQ(h.size(), 28u);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 2), "IF");
    EXPECT_EQ(h[2] | h[3] << 8, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[4])), "2026/12/29");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[16])), "19:31:18");
    EXPECT_EQ(static_cast<std::int16_t>(h[26] | h[27] << 8), stored) << celsius;
  }
}

class IfswCalibration : public ServiceBenchHost {
protected:
  IfswCalibration() { service->SetDialogPresenter(&dialog); }
  ~IfswCalibration() override { service->SetDialogPresenter(nullptr); }
  // A gain of each IF path per (flag, port, receiver), path 1 included, all distinct.
  static Complex Gain(int flag, int port, int receiver, int path) {
    const std::complex<double> g = std::polar(1 + 0.05 * path + 0.013 * port + 0.007 * receiver + 0.02 * flag,
                                              0.03 * path - 0.011 * port + 0.004 * receiver + 0.017 * flag);
    return {g.real(), g.imag()};
  }
  void SetGains() {
    for (int flag = 0; flag < 2; ++flag)
      for (int port = 0; port < 2; ++port)
        for (int q = 0; q < 2; ++q) {
          std::string c = std::string("ifgain ") + (flag ? "high" : "norm") + (port ? " port2" : " port1") +
                          (q ? " reference" : " test");
          for (int path = 0; path < 4; ++path) {
            const Complex g = Gain(flag, port, q, path);
            c += " " + std::to_string(g.re) + "," + std::to_string(g.im);
          }
          Command(c);
        }
  }
  std::vector<std::uint8_t> Block() {
    std::vector<std::uint8_t> b(420);
    EXPECT_EQ(scanner->Memory().ReadMemoryBlock(1009664, b), 420);
    return b;
  }
  ScriptedServiceDialog dialog;
  RecordedBoxTexts boxes;
};

TEST_F(IfswCalibration, TheTableRecoversTheBenchsPathGainsWhichTheEngineReadsAfterTheReboot) {
  Connect();
  Command("connect thru");
  SetGains();
  swept.Command("log clear");
  service->RunIfswCalibration();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Open all ports", "Place thru between ports 1-2"}));
  ASSERT_EQ(dialog.showings.size(), 2u);
  EXPECT_EQ(dialog.showings[0].caption, "IF Switching Cal");
  EXPECT_EQ(dialog.showings[1].result, ModalResult::Ok);
  EXPECT_FALSE(swept.Logged("dsp piece").empty());  // rebooted

  const std::vector<std::uint8_t> b = Block();
  EXPECT_EQ(b[0] | b[1] << 8, 0x4649);
  EXPECT_EQ(b[2] | b[3] << 8, 1);
  const auto u32 = [&](std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
  };
  EXPECT_EQ(u32(28), static_cast<std::uint32_t>(crc32(0, b.data(), 28)));
  EXPECT_EQ(u32(416), static_cast<std::uint32_t>(crc32(0, b.data() + 32, 384)));

  // The waves a host sees are referred to a reference receiver's phase, so each path's terms are
  // known up to one phase common to the four receivers, which corrected ratios do not see: the
  // magnitudes as the bench's, the phases against port 1's test receiver on the same path.
  const TPowerModule& power = scanner->Power();
  ASSERT_TRUE(power.IfSwitchLoaded);
  for (int flag = 0; flag < 2; ++flag)
    for (int position = 1; position <= 3; ++position) {
      const auto& terms = power.IfSwitchTerms[flag][position - 1];
      const auto bench = [&](int port, int q) { return Gain(flag, port, q, position) / Gain(flag, port, q, 0); };
      for (int port = 0; port < 2; ++port)
        for (int q = 0; q < 2; ++q) {
          const Complex got = terms[2 * port + q], want = bench(port, q);
          EXPECT_NEAR(Abs(got), Abs(want), 1e-4) << flag << position << port << q;
          const Complex relative = got / terms[0], wanted = want / bench(0, 0);
          EXPECT_NEAR(relative.re, wanted.re, 1e-4) << flag << position << port << q;
          EXPECT_NEAR(relative.im, wanted.im, 1e-4) << flag << position << port << q;
        }
    }
  EXPECT_EQ(scanner->Synth().Settings.Code_IF, 0);
}

TEST_F(IfswCalibration, ACancelledFirstBoxSkipsBothStepsAndRestoresTheIfPath) {
  Connect();
  const std::vector<std::uint8_t> before = Block();
  boxes.refuse = "Open all ports";
  scanner->Synth().Settings.Code_IF = 2;
  swept.Command("log clear");
  service->RunIfswCalibration();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Open all ports", kCalError}));
  EXPECT_TRUE(dialog.showings.empty());
  EXPECT_EQ(scanner->Synth().Settings.Code_IF, 0);
  EXPECT_TRUE(scanner->Receiver().ExtendedDynamic());
  EXPECT_TRUE(swept.Logged("dsp piece").empty());
  EXPECT_TRUE(Block() == before);
}

TEST_F(IfswCalibration, ACancelInAStepWritesNothing) {
  Connect();
  const std::vector<std::uint8_t> before = Block();
  When([&] { return service->Dialog().Message() == "Sens = norm, T1(1), IF = 3"; }, [&] { service->Dialog().Cancel(); });
  service->RunIfswCalibration();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Open all ports", kCalError}));
  EXPECT_TRUE(Block() == before);
}

}  // namespace
}  // namespace orbel::test
