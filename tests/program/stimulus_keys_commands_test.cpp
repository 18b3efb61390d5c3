// The stimulus keys and their SCPI commands change the model alike: each row runs from a
// preset analyzer once with the key presses and once with the commands through an in-process
// parser; the row's queries answer the same text, and the active channel's saved sections of
// the two runs are equal.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/key_codes.h"
#include "controls/recording_canvas.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "scpi/parser/scpi_parser.h"
#include "support/controls/editor_fakes.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace stimulus_keys_commands_test {


// Fixture holding the whole main window and an SCPI parser in one process, both acting on the same
// model. Keys are executed through the soft key pages and commands through the parser, so either
// route can be read back by a query or by saving the active channel.
class StimulusKeysAndCommands : public ::testing::Test {
public:
  StimulusKeysAndCommands() {
    MainWindowModules m;
    m.calKits = &kits;
    m.channelStore = &store;
    // A start-up step that fails is reported as a test failure naming the step, instead of passing
    // unnoticed.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    // Output is appended, so a reply delivered in several pieces still ends up whole in the
    // buffer.
    parser.SetOutputCallback([this](std::string_view r) { replies += std::string(r); });
  }
  ~StimulusKeysAndCommands() override {
    // The window is shut down and destroyed here, while the parser, the store and the kits are
    // still alive; left to member order, the parser would go first.
    main->Shutdown();
    main.reset();
  }

  std::string Ask(const std::string& message) {
    // Drops whatever earlier messages left behind, since commands sent straight to the parser
    // write to the same buffer.
    replies.clear();
    parser.ProcessMessage(message);
    std::string r = replies;
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
  }
  // Saves the active channel to a scratch file and returns its bytes, so two states compare as
  // plain text.
  std::string ChannelSection() {
    const std::string path = GetDataFolder(DataFolder::State, true) + "channel_compare.ini";
    {
      TFastIni ini(path);
      // Each call reuses the same path, so keys from the previous save must not survive into this
      // one.
      ini.Clear();
      main->Controllers().ChannelWindows().View(main->Analyzer().ActiveView()).Save(ini, "Channel0", 4);
      ini.Save();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Press(KeyId id) { main->Controllers().SoftKeys().Pages().Key(id).Execute(); }
  void Show(PageId id) { main->Controllers().SoftKeys().Pages().Page(id).SetTopmost(true); }
  void Type(KeyId id, const std::string& text) {
    // The cast to a reference throws if the key has no editor, so a row that types into a plain
    // key fails at once.
    auto& key = dynamic_cast<TKivEditButton&>(main->Controllers().SoftKeys().Pages().Key(id));
    key.SetEditorHost(&host);
    key.SetBounds(0, 0, 120, 40);
    key.Execute();
    ASSERT_NE(key.InplacedEdit(), nullptr) << KeyName(id);
    for (char c : text) key.InplacedEdit()->KeyPress(static_cast<char32_t>(c));
    // Typing may already have closed the editor, so it is looked up again before Return is sent.
    if (key.InplacedEdit()) key.InplacedEdit()->KeyDown(kKeyReturn);
    loop.Pump();
  }

  // Declaration order matters from here: the loop, the channel parts and their installation, the
  // kits and the store all exist before the window is built in the constructor.
  ManualMainLoop loop;
  PaintingKeyEditorHost host;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCalKitsDM kits;
  TChannelStore store;
  std::unique_ptr<TMain> main;
  CScpiParser parser;
  std::string replies;
};

// Typing 201.9 points must match the command for 201, so the fraction is dropped, not rounded up
// to 202.
TEST_F(StimulusKeysAndCommands, EachRowsKeysAndCommandsGiveTheSameAnswersAndChannelState) {
  using Fixture = StimulusKeysAndCommands;
  const struct Row {
    const char* name;
    std::function<void(Fixture&)> keys;
    std::vector<std::string> commands;
    std::string query;
    std::string answer;
    std::string setup = "";  // run after each preset, where the preset already holds the answer
  } rows[] = {
      {"start typed 2G", [](Fixture& f) { f.Type(KeyId::btStart, "2G"); }, {"SENS1:FREQ:STAR 2E9"},
       "SENS1:FREQ:STAR?", "+2.0000000000E+09"},
      {"points typed 201.9", [](Fixture& f) { f.Type(KeyId::btPoints, "201.9"); }, {"SENS1:SWE:POIN 201"},
       "SENS1:SWE:POIN?", "201", "SENS1:SWE:POIN 51"},
      {"power sweep",
       [](Fixture& f) {
         f.Show(PageId::bbSweepType);
         f.Press(KeyId::btPow);
       },
       {"SENS1:SWE:TYPE POW"}, "SENS1:SWE:TYPE?", "POW"},
      {"averaging with a factor of 16",
       [](Fixture& f) {
         f.Press(KeyId::btAverEnabled);
         f.Type(KeyId::btAverFactor, "16");
       },
       {"SENS1:AVER ON", "SENS1:AVER:COUN 16"}, "SENS1:AVER?;:SENS1:AVER:COUN?", "1;16"},
      {"smoothing", [](Fixture& f) { f.Press(KeyId::btSmoothing); }, {"CALC1:SMO ON"}, "CALC1:SMO?", "1"},
      {"reverse sweep and slope",
       [](Fixture& f) {
         f.Press(KeyId::btReverseSweep);
         f.Press(KeyId::btSlopeEnable);
       },
       {"SENS1:SWE:REV ON", "SOUR1:POW:SLOP:STAT ON"}, "SENS1:SWE:REV?;:SOUR1:POW:SLOP:STAT?", "1;1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    main->Analyzer().Preset();
    // The points row starts from 51, because a start at 201 would let its query pass with no key
    // pressed.
    parser.ProcessMessage(row.setup);
    const std::string preset = ChannelSection();
    row.keys(*this);
    EXPECT_EQ(Ask(row.query), row.answer) << "by the keys";
    const std::string byKeys = ChannelSection();
    // Without this check, keys and commands that both did nothing would compare equal.
    EXPECT_NE(byKeys, preset) << "the row changes the saved state";
    main->Analyzer().Preset();
    parser.ProcessMessage(row.setup);
    for (const std::string& c : row.commands) parser.ProcessMessage(c);
    EXPECT_EQ(Ask(row.query), row.answer) << "by the commands";
    EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
    // The whole section is compared, which also catches side effects that the row's query does not
    // ask about.
    EXPECT_EQ(ChannelSection(), byKeys);
  }
}

}  // namespace stimulus_keys_commands_test
}  // namespace orbel::test
