// Receiver calibration sweeps through the requested-sweep seam: the one trace each sweeps, the
// factor per point against the expected level of the port's source power, the table installed
// after the channel is restored, the refusals and the abort.
#include "cal_measure_fixture.h"
#include "calkit/rcv_cal.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"

#include <cmath>

namespace orbel::test {
namespace {

// A receiver gain that differs per point, so a factor taken from the wrong point shows.
double Gain(int i) { return 0.8 + 0.1 * i; }

class RcvCalTest : public MeasureTest {
protected:
  // Waves of a source sending its set power: every receiver sees the expected amplitude of
  // the source's power times Gain(i), with a phase that must not matter.
  void CompleteLevelSweep() {
    Feed(Range(), [this](int s, int i) {
      const double a = std::pow(10.0, Range().Plan().GetPointPower(s, i) / 20) * Gain(i);
      const Complex w{a * std::cos(0.3 * i), a * std::sin(0.3 * i)};
      PointWaves p;
      p.ref[0] = p.ref[1] = w;
      p.test[0] = p.test[1] = w;
      return p;
    });
    Range().Raw().NotifySweepDone();
  }
};

TEST_F(RcvCalTest, EachKindSweepsItsReceiverAndInstallsTheFactorsOfTheGain) {
  struct Case {
    const char* name;
    bool reference;
    int r, s;
    const char* trace;
  };
  const Case cases[] = {
      {"test receiver of port 2, source port 1", false, 1, 0, "4:1,0"},
      {"test receiver with its own source", false, 0, 0, "4:0,0"},
      {"reference receiver of port 2", true, 1, 1, "2:1,1"},
  };
  Range().Plan().SetPortPower(0, -10);
  Range().Plan().SetPortPower(1, -5);
  const double offset = 1.5;  // dB more than the set power reaches the receiver
  Cal().SetRcvPowerOffset(offset);
  const std::vector<std::string> before = Traces();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    if (c.reference)
      MeasureRefReceiverCal(state, *channel, c.r);
    else
      MeasureTestReceiverCal(state, *channel, c.r, c.s);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].traces, std::vector<std::string>{c.trace});
    EXPECT_EQ(requests[0].trigger, 0);
    EXPECT_FALSE(Range().GetRcvCorrEnabled(c.r));
    CompleteLevelSweep();
    EXPECT_EQ(state.State, 0);
    EXPECT_FALSE(state.Failed);
    EXPECT_EQ(Traces(), before);
    const TRcvCorrRange* t = c.reference ? Range().Corrections().GetRefRcvCorrRange(c.r) : Range().Corrections().GetTestRcvCorrRange(c.r);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Count(), kMeasurePoints);
    for (int i = 0; i < kMeasurePoints; ++i) {
      EXPECT_EQ(t->Points[static_cast<size_t>(i)].Stimulus, Range().Plan().GetPointFrequency(i));
      EXPECT_NEAR(t->Points[static_cast<size_t>(i)].Factor, Gain(i) / std::pow(10.0, offset / 20), 1e-12) << i;
    }
  }
  // The other port's tables stay untouched.
  EXPECT_EQ(Range().Corrections().GetRefRcvCorrRange(0), nullptr);
}

TEST_F(RcvCalTest, TheWorkedLevelGivesAFactorOfOne) {
  Range().Plan().SetPortPower(0, -10);
  MeasureTestReceiverCal(state, *channel, 1, 0);
  Feed(Range(), [](int, int) {
    PointWaves p;
    p.ref[0] = p.ref[1] = Complex{1, 0};
    p.test[0] = p.test[1] = Complex{0, 0.316228};
    return p;
  });
  Range().Raw().NotifySweepDone();
  ASSERT_NE(Range().Corrections().GetTestRcvCorrRange(1), nullptr);
  EXPECT_NEAR(Range().Corrections().GetTestRcvCorrRange(1)->Points[0].Factor, 1.0, 1e-5);
}

TEST_F(RcvCalTest, RefusalsAndAnAbortInstallNothing) {
  const ChannelsInUse views({channel.get()});
  struct Case {
    const char* name;
    std::function<void()> start;
    bool ready;
    int error;
  };
  const Case cases[] = {
      {"receiving port above 1", [&] { MeasureTestReceiverCal(state, *channel, 2, 0); }, true, 221},
      {"negative source port", [&] { MeasureTestReceiverCal(state, *channel, 0, -1); }, true, 221},
      {"reference port above 1", [&] { MeasureRefReceiverCal(state, *channel, 2); }, true, 221},
      {"engine not ready", [&] { MeasureRefReceiverCal(state, *channel, 0); }, false, 240},
      {"remote source port 3", [&] { CollectTestReceiverCal(views, 0, 0, 3); }, true, 221},
      {"remote source port 0", [&] { CollectTestReceiverCal(views, 0, 0, 0); }, true, 221},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEngineReady(c.ready);
    EXPECT_EQ(ErrorOf(c.start), c.error);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(state.State, 0);
  }
  SetEngineReady(true);
  MeasureTestReceiverCal(state, *channel, 1, 0);
  Range().Raw().NotifySweepAborted();
  EXPECT_TRUE(state.Failed);
  EXPECT_EQ(Range().Corrections().GetTestRcvCorrRange(1), nullptr);
}

TEST_F(RcvCalTest, RemoteCollectionWaitsForTheSweepAndReportsAnAbort) {
  const ChannelsInUse views({channel.get()});  // handed in, not installed
  test::ScopedInstall stateSeam{InstallCalMeasureState, &state};
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  // The engine completes each request from the main loop, as it does.
  bool abort = false;
  Range().Raw().OnSweepRequest = [&](TRawScanRange&, int) {
    loop.post([&] { abort ? Range().Raw().NotifySweepAborted() : CompleteLevelSweep(); });
  };
  CollectTestReceiverCal(views, 0, 1, 1);  // test receiver of port 2 with source port 1
  CollectRefReceiverCal(views, 0, 1);
  EXPECT_NE(Range().Corrections().GetTestRcvCorrRange(1), nullptr);
  EXPECT_NE(Range().Corrections().GetRefRcvCorrRange(1), nullptr);
  abort = true;
  EXPECT_EQ(ErrorOf([&] { CollectRefReceiverCal(views, 0, 0); }), 200);
  EXPECT_EQ(Range().Corrections().GetRefRcvCorrRange(0), nullptr);
  platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace orbel::test
