#include "sweep/adjust/point_time_cal.h"

#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "sweep/adjust/point_time_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orbel {
namespace {

namespace fs = std::filesystem;
using platform::PollEventLoop;

// Each sweep lasts overhead + every point's 1/B + kPerPointExtra + its delay, so the values a
// pass writes are known: 1/B + kPerPointExtra per point at every CW entry and the limit.
constexpr double kPerPointExtra = 1e-4;

double ModelledSweepTime(const TScanRange& r) {
  double t = kPointTimeSweepOverhead;
  if (r.Plan().SweepType == kSweepSegm) {
    for (int i = 0; i < r.Plan().GetSegmentCount(); ++i)
      t += r.Plan().GetSegmentPoints(i) * (1 / r.Plan().IFBW + kPerPointExtra + r.Plan().GetSegmentDelay(i));
  } else {
    t += r.Plan().Points * (1 / r.Plan().IFBW + kPerPointExtra);
  }
  return t;
}

double ModelledSweepTimeOfLinear(int points, double ifbw) {
  return kPointTimeSweepOverhead + points * (1 / ifbw + kPerPointExtra);
}

class YesBoxes final : public MessageBoxPresenter {
public:
  int Show(const std::string& text, const std::string&, int) override {
    asked.push_back(text);
    return IDYES;
  }
  std::vector<std::string> asked;
};

class RecordingTimeCalHost final : public PointTimeCalHost {
public:
  void PresetAnalyzer() override { calls.push_back("preset"); }
  void SetDisplayUpdate(bool on) override { calls.push_back(on ? "display on" : "display off"); }
  void SetSynthDelayState(bool on) override { calls.push_back(on ? "synth delay on" : "synth delay off"); }
  void SetSynthDelayValue(double s) override { calls.push_back("synth delay " + std::to_string(s)); }
  std::vector<std::string> calls;
};

struct SweepSeen {
  int sweepType, points, segments;
  double ifbw;
};

// The calibration on the seam: a manual main loop, the installed device and one channel in use,
// handed to the calibration (nothing is installed for it),
// whose requested sweeps the test completes, moving the clock by the scripted time.
struct PointTimeCalFixture : ::testing::Test {
  PointTimeCalFixture() : loop(PollEventLoop::ClockKind::Manual) {
    platform::installMainLoop(&loop);
    device.ModelType = 44;
    device.LoadModelRow();
    TDevice::Install(&device);
    SetMessageBoxPresenter(&boxes);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    *views = ChannelsInUse(std::vector<TChannel*>{channel.get()});
    channel->ScanRange->Raw().OnSweepRequest = [this](TRawScanRange&, int) {
      TScanRange& range = *channel->ScanRange;
      seen.push_back({range.Plan().SweepType, range.Plan().GetPointCount(), range.Plan().GetSegmentCount(), range.Plan().IFBW});
      loop.post([this, &range, index = seen.size()] {
        if (onSweep) onSweep(index);
        const double t = sweepTime ? sweepTime(range) : ModelledSweepTime(range);
        loop.advanceClock(std::chrono::nanoseconds(static_cast<std::int64_t>(t * 1e9)));
        if (abortAt == index)
          range.Raw().NotifySweepAborted();
        else
          range.Raw().NotifySweepDone();
      });
    };
    for (const char* name : {"CWTime.dat", "TypTime.dat"}) fs::remove(SystemFile(name));
  }
  ~PointTimeCalFixture() override {
    channel.reset();
    SetMessageBoxPresenter(nullptr);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }
  static fs::path SystemFile(const char* name) { return fs::path(GetDataFolder(DataFolder::System, true)) / name; }
  std::string Id() const { return device.TimingId; }
  // The sections' sorted key names.
  static std::set<std::string> Keys(const TFastIni& file, const std::string& section) {
    std::vector<std::string> lines;
    file.ReadSectionValues(section, lines);
    std::set<std::string> keys;
    for (const std::string& l : lines) keys.insert(l.substr(0, l.find('=')));
    return keys;
  }
  std::set<std::string> LadderKeys(double lowest) const {
    std::set<std::string> keys;
    for (double f : kPointTimeLadder)
      if (f <= device.MaxIfBandwidth && f >= lowest) keys.insert(PointTimeKey(f));
    return keys;
  }

  PollEventLoop loop;
  TDevice device;
  YesBoxes boxes;
  RecordingTimeCalHost host;
  test::ScopedInstall hostSeam{InstallPointTimeCalHost, &host};
  FObjectPtr<TChannel> channel;
  std::unique_ptr<ChannelsInUse> views = std::make_unique<ChannelsInUse>();
  std::vector<SweepSeen> seen;
  std::function<double(const TScanRange&)> sweepTime;
  std::function<void(std::size_t)> onSweep;
  std::size_t abortAt = 0;  // 1-based request number; 0 never
  TPointTimeCal cal{nullptr, *views};
};

TEST_F(PointTimeCalFixture, BothPassesWriteTheModelledTimesRoundedToSixDigits) {
  device.MaxIfBandwidth = 1e6;
  device.DelayStep = 1e-7;
  ASSERT_TRUE(cal.Run());

  // The first CW sweep: 10000 points per 2 MHz of the maximum, at 1 GHz, linear.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].sweepType, kSweepLin);
  EXPECT_EQ(seen[0].points, 5000);
  EXPECT_DOUBLE_EQ(seen[0].ifbw, 1e6);
  // Its second measurement is sized for 0.3 s sweeps.
  EXPECT_EQ(seen[5].points, static_cast<int>(5000 * 0.3 / ModelledSweepTimeOfLinear(5000, 1e6)));
  // The segment sweeps: 20 segments with a delay resolution below 1 us.
  EXPECT_EQ(seen[10].sweepType, kSweepSegm);
  EXPECT_EQ(seen[10].segments, 20);

  TFastIni cw(SystemFile("CWTime.dat"));
  const std::string cwSection = "CW time id=" + Id();
  std::set<std::string> expected = LadderKeys(0);
  expected.insert("limit");
  EXPECT_EQ(Keys(cw, cwSection), expected);
  EXPECT_FALSE(Keys(cw, cwSection).count(PointTimeKey(2e6)));
  EXPECT_FALSE(Keys(cw, cwSection).count(PointTimeKey(1.5e6)));
  EXPECT_DOUBLE_EQ(cw.ReadFloat(cwSection, "limit", 0), RoundToSignificant(6, 1 / 1e6 + kPerPointExtra));
  for (double f : {1e6, 1e3, 10.0})
    EXPECT_DOUBLE_EQ(cw.ReadFloat(cwSection, PointTimeKey(f), 0), RoundToSignificant(6, 1 / f + kPerPointExtra)) << f;

  TFastIni typ(SystemFile("TypTime.dat"));
  EXPECT_EQ(Keys(typ, "Typ time 201 points id=" + Id()), LadderKeys(0));
  EXPECT_EQ(Keys(typ, "Typ time 401 points id=" + Id()), LadderKeys(1000));
  EXPECT_EQ(Keys(typ, "Typ time 1601 points id=" + Id()), LadderKeys(1000));
  const double t401 = kPointTimeSweepOverhead + 401 * (1 / 1e3 + kPerPointExtra);
  EXPECT_DOUBLE_EQ(typ.ReadFloat("Typ time 401 points id=" + Id(), PointTimeKey(1e3), 0),
                   RoundToSignificant(6, t401 / 401));

  // The store's exponent form reads back as the built-in tables' short one.
  TFastIni probe;
  probe.WriteFloat("s", "k", RoundToSignificant(6, 8.414823e-6));
  EXPECT_EQ(probe.ReadString("s", "k", ""), "8.41482E-06");
  EXPECT_DOUBLE_EQ(probe.ReadFloat("s", "k", 0), 8.41482e-6);

  EXPECT_EQ(host.calls, (std::vector<std::string>{"preset", "display off", "synth delay on", "synth delay 0.000000",
                                                  "synth delay off", "preset", "display off", "preset",
                                                  "display on"}));
}

TEST_F(PointTimeCalFixture, SlowTypicalSweepsAreResizedAndCoarseDelayStepsMakeFiveSegments) {
  device.MaxIfBandwidth = 1e6;
  device.DelayStep = 1e-6;
  // Typical sweeps are fast except a 201-point sweep at 30 Hz, which lasts 0.6 s.
  sweepTime = [](const TScanRange& r) {
    if (r.Plan().SweepType == kSweepSegm) return ModelledSweepTime(r);
    if (r.Plan().Points == 201 && r.Plan().IFBW == 30) return 0.6;
    return r.Plan().Points * 1e-4;
  };
  ASSERT_TRUE(cal.Run());
  bool sawSegments = false;
  for (const SweepSeen& s : seen)
    if (s.sweepType == kSweepSegm) {
      EXPECT_EQ(s.segments, 5);
      sawSegments = true;
    }
  EXPECT_TRUE(sawSegments);
  // After the 0.6 s sweep at 30 Hz, 20, 15 and 10 Hz run with 100 points.
  std::vector<int> narrow;
  for (const SweepSeen& s : seen)
    if (s.sweepType == kSweepLin && (s.ifbw == 20 || s.ifbw == 15 || s.ifbw == 10)) narrow.push_back(s.points);
  EXPECT_EQ(narrow, std::vector<int>(15, 100));
  TFastIni typ(SystemFile("TypTime.dat"));
  EXPECT_DOUBLE_EQ(typ.ReadFloat("Typ time 201 points id=" + Id(), PointTimeKey(30), 0),
                   RoundToSignificant(6, 0.6 / 201));
  EXPECT_DOUBLE_EQ(typ.ReadFloat("Typ time 201 points id=" + Id(), PointTimeKey(10), 0),
                   RoundToSignificant(6, 100 * 1e-4 / 100));
}

TEST_F(PointTimeCalFixture, ExtenderSectionsAndOtherIdentitiesSectionsStay) {
  device.MaxIfBandwidth = 1e6;
  device.FreqExtCapable = true;
  device.FreqExtType = 4;
  const std::string own = "CW time id=" + Id() + " & VXT3267";
  {
    TFastIni old(SystemFile("CWTime.dat"));
    old.WriteString("CW time id=other", "limit", "1E-05");
    old.WriteString(own, "ifbw_3_MHz", "1");
    old.Save();
  }
  ASSERT_TRUE(cal.Run());
  TFastIni cw(SystemFile("CWTime.dat"));
  EXPECT_EQ(cw.ReadString("CW time id=other", "limit", ""), "1E-05");
  EXPECT_FALSE(Keys(cw, own).count("ifbw_3_MHz"));
  EXPECT_TRUE(Keys(cw, own).count("limit"));
  TFastIni typ(SystemFile("TypTime.dat"));
  EXPECT_TRUE(typ.SectionExists("Typ time 1601 points id=" + Id() + " & VXT3267"));
}

TEST_F(PointTimeCalFixture, FailuresSaveNothingAndSkipTheTypicalPass) {
  device.MaxIfBandwidth = 1e6;
  struct Case {
    const char* what;
    std::function<void(PointTimeCalFixture&)> arrange;
  };
  for (const Case& c : {
           Case{"aborted sweep", [](PointTimeCalFixture& f) { f.abortAt = 3; }},
           Case{"Cancel during the limit", [](PointTimeCalFixture& f) {
                  f.onSweep = [&f](std::size_t i) {
                    if (i == 12) f.cal.Cancel();
                  };
                }},
           // Sweeps that take no time: counts clamp to the model's range and the segment sweep
           // cannot be sized (1/B + h <= 0), which fails the pass like an aborted sweep.
           Case{"sweeps timed 0 s", [](PointTimeCalFixture& f) { f.sweepTime = [](const TScanRange&) { return 0.0; }; }},
           Case{"sweeps timed -1 s", [](PointTimeCalFixture& f) { f.sweepTime = [](const TScanRange&) { return -1.0; }; }},
       }) {
    seen.clear();
    abortAt = 0;
    onSweep = nullptr;
    sweepTime = nullptr;
    host.calls.clear();
    c.arrange(*this);
    EXPECT_FALSE(cal.Run()) << c.what;
    EXPECT_FALSE(fs::exists(SystemFile("CWTime.dat"))) << c.what;
    EXPECT_FALSE(fs::exists(SystemFile("TypTime.dat"))) << c.what;
    for (const SweepSeen& s : seen) EXPECT_LE(s.points, device.MaxPoints) << c.what;
    // One CW showing only: the preset before it and the one at the end.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "preset"), 2) << c.what;
    EXPECT_EQ(host.calls.back(), "display on") << c.what;
  }
}

TEST_F(PointTimeCalFixture, SimulationMeasuresNothingAndAMissingDynamicAsks) {
  device.DemoMode = true;
  EXPECT_TRUE(cal.Run());
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(host.calls.empty());
  device.DemoMode = false;

  // Without an engine the extended dynamic counts as off on a model with variable gain; No ends
  // the calibration before anything changes.
  device.HasVariableRcvGain = true;
  class NoBoxes final : public MessageBoxPresenter {
  public:
    int Show(const std::string&, const std::string&, int) override { return IDNO; }
  } no;
  SetMessageBoxPresenter(&no);
  EXPECT_FALSE(cal.Run());
  EXPECT_TRUE(host.calls.empty());
  SetMessageBoxPresenter(&boxes);
}

}  // namespace
}  // namespace orbel
