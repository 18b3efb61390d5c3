// A connection's commands act on its session's engine: a parser whose context names an engine
// reaches that one and not the installed one; a parser without one (tools, tests) reaches the
// installed engine, and with none installed the engine's commands refuse with 240.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "instrument/analyzer_context.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel::test {
namespace {

class SessionEngineRoute : public ::testing::Test {
protected:
  SessionEngineRoute() {
    for (CScpiParser* p : {&withEngine, &without})
      p->SetOutputCallback([this](std::string_view r) { response.assign(r); });
    session.engine = &module;
    withEngine.SetContext(&session);
  }
  std::string Query(CScpiParser& parser, const std::string& message) {
    response.clear();
    parser.ProcessMessage(message);
    if (!response.empty() && response.back() == '\n') response.pop_back();
    return response;
  }
  double Delay(const TScanner& engine) const { return engine.Settings().TriggerDelay; }

  SweptChannels sessionEngine{SweepBackend::Simulation};
  TScannerModule module{*sessionEngine.scanner};
  AnalyzerContext session;
  CScpiParser withEngine{CommandHandlers()}, without{CommandHandlers()};
  std::string response;
};

TEST_F(SessionEngineRoute, TheSessionsEngineAndNotTheInstalledOne) {
  EXPECT_EQ(Query(without, "TRIG:EXT:DEL 2E-3;:SYST:ERR?"), "-240,\"Analyzer not ready\"") << "none installed";
  EXPECT_EQ(Query(withEngine, "TRIG:EXT:DEL 1E-3;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_DOUBLE_EQ(Delay(*sessionEngine.scanner), 1e-3);

  SweptChannels installedEngine{SweepBackend::EmulatedModule};
  TScannerModule installedModule{*installedEngine.scanner};
  ScopedInstall moduleSeam{InstallScannerModule, &installedModule};
  EXPECT_EQ(Query(without, "TRIG:EXT:DEL 2E-3;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_DOUBLE_EQ(Delay(*installedEngine.scanner), 2e-3);
  EXPECT_EQ(Query(withEngine, "TRIG:EXT:DEL 3E-3;:TRIG:EXT:DEL?"), "+3.0000000000E-03");
  EXPECT_DOUBLE_EQ(Delay(*installedEngine.scanner), 2e-3) << "the installed engine is not the session's";
  EXPECT_DOUBLE_EQ(Delay(*sessionEngine.scanner), 3e-3);
}

// The triggers are the session's too: with none installed, the parser without an engine is
// refused as not ready, the session's ready engine answers with its own trigger state.
TEST_F(SessionEngineRoute, TheTriggersFireTheSessionsEngine) {
  ASSERT_TRUE(sessionEngine.Connect());
  constexpr const char* kNotReady = "-240,\"Analyzer not ready\"";
  constexpr const char* kNotWaiting = "-211,\"Trigger system is not in the trigger wait state\"";
  const struct {
    const char* message;
    const char* without;
    const char* withEngine;
  } rows[] = {
      {"TRIG:SOUR MAN;:TRIG:IMM;:SYST:ERR?", kNotReady, kNotWaiting},
      {"TRIG:SOUR BUS;*TRG;:SYST:ERR?", kNotReady, "-211,\"Trigger ignored\""},
      {"TRIG:SOUR EXT;:TRIG:IMM;:SYST:ERR?", kNotReady, kNotWaiting},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Query(without, r.message), r.without) << r.message;
    EXPECT_EQ(Query(withEngine, r.message), r.withEngine) << r.message;
  }
}

}  // namespace
}  // namespace orbel::test
