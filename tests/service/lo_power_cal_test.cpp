// The LO output power calibration on scripted analyzers of the families with an LO output: a
// scripted meter reads the LO power that the last point command's LO level word asks for, the
// seven codes reach that word in ascending order, the tables written into the LO memory follow
// the scripted output and are read back by the engine; a refused or failed write writes
// nothing; on the PXI module the key does nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "link/device.h"
#include "link/link_records.h"
#include "model/scan_range.h"
#include "service/power_sensor_meter.h"
#include "sweep/factory/power_module.h"

#include "service_bench_host.h"
#include "support/foundation/scripted_boxes.h"
#include "support/service/scripted_service_dialog.h"

namespace orbel::test {
namespace {

// The LO output's power (dBm) at a level DAC code and frequency.
double LoDbm(int code, double hz) { return -20 + 25.0 * code / 65535 - 0.5 * hz / 1e9; }

// The meter on the LO output: the power of the level word the module got last.
class LoOutputMeter final : public PowerSensorMeter {
public:
  bool Connect() override { return connected = true; }
  bool Measure(double& watts, double frequency) override {
    const int code = level.load();
    if (codes.empty() || codes.back() != code) codes.push_back(code);
    watts = std::pow(10.0, LoDbm(code, frequency) / 10) / 1000;
    return true;
  }
  void Disconnect() override { connected = false; }
  bool Connected() const override { return connected; }
  std::string SensorModel() const override { return "NRP-Z21"; }
  std::string AdapterFileName() const override { return "None"; }

  std::atomic<int> level{-1};
  std::vector<int> codes;  // the codes read at, each once in a row
  bool connected = false;
};

class LoPowerCalHost : public ServiceBenchHost {
protected:
  explicit LoPowerCalHost(int family) : ServiceBenchHost(&meter, SweepBackend::ScriptedModule, ModelTypeOfFamily(family)) {
    service->SetDialogPresenter(&dialog);
    // Every point command answered as the plain module does, its LO level word kept.
    for (std::uint16_t code = 0; code < 400; ++code)
      swept.scripted->ScriptReplies(code, [this](const TCmdRequest& c) {
        meter.level = c.U16(12);
        TReply r;
        r.SetCode(c.Code());
        r.SetU16(2, c.U16(30));
        return std::vector<TReply>{r};
      });
  }
  ~LoPowerCalHost() override {
    // No reply script runs once the meter it feeds is gone.
    scanner->Disconnect();
    service->SetDialogPresenter(nullptr);
  }
  // The host has no analyzer to preset: its channel's stop is set as a preset leaves it.
  void Connect() {
    Range(0).Plan().SetStopFrequency(8.5e9);
    ServiceBenchHost::Connect();
  }
  std::vector<std::uint8_t> LoMemory(std::uint32_t address, std::size_t n) {
    return swept.scripted->Memory(TScriptedMemory::Paged, 0, address, n);
  }

  LoOutputMeter meter;
  ScriptedServiceDialog dialog;
  ScriptedBoxes boxes;
};

class LoPowerCalFamily9 : public LoPowerCalHost {
protected:
  LoPowerCalFamily9() : LoPowerCalHost(9) {}
};
class LoPowerCalFamily14 : public LoPowerCalHost {
protected:
  LoPowerCalFamily14() : LoPowerCalHost(14) {}
};
class LoPowerCalPxi : public LoPowerCalHost {
protected:
  LoPowerCalPxi() : LoPowerCalHost(21) {}
};

// The run, and the tables the engine reads after a reconnection: at each point of the grid (its
// frequencies with the IF added) the scripted output at the code of its table.
void ExpectCalibrated(TService& service, LoOutputMeter& meter, ScriptedServiceDialog& dialog, TScanner& scanner,
                      const TScanRange& range) {
  ASSERT_EQ(dialog.showings.size(), 1u);
  EXPECT_EQ(dialog.showings[0].caption, "LO Port Power Cal");
  EXPECT_EQ(dialog.showings[0].result, ModalResult::Ok) << dialog.showings[0].message;
  ASSERT_EQ(meter.codes, (std::vector<int>{0, 3276, 7864, 16383, 29490, 45874, 65535}));
  EXPECT_FALSE(service.Adjustments().LoDacControl);
  EXPECT_FALSE(meter.connected);
  // From 3.9 to 8.5 GHz a point per 41 MHz.
  const int n = range.Plan().Count();
  EXPECT_EQ(n, 113);
  scanner.Disconnect();
  ASSERT_TRUE(scanner.Connect());
  const TPowerModule& power = scanner.Power();
  ASSERT_EQ(power.LoGrid.size(), static_cast<std::size_t>(n));
  const double intermediate = scanner.Device().IfFrequency;
  EXPECT_NEAR(power.LoGrid.front(), 3.9e9 + intermediate, 1e3);
  for (std::size_t k = 0; k < 7; ++k)
    for (std::size_t i : {std::size_t{0}, power.LoGrid.size() / 2, power.LoGrid.size() - 1}) {
      ASSERT_LT(i, power.LoRows[k].size());
      EXPECT_NEAR(power.LoRows[k][i], LoDbm(meter.codes[k], power.LoGrid[i] - intermediate), 0.01) << k << " " << i;
    }
}

TEST_F(LoPowerCalFamily9, SevenCodesAscendingIntoTheLoMemoryAt2048) {
  Connect();
  service->RunLoPowerCal();
  ExpectCalibrated(*service, meter, dialog, *scanner, Range(0));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"LO Port Power Calibration Ready\nWrite EEPROM ?\n"}));
  EXPECT_EQ(LoMemory(2048, 2)[0], 3) << "the LO header's format";
}

TEST_F(LoPowerCalFamily14, ARefusedWriteKeepsTheMemoryAndAConfirmedOneLandsAt2560) {
  Connect();
  const std::vector<std::uint8_t> before = LoMemory(2560, 64);
  boxes.refuse = "LO Port Power Calibration Ready\nWrite EEPROM ?\n";
  service->RunLoPowerCal();
  ASSERT_EQ(dialog.showings.size(), 1u);
  EXPECT_EQ(dialog.showings[0].result, ModalResult::Cancel);
  EXPECT_EQ(LoMemory(2560, 64), before);
  EXPECT_FALSE(service->Adjustments().LoDacControl);

  // Tables of a point count the memory can't hold: the box, nothing written.
  boxes.shown.clear();
  const std::vector<std::vector<double>> tooLong(7, std::vector<double>(398, -3.0));
  EXPECT_FALSE(service->WriteLoPowerCalibration(tooLong));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"LO EEPROM Write Error!"}));
  EXPECT_EQ(LoMemory(2560, 64), before);

  boxes.refuse.clear();
  dialog.showings.clear();
  meter.codes.clear();
  service->RunLoPowerCal();
  ExpectCalibrated(*service, meter, dialog, *scanner, Range(0));
  EXPECT_EQ(LoMemory(2560, 2)[0], 3);
}

TEST_F(LoPowerCalPxi, TheKeyDoesNothingWithoutAnLoOutput) {
  Connect();
  service->RunLoPowerCal();
  EXPECT_TRUE(dialog.showings.empty());
  EXPECT_TRUE(meter.codes.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace orbel::test
