// The extender information window on a scripted analyzer that takes the VXT3267 extender: the
// model line by the configured version, the cells of the ports with an extender block updated
// from the engine's answer and the others "N/A", "Update" disabled until the answer comes, and
// two windows sharing the engine's one event; on the PXI module the model line reads "--".
#include "service/extender_temperature.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/localisation/temperature_units.h"
#include "foundation/text/text_format.h"
#include "link/link_records.h"
#include "model/plan/sweep_services.h"
#include "platform/poll_event_loop.h"
#include "support/link/scripted_scanner.h"
#include "support/sweep/swept_channels.h"

namespace orbel::test {
namespace {

constexpr std::uint16_t kExtenderTemperatures = 0xFFED;

class ExtenderWindow : public ScannerOnScriptedModule {
protected:
  ExtenderWindow() { platform::installMainLoop(&mainLoop); }
  ~ExtenderWindow() override {
    EndScanner();
    platform::installMainLoop(nullptr);
  }
  // Model 16 takes an extender; the block word tells which ports have one.
  TScanner& Start(std::uint8_t blocks) {
    TScanner& s = MakeScanner(16);
    device.FreqExtType = kHeadTablesExtender;
    device.VXT3267Version = 0;
    module->SetInReply(request::ReadStatus, 1, {blocks, 0x00});
    module->ScriptReplies(kExtenderTemperatures, [this](const TCmdRequest& c) {
      TReply r;
      r.SetCode(c.Code());
      const auto bigEndian = [&r](std::size_t at, double celsius) {
        const auto raw = static_cast<std::uint16_t>(static_cast<std::int16_t>(celsius * 256));
        r.SetU8(at, static_cast<std::uint8_t>(raw >> 8));
        r.SetU8(at + 1, static_cast<std::uint8_t>(raw));
      };
      bigEndian(4, port1Celsius);
      bigEndian(6, 31.5);
      return std::vector<TReply>{r};
    });
    EXPECT_TRUE(ConnectAndStart());
    return s;
  }
  static std::string Shown(double celsius) {
    return FormatReadoutPadded(3, false, false, false, ToDisplayTemperature(celsius)) + " " + GetTemperatureUnitText();
  }
  bool Answered(const TVXT3267_Temperature& w) {
    return loop.RunUntil([&] { return w.UpdateEnabled(); });
  }

  platform::PollEventLoop mainLoop;
  double port1Celsius = 30.0;
};

TEST_F(ExtenderWindow, PortsWithAnExtenderShowTheirTemperatureAndTheOthersStayNA) {
  TScanner& s = Start(0x02);  // an extender on port 1 only
  TVXT3267_Temperature window(&s);
  window.FormShow();
  EXPECT_EQ(window.VersionText(), "Model: VXT3267.1");
  EXPECT_FALSE(window.UpdateEnabled()) << "until the answer";
  ASSERT_TRUE(Answered(window));
  EXPECT_EQ(window.Cell(0), Shown(30.0));
  for (int p : {1, 2, 3, 4, -1}) EXPECT_EQ(window.Cell(p), "N/A") << p;
}

TEST_F(ExtenderWindow, ClosingTheFirstOfTwoWindowsLeavesTheSecondUpdating) {
  TScanner& s = Start(0x06);
  auto first = std::make_unique<TVXT3267_Temperature>(&s);
  first->FormShow();
  ASSERT_TRUE(Answered(*first));
  TVXT3267_Temperature second(&s);
  second.FormShow();  // takes the event over
  ASSERT_TRUE(Answered(second));
  first.reset();
  port1Celsius = 45.25;
  second.UpdateClick();
  ASSERT_TRUE(Answered(second));
  EXPECT_EQ(second.Cell(0), Shown(45.25));
  EXPECT_EQ(second.Cell(1), Shown(31.5));
  second.FormHide();
  EXPECT_FALSE(s.OnExtTemperatures) << "the last window gave the event back";
}

TEST(ExtenderWindowOnPxi, ThePxiModuleHasNoExtenderModel) {
  SweptChannels swept(SweepBackend::EmulatedModule);
  platform::PollEventLoop mainLoop;
  platform::installMainLoop(&mainLoop);
  {
    TVXT3267_Temperature window(swept.scanner.get());
    window.FormShow();
    EXPECT_EQ(window.VersionText(), "Model: --");
    for (int p = 0; p < TVXT3267_Temperature::kPorts; ++p) EXPECT_EQ(window.Cell(p), "N/A");
  }
  platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace orbel::test
