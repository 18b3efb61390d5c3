// The receivers' direct-access switch by key and by both SYSTem headers alike: each sets the
// setup's switch and rebuilds every sweep inside one engine bracket, since the synthesizer words
// of each point follow the switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/alerts/misc_setup.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"
#include "support/scpi/keyed_parser_window.h"

namespace orbel::test {
namespace {
namespace direct_access_keys_test {

// Logs the engine's update brackets and passes them on to the engine's own host.
class BracketLog final : public ScanRangeHost {
public:
  explicit BracketLog(ScanRangeHost* engine) : engine_(engine) {}
  void AddRange(TScanRange& range) override { engine_->AddRange(range); }
  void RemoveRange(TScanRange& range) override { engine_->RemoveRange(range); }
  void BeginUpdate() override {
    log += "[";
    engine_->BeginUpdate();
  }
  void EndUpdate() override {
    log += "]";
    engine_->EndUpdate();
  }
  std::string log;

private:
  ScanRangeHost* engine_;
};

class DirectAccess : public KeyedParserWindow {
protected:
  DirectAccess() {
    swept.device.HasRcvDirectAccess = true;
    main->Controllers().ModuleKeys().DeviceChanged();  // the model offers the access: its key is enabled
    if (engineHost) InstallScanRangeHost(&brackets);
  }
  ~DirectAccess() override {
    if (engineHost) InstallScanRangeHost(engineHost);
  }

  TMiscSetup setup{std::make_shared<RecordingBeeper>()};
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
  ScanRangeHost* engineHost = InstalledScanRangeHost();
  BracketLog brackets{engineHost};
};

TEST_F(DirectAccess, KeyAndBothHeadersSetTheSwitchAndRebuildEverySweep) {
  ASSERT_NE(engineHost, nullptr);
  struct Row {
    const char* command;  // "" for the key
    bool after;
  } const rows[] = {
      {"", true},                          // the key toggles from off
      {"", false},                         // and back
      {"SYST:RCV:DIR:ACC ON", true},
      {"SYST:REC:DIR:ACC:STAT OFF", false},
      {"SYST:REC:DIR:ACC ON", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(*r.command ? r.command : "key");
    brackets.log.clear();
    if (*r.command)
      EXPECT_EQ(Ask(std::string(r.command) + ";:SYST:ERR?"), "0,\"No error\"");
    else
      PressOn(PageId::bbMiscSetup, KeyId::btRcvDirectAccess);
    EXPECT_EQ(setup.RcvDirectAccess(), r.after);
    EXPECT_EQ(Ask("SYST:RCV:DIR:ACC?"), r.after ? "1" : "0");
    EXPECT_EQ(brackets.log, "[]");
  }
}

TEST_F(DirectAccess, WithoutTheSetupTheCommandFailsAndRebuildsNothing) {
  setupSeam.Release();
  EXPECT_EQ(Ask("SYST:RCV:DIR:ACC ON;:SYST:ERR?"), "-200,\"Execution error\"");
  EXPECT_EQ(brackets.log, "");
}

}  // namespace direct_access_keys_test
}  // namespace
}  // namespace orbel::test
