// The marker keys and the marker commands do the same thing: each row runs once with the key
// presses and once with its commands on a fresh set of channels holding the same data; the
// row's query answers alike and the active channel's saved state is the same.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "scpi/calculate_channels.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range_settings.h"
#include "platform/poll_event_loop.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace marker_keys_commands_test {

// Channels with a known trace, the parser and a main window whose keys act on them.
class World final : public CalculateChannels {
public:
  World() {
    platform::installMainLoop(&loop);
    std::vector<double> values;
    for (double db : {-10, -12, -30, -20, -14, -8, -4, 0, -5, -9, -11}) {
      values.push_back(std::pow(10.0, db / 20.0));
      values.push_back(0.0);
    }
    SetS(0, 0, 0, values);
    InstallViews();
    main = std::make_unique<TMain>(MainWindowModules{}, true);
  }
  ~World() override {
    main.reset();
    platform::installMainLoop(nullptr);
  }
  void TestBody() override {}
  using CalculateChannels::Ask;
  using CalculateChannels::Error;

  void Press(KeyId id) {
    main->Controllers().SoftKeys().Pages().Page(KeyRowOf(id).page).SetTopmost(true);
    main->Controllers().SoftKeys().Pages().Key(id).Execute();
  }
  std::string SavedChannel(const std::filesystem::path& file) {
    TFastIni store(file);
    Channel(0).Save(store, "Channel", kSaveState);
    store.Save();
    return readFile(file);
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  std::unique_ptr<TMain> main;
};

TEST(MarkerKeysAndCommands, EachRowGivesTheSameAnswerAndState) {
  const struct {
    const char* name;
    std::vector<KeyId> keys;
    std::vector<std::string> commands;
    std::string query, answer;
    std::string saved;  // what the saved state must hold
  } rows[] = {
      {"add and maximum",
       {KeyId::btMarkerAdd, KeyId::btMarkerMax},
       {"CALC1:MARK1 ON", "CALC1:MARK1:FUNC:TYPE MAX", "CALC1:MARK1:FUNC:EXEC"},
       "CALC1:MARK1:X?",
       "+1.7000000000E+09",
       "[Channel\\Trace0\\Marker0]\r\nEnabled=1\r\nPosition=0.7"},
      {"bandwidth type",
       {KeyId::btBandwidthType},
       {"CALC1:MARK:BWID:TYPE NOTC"},
       "CALC1:MARK:BWID:TYPE?",
       "NOTC",
       "BandwidthType=1"},
  };
  TempDir dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string byKeys, byCommands;
    {
      World w;
      for (KeyId k : row.keys) w.Press(k);
      EXPECT_EQ(w.Ask(row.query), row.answer);
      EXPECT_EQ(w.Error(), "0,\"No error\"");
      byKeys = w.SavedChannel(dir / (std::string(row.name) + " keys.ini"));
    }
    {
      World w;
      for (const std::string& c : row.commands) EXPECT_EQ(w.Ask(c), "<none>") << c;
      EXPECT_EQ(w.Ask(row.query), row.answer);
      EXPECT_EQ(w.Error(), "0,\"No error\"");
      byCommands = w.SavedChannel(dir / (std::string(row.name) + " commands.ini"));
    }
    EXPECT_NE(byKeys.find(row.saved), std::string::npos) << byKeys;
    EXPECT_EQ(byKeys, byCommands);
  }
}

}  // namespace marker_keys_commands_test
}  // namespace orbel::test
