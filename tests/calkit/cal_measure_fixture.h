#pragma once
// A channel whose calibration data is a TCalData, a sweep engine that is ready (installed as
// the program's; a test uninstalls it for "not ready"), and the seam
// of requested sweeps: a test sees each request with the traces it measures, then completes
// it with double-precision waves or aborts it.
#include "cal_data_fixture.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "model/channel/channel.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"

#include <memory>
#include <string>
#include <vector>

namespace orbel::test {

// The program's engine on the emulated module, connected and idle (no channel joins it), lent
// to the scanner module that the measurement record names.
class ConnectedEngine {
public:
  // With "tables factory" both ports' source power tables load; "tables bad-crc" loads none.
  explicit ConnectedEngine(const std::string& tables) {
    swept.Command(tables);
    connected = swept.Connect();
    swept.services.reset();  // channels made later do not join it
    module = std::make_unique<TScannerModule>(*swept.scanner);
  }

  SweptChannels swept{SweepBackend::EmulatedModule};
  std::unique_ptr<TScannerModule> module;
  bool connected = false;
};

// One requested sweep: the trigger choice and the traces as "kind:receiver,source".
struct SweepRequest {
  int trigger;
  std::vector<std::string> traces;
};

inline std::string TraceText(const ChannelTrace& t) {
  return std::to_string(t.Kind()) + ":" + std::to_string(t.Receiver()) + "," + std::to_string(t.Source());
}

inline constexpr int kMeasurePoints = 5;

class MeasureTest : public CalDataTest {
protected:
  // One connection serves the suite.
  static void SetUpTestSuite() { engine_ = std::make_unique<ConnectedEngine>("tables factory"); }
  static void TearDownTestSuite() { engine_.reset(); }

  void SetUp() override {
    CalDataTest::SetUp();
    ASSERT_TRUE(engine_->connected);
    state.Engine = engine_->module.get();
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = Range();
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(kMeasurePoints);
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetStopFrequency(5e9);
    r.Plan().EndUpdate();
    r.SetPortExtensionsEnabled(true);
    r.Raw().OnSweepRequest = [this](TRawScanRange&, int trigger) {
      SweepRequest q{trigger, {}};
      for (int i = 0; i < channel->TraceCount(); ++i) q.traces.push_back(TraceText(channel->Trace(i)));
      requests.push_back(q);
    };
    Cal().OnChange = [this, channelHandler = Cal().OnChange] {
      ++calChanges;
      if (channelHandler) channelHandler();
    };
  }
  void TearDown() override {
    channel.reset();
    CalDataTest::TearDown();
  }

  TScanRange& Range() const { return *channel->ScanRange; }
  TCalData& Cal() const { return GetTCalData(*channel); }
  std::vector<std::string> Traces() const {
    std::vector<std::string> t;
    for (int i = 0; i < channel->TraceCount(); ++i) t.push_back(TraceText(channel->Trace(i)));
    return t;
  }
  // The channel's waves of a network whose S values name element and point; then the engine
  // reports the sweep done.
  void CompleteSweep() {
    FeedS(Range(), Tag);
    Range().Raw().NotifySweepDone();
  }
  void Measure(int stdClass, int subclass, int a, int b, int mode = 0, int sliding = -1) {
    MeasureCalStandard(state, *channel, {.stdClass = stdClass, .subclass = subclass, .receiver = a, .source = b, .mode = mode, .slidingPosition = sliding});
  }

  // The engine ready, or none.
  void SetEngineReady(bool ready) { state.Engine = ready ? engine_->module.get() : nullptr; }

  static inline std::unique_ptr<ConnectedEngine> engine_;
  CalDataChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  FObjectPtr<TChannel> channel;
  CalMeasureState state;
  std::vector<SweepRequest> requests;
  int calChanges = 0;
};

}  // namespace orbel::test
