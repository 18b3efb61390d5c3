// The factory system calibration on the bench: the channel's correction tables stored as the
// ports' system terms in the emulated module's memory, read back by the engine after the link's
// reboot; the confirmations, the refusals and an injected write failure, which reboots nothing
// and leaves the stored area as it was; the erasure.
#include "service/service.h"

#include <functional>
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"

#include "support/foundation/recorded_box_texts.h"
#include "service_bench_host.h"

namespace orbel::test {
namespace {

// Distinct terms per pair and point.
TCorrPoint Terms(int r, int s, int i) {
  const double k = 1 + r + 2 * s, x = 1e-3 * i;
  return {0, {0.9 - 0.05 * k + x, 0.02 * k - x}, {0.01 * k + x, -0.003 * k}, {-0.05 * k, 0.04 + x}};
}

class SystemCalibration : public ServiceBenchHost {
protected:
  void SetUp() override { Connect(); }
  TScanRange& Active() { return GetActiveScanRange(*swept.views); }
  void Install(int r, int s, CalMethod method, int missing = 0) {
    const int ports[2] = {0, 1};
    auto t = std::make_unique<TCorrRange>(static_cast<int>(method), ports, Active().Plan());
    for (std::size_t i = 0; i < t->Points.size(); ++i) {
      const TCorrPoint p = Terms(r, s, static_cast<int>(i));
      t->Points[i].Tracking = p.Tracking + Complex{shift, 0};
      t->Points[i].Directivity = p.Directivity;
      t->Points[i].Match = p.Match;
    }
    t->Points.resize(t->Points.size() - static_cast<std::size_t>(missing));
    Active().Corrections().SetCorrection(r, s, std::move(t));
  }
  void OnePort(int port) {
    service->SetPowerTuningPort(port);
    service->BeginSystemCal();
    Install(port, port, CalMethod::OnePort);
  }
  void TwoPort() {
    service->BeginSystemCal();
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) Install(r, s, CalMethod::TwoPort);
  }
  std::uint32_t D() {
    std::vector<std::uint8_t> d(8);
    std::uint32_t a = 0;
    EXPECT_TRUE(scanner->Memory().ReadDeviceMemory(a, d));
    return d[4] | d[5] << 8 | d[6] << 16 | static_cast<std::uint32_t>(d[7]) << 24;
  }
  std::vector<std::uint8_t> Area() {
    std::vector<std::uint8_t> bytes(16384);
    EXPECT_EQ(scanner->Memory().ReadMemoryBlock(D(), std::span(bytes).first(4096)), 4096);
    for (std::uint32_t at = 4096; at < bytes.size(); at += 4096)
      scanner->Memory().ReadMemoryBlock(D() + at, std::span(bytes).subspan(at, 4096));
    return bytes;
  }
  int Kind() const { return scanner->Power().SystemHeader[0] | scanner->Power().SystemHeader[1] << 8; }
  // The engine's stored terms of a port equal the tables' (single precision).
  void ExpectStored(int port, int other, bool twoPort) {
    const TPowerModule& power = scanner->Power();
    ASSERT_TRUE(power.SystemCalLoaded(port));
    const auto& terms = power.SystemTerms[static_cast<std::size_t>(port)];
    ASSERT_EQ(terms[0].size(), static_cast<std::size_t>(Active().Plan().Count()));
    ASSERT_EQ(terms[3].size(), twoPort ? terms[0].size() : 0u);
    for (std::size_t i = 0; i < terms[0].size(); i += 37) {
      const TCorrPoint p = Terms(port, port, static_cast<int>(i));
      const Complex want[4] = {p.Tracking, p.Directivity, p.Match, Terms(other, port, static_cast<int>(i)).Tracking};
      for (std::size_t k = 0; k < (twoPort ? 4u : 3u); ++k) {
        EXPECT_NEAR(terms[k][i].re, want[k].re, 1e-6) << port << " " << k << " " << i;
        EXPECT_NEAR(terms[k][i].im, want[k].im, 1e-6) << port << " " << k << " " << i;
      }
    }
  }
  double shift = 0;  // added to every tracking term installed
  bool Rebooted() { return !swept.Logged("dsp piece").empty(); }
  std::string Date(int port) const { return scanner->Power().SystemCalDate(port); }

  RecordedBoxTexts boxes;
};

TEST_F(SystemCalibration, OnePortEachPortThenTwoPortThenOnePortAgainThenErased) {
  OnePort(0);
  EXPECT_EQ(Active().Plan().IFBW, 100);
  service->WriteSystemCal1Port();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 1 Calibration is Ready\nWrite the EEPROM?"}));
  EXPECT_EQ(boxes.captions, (std::vector<std::string>{""}));
  EXPECT_EQ(Kind(), 2);
  ExpectStored(0, 1, false);
  const std::string port1Date = Date(0);
  const std::int16_t port1Temperature = scanner->Power().SystemCalTemperature(0);

  boxes.shown.clear();
  OnePort(1);
  service->WriteSystemCal2Port();  // not a two-port set
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Calibration Error!"}));
  boxes.shown.clear();
  service->WriteSystemCal1Port();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 2 Calibration is Ready\nWrite the EEPROM?"}));
  ExpectStored(1, 0, false);
  ExpectStored(0, 1, false);  // port 1's flag and stamps kept
  EXPECT_EQ(Date(0), port1Date);
  EXPECT_EQ(scanner->Power().SystemCalTemperature(0), port1Temperature);

  boxes.shown.clear();
  TwoPort();
  service->WriteSystemCal2Port();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 1 and Port 2 Calibration Ready\nWrite to EEPROM ?"}));
  EXPECT_EQ(Kind(), 1);
  ExpectStored(0, 1, true);
  ExpectStored(1, 0, true);

  // One port after a two-port set starts a header of its own kind: the other port invalid.
  OnePort(1);
  service->WriteSystemCal1Port();
  EXPECT_EQ(Kind(), 2);
  ExpectStored(1, 0, false);
  EXPECT_FALSE(scanner->Power().SystemCalLoaded(0));

  const std::vector<std::uint8_t> before = Area();
  swept.Command("log clear");
  service->EraseSystemCal();
  EXPECT_TRUE(Rebooted());
  EXPECT_EQ(Kind(), 0);
  EXPECT_FALSE(scanner->Power().SystemCalLoaded(0) || scanner->Power().SystemCalLoaded(1));
  const std::vector<std::uint8_t> after = Area();
  EXPECT_TRUE(std::equal(before.begin() + 62, before.end(), after.begin() + 62));  // the tables stay
}

TEST_F(SystemCalibration, RefusalsAndFailuresWriteNothingAndRebootNothing) {
  OnePort(0);
  service->WriteSystemCal1Port();
  ASSERT_EQ(Kind(), 2);
  boxes.shown.clear();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void()> save;
    std::vector<std::string> shown;
  };
  const auto one = [&] { service->WriteSystemCal1Port(); };
  const auto two = [&] { service->WriteSystemCal2Port(); };
  const std::string ask = "Port 1 Calibration is Ready\nWrite the EEPROM?";
  const Case cases[] = {
      {"no correction", [&] { Active().Corrections().RemoveCorrRange(0, 0); }, one, {"Calibration does not exist!"}},
      {"not a full one-port", [&] { Install(0, 0, CalMethod::ResponseOpen); }, one, {"Calibration does not exist!"}},
      {"a table shorter than the channel", [&] { Install(0, 0, CalMethod::OnePort, 1); }, one,
       {"Calibration does not exist!"}},
      {"a two-port table short", [&] { TwoPort(); Install(1, 0, CalMethod::TwoPort, 3); }, two, {"Calibration Error!"}},
      {"cancelled", [&] { Install(0, 0, CalMethod::OnePort); boxes.refuse = ask; }, one, {ask}},
      {"the table's write fails", [&] { Install(0, 0, CalMethod::OnePort); Command("memory fault write-fail 1"); }, one,
       {ask, "EEPROM Write Error!"}},
      {"the header's write fails",
       [&] {
         Install(0, 0, CalMethod::OnePort);
         // The table's pieces first, then the header: its piece is the last of the write.
         const int pieces = static_cast<int>((24 * Active().Plan().Count() + 4 + 4095) / 4096) + 1;
         Command("memory fault write-fail " + std::to_string(pieces + 1));
       },
       one, {ask, "EEPROM Write Error!"}},
      {"a term a float can't hold",
       [&] {
         Install(0, 0, CalMethod::OnePort);
         auto t = std::make_unique<TCorrRange>(*Active().Corrections().GetCorrRange(0, 0));
         t->Points[5].Match = {1e300, 0};
         Active().Corrections().SetCorrection(0, 0, std::move(t));
       },
       one, {ask, "EEPROM Write Error!"}},
      {"a directory past the memory",
       [&] {
         Install(0, 0, CalMethod::OnePort);
         std::vector<std::uint8_t> d{0x55, 0xAA, 0, 0, 0x00, 0xF0, 0x0F, 0};
         std::uint32_t a = 0;
         ASSERT_TRUE(scanner->Memory().WriteDeviceMemory(a, d));
       },
       one, {ask, "EEPROM Write Error!"}},
  };
  const std::uint32_t d = D();
  const std::vector<std::uint8_t> stored = Area();
  shift = 0.01;  // a write that fails must not read back alike by chance
  std::vector<std::uint8_t> directory(12);
  ASSERT_EQ(scanner->Memory().ReadMemoryBlock(0, directory), 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    boxes.refuse.clear();
    c.arrange();
    swept.Command("log clear");
    int resumed = 0;
    scanner->OnSweepReset = [&] { ++resumed; };
    c.save();
    scanner->OnSweepReset = nullptr;
    EXPECT_EQ(boxes.shown, c.shown);
    EXPECT_FALSE(Rebooted());
    // The sweep held for a write runs again.
    EXPECT_EQ(resumed, c.shown.size() == 2 ? 1 : 0);
    Command("fault clear");
    scanner->Memory().WriteMemoryBlock(0, directory);
    EXPECT_EQ(D(), d);
    EXPECT_TRUE(Area() == stored);
  }
}

// A two-port set is one write: whichever of its memory writes fails (port 2's table after port
// 1's, or the header), the stored area is as before, port 1's bytes included, and nothing reboots.
TEST_F(SystemCalibration, ATwoPortSetWhoseWriteFailsAnywhereLeavesTheAreaAsStored) {
  const std::function<void()> stores[] = {[&] { OnePort(0); service->WriteSystemCal1Port(); },
                                          [&] { TwoPort(); service->WriteSystemCal2Port(); }};
  // At least both tables' pieces and the header's come before the last write.
  const int pieces = 2 * ((32 * Active().Plan().Count() + 4 + 4095) / 4096) + 1;
  for (const auto& store : stores) {
    shift = 0;
    store();
    const int kind = Kind();
    const std::vector<std::uint8_t> stored = Area();
    shift = 0.01;
    int k = 1;
    for (; k <= 64; ++k) {  // the k-th memory write of the save fails, until the save has fewer
      SCOPED_TRACE("kind " + std::to_string(kind) + ", write " + std::to_string(k));
      TwoPort();
      boxes.shown.clear();
      swept.Command("log clear");
      Command("memory fault write-fail " + std::to_string(k));
      service->WriteSystemCal2Port();
      Command("fault clear");
      if (boxes.shown.back() != "EEPROM Write Error!") break;
      EXPECT_FALSE(Rebooted());
      EXPECT_EQ(Kind(), kind);
      EXPECT_TRUE(Area() == stored);
    }
    EXPECT_GT(k, pieces);
    EXPECT_TRUE(Rebooted());  // past the last write: the set is stored whole
    EXPECT_EQ(Kind(), 1);
  }
}

TEST_F(SystemCalibration, AnEraseThatCannotWriteSaysSoAndRebootsNothing) {
  OnePort(0);
  service->WriteSystemCal1Port();
  const std::vector<std::uint8_t> stored = Area();
  swept.Command("log clear");
  Command("memory fault write-fail 1");
  service->EraseSystemCal();
  EXPECT_EQ(boxes.shown.back(), "EEPROM Write Error!");
  EXPECT_FALSE(Rebooted());
  EXPECT_TRUE(Area() == stored);
  // An unreadable directory: nothing, silently, and the sweep runs again.
  boxes.shown.clear();
  Command("memory fault read-fail 1");
  int resumed = 0;
  scanner->OnSweepReset = [&] { ++resumed; };
  service->EraseSystemCal();
  scanner->OnSweepReset = nullptr;
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(Rebooted());
  EXPECT_GE(resumed, 1);
}

}  // namespace
}  // namespace orbel::test
