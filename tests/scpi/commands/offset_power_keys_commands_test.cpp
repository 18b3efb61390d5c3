// The frequency offset, correction and port extension keys and their remote commands alike:
// each row runs once with the key presses and once with the command through the parser, each
// from a preset analyzer, and both runs answer the row's query alike. The system correction
// row also reaches every one of the sixteen channels either way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/keys/key_actions.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scpi/keyed_parser_window.h"

namespace orbel::test {
namespace {
namespace offset_power_keys_commands_test {

class OffsetKeysAndCommands : public KeyedParserWindow {
protected:
  // A typed value handed to the key's setter as its editor hands it on.
  void Type(KeyId id, double v) {
    const KeyActionHandlers& h = KeyActions().Get(KeyRowOf(id).action);
    ASSERT_NE(h.setValue, nullptr);
    EXPECT_TRUE(DispatchKeyAction(KeyRowOf(id).action, [&] { h.setValue(KeyContext(*main), Edit(id), v); }));
  }
  static int SystemCorrectionCount() {
    int on = 0;
    for (int i = 0; i < kMaxChannelCount; ++i) on += GetRawScanRange(i).Raw().SystemCorrection ? 1 : 0;
    return on;
  }

};

struct Row {
  KeyId key;
  std::string command, query, answer;
  bool typed = false;  // the key is a value key given `value`
  double value = 0;
};

TEST_F(OffsetKeysAndCommands, EachKeyAndItsCommandGiveTheSameAnswer) {
  const Row rows[] = {
      {KeyId::btFactoryCalEnabled, "SYST:CORR OFF", "SYST:CORR?", "0"},
      {KeyId::btFOMStatus, "SENS1:OFFS ON", "SENS1:OFFS?", "1"},
      {KeyId::btFOMAdjEnable, "SENS1:OFFS:ADJ ON", "SENS1:OFFS:ADJ?", "1"},
      {KeyId::btExtensionsEnable, "SENS1:CORR:EXT ON", "SENS1:CORR:EXT?", "1"},
      {KeyId::btFOMAdjPeriod, "SENS1:OFFS:ADJ:CONT:PER 3", "SENS1:OFFS:ADJ:CONT:PER?", "5", true, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.query);
    for (bool byKey : {true, false}) {
      main->Analyzer().Preset();
      ASSERT_EQ(SystemCorrectionCount(), kMaxChannelCount);
      ASSERT_NE(Ask(r.query), r.answer) << "the preset already answers it";
      if (!byKey) {
        Ask(r.command);
        EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
      } else if (r.typed) {
        Type(r.key, r.value);
      } else {
        PressOn(KeyRowOf(r.key).page, r.key);
      }
      EXPECT_EQ(Ask(r.query), r.answer) << (byKey ? "key" : "command");
      if (r.key == KeyId::btFactoryCalEnabled) {
        EXPECT_EQ(SystemCorrectionCount(), 0) << (byKey ? "key" : "command");
      }
    }
  }
}

}  // namespace offset_power_keys_commands_test
}  // namespace
}  // namespace orbel::test
