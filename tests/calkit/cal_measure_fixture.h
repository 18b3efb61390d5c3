#pragma once
// A channel whose calibration data is a TCalData, a sweep engine that is ready, and the seam
// of requested sweeps: a test sees each request with the traces it measures, then completes
// it with double-precision waves or aborts it.
#include "cal_data_fixture.h"
#include "calkit/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "model/channel.h"

#include <string>
#include <vector>

namespace orbel::test {

class ReadyEngine final : public CalSweepEngine {
public:
  bool Ready() const override { return ready; }
  bool HasPortTables() const override { return portTables; }
  bool ready = true, portTables = true;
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

  void SetUp() override {
    CalDataTest::SetUp();
    InstallChannelParts(&parts);
    InstallCalSweepEngine(&engine);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = Range();
    r.BeginUpdate();
    r.SetPoints(kMeasurePoints);
    r.SetStartFrequency(1e9);
    r.SetStopFrequency(5e9);
    r.EndUpdate();
    r.SetPortExtensionsEnabled(true);
    r.OnSweepRequest = [this](TRawScanRange&, int trigger) {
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
    InstallCalSweepEngine(nullptr);
    InstallChannelParts(nullptr);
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
    Range().NotifySweepDone();
  }
  void Measure(int stdClass, int subclass, int a, int b, int mode = 0, int sliding = -1) {
    MeasureCalStandard(state, *channel, stdClass, subclass, a, b, mode, sliding, false, 0, false);
  }

  CalDataChannelParts parts;
  ReadyEngine engine;
  FObjectPtr<TChannel> channel;
  CalMeasureState state;
  std::vector<SweepRequest> requests;
  int calChanges = 0;
};

}  // namespace orbel::test
