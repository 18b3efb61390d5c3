// The port source power calibration on the bench: both ports' sources off by decibels, the
// meter on the calibrated port. What it writes follows the factory table map (decoded here with
// zlib's CRC-32), the engine reads it after the link's reboot and then sets the ports' power as
// asked; a search that cannot converge, a DAC that moves nothing, a refused write box or a
// failed write leave the memory as it was and reboot nothing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/procedure_texts.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"

#include "service_bench.h"
#include "support/foundation/scripted_boxes.h"
#include "support/platform/fake_system_clock.h"

namespace orbel::test {
namespace {

// The power area: directory, header, step list and both ports' blocks, up to the system
// calibration.
constexpr std::uint32_t kCalibratedAreaEnd = 133906;
constexpr const char* kImageDate = "2024/03/15";
// The sources are set 13 dB or more high: then even the top attenuator code delivers more than
// the level below which the calibration measures each point again on its own (a fixed-point
// sweep per point and code, most of a run's time), which the measuring steps' tests cover.
constexpr const char* kHighSource = "source error port1 offset 14";

std::uint16_t Le16(const std::vector<std::uint8_t>& m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8);
}
std::uint32_t Le32(const std::vector<std::uint8_t>& m, std::size_t at) {
  return Le16(m, at) | std::uint32_t(Le16(m, at + 2)) << 16;
}
// The block at `at` of n bytes is followed by zlib's CRC-32 of it.
bool CrcHolds(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t n) {
  return Le32(m, at + n) == static_cast<std::uint32_t>(crc32(0, &m[at], static_cast<uInt>(n)));
}

// What the test decodes of the area: the header's fields, and per port its step codes and
// whether every block of it carries its CRC (394 points: tables of 792 bytes, 62 step power,
// 7 half and 7 full code tables, the correction and 7 fixed code tables).
struct DecodedArea {
  bool directory = false, header = false, stepList = false;
  std::vector<int> fields;  // format, plan, MHz, mdBm, L, M, DAC reference
  std::array<bool, 2> blocks{};
  std::array<std::array<int, 4>, 2> stepCodes{};
};
DecodedArea Decode(const std::vector<std::uint8_t>& b) {
  DecodedArea d;
  d.directory = Le16(b, 0) == 0xAA55 && Le32(b, 4) == kCalibratedAreaEnd && CrcHolds(b, 0, 8);
  d.header = CrcHolds(b, 64, 68);
  d.fields = {Le16(b, 64), Le16(b, 66), static_cast<int>(Le32(b, 68)), static_cast<int>(Le32(b, 72)),
              Le16(b, 76), Le16(b, 78), Le16(b, 80)};
  d.stepList = CrcHolds(b, 136, 14);
  constexpr std::size_t kTable = 2 * (394 + 2);
  for (std::size_t p = 0; p < 2; ++p) {
    std::size_t at = 154 + p * (12 + (kTable + 4) * (62 + 7 + 7 + 1 + 7));
    for (std::size_t k = 0; k < 4; ++k) d.stepCodes[p][k] = Le16(b, at + 2 * k);
    bool ok = CrcHolds(b, at, 8);
    at += 12;
    for (int t = 0; t < 62 + 7 + 7 + 1 + 7; ++t, at += kTable + 4) ok = ok && CrcHolds(b, at, kTable);
    d.blocks[p] = ok && at == (p == 0 ? 67030u : kCalibratedAreaEnd);
  }
  return d;
}

struct EarlyEnd;

// The scripted boxes, with a step run as port 1's write box is answered: a fault armed then
// counts only what follows the calibration's measurements.
struct ArmOnReadyBox final : MessageBoxPresenter {
  ArmOnReadyBox(ScriptedBoxes& boxes, std::function<void()> arm) : boxes(boxes), arm(std::move(arm)) {
    SetMessageBoxPresenter(this);
  }
  ~ArmOnReadyBox() override { SetMessageBoxPresenter(&boxes); }
  int Show(const std::string& text, const std::string& caption, int flags) override {
    const int answer = boxes.Show(text, caption, flags);
    if (text.rfind("Port 1 Power Calibration Ready", 0) == 0) arm();
    return answer;
  }
  ScriptedBoxes& boxes;
  std::function<void()> arm;
};

class PortPowerCal : public ServiceBench {
protected:
  PortPowerCal() = default;
  ~PortPowerCal() override { Command("source error port1"); }

  std::vector<std::uint8_t> Area() {
    std::vector<std::uint8_t> bytes(kCalibratedAreaEnd), piece(4096);
    for (std::uint32_t at = 0; at < kCalibratedAreaEnd; at += 4096) {
      const auto n = std::min<std::uint32_t>(4096, kCalibratedAreaEnd - at);
      EXPECT_EQ(scanner->Memory().ReadMemoryBlock(at, std::span(piece).first(n)), static_cast<int>(n));
      std::copy_n(piece.begin(), n, bytes.begin() + at);
    }
    return bytes;
  }
  // The meter on the port, the port's calibration run.
  void Calibrate(int port) {
    sensor.Run("source module " + swept.env.resourceName + (port == 0 ? " port1" : " port2"));
    service->SetPowerTuningPort(port);
    service->RunFactoryPowerCal();
  }
  // The bench's temperature as the engine averages it once more (the stamps take it rounded).
  double Temperature(const std::string& celsius) {
    Command("temperature " + celsius);
    const double before = scanner->Status().Temperature();
    scanner->RequestMeasuredValues();
    EXPECT_TRUE(RunUntil([&] { return scanner->Status().Temperature() != before; }));
    return scanner->Status().Temperature();
  }
  void ExpectRestored() {
    TScanRange& range = Range(0);
    EXPECT_FALSE(range.IsFixedPointMode());
    EXPECT_TRUE(range.Raw().SystemCorrection);
    EXPECT_TRUE(range.Raw().RcvCorrection);
    EXPECT_FALSE(service->Adjustments().RfPowerControlState);
  }
  // How far the port's power misses the level the channel asks at point i (dB).
  double PowerMiss(int port, int i, double level) {
    Range(0).Plan().SetPortPower(port, level);
    Range(0).SetFixedPoint(port, i);
    double watts = 0, frequency = 0;
    EXPECT_TRUE(Sweeps(2) && swept.BenchPortPower(port + 1, watts, frequency));
    Range(0).ClearFixedPoint();
    return 10 * std::log10(watts * 1000) - level;
  }
  double WorstMiss() {
    double worst = 0;
    for (int port = 0; port < 2; ++port)
      for (int i : {0, 150, 393})
        for (double level : {5.0, -10.0, -10.4, -30.0}) {
          const double miss = PowerMiss(port, i, level);
          if (std::fabs(miss) > std::fabs(worst)) worst = miss;
        }
    return worst;
  }

  void ExpectNothingWritten(const std::vector<EarlyEnd>& cases);

  FakeSystemClock clock;
  ScriptedBoxes boxes;
};

TEST_F(PortPowerCal, BothPortsCalibratedSetTheBenchsPowerAfterTheReboot) {
  Start();
  service->SetFactorySweep();  // the calibration's points
  EXPECT_LT(std::fabs(WorstMiss()), 0.01) << "an exact source delivers what its own tables say";
  Command("source error port1 offset 14 step 20 0.6");
  Command("source error port2 offset 13.5");
  ASSERT_GT(std::fabs(WorstMiss()), 2.0) << "the uncalibrated bench misses by decibels";

  clock.now = {2026, 12, 29, 8, 7, 6};
  ASSERT_EQ(Temperature("23.5"), 23.5);
  Calibrate(0);
  ASSERT_EQ(service->Dialog().Result(), ModalResult::Ok) << service->Dialog().Message();
  ExpectRestored();
  EXPECT_EQ(scanner->Power().RfPowerDate(0), "2026/12/29") << "rebooted";
  clock.now = {2026, 12, 30, 9, 8, 7};
  const double port2Celsius = Temperature("-40.5");
  Calibrate(1);
  ASSERT_EQ(service->Dialog().Result(), ModalResult::Ok) << service->Dialog().Message();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 1 Power Calibration Ready\nWrite EEPROM ?\n",
                                                   "Port 2 Power Calibration Ready\nWrite EEPROM ?\n"}));

  const DecodedArea area = Decode(Area());
  EXPECT_TRUE(area.directory && area.header && area.stepList);
  EXPECT_EQ(area.fields, (std::vector<int>{12, 33, 9000, 15000, 62, 7, 6554}));
  EXPECT_TRUE(area.blocks[0] && area.blocks[1]);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    // The DAC offset of a 2 dB rise, the same at step 0, each with its half.
    const auto& codes = area.stepCodes[static_cast<std::size_t>(p)];
    EXPECT_GT(codes[1], 0);
    EXPECT_EQ(codes[0], codes[1] / 2);
    EXPECT_EQ(codes[2], codes[0]);
    EXPECT_EQ(codes[3], codes[1]);
  }

  const TPowerModule& power = scanner->Power();
  EXPECT_TRUE(power.AllRfPowerLoaded());
  EXPECT_TRUE(power.AllSystemCalLoaded()) << "the bench's system calibration is still read";
  EXPECT_EQ(power.RfPowerDate(0), "2026/12/29") << "port 2 keeps port 1's stamps";
  EXPECT_EQ(power.RfPowerDate(1), "2026/12/30");
  EXPECT_EQ(power.RfPowerTemperature(0), 24) << "half away from zero";
  EXPECT_EQ(power.RfPowerTemperature(1), std::lround(port2Celsius));
  // The power plan on the calibrated tables: within 0.2 dB of every level asked, the levels
  // that need the DAC to take power off among them (a low-limit table measured at another code
  // bends the DAC curve: port 2 then read 0.1 to 0.2 dB high).
  EXPECT_LT(std::fabs(WorstMiss()), 0.2);
}

// How a run ends early: the bench's source, the box refused, the memory fault armed when the
// write box is answered, the boxes shown and the line the dialog was left with.
struct EarlyEnd {
  const char* name;
  std::string bench;
  std::string refusedBox;
  std::string memoryFault;
  std::vector<std::string> boxes;
  std::string message;
};

// Every early end: the area byte for byte as before, the image's tables still read (no reboot),
// the channel and source restored.
void PortPowerCal::ExpectNothingWritten(const std::vector<EarlyEnd>& cases) {
  Start();
  const std::vector<std::uint8_t> before = Area();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Command("source error port1");
    Command(c.bench);
    boxes.refuse = c.refusedBox;
    boxes.shown.clear();
    sensor.Run("source module " + swept.env.resourceName + " port1");
    service->SetPowerTuningPort(0);
    // Armed as the write box is answered, the fault counts only the write's requests.
    ArmOnReadyBox arm(boxes, [&] {
      if (!c.memoryFault.empty()) Command(c.memoryFault);
    });
    service->RunFactoryPowerCal();
    Command("fault clear");
    EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
    EXPECT_EQ(boxes.shown, c.boxes);
    if (!c.message.empty()) EXPECT_EQ(service->Dialog().Message(), c.message);
    ExpectRestored();
    EXPECT_EQ(scanner->Power().RfPowerDate(0), kImageDate);
    EXPECT_TRUE(Area() == before);
  }
}

// The level search gives up after 20 passes on a source whose every attenuator code delivers
// the same power far above the reference level; the DAC slope fails on a DAC that moves
// nothing.
TEST_F(PortPowerCal, ASearchThatCannotConvergeEndsWithItsErrorLine) {
  std::string flat = "source error port1 offset 10";
  for (int k = 1; k < 62; ++k) flat += " step " + std::to_string(k) + " " + std::to_string(k);
  ExpectNothingWritten({
      {"attenuator moves nothing", flat, "", "", {}, kPowerMeasurementErrorText},
      {"DAC moves nothing", "source error port1 scale 0", "", "", {}, kPowerMeasurementErrorText},
  });
}

TEST_F(PortPowerCal, ARefusedOrFailedWriteKeepsTheMemoryAndTheLink) {
  const std::string ready = "Port 1 Power Calibration Ready\nWrite EEPROM ?\n";
  ExpectNothingWritten({
      {"write refused", kHighSource, ready, "", {ready}, ""},
      {"write fails", kHighSource, "", "memory fault write-fail 5", {ready, "EEPROM Write Error!"}, ""},
  });
}

// The tables are written whole, but the module does not boot again: the box says the analyzer is
// not ready, and the next connect reads the new tables.
TEST_F(PortPowerCal, AReconnectThatFailsAfterAWholeWriteShowsAnalyzerNotReady) {
  Start();
  Command(kHighSource);
  clock.now = {2026, 12, 29, 8, 7, 6};
  sensor.Run("source module " + swept.env.resourceName + " port1");
  service->SetPowerTuningPort(0);
  {
    ArmOnReadyBox arm(boxes, [&] { Command("fault wrong-signature 1"); });
    service->RunFactoryPowerCal();
  }
  Command("fault clear");
  EXPECT_EQ(service->Dialog().Result(), ModalResult::Ok) << service->Dialog().Message();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 1 Power Calibration Ready\nWrite EEPROM ?\n",
                                                   "Analyzer not ready"}));
  EXPECT_FALSE(scanner->Started());
  ExpectRestored();
  ASSERT_TRUE(swept.Connect());
  EXPECT_EQ(scanner->Power().RfPowerDate(0), "2026/12/29");
  EXPECT_TRUE(scanner->Power().AllRfPowerLoaded());
  const DecodedArea area = Decode(Area());
  EXPECT_TRUE(area.directory && area.header && area.blocks[0]) << "the write is whole";
}

}  // namespace
}  // namespace orbel::test
