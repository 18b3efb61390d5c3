// The service keys and the SERVice commands reach the same setters of the service object: a
// value typed into a key and the same value sent by a command leave the same query answer,
// the clamps being the service object's own.
#include "service/service.h"

#include <memory>
#include <string>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "link/device.h"
#include "support/scoped_install.h"
#include "support/scpi/command_cases.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {

class ServiceKeysAndCommands : public SweepHost {
protected:
  ServiceKeysAndCommands() {
    TDevice::Install(&swept.device);
    // The keys and the commands share one session, which carries the service object.
    context.service = &service;
    MainWindowModules m;
    m.context = &context;
    main = std::make_unique<TMain>(std::move(m), true);
    client = Client();
  }
  ~ServiceKeysAndCommands() override {
    client.reset();
    main.reset();
    TDevice::Install(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  std::string Query(const std::string& header) { return client->Query(header + "?").value_or("(no reply)"); }

  // Made on the emulated module's model, whose values it keeps.
  TService service = [this] {
    TDevice::Install(&swept.device);
    return TService{};
  }();
  std::unique_ptr<TMain> main;
  std::unique_ptr<LineClient> client;
};

TEST_F(ServiceKeysAndCommands, AValueTypedIntoAKeyAndSentByItsCommandGiveTheSameAnswer) {
  const struct {
    KeyId key;
    const char* typed;
    const char* header;
    const char* answer;
  } rows[] = {
      {KeyId::btLODACValue, "70000", "SERV:LOCTL:POW:DAC", "65535"},
      {KeyId::btLODACValue, "-5", "SERV:LOCTL:POW:DAC", "0"},
      {KeyId::btLODACRampAmp, "-1E9", "SERV:LOCTL:POW:RAMP", "-65536"},
      {KeyId::btStepAtt, "7", "SERV:RFCTL:POW:ATT", "7"},
      {KeyId::btDACCode2, "-3", "SERV:RFCTL:POW:DAC2", "0"},  // clamped to the DAC's range
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.header + std::string(" ") + r.typed);
    RunCommandCases(*client, {{std::string(r.header) + " 1", "", ""}});
    dynamic_cast<TKivEditButton&>(Key(r.key)).OnSetValue(std::stod(r.typed));
    EXPECT_EQ(Query(r.header), r.answer) << "the key";
    RunCommandCases(*client, {{std::string(r.header) + " 1", "", ""}, {std::string(r.header) + " " + r.typed, "", ""}});
    EXPECT_EQ(Query(r.header), r.answer) << "the command";
  }
  // A toggle key hands on the negation of what the command set.
  for (const char* state : {"ON", "OFF"}) {
    RunCommandCases(*client, {{std::string("SERV:LOCTL:POW:STAT ") + state, "", ""}});
    Key(KeyId::btLODACControl).Execute();
    EXPECT_EQ(Query("SERV:LOCTL:POW:STAT"), std::string(state) == "ON" ? "0" : "1") << state;
  }
}

}  // namespace
}  // namespace orbel::test
