// The service's power table write on the bench: the emulated PXI module's memory over the link,
// a port's tables written whole and read by the engine after a reboot, and a write that the
// module fails at any request leaving the memory byte for byte as it was.
#include "service/service.h"

#include <string>
#include <vector>

#include "link/device.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"

#include "support/foundation/recorded_box_texts.h"
#include "support/platform/fake_system_clock.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {

constexpr std::uint32_t kAreaEnd = 133906;

class PowerTableWrite : public SweepHost {
protected:
  PowerTableWrite() {
    TDevice::Install(&swept.device);
    context.service = &service;
    context.engine = module.get();
    Command("noise 0");
    std::vector<double> grid;
    BuildFrequencyPlan(33, grid, 9e9);
    PortPowerTables& t = service.PowerCalibrationTables();
    const auto list = [&](double a, double b) {
      std::vector<double> v(grid.size());
      for (std::size_t i = 0; i < v.size(); ++i) v[i] = a + b * grid[i] / 9e9;
      return v;
    };
    for (int k = 0; k < 62; ++k) t.StepPower.push_back(list(8.0 - k, -0.7));
    for (int j = 0; j < 7; ++j) {
      t.HalfCode.push_back(list(0.9, 0.1 * j));
      t.FullCode.push_back(list(1.9, 0.1 * j));
      t.FixedCode.push_back(list(-2.5, 0.1 * j));
    }
    t.ReceiverCorrection = list(0.4, 0.3);
    t.StepCodeZeroAtten = 4001;
    t.StepCode = 4003;
  }
  ~PowerTableWrite() override { TDevice::Install(nullptr); }

  // Directory, header, step list and both power blocks.
  std::vector<std::uint8_t> Area() {
    std::vector<std::uint8_t> bytes(kAreaEnd), piece(4096);
    for (std::uint32_t at = 0; at < kAreaEnd; at += 4096) {
      const auto n = std::min<std::uint32_t>(4096, kAreaEnd - at);
      EXPECT_EQ(scanner->Memory().ReadMemoryBlock(at, std::span(piece).first(n)), static_cast<int>(n));
      std::copy_n(piece.begin(), n, bytes.begin() + at);
    }
    return bytes;
  }
  void Reboot() {
    scanner->Disconnect();
    ASSERT_TRUE(scanner->Connect());
  }

  FakeSystemClock clock;
  RecordedBoxTexts boxes;
  TService service = [this] {
    TDevice::Install(&swept.device);
    return TService{nullptr, &context};
  }();
};

TEST_F(PowerTableWrite, APortsTablesReadByTheEngineAfterTheReboot) {
  Connect();
  clock.now = {2026, 12, 29, 8, 7, 6};
  service.SetPowerTuningPort(1);
  ASSERT_TRUE(service.WritePortPowerCalibration());
  EXPECT_TRUE(boxes.shown.empty());
  Reboot();
  const TPowerModule& power = scanner->Power();
  EXPECT_TRUE(power.AllRfPowerLoaded()) << "port 1 keeps the image's tables of the same layout";
  EXPECT_EQ(power.RfPowerDate(1), "2026/12/29");
  EXPECT_EQ(power.RfPowerDate(0), "2024/03/15");
  EXPECT_NEAR(power.RfPorts[1].StepPower[20][393], 8.0 - 20 - 0.7, 0.01);
  EXPECT_EQ(power.RfPorts[1].DacPoints[1], 4001);
  EXPECT_TRUE(power.AllSystemCalLoaded()) << "the image's system calibration stays where the directory names it";
}

TEST_F(PowerTableWrite, AFailingRequestLeavesTheMemoryAsItWas) {
  Connect();
  const std::vector<std::uint8_t> before = Area();
  const struct {
    const char* fault;
    int k;
  } cases[] = {
      // Writes 1..17: the step list and the port's block in page pieces; 18: the header (the
      // directory's bytes are those stored, so a refused write of it changes nothing).
      {"write-fail", 1}, {"write-fail", 2}, {"write-fail", 9}, {"write-fail", 17}, {"write-fail", 18},
      // Reads 1..18 keep the stored bytes (the part in front of the blocks, then the block), 19..35
      // read the step list and the block back, 36..39 the header and the directory with their CRCs.
      {"bad-readback", 19}, {"bad-readback", 27},
      {"bad-readback", 35}, {"bad-readback", 37}, {"bad-readback", 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " " + std::to_string(c.k));
    boxes.shown.clear();
    Command(std::string("memory fault ") + c.fault + " " + std::to_string(c.k));
    EXPECT_FALSE(service.WritePortPowerCalibration());
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"EEPROM Write Error!"}));
    Command("fault clear");
    EXPECT_TRUE(Area() == before);
  }
}

}  // namespace
}  // namespace orbel::test
