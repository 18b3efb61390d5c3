// What a key handler reaches through its context: with the program's context its modules, not
// the installed ones; in a window composed without it (tests, tools) the installed ones, as
// the handlers had them before the context. Without an engine or a calibration module the
// handlers answer 240 and 241 as they did.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "calkit/ecal_front_end.h"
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
  ~KeyContextRoute() override {
    InstallECal(nullptr);
    InstallScannerModule(nullptr);
  }
  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module{*swept.scanner};
  FakeECal ecal, installedECal;
};

TEST_F(KeyContextRoute, AWindowWithoutTheProgramsContextReachesTheInstalledEngineAndModule) {
  TMain main(MainWindowModules{}, true);
  const KeyContext ctx(main);
  EXPECT_EQ(ctx.Engine(), nullptr);
  EXPECT_EQ(ErrorOf([&] { ctx.RequiredEngine(); }), 240);
  EXPECT_EQ(ErrorOf([&] { ctx.ECal(); }), 241);
  EXPECT_EQ(ctx.FindECal(), nullptr);
  // Installed after the window was made, as a test fixture does.
  InstallScannerModule(&module);
  InstallECal(&installedECal);
  EXPECT_EQ(ctx.Engine(), swept.scanner.get());
  EXPECT_EQ(&ctx.ECal(), &installedECal);
}

TEST_F(KeyContextRoute, AWindowWithTheProgramsContextReachesItsModulesAndNotTheInstalledOnes) {
  AnalyzerContext session;
  session.engine = &module;
  session.ecal = &ecal;
  InstallECal(&installedECal);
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
