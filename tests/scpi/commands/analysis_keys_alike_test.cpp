// The analysis keys and their SCPI commands change the model alike: each row runs once with the
// key presses and once with the command through the parser, each from a fresh analyzer; the
// query answers the same and the active channel's saved state is the same after both.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "platform/poll_event_loop.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace analysis_keys_alike_test {

struct Row {
  std::vector<KeyId> keys;
  std::string command, query, answer;
};

class AnalysisKeysAndCommands : public ::testing::Test {
protected:
  AnalysisKeysAndCommands() {
    platform::installMainLoop(&loop);
  }
  ~AnalysisKeysAndCommands() override {
    platform::installMainLoop(nullptr);
  }

  // A fresh window; the keys pressed (each from its own page) or the command sent; the query's
  // answer and the active channel's state.
  std::pair<std::string, std::string> Run(const Row& row, bool byKeys) {
    MainWindowModules m;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    auto main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    std::vector<std::string> responses;
    CScpiParser parser(CommandHandlers());
    parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
    if (byKeys) {
      for (KeyId key : row.keys) {
        main->Controllers().SoftKeys().Pages().Page(KeyRowOf(key).page).SetTopmost(true);
        main->Controllers().SoftKeys().Pages().Key(key).Execute();
      }
    } else {
      parser.ProcessMessage(row.command);
    }
    responses.clear();
    parser.ProcessMessage(row.query + ";:SYST:ERR?");
    std::string answer = responses.empty() ? "<none>" : responses.front();
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    const std::filesystem::path file = folder.path() / (byKeys ? "keys.sta" : "command.sta");
    {
      TFastIni store(file);
      GetActiveChannel().Save(store, "Channel", 0);
      store.Save();
    }
    main->Shutdown();
    return {answer, readFile(file)};
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TempDir folder;
};

TEST_F(AnalysisKeysAndCommands, EachAnalysisKeyDoesWhatItsCommandDoes) {
  const Row rows[] = {
      {{KeyId::btYTransmission}, "CALC1:CONV:FUNC YTR", "CALC1:CONV:FUNC?", "YTR"},
      {{KeyId::btLimitTestOn}, "CALC1:LIM ON", "CALC1:LIM?", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const auto [keyAnswer, keyState] = Run(row, true);
    const auto [commandAnswer, commandState] = Run(row, false);
    EXPECT_EQ(keyAnswer, row.answer + ";0,\"No error\"");
    EXPECT_EQ(commandAnswer, keyAnswer);
    EXPECT_EQ(commandState, keyState);
    // Not the preset state: the row changed something.
    const auto [presetAnswer, presetState] = Run(Row{{}, "", row.query, ""}, false);
    EXPECT_NE(presetState, keyState);
  }
}

}  // namespace analysis_keys_alike_test
}  // namespace orbel::test
