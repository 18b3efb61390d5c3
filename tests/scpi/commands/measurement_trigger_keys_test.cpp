// The measurement, trigger and stepped value keys and their remote commands alike: each row runs
// once with the key presses (or steps) and once with the command through the parser, each from a
// preset analyzer; both runs answer the row's query alike and leave the active channel's saved
// state equal.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calkit/kits/cal_kits_dm.h"
#include "controls/key_codes.h"
#include "controls/recording_canvas.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/controls/editor_fakes.h"
#include "support/scpi/keyed_parser_window.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {
namespace measurement_trigger_keys_test {


// The library the system Z0 keys and commands set, made before the window, whose keys' session
// carries it.
struct KitSession {
  KitSession() { session.kits = &kits; }
  TCalKitsDM kits;
  AnalyzerContext session;
};

class KeysAndCommands : protected KitSession, public KeyedParserWindow {
protected:
  KeysAndCommands() : KeyedParserWindow(WithSession(session)) {}

  // The active channel's state sections as a file holds them.
  std::string ChannelState(const std::string& name) {
    TFastIni store(dir / name);
    GetActiveChannel().Save(store, "Channel0", 0);
    store.Save();
    return readFile(dir / name);
  }
  // Opens the value key's editor, steps it with the arrow keys as the keyboard does, then Enter.
  void Step(PageId page, KeyId id, int upSteps) {
    Page(page).SetTopmost(true);
    TKivEditButton& key = Edit(id);
    key.SetEditorHost(&host);
    key.SetBounds(0, 0, 120, 40);
    key.Execute();
    ASSERT_NE(key.InplacedEdit(), nullptr) << KeyName(id);
    const int arrow = upSteps > 0 ? kKeyUp : kKeyDown;
    for (int i = 0; i < (upSteps > 0 ? upSteps : -upSteps); ++i) {
      key.InplacedEdit()->KeyDown(arrow);
      key.InplacedEdit()->KeyUp(arrow);
    }
    if (key.InplacedEdit()) key.InplacedEdit()->KeyDown(kKeyReturn);
    loop.processEvents({});
  }

  TempDir dir;
  PaintingKeyEditorHost host;
};

struct Row {
  std::vector<std::pair<PageId, KeyId>> keys;
  std::vector<std::string> commands;
  std::string query, answer;
  std::string setup = "";  // run after each preset: the value a stepped key starts from
  int steps = 0;           // when not 0, the last key is stepped in its editor instead of pressed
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
      {{{PageId::bbAverage, KeyId::btIFBW}}, {"SENS1:BWID 300"}, "SENS1:BWID?", "+3.0000000000E+02", "SENS1:BWID 100",
       1},
      {{{PageId::bbSystemZ0, KeyId::btPort1Z0}}, {"SENS:CORR:PORT1:IMP 75"}, "SENS:CORR:PORT1:IMP?",
       "+7.5000000000E+01", "SENS:CORR:PORT1:IMP 50", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.query);
    main->Analyzer().Preset();
    if (!r.setup.empty()) Ask(r.setup);
    ASSERT_NE(Ask(r.query), r.answer) << "the preset already answers it";
    for (std::size_t i = 0; i < r.keys.size(); ++i) {
      const auto& [page, key] = r.keys[i];
      if (r.steps != 0 && i + 1 == r.keys.size()) Step(page, key, r.steps);
      else PressOn(page, key);
    }
    EXPECT_EQ(Ask(r.query), r.answer);
    const std::string byKeys = ChannelState("keys.ini");
    ASSERT_NE(byKeys.find("[Channel0"), std::string::npos);

    main->Analyzer().Preset();
    if (!r.setup.empty()) Ask(r.setup);
    for (const std::string& command : r.commands) Ask(command);
    EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(Ask(r.query), r.answer);
    EXPECT_EQ(ChannelState("commands.ini"), byKeys);
  }
}

}  // namespace measurement_trigger_keys_test
}  // namespace
}  // namespace orbel::test
