// The measurement and trigger keys and their remote commands alike: each row runs once with the
// key presses and once with the command through the parser, each from a preset analyzer; both
// runs answer the row's query alike and leave the active channel's saved state equal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/fast_ini.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "scpi/command_handlers.h"
#include "scpi/scpi_parser.h"
#include "support/app/keyed_main_window.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {
namespace measurement_trigger_keys_test {

class KeysAndCommands : public KeyedMainWindow {
protected:
  KeysAndCommands() : parser_(std::make_unique<CScpiParser>(CommandHandlers())) {
    parser_->SetOutputCallback([this](std::string_view r) { responses_.emplace_back(r); });
  }
  ~KeysAndCommands() override { parser_.reset(); }

  std::string Ask(const std::string& message) {
    responses_.clear();
    parser_->ProcessMessage(message);
    if (responses_.empty()) return "<none>";
    std::string r = responses_.front();
    if (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
  }
  // The active channel's state sections as a file holds them.
  std::string ChannelState(const std::string& name) {
    TFastIni store(dir / name);
    GetActiveChannel().SaveToIni(store, "Channel0", 0);
    store.Save();
    return readFile(dir / name);
  }

  TempDir dir;
  std::unique_ptr<CScpiParser> parser_;
  std::vector<std::string> responses_;
};

struct Row {
  std::vector<std::pair<PageId, KeyId>> keys;
  std::vector<std::string> commands;
  std::string query, answer;
};

TEST_F(KeysAndCommands, EachKeyAndItsCommandGiveTheSameAnswerAndChannelState) {
  const Row rows[] = {
      {{{PageId::bbMeas, KeyId::btS12}}, {"CALC1:PAR1:DEF S12"}, "CALC1:PAR1:DEF?", "S12"},
      {{{PageId::bbSmith, KeyId::btSmithLog}}, {"CALC1:FORM SLOG"}, "CALC1:FORM?", "SLOG"},
      {{{PageId::bbHoldType, KeyId::btHoldType2}}, {"CALC1:HOLD:TYPE MAX"}, "CALC1:HOLD:TYPE?", "MAX"},
      {{{PageId::bbTriggerSource, KeyId::btBus}}, {"TRIG:SOUR BUS"}, "TRIG:SOUR?", "BUS"},
      {{{PageId::bbTriggerEvent, KeyId::btTriggerEventPoint}}, {"TRIG:POIN ON"}, "TRIG:POIN?", "1"},
      {{{PageId::bbExtTrigOutputFunction, KeyId::btExtTrigOutput1}}, {"TRIG:OUTP:FUNC ASAM"}, "TRIG:OUTP:FUNC?",
       "ASAM"},
      {{{PageId::bbExtTrigOutRoute, KeyId::btExtTrigOutRoute3}}, {"TRIG:OUTP:ROUT TRIG0"}, "TRIG:OUTP:ROUT?",
       "TRIG0"},
      {{{PageId::bbTrigger, KeyId::btHoldAll}}, {"INIT:CONT:ALL OFF"}, "INIT1:CONT?", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.query);
    main->Preset();
    ASSERT_NE(Ask(r.query), r.answer) << "the preset already answers it";
    for (const auto& [page, key] : r.keys) PressOn(page, key);
    EXPECT_EQ(Ask(r.query), r.answer);
    const std::string byKeys = ChannelState("keys.ini");
    ASSERT_NE(byKeys.find("[Channel0"), std::string::npos);

    main->Preset();
    for (const std::string& command : r.commands) Ask(command);
    EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(Ask(r.query), r.answer);
    EXPECT_EQ(ChannelState("commands.ini"), byKeys);
  }
}

}  // namespace measurement_trigger_keys_test
}  // namespace
}  // namespace orbel::test
