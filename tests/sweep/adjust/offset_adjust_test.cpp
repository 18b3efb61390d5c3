#include "sweep/adjust/offset_adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "model/channel/channel.h"
#include "model/channel/plain_trace.h"
#include "model/raw/raw_point_data.h"
#include "support/scoped_install.h"
#include "sweep/adjust/offset_adjust_fit.h"
#include "support/sweep/offset_adjusting_parts.h"
#include "support/sweep/swept_channels.h"

namespace orbel {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// ---- the vertex of the fit, on plain values

// n frequencies from x0 in steps of dx.
std::vector<double> Grid(int n, double x0, double dx) {
  std::vector<double> x;
  for (int k = 0; k < n; ++k) x.push_back(x0 + k * dx);
  return x;
}

TEST(OffsetAdjustFit, VertexOrThePeakPointItself) {
  const std::vector<double> x = Grid(14, -7000, 1000);
  auto sampled = [&](const std::function<double(double)>& f) {
    std::vector<double> y;
    for (double v : x) y.push_back(f(v));
    return y;
  };
  struct Case {
    const char* name;
    std::vector<double> y;
    double vertex;
  };
  const Case cases[] = {
      {"downward parabola", sampled([](double v) { return 5 - std::pow((v - 1234.5) / 1e4, 2); }), 1234.5},
      {"all zero (no fit)", sampled([](double) { return 0.0; }), 0},
      {"flat", sampled([](double) { return 3.0; }), 0},
      {"straight line", sampled([](double v) { return 1 + v / 1e4; }), 0},
      {"upward parabola", sampled([](double v) { return 1 + std::pow((v - 500) / 1e4, 2); }), 0},
      {"vertex beyond the window", sampled([](double v) { return 5 - std::pow((v - 9000) / 1e4, 2); }), 0},
      {"a magnitude not a number", sampled([](double v) { return v == 0 ? kNan : 1 - std::pow(v / 1e4, 2); }), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ParabolaVertexOffset(x, c.y), c.vertex, 1e-6);
  }
}

TEST(OffsetAdjustFit, FewerThanFourPointsOrEqualFrequenciesGiveThePeakPoint) {
  const std::vector<double> three = {-1000, 0, 1000}, y3 = {0, 1, 0.5};
  EXPECT_EQ(ParabolaVertexOffset(three, y3), 0.0);
  const std::vector<double> same = {0, 0, 0, 0, 0}, y5 = {1, 2, 3, 4, 5};  // D = 0
  EXPECT_EQ(ParabolaVertexOffset(same, y5), 0.0);
}

// ---- the executor on a channel whose requested sweeps the test answers

class TestHost : public OffsetAdjustHost {
public:
  bool EngineStarted() const override { return started; }
  void BeginEngineUpdate() override { ++begins; }
  void EndEngineUpdate() override { ++ends; }
  bool DisplayUpdate() const override { return display; }
  void EnterBusy() override {
    ++busy;
    display = false;
  }
  void LeaveBusy(bool displayUpdate) override {
    --busy;
    display = displayUpdate;
  }
  bool started = true, display = true;
  int begins = 0, ends = 0, busy = 0;
};

using AdjustingParts = test::OffsetAdjustingParts;

// A channel of 201 points around 1.5 GHz in frequency offset mode, port 2 adjusted and 10 MHz
// above port 1; measured on the 1->2 path, port 2 receiving the wave driven by port 1.
class OffsetAdjustTest : public ::testing::Test {
public:
  OffsetAdjustTest() {
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    channel->AddTrace(kMeasSParameter, 0, 0);
    TScanRange& r = Range();
    r.Plan().SetCenterFrequency(1.5e9);
    r.Plan().SetSpanFrequency(100e6);
    r.Plan().SetPoints(201);
    r.Raw().SetFomOffset(1, 10e6);
    r.Raw().SetFomState(true);
    r.Raw().SetFomAdjEnable(true);
    r.Raw().OnSweepRequest = [this](TRawScanRange& range, int mode) {
      EXPECT_EQ(mode, 0);
      ifbws.push_back(range.Plan().IFBW);
      spans.push_back(range.Plan().GetSweepSpan());
      pending = true;
    };
  }
  ~OffsetAdjustTest() override {
    channel.reset();
  }

  TScanRange& Range() { return *channel->ScanRange; }
  TOffsetAdjustExecutor& Executor() { return dynamic_cast<TOffsetAdjustExecutor&>(*channel->OffsetAdjust); }

  // Answers requested sweeps, each point's wave at port 2 a level of port 2's frequency.
  void AnswerAll(const std::function<double(double)>& level) {
    for (int guard = 0; pending && guard < 10; ++guard) {
      pending = false;
      TScanRange& r = Range();
      for (int i = 0; i < r.Plan().Count(); ++i) {
        TRawPointData record;
        record.ref[0] = {1, 0};
        record.test[1] = {level(r.Raw().GetFomPointFrequencyAdjusted(1, i)), 0};
        r.Raw().StoreWaves(0, i, record);
      }
      r.Raw().NotifySweepDone();
    }
  }

  // A level peaking at `offset` above port 2's nominal middle frequency.
  static std::function<double(double)> PeakAt(double offset) {
    return [offset](double f) { return std::max(0.0, 1 - std::pow((f - 1.51e9 - offset) / 1e5, 2)); };
  }

  TestHost host;
  AdjustingParts parts{host};
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  FObjectPtr<TChannel> channel;
  std::vector<double> ifbws, spans;
  bool pending = false;
};

TEST_F(OffsetAdjustTest, FindsTheOffsetAndRestoresTheChannel) {
  Range().Plan().SetIFBW(1000);
  Range().Raw().SetFomAdjValue(2000);
  const double fixedPort1 = Range().Raw().GetFomPointFrequency(0, 100);
  const int traces = channel->TraceCount();

  channel->ExecuteOffsetAdjust();
  ASSERT_TRUE(pending);
  EXPECT_TRUE(Executor().IsRunning());
  EXPECT_EQ(host.busy, 1);
  EXPECT_FALSE(host.display);
  EXPECT_EQ(Range().Plan().Count(), 33);
  EXPECT_DOUBLE_EQ(Range().Raw().FomAdjValue, 0.0);
  EXPECT_DOUBLE_EQ(Range().Raw().GetFomPointFrequency(0, 0), fixedPort1);
  EXPECT_DOUBLE_EQ(Range().Raw().GetFomPointFrequency(0, 32), fixedPort1);
  EXPECT_EQ(channel->TraceCount(), 1);
  EXPECT_EQ(channel->Trace(0).Kind(), kMeasTestWave);

  AnswerAll(PeakAt(123456));
  EXPECT_FALSE(Executor().IsRunning());
  EXPECT_NEAR(Range().Raw().FomAdjValue, 123456, 1.0);
  EXPECT_EQ(Range().Plan().Count(), 201);
  EXPECT_DOUBLE_EQ(Range().Plan().IFBW, 1000);
  EXPECT_EQ(channel->TraceCount(), traces);
  EXPECT_EQ(host.begins, 1);
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(host.busy, 0);
  EXPECT_TRUE(host.display);
  EXPECT_EQ(spans, (std::vector<double>{960e3, 60e3, 6e3, 2e3}));
}

TEST_F(OffsetAdjustTest, SweepsNarrowDownToTheChannelsBandwidth) {
  struct Case {
    double ifbw;
    std::vector<double> sweeps;
  };
  const Case cases[] = {
      {100e3, {30e3, 30e3}},
      {30e3, {30e3, 30e3}},
      {1000, {30e3, 30e3, 3e3, 1e3}},
      {300, {30e3, 30e3, 3e3, 300}},
      {10, {30e3, 30e3, 3e3, 300, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ifbw);
    Range().Plan().SetIFBW(c.ifbw);
    ifbws.clear();
    spans.clear();
    channel->ExecuteOffsetAdjust();
    AnswerAll(PeakAt(-40000));
    EXPECT_EQ(ifbws, c.sweeps);
    EXPECT_FALSE(Executor().IsRunning());
    EXPECT_NEAR(Range().Raw().FomAdjValue, -40000, 1.0);
    EXPECT_DOUBLE_EQ(Range().Plan().IFBW, c.ifbw);
  }
}

// With nothing received every fit is degenerate: the peak is the first point, and the value
// is that point's offset (clamped), not a fit's undefined vertex.
TEST_F(OffsetAdjustTest, NothingReceivedGivesThePeakPointsFrequency) {
  Range().Plan().SetIFBW(30e3);
  channel->ExecuteOffsetAdjust();
  AnswerAll([](double) { return 0.0; });
  EXPECT_EQ(ifbws.size(), 2u);
  EXPECT_DOUBLE_EQ(Range().Raw().FomAdjValue, -kMaxFomAdjValue);  // -510 kHz
}

TEST_F(OffsetAdjustTest, AnAbortedSweepRestoresTheChannelWithoutANewValue) {
  Range().Plan().SetIFBW(1000);
  Range().Raw().SetFomAdjValue(2000);
  channel->ExecuteOffsetAdjust();
  ASSERT_TRUE(pending);
  Range().Raw().NotifySweepAborted();
  EXPECT_FALSE(Executor().IsRunning());
  EXPECT_DOUBLE_EQ(Range().Raw().FomAdjValue, 2000);
  EXPECT_EQ(Range().Plan().Count(), 201);
  EXPECT_EQ(channel->TraceCount(), 2);
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(host.busy, 0);
  EXPECT_FALSE(static_cast<bool>(Range().Raw().OnSweepDone));
}

TEST_F(OffsetAdjustTest, AChannelDestroyedMidwayReleasesTheEngineAndTheWindow) {
  channel->ExecuteOffsetAdjust();
  ASSERT_TRUE(pending);
  channel.reset();
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(host.busy, 0);
  EXPECT_TRUE(host.display);
}

TEST_F(OffsetAdjustTest, ExecuteDoesNothingUnlessItCanRun) {
  struct Case {
    const char* name;
    std::function<void(OffsetAdjustTest&)> set;
  };
  const Case cases[] = {
      {"engine not started", [](OffsetAdjustTest& t) { t.host.started = false; }},
      {"offset mode off", [](OffsetAdjustTest& t) { t.Range().Raw().SetFomState(false); }},
      {"adjustment off", [](OffsetAdjustTest& t) { t.Range().Raw().SetFomAdjEnable(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    channel->ExecuteOffsetAdjust();
    EXPECT_FALSE(pending);
    EXPECT_EQ(host.begins, 0);
    EXPECT_EQ(host.busy, 0);
    EXPECT_EQ(Range().Plan().Count(), 201);
    host.started = true;
    Range().Raw().SetFomState(true);
    Range().Raw().SetFomAdjEnable(true);
  }
  // A second start while one runs changes nothing either.
  channel->ExecuteOffsetAdjust();
  ifbws.clear();
  channel->ExecuteOffsetAdjust();
  EXPECT_TRUE(ifbws.empty());
  EXPECT_EQ(host.begins, 1);
}

TEST_F(OffsetAdjustTest, PortsFollowThePathAndTheOffsetType) {
  struct Case {
    int path, type, selector;
    bool port1Adjusted;
    int rcv, src, adj, other;
  };
  const Case cases[] = {
      {0, kOffsetPort, 0, true, 1, 0, 1, 0},
      {1, kOffsetPort, 0, true, 0, 1, 1, 0},
      {1, kOffsetPort, 0, false, 0, 1, 0, 1},
      {2, kOffsetSrcR, kFomAdjSource, true, 1, 0, 0, 1},
      {1, kOffsetSrcR, kFomAdjReceiver, true, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << c.path << " type " << c.type);
    TScanRange& r = Range();
    r.Raw().SetFomAdjPath(c.path);
    r.Raw().SetOffsetType(c.type);
    r.Raw().SetFomAdjRcvSrcSelector(c.selector);
    r.Raw().SetFomAdjPort(c.port1Adjusted ? 1 : 0, true);
    channel->ExecuteOffsetAdjust();
    TOffsetAdjustExecutor& e = Executor();
    EXPECT_EQ(e.RcvPort, c.rcv);
    EXPECT_EQ(e.SrcPort, c.src);
    EXPECT_EQ(e.AdjPort, c.adj);
    EXPECT_EQ(e.OtherPort, c.other);
    EXPECT_EQ(channel->Trace(0).Receiver(), c.rcv);
    EXPECT_EQ(channel->Trace(0).Source(), c.src);
    r.Raw().NotifySweepAborted();
  }
}

TEST_F(OffsetAdjustTest, PeakSearchTakesTheFirstOfEqualMaxima) {
  TScanRange& r = Range();
  TOffsetAdjustExecutor& e = Executor();
  EXPECT_EQ(e.FindPeakPoint(1, 0), 0);  // all zero
  r.Raw().RawPoint(40)->TestWave[1][0] = {0, 3};
  r.Raw().RawPoint(70)->TestWave[1][0] = {3, 0};
  r.Raw().RawPoint(90)->TestWave[1][0] = {2, 2};
  EXPECT_EQ(e.FindPeakPoint(1, 0), 40);
  try {
    e.FindPeakPoint(2, 0);
    FAIL() << "no error";
  } catch (const EAbort& error) {
    EXPECT_STREQ(error.what(), "Invalid port index");
    EXPECT_EQ(error.HelpContext(), 221);
  }
}

// A peak at the first point leaves a 7-point window, still enough for the fit.
TEST_F(OffsetAdjustTest, APeakAtTheFirstPointIsStillFitted) {
  TScanRange& r = Range();
  r.Plan().SetPoints(33);
  const double f0 = r.Raw().GetFomPointFrequencyAdjusted(1, 0);
  const double df = r.Raw().GetFomPointFrequencyAdjusted(1, 1) - f0;
  for (int i = 0; i < r.Plan().Count(); ++i) {
    const double x = r.Raw().GetFomPointFrequencyAdjusted(1, i) - f0;
    r.Raw().RawPoint(i)->TestWave[1][0] = {10 - std::pow((x - 0.25 * df) / (20 * df), 2), 0};
  }
  EXPECT_NEAR(Executor().EstimatePeakFrequency(1, 1, 0), f0 + 0.25 * df, 1e-3);
}

// One measuring channel swept by the engine, adjusting its frequency offset over it.
struct AdjustingOnTheEngine {
  AdjustingOnTheEngine(test::SweepBackend backend, int points, double ifbw) : s(backend) {
    InstallChannelParts(&parts);
    s.AddMeasuringChannel(points, ifbw);
  }
  // The channels go before the parts that made their executors.
  ~AdjustingOnTheEngine() {
    InstallChannelViews(nullptr);
    s.views.reset();
    s.channels.clear();
    InstallChannelParts(nullptr);
  }
  test::SweptChannels s;
  ScannerOffsetAdjustHost host{*s.scanner};
  AdjustingParts parts{host};
};

// On the sweep engine (simulated analyzer): the requested sweeps run inside the engine's
// update bracket, and once the channel is back the engine sweeps it as before.
TEST(OffsetAdjustOnTheEngine, RunsItsSweepsAndHandsTheChannelBack) {
  AdjustingOnTheEngine engine(test::SweepBackend::Simulation, 21, 1e3);
  test::SweptChannels& s = engine.s;
  TScanRange& r = s.Range(0);
  r.Raw().SetFomOffset(1, 1e6);
  r.Raw().SetFomState(true);
  r.Raw().SetFomAdjEnable(true);
  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  ASSERT_TRUE(s.RunSweeps(1));

  TChannel& channel = *s.channels[0];
  auto& executor = dynamic_cast<TOffsetAdjustExecutor&>(*channel.OffsetAdjust);
  channel.ExecuteOffsetAdjust();
  EXPECT_TRUE(executor.IsRunning());
  EXPECT_EQ(s.scanner->Run().UpdateCount(), 1);
  EXPECT_TRUE(s.RunUntil([&] { return !executor.IsRunning(); }));
  EXPECT_EQ(executor.Step, 3);  // 30 kHz, 30 kHz, 3 kHz, then the channel's 1 kHz
  EXPECT_EQ(s.scanner->Run().UpdateCount(), 0);
  EXPECT_EQ(r.Plan().Count(), 21);
  EXPECT_EQ(channel.TraceCount(), 4);
  EXPECT_LE(std::fabs(r.Raw().FomAdjValue), kMaxFomAdjValue);
  EXPECT_TRUE(s.RunSweeps(1));
}

// On the emulated module, a frequency-converting device from port 1 to port 2 whose output
// deviates from its nominal f m / d + offset by a set error. Port 2 follows the nominal mapping;
// the adjustment finds the error, after which port 2's test receiver sees the converted tone
// at every point of the channel's own sweep, where before it saw only the noise floor.
TEST(OffsetAdjustOnTheEmulatedModule, FindsTheConvertersError) {
  struct Case {
    int m, d;
    double offset, error;
  } cases[] = {
      {1, 1, 10e6, 1234},
      {1, 1, -70e6, -87654},
      {1, 1, 20e6, 400000},  // near the edge of the first sweep's 960 kHz
      {1, 2, 300e6, 333},
      {3, 4, -200e6, -4321},
      {-1, 1, 4.5e9, 45678},  // a mixer's lower side band: port 2 falls as port 1 rises
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("m " + std::to_string(c.m) + " d " + std::to_string(c.d) + " error " + std::to_string(c.error));
    AdjustingOnTheEngine engine(test::SweepBackend::EmulatedModule, 21, 10);
    test::SweptChannels& s = engine.s;
    TScanRange& r = s.Range(0);
    r.Raw().SetFomMultiplier(1, c.m);
    r.Raw().SetFomDivider(1, c.d);
    r.Raw().SetFomOffset(1, c.offset);
    r.Raw().SetFomState(true);
    r.Raw().SetFomAdjEnable(true);
    ASSERT_TRUE(s.Command("connect mixer m=" + std::to_string(c.m) + " d=" + std::to_string(c.d) +
                          " offset=" + std::to_string(c.offset) + " error=" + std::to_string(c.error)));
    ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
    ASSERT_TRUE(s.RunSweeps(1));
    auto converted = [&](int i) { return Abs(r.Raw().RawPoint(i)->TestWave[1][0]); };
    double before = 0;
    for (int i = 0; i < r.Plan().Count(); ++i) before = std::max(before, converted(i));

    TChannel& channel = *s.channels[0];
    auto& executor = dynamic_cast<TOffsetAdjustExecutor&>(*channel.OffsetAdjust);
    channel.ExecuteOffsetAdjust();
    ASSERT_TRUE(s.RunUntil([&] { return !executor.IsRunning(); }));
    EXPECT_EQ(executor.Step, 4);  // down to 30 Hz for the channel's 10 Hz
    // The fit lands within some 0.1 Hz; the stored value is rounded to the model's 1 Hz.
    EXPECT_NEAR(executor.AdjustValue, c.error, 0.25);
    EXPECT_DOUBLE_EQ(r.Raw().FomAdjValue, c.error);

    ASSERT_TRUE(s.RunSweeps(2));
    double low = converted(0), high = converted(0);
    for (int i = 0; i < r.Plan().Count(); ++i) {
      low = std::min(low, converted(i));
      high = std::max(high, converted(i));
    }
    EXPECT_GT(low, 0.9 * high);  // at the top of the 10 Hz filter everywhere
    EXPECT_LT(before, 1e-3 * low);
  }
}

}  // namespace
}  // namespace orbel
