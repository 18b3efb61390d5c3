#pragma once
// One analyzer session as the program composes it, for a test: the analyzer, whose channels
// take the session's parts (the data model's plain parts unless the test gives its own) and
// join the session's engine, and the one context the front ends are given. Everything the
// session fills it takes back when it goes, so a test writes no pairs of installs; two sessions
// in one process share nothing.
//
// SweptSession puts a session on an engine (support/sweep/swept_channels.h) whose scan-range
// host its channels join: on the emulated module each engine has a module of its own; the
// simulation is one per process.
#include <functional>

#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/channel/plain_trace.h"
#include "support/scoped_install.h"
#include "support/sweep/measuring_channel.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel::test {

class AnalyzerSession {
public:
  struct Setup {
    // The channels' parts (null: plain parts of the session's own) and the engine their scan
    // ranges join (null: the installed one, none in most tests).
    const ChannelParts* parts = nullptr;
    ScanRangeHost* host = nullptr;
    // The engine whose scanner the states and the preset use: the scanner, else the engine
    // module's (also the context's), else the installed one.
    TScanner* scanner = nullptr;
    TScannerModule* engine = nullptr;
    TCalKitsDM* kits = nullptr;
    TPowerMeter* powerMeter = nullptr;
    MessageBoxPresenter* messageBoxes = nullptr;
    // The session's channels are the installed channel views while it lives (the checked
    // accessors of the front ends reach them), as in a program without a main window.
    bool installViews = false;
    // The channels made and preset with the session; else the test makes them.
    bool createChannels = true;
  };

  AnalyzerSession() : AnalyzerSession(Setup{}) {}
  explicit AnalyzerSession(const Setup& setup)
      : analyzer(EngineOf(setup), ChannelSupply{setup.parts ? setup.parts : &plainParts, setup.host}) {
    context.analyzer = &analyzer;
    context.engine = setup.engine;
    context.kits = setup.kits;
    context.powerMeter = setup.powerMeter;
    context.messageBoxes = setup.messageBoxes;
    if (setup.installViews) viewsSeam = ScopedInstall(InstallChannelViews, &analyzer);
    if (setup.createChannels) {
      analyzer.CreateChannels();
      analyzer.Preset();
    }
  }
  ~AnalyzerSession() {
    viewsSeam.Release();
    analyzer.FreeChannels();
  }
  AnalyzerSession(const AnalyzerSession&) = delete;
  AnalyzerSession& operator=(const AnalyzerSession&) = delete;

  TChannel& Channel(int index) const { return analyzer.Channel(index); }
  TScanRange& Range(int index) const { return *Channel(index).ScanRange; }

  PlainChannelParts plainParts;
  TAnalyzer analyzer;
  AnalyzerContext context;

private:
  static std::function<TScanner*()> EngineOf(const Setup& setup) {
    if (TScanner* scanner = setup.scanner) return [scanner] { return scanner; };
    if (TScannerModule* module = setup.engine) return [module] { return module->Engine(); };
    return [] { return InstalledScanner(); };
  }
  ScopedInstall viewsSeam;
};

// A session on an engine of its own (the test's, which outlives it); its channels' traces are
// plain traces, which count the sweeps that reach them.
class SweptSession {
public:
  explicit SweptSession(SweptChannels& engine) : engine(engine), session(SetupOf(engine)) {}

  TAnalyzer& Analyzer() { return session.analyzer; }
  TScanRange& Range(int channel) { return session.Range(channel); }
  // The engine's view of one of the session's ranges (null: the range is not the engine's).
  TRawSweepRange* ViewOf(const TScanRange& range) { return engine.services->RangeHost().ViewOf(range); }
  PlainTrace& Trace(int channel, int trace) { return dynamic_cast<PlainTrace&>(session.Channel(channel).Trace(trace)); }
  // How many sweeps of the channel have ended.
  int SweepEnds(int channel = 0) { return Trace(channel, 0).Calls.sweepEnd; }
  // Channel 0 set to measure every path with `points` points, the engine connected.
  bool StartMeasuring(int points = 5) {
    SetUpMeasuringChannel(session.Channel(0), points, 1e4);
    return engine.Connect();
  }
  // Runs the engine's own loop until the channel has finished n more sweeps (bounded).
  bool RunSweeps(int n, int channel = 0) {
    const int target = SweepEnds(channel) + n;
    return engine.RunUntil([&] { return SweepEnds(channel) >= target; });
  }

  // The engine with no channels of its own: the session's join its scan-range host.
  SweptChannels& engine;
  AnalyzerSession session;

private:
  static AnalyzerSession::Setup SetupOf(SweptChannels& engine) {
    AnalyzerSession::Setup setup;
    setup.host = &engine.services->RangeHost();
    setup.scanner = engine.scanner.get();
    return setup;
  }
};

}  // namespace orbel::test
