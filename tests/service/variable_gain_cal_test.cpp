// The variable receiver gain calibration on the bench: the emulated PXI module with a thru, its
// receivers' high ranges set to known complex ratios. What the calibration stores is read back
// by the engine after the link's reboot; a failure or a cancelled run writes nothing and keeps
// the stored block.
#include "service/service.h"

#include <functional>
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/instrument_memory.h"

#include "support/foundation/scripted_boxes.h"
#include "support/service/scripted_service_dialog.h"
#include "service_bench_host.h"

namespace orbel::test {
namespace {

constexpr const char* kError = "Error Calibrating Variable Receiver Gain";

class VariableGainCal : public ServiceBenchHost {
protected:
  VariableGainCal() {
    service->SetDialogPresenter(&dialog);
    Command("connect thru");
  }
  ~VariableGainCal() override { service->SetDialogPresenter(nullptr); }
  void SetRatios(const std::array<std::string, 4>& ratios) {
    // test port 1, test port 2, reference port 1, reference port 2
    Command("high test port1 " + ratios[0]);
    Command("high test port2 " + ratios[1]);
    Command("high reference port1 " + ratios[2]);
    Command("high reference port2 " + ratios[3]);
  }
  // The stored block: header, both tables and their CRCs.
  std::vector<std::uint8_t> Block() {
    const std::uint32_t a = scanner->Power().NextTableAddress;
    std::vector<std::uint8_t> bytes(30 + 2 * (16 * scanner->Power().SystemGrid.size() + 4));
    EXPECT_EQ(scanner->Memory().ReadMemoryBlock(a, bytes), static_cast<int>(bytes.size()));
    return bytes;
  }
  void ExpectTerms(const std::array<Complex, 4>& ratios) {
    const TPowerModule& power = scanner->Power();
    ASSERT_TRUE(power.RcvGainLoaded);
    for (double f : {power.SystemGrid[10], power.SystemGrid[200], power.SystemGrid.back()})
      for (int port = 0; port < 2; ++port) {
        const Complex b = power.GetRcvGainTermB(port, f), a = power.GetRcvGainTermA(port, f);
        EXPECT_NEAR(b.re, ratios[port].re, 2e-6 * Abs(ratios[port])) << port << " " << f;
        EXPECT_NEAR(b.im, ratios[port].im, 2e-6 * Abs(ratios[port])) << port << " " << f;
        EXPECT_NEAR(a.re, ratios[2 + port].re, 2e-6 * Abs(ratios[2 + port])) << port << " " << f;
        EXPECT_NEAR(a.im, ratios[2 + port].im, 2e-6 * Abs(ratios[2 + port])) << port << " " << f;
      }
  }
  void Reboot() {
    scanner->Disconnect();
    ASSERT_TRUE(scanner->Connect());
  }

  ScriptedServiceDialog dialog;
  ScriptedBoxes boxes;
};

TEST_F(VariableGainCal, StoresTheReceiversRatiosWhichTheEngineReadsAfterTheReboot) {
  Connect();
  SetRatios({"0.5,0.1", "0.25,-0.05", "2,0.3", "0.8,-0.4"});
  const std::uint32_t address = scanner->Power().NextTableAddress;
  ASSERT_NE(address, 0u);
  service->RunVariableGainCal();
  ASSERT_EQ(dialog.showings.size(), 1u);
  EXPECT_EQ(dialog.showings[0].caption, "Variable Gain Cal");
  EXPECT_EQ(dialog.showings[0].result, ModalResult::Ok);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Place thru between ports 1-2"}));
  // The reboot read the new block.
  ExpectTerms({Complex{0.5, 0.1}, {0.25, -0.05}, {2, 0.3}, {0.8, -0.4}});
  EXPECT_FALSE(service->GetReceiverGain(0) || service->GetReceiverGain(1) || service->GetReceiverGain(2) ||
               service->GetReceiverGain(3));

  // Calibrated again on the calibrated unit: the stored terms are taken out, the same ratios come.
  service->RunVariableGainCal();
  ASSERT_EQ(dialog.showings.size(), 2u);
  EXPECT_EQ(dialog.showings[1].result, ModalResult::Ok);
  ExpectTerms({Complex{0.5, 0.1}, {0.25, -0.05}, {2, 0.3}, {0.8, -0.4}});
}

// Every way the calibration ends early: nothing written, no reboot, the stored block as it was.
TEST_F(VariableGainCal, AnEarlyEndWritesNothing) {
  Connect();
  SetRatios({"0.5,0.1", "0.25,-0.05", "2,0.3", "0.8,-0.4"});
  service->RunVariableGainCal();
  ASSERT_EQ(dialog.showings.size(), 1u);
  const std::vector<std::uint8_t> stored = Block();
  SetRatios({"0.7", "0.7", "0.7", "0.7"});
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool shown;     // the dialog showed
    bool errorBox;  // "Error Calibrating Variable Receiver Gain"
  };
  const Case cases[] = {
      {"thru prompt cancelled", [&] { boxes.refuse = "Place thru between ports 1-2"; }, false, false},
      {"IF switching warning answered No",
       [&] {
         scanner->Power().IfSwitchLoaded = false;
         boxes.refuse = "The ifsw calibration is not performed.\nContinue anyway?";
       },
       false, false},
      {"no system calibration of port 2", [&] { scanner->Power().NextTableAddress = 0; }, true, true},
      {"cancelled in a sweep",
       [&] {
         When([&] { return service->Dialog().Message() == "High gain: R2"; }, [&] { service->Dialog().Cancel(); });
       },
       true, true},
      {"a ratio a float cannot hold", [&] { Command("high test port2 1e-60"); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reboot();
    boxes.refuse.clear();
    boxes.shown.clear();
    dialog.showings.clear();
    const std::uint32_t address = scanner->Power().NextTableAddress;
    c.arrange();
    service->RunVariableGainCal();
    EXPECT_EQ(dialog.showings.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(std::find(boxes.shown.begin(), boxes.shown.end(), kError) != boxes.shown.end(), c.errorBox);
    if (!dialog.showings.empty()) EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
    scanner->Power().NextTableAddress = address;
    scanner->Power().IfSwitchLoaded = true;
    EXPECT_TRUE(Block() == stored);
    Command("high test port2 0.7");
  }
  Reboot();
  ExpectTerms({Complex{0.5, 0.1}, {0.25, -0.05}, {2, 0.3}, {0.8, -0.4}});
}

}  // namespace
}  // namespace orbel::test
