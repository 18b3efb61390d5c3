// What a key handler reaches through its context: with the program's context its modules; in a
// window composed without it (tests, tools) what the window's modules give. The installed ones
// are never reached: without an engine, a record, channel registers or a calibration module the
// handlers answer 240, 200 and 241 as they did.
#include <gtest/gtest.h>

#include <functional>

#include "app/keys/key_actions.h"
#include "app/keys/key_context.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/window/status_controller.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "foundation/abort.h"
#include "instrument/analyzer_context.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_store.h"
#include "support/calkit/fake_ecal.h"
#include "support/instrument/analyzer_session.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"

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

TEST_F(KeyContextRoute, AWindowWithoutTheProgramsContextReachesItsOwnModulesAndNoInstalledOnes) {
  TCalKitsDM installedKits;  // the current library from its making
  TPowerMeter installedMeter;
  CalMeasureState installedRecord;
  InstallScannerModule(&module);
  const ScopedInstall meterSeam(InstallPowerMeter, &installedMeter);
  const ScopedInstall recordSeam(InstallCalMeasureState, &installedRecord);
  TMain main(MainWindowModules{}, true);
  const KeyContext ctx(main);
  EXPECT_EQ(ctx.Engine(), nullptr);
  EXPECT_EQ(ErrorOf([&] { ctx.RequiredEngine(); }), 240);
  EXPECT_EQ(ctx.PowerMeter(), nullptr);
  EXPECT_EQ(ctx.Kits(), nullptr);
  EXPECT_EQ(ErrorOf([&] { ctx.CalMeasure(); }), 240);
  EXPECT_EQ(ErrorOf([&] { ctx.ChannelStore(); }), 200);
  EXPECT_EQ(ErrorOf([&] { ctx.ECal(); }), 241);
  EXPECT_EQ(ctx.FindECal(), nullptr);

  // The modules the window is made with.
  TCalKitsDM kits;
  TPowerMeter meter;
  CalMeasureState record;
  TChannelStore store;
  MainWindowModules m;
  m.engine = &module;
  m.calKits = &kits;
  m.powerMeter = &meter;
  m.calMeasure = &record;
  m.channelStore = &store;
  m.ecal = &windowECal;
  TMain withModules(std::move(m), true);
  const KeyContext own(withModules);
  EXPECT_EQ(own.Engine(), swept.scanner.get());
  EXPECT_EQ(own.Kits(), &kits);
  EXPECT_EQ(own.PowerMeter(), &meter);
  EXPECT_EQ(&own.CalMeasure(), &record);
  EXPECT_EQ(&own.ChannelStore(), &store);
  EXPECT_EQ(&own.ECal(), &windowECal);
  EXPECT_EQ(ErrorOf([&] { ctx.ECal(); }), 241) << "the other window's module is not this one's";
  EXPECT_EQ(ctx.Engine(), nullptr) << "nor its engine";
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

TEST_F(KeyContextRoute, TwoWindowsOnTwoSessionsEachReachOnlyTheirOwnEngineAndChannels) {
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  AnalyzerSession::Setup onEngine;
  onEngine.parts = &parts;
  onEngine.engine = &module;
  AnalyzerSession::Setup alone;
  alone.parts = &parts;
  AnalyzerSession a(onEngine), b(alone);
  InstallScannerModule(&module);  // installed, yet not window B's
  MainWindowModules ma, mb;
  ma.analyzer = &a.analyzer, ma.context = &a.context;
  mb.analyzer = &b.analyzer, mb.context = &b.context;
  TMain windowA(std::move(ma), true), windowB(std::move(mb), true);
  const KeyContext ctxA(windowA), ctxB(windowB);
  EXPECT_EQ(ctxA.Engine(), swept.scanner.get());
  EXPECT_EQ(ctxB.Engine(), nullptr);
  EXPECT_EQ(&ctxA.ActiveChannel(), &a.Channel(0));
  EXPECT_EQ(&ctxB.ActiveChannel(), &b.Channel(0));

  // A value key of window A changes session A's active channel only.
  const int pointsB = b.Range(0).Plan().Points;
  auto& key = dynamic_cast<TKivEditButton&>(windowA.Controllers().SoftKeys().Pages().Key(KeyId::btPoints));
  const KeyActionHandlers& h = KeyActions().Get(KeyRowOf(KeyId::btPoints).action);
  ASSERT_NE(h.setValue, nullptr);
  EXPECT_TRUE(DispatchKeyAction(KeyRowOf(KeyId::btPoints).action, [&] { h.setValue(ctxA, key, pointsB + 10); }));
  EXPECT_EQ(a.Range(0).Plan().Points, pointsB + 10);
  EXPECT_EQ(b.Range(0).Plan().Points, pointsB);

  // Window B's status hooks neither take nor clear the events of A's engine.
  windowA.Controllers().Status().InstallScannerEvents();
  windowB.Controllers().Status().InstallScannerEvents();
  windowB.Controllers().Status().RemoveScannerEvents();
  EXPECT_TRUE(swept.scanner->OnStarted != nullptr);
  windowA.Controllers().Status().RemoveScannerEvents();
  EXPECT_TRUE(swept.scanner->OnStarted == nullptr);
}

}  // namespace
}  // namespace orbel::test
