// The spur search: its check of a trace's values and its random sweeps as plain values, the
// result rows and their cap, and the searches on the emulated module with a thru whose
// transmission carries a spur of the bench: found by hand with its row texts, timed on the
// manual clock, the low-level search stopped by a signal, an edit that is no number.
#include "service/needle_test.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calkit/cal_measure.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_format.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/scoped_install.h"

#include "service_bench_host.h"

namespace orbel::test {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

TEST(SpurSearchCheck, TracesAreJudgedByTheirMeanAndThreshold) {
  const struct {
    const char* what;
    std::vector<double> values;
    bool high;
    double threshold;
    bool accepted;
    std::vector<int> spurs;  // the points listed
  } cases[] = {
      {"0.02 dB above a flat thru", {0, 0, 0, 0.025, 0}, true, 0.01, true, {3}},
      {"a dip counts too at high level", {0, 0, -0.03, 0, 0}, true, 0.01, true, {2}},
      {"within the threshold", {0.004, -0.004, 0, 0.002}, true, 0.01, true, {}},
      {"thru missing: mean below -3 dB", {-3.5, -3.5, -3.5}, true, 0.01, false, {}},
      {"mean -3 dB still accepted", {-3, -3, -3}, true, 0.01, true, {}},
      {"low level mean -74 dB: a signal", {-74, -74, -74}, false, 15, false, {}},
      {"low level spur 30 dB over the floor", {-100, -100, -100, -70}, false, 15, true, {3}},
      {"low level dips are no spurs", {-90, -90, -120, -90}, false, 15, true, {}},
      {"values without data", {kNoValue, kNoValue}, true, 0.01, false, {}},
      {"no point", {}, false, 15, false, {}},
  };
  std::vector<SpurPoint> spurs{{7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindSpurs(c.values, c.high, c.threshold, spurs), c.accepted);
    std::vector<int> at;
    for (const SpurPoint& s : spurs) at.push_back(s.index);
    EXPECT_EQ(at, c.spurs);
  }
  ASSERT_TRUE(FindSpurs(std::vector<double>{0, 0, 0, 0.025, 0}, true, 0.01, spurs));
  EXPECT_NEAR(spurs[0].level, 0.02, 1e-12);
}

TEST(SpurSearchCheck, RandomSweepsStayInsideTheLimits) {
  // The extremes of the three numbers, then many draws.
  std::vector<std::array<double, 3>> draws{{0, 0, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}, {0.5, 0.5, 1}};
  std::mt19937 g(7);
  for (int i = 0; i < 2000; ++i) draws.push_back({(g() >> 1) / 2147483647.0, (g() >> 1) / 2147483647.0, (g() >> 1) / 2147483647.0});
  bool endReached = false;
  for (const auto& d : draws) {
    std::size_t k = 0;
    const SpurSweep s = RandomSpurSweep(20e6, 3200e6, 1601, 3, 3180e6, [&] { return d[k++]; });
    EXPECT_GE(s.points, 3);
    EXPECT_LE(s.points, d[0] == 1 ? 1601 : 1600);
    EXPECT_GE(s.start, 20e6);
    EXPECT_LE(s.stop, 3200e6);
    EXPECT_LE(s.start, s.stop);
    endReached |= s.stop == 3200e6;
  }
  EXPECT_TRUE(endReached);
  // The low level: 201 to 10000 points, at most 1 GHz wide.
  std::size_t k = 0;
  const double r[] = {0.999, 0.5, 1};
  const SpurSweep low = RandomSpurSweep(20e6, 3200e6, 10001, 201, 1e9, [&] { return r[k++]; });
  EXPECT_EQ(low.points, 9991);
  EXPECT_NEAR(low.stop - low.start, 1e9, 1);
}

TEST(SpurSearchRows, RowsAreCappedWhileTheCountGoesOn) {
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  ScopedInstall mainLoop{platform::installMainLoop, &loop};
  TNeedleTest form(nullptr);
  EXPECT_EQ(form.GetSpurCount(), 0);
  form.AddSpurRow(1.5e9, 0.0212345);
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0][0], "1");
  EXPECT_EQ(form.Rows()[0][1], Str_Mult(0.02123) + "dB");
  EXPECT_EQ(form.Rows()[0][2], Str_Mult(1.5e9) + "Hz");
  for (int i = 1; i < TNeedleTest::kMaxRows + 3; ++i) form.AddSpurRow(1e9, 0.1);
  EXPECT_EQ(form.Rows().size(), static_cast<std::size_t>(TNeedleTest::kMaxRows));
  EXPECT_EQ(form.GetSpurCount(), TNeedleTest::kMaxRows + 3);
  form.btClearClick();
  EXPECT_EQ(form.GetSpurCount(), 0);
  EXPECT_TRUE(form.Rows().empty());
  // Without an analyzer a start does nothing and the form closes.
  form.btLLStartClick();
  EXPECT_FALSE(form.Searching());
  EXPECT_EQ(form.RunTimed(1000, nullptr), ModalResult::Cancel);
}

// The thru on the bench, the kit library and the calibration record of the session.
class SpurSearchOnBench : public ServiceBenchHost {
protected:
  explicit SpurSearchOnBench(platform::PollEventLoop::ClockKind clock = platform::PollEventLoop::ClockKind::Steady)
      : ServiceBenchHost(nullptr, SweepBackend::EmulatedModule, 44, clock) {
    state.Engine = module.get();
    context.calMeasure = &state;
    Command("connect thru");
    Command("errors identity");
    Connect();
    form = std::make_unique<TNeedleTest>(&context);
    form->SetSeed(11);
    form->SetEditText(TNeedleTest::edFbeg, "20");
    form->SetEditText(TNeedleTest::edFend, "3200");
  }
  ~SpurSearchOnBench() override {
    form.reset();
    if (state.State == 1) EndCalSweep(state);
    context.calMeasure = nullptr;
  }
  TChannel& Channel() { return GetActiveChannel(*swept.views); }

  TCalKitsDM kits;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  RecordedBoxTexts boxes;
  std::unique_ptr<TNeedleTest> form;
};

TEST_F(SpurSearchOnBench, TheHighLevelSearchFindsTheBenchSpurWithItsRowTexts) {
  // Defaults of the PXI module's family.
  const TNeedleTest fresh(&context);
  EXPECT_EQ(fresh.EditText(TNeedleTest::edHLevel), "0.01");
  EXPECT_EQ(fresh.EditText(TNeedleTest::edFbeg), "22");
  EXPECT_EQ(fresh.EditText(TNeedleTest::edFend), FormatGeneral(swept.device.MaxFrequency / 1e6, 15));
  EXPECT_EQ(fresh.EditText(TNeedleTest::edHL_IFBW), "10000");
  EXPECT_EQ(fresh.EditText(TNeedleTest::edLL_IFBW), "3000");

  // The spur comes once the thru is calibrated (a spur present in the calibration sweep would be
  // calibrated out); the search is stopped once rows are in, a row selected meanwhile (ignored).
  When([&] { return form->Searching(); }, [&] { Command("spur 1.7e9 0.5 40e6"); });
  When([&] { return !form->Rows().empty(); },
       [&] {
         const double start = form->SweepStart();
         form->SelectRow(0);
         EXPECT_EQ(form->SweepStart(), start);
         form->btStopClick();
       });
  form->btHLStartClick();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0];
  ASSERT_FALSE(form->Rows().empty());
  EXPECT_EQ(Channel().ScanRange->Raw().TriggerMode, kTriggerContinuous);
  // The rows of the spur's points: 0.5 dB off, less the spur's share of the mean (written in
  // decibels or millidecibels); the points beside it are listed too when that share passes
  // the threshold.
  // Each row lies in the sweep its columns name.
  int atSpur = 0;
  const auto number = [](const std::string& cell) { return StrToFloatOrZero(cell.substr(0, cell.find(' '))); };
  for (const TNeedleTest::Row& row : form->Rows()) {
    ASSERT_GE(row[1].size(), 4u);
    const bool milli = row[1].substr(row[1].size() - 4) == " mdB";
    EXPECT_TRUE(milli || row[1].substr(row[1].size() - 3) == " dB") << row[1];
    EXPECT_EQ(row[2].substr(row[2].size() - 4), " GHz") << row[2];
    const double f = number(row[2]) * 1e3;  // MHz
    if (number(row[1]) * (milli ? 1e-3 : 1) > 0.25) {
      EXPECT_NEAR(f, 1700, 20.1) << row[2];
      ++atSpur;
    }
    EXPECT_GE(f, StrToFloatOrZero(row[3]) - 1e-6) << row[2] << " " << row[3];
    EXPECT_LE(f, StrToFloatOrZero(row[4]) + 1e-6) << row[2] << " " << row[4];
    EXPECT_GE(StrToFloatOrZero(row[5]), 3);
    EXPECT_LE(StrToFloatOrZero(row[5]), 1600);
  }
  EXPECT_GT(atSpur, 0);
  const TNeedleTest::Row first = form->Rows()[0];
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(form->GetSpurCount(), static_cast<int>(form->Rows().size()));
  // The response calibration of both directions is on the channel.
  EXPECT_TRUE(Channel().ScanRange->Switches().CorrectionEnabled);

  // Selected once the search has stopped: the row's sweep comes back.
  form->SetSweep(11, 2e9, 1.9e9);
  form->SelectRow(0);
  EXPECT_EQ(FormatGeneral(form->SweepStart() / 1e6, 11), first[3]);
  EXPECT_EQ(FormatGeneral(form->SweepStop() / 1e6, 11), first[4]);
  EXPECT_EQ(FormatInt(form->SweepPoints()), first[5]);
}

TEST_F(SpurSearchOnBench, RandomSweepsOnTheChannelKeepToTheEdits) {
  form->SetupHighLevel();
  for (int i = 0; i < 30; ++i) {
    form->SetRandomHighLevelSweep();
    ASSERT_GE(form->SweepPoints(), 3);
    ASSERT_LE(form->SweepPoints(), 1600);
    ASSERT_GE(form->SweepStart(), 20e6);
    ASSERT_LE(form->SweepStop(), 3200e6);
  }
}

TEST_F(SpurSearchOnBench, TheLowLevelSearchStopsWhenASignalIsPresent) {
  form->btLLStartClick();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Low Level Spur Test Error"}));
  EXPECT_FALSE(form->Searching());
  EXPECT_EQ(form->GetSpurCount(), 0);
  EXPECT_EQ(Channel().ScanRange->Raw().TriggerMode, kTriggerContinuous);
}

TEST_F(SpurSearchOnBench, AnEditThatIsNoNumberShowsTheConversionError) {
  for (const char* text : {"abc", "10,0", ""}) {
    boxes.shown.clear();
    form->SetEditText(TNeedleTest::edFend, text);
    form->btHLStartClick();
    ASSERT_EQ(boxes.shown.size(), 1u) << text;
    EXPECT_EQ(boxes.shown[0], "'" + std::string(text) + "' " + NotAValidFloat.text);
    EXPECT_FALSE(form->Searching());
  }
}

class SpurSearchTimed : public SpurSearchOnBench {
protected:
  SpurSearchTimed() : SpurSearchOnBench(platform::PollEventLoop::ClockKind::Manual) {}
};

TEST_F(SpurSearchTimed, RunTimedEndsWithOkAndItsCount) {
  // The spur once the thru is calibrated; the five minutes pass once a spur is found.
  When([&] { return form->Searching(); }, [&] { Command("spur 1.2e9 0.5 40e6"); });
  When([&] { return form->GetSpurCount() > 0; }, [&] { loop.advanceClock(std::chrono::milliseconds(300000)); });
  EXPECT_EQ(form->RunTimed(300000, nullptr), ModalResult::Ok);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_GT(form->GetSpurCount(), 0);
  EXPECT_EQ(form->GetSpurCount(), static_cast<int>(form->Rows().size()));
  EXPECT_FALSE(form->TimerPending());

  // The thru taken away once the search runs: the check fails, and the timed run is no clean run
  // of no spurs.
  Command("spur off");
  form->ClearResults();
  When([&] { return form->Searching(); }, [&] { Command("connect port1=load port2=load"); });
  EXPECT_EQ(form->RunTimed(300000, nullptr), ModalResult::Cancel);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"High Level Spur Test Error"}));
}

// The run's time counts from its search: a run shorter than the thru calibration still searches,
// and ends with its timer.
TEST_F(SpurSearchTimed, ARunShorterThanTheCalibrationStillSearches) {
  bool searched = false;
  When([&] { return form->Searching(); }, [&] { searched = true; });
  EXPECT_EQ(form->RunTimed(1, nullptr), ModalResult::Ok);
  EXPECT_TRUE(searched);
  EXPECT_FALSE(form->Searching());
  EXPECT_FALSE(form->TimerPending());
}

}  // namespace
}  // namespace orbel::test
