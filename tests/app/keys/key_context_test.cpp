// What a key handler reaches through its context: with the program's context its modules, not
// the installed ones; in a window composed without it (tests, tools) the installed engine, as
// the handlers had it before the context, and the window's own calibration module (there is no
// installed one). Without an engine or a calibration module the handlers answer 240 and 241 as
// they did.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "foundation/abort.h"
#include "instrument/analyzer_context.h"
#include "support/calkit/fake_ecal.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel::test {
namespace {

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return 0;
}

struct KeyContextRoute : ::testing::Test {
  ~KeyContextRoute() override { InstallScannerModule(nullptr); }
  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module{*swept.scanner};
  FakeECal ecal, windowECal;
};

TEST_F(KeyContextRoute, AWindowWithoutTheProgramsContextReachesTheInstalledEngineAndItsOwnModule) {
  TMain main(MainWindowModules{}, true);
  const KeyContext ctx(main);
  EXPECT_EQ(ctx.Engine(), nullptr);
  EXPECT_EQ(ErrorOf([&] { ctx.RequiredEngine(); }), 240);
  EXPECT_EQ(ErrorOf([&] { ctx.ECal(); }), 241);
  EXPECT_EQ(ctx.FindECal(), nullptr);
  // Installed after the window was made, as a test fixture does.
  InstallScannerModule(&module);
  EXPECT_EQ(ctx.Engine(), swept.scanner.get());
  // The module comes only with the window's modules.
  MainWindowModules m;
  m.ecal = &windowECal;
  TMain withModule(std::move(m), true);
  EXPECT_EQ(&KeyContext(withModule).ECal(), &windowECal);
  EXPECT_EQ(ErrorOf([&] { ctx.ECal(); }), 241) << "the other window's module is not this one's";
}

TEST_F(KeyContextRoute, AWindowWithTheProgramsContextReachesItsModulesAndNotTheInstalledOnes) {
  AnalyzerContext session;
  session.engine = &module;
  session.ecal = &ecal;
  MainWindowModules m;
  m.context = &session;
  TMain main(std::move(m), true);
  const KeyContext ctx(main);
  EXPECT_EQ(ctx.Engine(), swept.scanner.get()) << "none is installed";
  EXPECT_EQ(&ctx.ECal(), &ecal);
  EXPECT_EQ(ctx.FindECal(), &ecal);
  EXPECT_EQ(&ctx.Analyzer(), &main.Analyzer());
}

}  // namespace
}  // namespace orbel::test
