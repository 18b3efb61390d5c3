// The performance test's measuring pages on the emulated module under the main window: the
// directivity page's response-open calibration and load measurement judged on ports with known
// directivity, and the factory correction back on when the page is left; the stepped and the
// fixed attenuators judged on table networks of their certified values, the air line on
// networks of its calculated shifts; the noise floor and
// trace noise judged on a quiet and a noisy bench; a sweep cancelled while the module stalls
// ends every measuring step with its cells as they were.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calkit/kits/cal_kits_dm.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "link/device.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/number_text.h"
#include "main_window_on_module.h"
#include "perf_bench.h"
#include "platform/poll_event_loop.h"
#include "support/app/wait_canceller.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/mismatched_airline.h"
#include "verify/perftest/noise_floor.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"
#include "verify/perftest/trace_noise.h"

namespace orbel::test {
namespace {
namespace performance_pages_e2e_test {

// Every cell of a grid, row by row.
std::vector<std::string> Cells(const TTableGrid& grid) {
  std::vector<std::string> cells;
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(grid.SafeGetCell(c, r));
  return cells;
}

template <class Page>
std::function<TTableGrid&(TPerformanceTest&)> GridOf(PerfPage page) {
  return [page](TPerformanceTest& f) -> TTableGrid& { return f.TestPageOf<Page>(page).Grid(); };
}

// The program in Russian on a family-1 model while it lives: the mismatched air line's page
// shows instead of the step line's. The setup file's language is given back.
class RussianFamilyOne {
public:
  explicit RussianFamilyOne(TDevice& device) : family_(device.HardwareFamily, 1) {
    if (std::filesystem::exists(path_)) old_ = readFile(path_);
    writeFile(path_, "[Language]\r\nCode=ru\r\n");
    lang_ = std::make_unique<TLang>();
    InstallLang(lang_.get());
  }
  ~RussianFamilyOne() {
    InstallLang(nullptr);
    lang_.reset();
    if (old_) writeFile(path_, *old_);
    else std::filesystem::remove(path_);
  }
  RussianFamilyOne(const RussianFamilyOne&) = delete;
  RussianFamilyOne& operator=(const RussianFamilyOne&) = delete;

private:
  ScopedField<int> family_;
  std::string path_ = GetSetupFilePath(true);
  std::optional<std::string> old_;
  std::unique_ptr<TLang> lang_;
};

class PerformancePagesOnTheModule : public MainWindowOnModule {
protected:
  PerformancePagesOnTheModule() { MakeForm(); }
  ~PerformancePagesOnTheModule() override {
    form.reset();
    kits.reset();
  }

  // The form for the connected model, lending the main window's calibration keys.
  void MakeForm() {
    form.reset();
    form = std::make_unique<TPerformanceTest>(
        PerfTestSession{&context, &waits, {}, &main->Controllers().SoftKeys().Pages(), nullptr}, &presenter);
  }

  // The ports behind error boxes that only a calibration takes out; the kit's standards.
  void BoxThePorts() {
    ASSERT_TRUE(swept->Command("errors port1 0.03,0.01 0.06,-0.02 0.92,0.06"));
    ASSERT_TRUE(swept->Command("errors port2 -0.02,0.025 0.05,0.04 0.88,-0.1"));
    kits = std::make_unique<TCalKitsDM>();
    bench.UseSoltKit(*kits);
  }

  // A measuring step of a page, and what the page's grid and record held around a fault.
  struct MeasuringStep {
    const char* name;
    PerfPage page;
    bool primary;
    std::function<TTableGrid&(TPerformanceTest&)> grid;
    std::function<void(TPerformanceTest&)> press;
    std::function<void(TPerformanceTest&)> prepare = {};  // the page's input before the step
    bool russianFamilyOne = false;  // the page shows only in Russian on family 1
  };
  struct Outcome {
    std::vector<std::string> before, afterFault, record, recordAfterFault, measured;
  };
  // A new report of the step's kind shows the page; the step runs under the fault, then once more.
  Outcome RunStep(const MeasuringStep& step, const std::function<void(TPerformanceTest&)>& underFault) {
    Outcome o;
    presenter.steps = {[&](TPerformanceTest& f) {
      f.SelectPage(step.page);
      ASSERT_EQ(f.ActivePage(), step.page);
      if (step.prepare) step.prepare(f);
      TTableGrid& grid = step.grid(f);
      const TTableGrid& record = step.primary ? f.Record().Primary() : f.Record().Periodic();
      o.before = Cells(grid);
      o.record = Cells(record);
      underFault(f);
      o.afterFault = Cells(grid);
      o.recordAfterFault = Cells(record);
      step.press(f);
      o.measured = Cells(grid);
    }};
    presenter.showings = 0;
    form->NewReport(step.primary);
    EXPECT_EQ(presenter.showings, 1);
    return o;
  }

  // A response-open calibration of the port, then the load measured.
  void MeasureDirectivity(TDirectivityPage& page, int port) {
    ASSERT_TRUE(swept->Command(port == 0 ? "connect port1=open port2=load" : "connect port1=load port2=open"));
    page.OpenClick(port);
    ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
    page.LoadClick(port);
  }

  ScriptedPerformanceTest presenter;
  std::unique_ptr<TPerformanceTest> form;
  TempDir networks;
  // The kit library the calibrations take their standards from (without one a response-open
  // calibration takes the ideal open the module's is).
  std::unique_ptr<TCalKitsDM> kits;
  PerfBench bench{[this](const std::string& c) { return swept->Command(c); }, *main, state, networks.path()};
};

TEST_F(PerformancePagesOnTheModule, DirectivityOfTheUncorrectedPortsIsJudgedAndLeavingTurnsTheCorrectionOn) {
  // A primary report of this module, so that the primary record's pages show.
  TempDir dir;
  const std::string report = (dir.path() / "primary.prf").string();
  {
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", true);
    seed.WriteString("Report", "S/N", swept->scanner->GetSerialNumber());
    seed.Save();
  }
  // Directivity 0.0316 (-30 dB) on both ports; the emulated open is the kit's.
  ASSERT_TRUE(swept->Command("errors port1 0.0316 0 1"));
  ASSERT_TRUE(swept->Command("errors port2 0.0316 0 1"));
  presenter.steps = {[&](TPerformanceTest& f) {
    f.SelectPage(PerfPage::Directivity754);
    ASSERT_EQ(f.ActivePage(), PerfPage::Directivity754);
    auto& page = f.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
    EXPECT_FALSE(GetActiveChannel(main->Analyzer()).ScanRange->Raw().SystemCorrection);
    MeasureDirectivity(page, 0);
    MeasureDirectivity(page, 1);
    EXPECT_EQ(page.Grid().GetCell(1, 0), "-30");
    EXPECT_EQ(page.Grid().GetCell(1, 1), "-30");
    EXPECT_EQ(f.Record().Primary().GetCell(4, 17), "Pass");

    ASSERT_TRUE(swept->Command("errors port2 0.1 0 1"));
    MeasureDirectivity(page, 1);
    EXPECT_EQ(page.Grid().GetCell(1, 1), "-20");
    EXPECT_EQ(f.Record().Primary().GetCell(3, 17), "-20");
    EXPECT_EQ(f.Record().Primary().GetCell(4, 17), "Fail");

    f.UserSelectPage(PerfPage::Harmonics755);
    EXPECT_TRUE(GetActiveChannel(main->Analyzer()).ScanRange->Raw().SystemCorrection);
  }};
  form->OpenReport(report, true);
  EXPECT_EQ(presenter.showings, 1);
  const TFastIni saved(report);
  EXPECT_EQ(saved.ReadString("7.5.4", "Cell[1][1]", ""), "-20");
}

// One measuring step per row: the module stalls once the step waits for its sweep, the wait is
// cancelled, and the step ends with the page's cells and the record as they were. Then the
// module answers again and the same step measures.
TEST_F(PerformancePagesOnTheModule, ASweepCancelledWhileTheModuleStallsLeavesEveryStepsCellsAsTheyWere) {
  const std::vector<MeasuringStep> steps = {
      {"directivity load", PerfPage::Directivity754, true, GridOf<TDirectivityPage>(PerfPage::Directivity754),
       [](TPerformanceTest& f) { f.TestPageOf<TDirectivityPage>(PerfPage::Directivity754).LoadClick(0); }},
      {"stepped attenuator thru", PerfPage::TransMagnitude757a, true,
       GridOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a),
       [](TPerformanceTest& f) { f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a).MeasureThruClick(); }},
      {"stepped attenuator -90 dB", PerfPage::TransMagnitude757a, true,
       GridOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a),
       [](TPerformanceTest& f) { f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a).MeasureStepClick(6); }},
      {"air line phase with the line", PerfPage::TransPhase757b, true, GridOf<TAirlinePhasePage>(PerfPage::TransPhase757b),
       [](TPerformanceTest& f) { f.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b).MeasureClick(1, true, 2); }},
      {"fixed attenuator -40 dB", PerfPage::Transmission758, false, GridOf<TFixedAttenuatorsPage>(PerfPage::Transmission758),
       [](TPerformanceTest& f) { f.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758).MeasureClick(1); }},
      {"step line", PerfPage::Reflection759n, true, GridOf<TStepLinePage>(PerfPage::Reflection759n),
       [](TPerformanceTest& f) { f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n).MeasureClick(); },
       [](TPerformanceTest& f) {
         auto& page = f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
         for (int r = 0; r < page.Grid().RowCount(); ++r) TypeCell(page.Grid(), 0, r, std::to_string(300 * (r + 1)));
         ASSERT_TRUE(page.KeysEnabled());
       }},
      {"noise floor", PerfPage::NoiseFloor7510, false, GridOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510),
       [](TPerformanceTest& f) { f.TestPageOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510).MeasureClick(); }},
      {"trace noise S21", PerfPage::TraceNoise7511, true, GridOf<TTraceNoisePage>(PerfPage::TraceNoise7511),
       [](TPerformanceTest& f) { f.TestPageOf<TTraceNoisePage>(PerfPage::TraceNoise7511).MeasureClick(false, 0); }},
      {"mismatched air line port 2, measurement 2", PerfPage::Reflection759, true,
       GridOf<TMismatchedAirlinePage>(PerfPage::Reflection759),
       [](TPerformanceTest& f) { f.TestPageOf<TMismatchedAirlinePage>(PerfPage::Reflection759).MeasureClick(1, 1); },
       {}, true},
  };
  // Stalls the module and cancels the wait once it waits.
  WaitCanceller canceller(waits, [this] { return swept->scanner->Run().Sweeping(); });
  bool stalled = false;
  for (const MeasuringStep& step : steps) {
    SCOPED_TRACE(step.name);
    std::optional<RussianFamilyOne> russian;
    if (step.russianFamilyOne) {
      russian.emplace(swept->device);
      MakeForm();
    }
    Outcome outcome = RunStep(step, [&](TPerformanceTest& f) {
      stalled = false;
      canceller.CancelWhen([] { return true; }, [&] { stalled = swept->Command("fault stall on"); });
      step.press(f);
      EXPECT_TRUE(canceller.Cancelled() && stalled);
      EXPECT_TRUE(swept->Command("fault stall off"));
    });
    EXPECT_EQ(outcome.afterFault, outcome.before);
    EXPECT_EQ(outcome.recordAfterFault, outcome.record);
    EXPECT_NE(outcome.measured, outcome.before) << "the module answering again, the step measures";
    if (russian) {
      russian.reset();
      MakeForm();
    }
  }
}

// A module that stalls before the step's sweep: the engine gives its link up and drops the
// request; the wait ends at once instead of waiting for a sweep that cannot come.
TEST_F(PerformancePagesOnTheModule, AStepWhoseModuleStopsAnsweringEndsWithItsCellsAsTheyWere) {
  const MeasuringStep step{"noise floor", PerfPage::NoiseFloor7510, false, GridOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510),
                           [](TPerformanceTest& f) { f.TestPageOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510).MeasureClick(); }};
  Outcome outcome = RunStep(step, [&](TPerformanceTest& f) {
    ASSERT_TRUE(swept->Command("fault stall on"));
    step.press(f);
    EXPECT_FALSE(swept->scanner->Run().Sweeping());
    ASSERT_TRUE(swept->Command("fault stall off"));
    ASSERT_TRUE(swept->Connect());
  });
  EXPECT_EQ(outcome.afterFault, outcome.before);
  EXPECT_EQ(outcome.recordAfterFault, outcome.record);
  EXPECT_NE(outcome.measured, outcome.before) << "the link opened again, the step measures";
}

// The receiver noise floor with loads on both ports and the trace noise with opens and a thru,
// on a bench of low noise (about -129 dB and 0.0001 dB) and of high noise (about -89 dB and
// 0.0095 dB): the first passes both items of a periodic record, the second fails both.
TEST_F(PerformancePagesOnTheModule, NoiseFloorAndTraceNoiseJudgeTheBenchsNoise) {
  struct Bench {
    const char* noise;
    const char* verdict;
  };
  for (const Bench& bench : {Bench{"noise 1e-7", "Pass"}, Bench{"noise 1e-5", "Fail"}}) {
    SCOPED_TRACE(bench.noise);
    ASSERT_TRUE(swept->Command(bench.noise));
    std::string floor, traceNoise, floorVerdict, traceVerdict;
    presenter.steps = {[&](TPerformanceTest& f) {
      ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
      f.SelectPage(PerfPage::NoiseFloor7510);
      auto& nf = f.TestPageOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510);
      nf.MeasureClick();
      f.SelectPage(PerfPage::TraceNoise7511);
      auto& tn = f.TestPageOf<TTraceNoisePage>(PerfPage::TraceNoise7511);
      ASSERT_TRUE(swept->Command("connect port1=open port2=open"));
      tn.MeasureClick(true, 0);
      tn.MeasureClick(true, 1);
      ASSERT_TRUE(swept->Command("connect thru"));
      tn.MeasureClick(false, 0);
      tn.MeasureClick(false, 1);
      floor = nf.Grid().SafeGetCell(2, 0);
      traceNoise = tn.Grid().SafeGetCell(4, 0);
      floorVerdict = f.Record().Conclusion(TNoiseFloorPage::kRecordItem);
      traceVerdict = f.Record().Conclusion(TTraceNoisePage::kRecordItem);
    }};
    presenter.showings = 0;
    form->NewReport(false);
    ASSERT_EQ(presenter.showings, 1);
    EXPECT_EQ(floorVerdict, bench.verdict) << floor;
    EXPECT_EQ(traceVerdict, bench.verdict) << traceNoise;
  }
}

// The fixed attenuators of a periodic record as table networks of 10^(-A/20) between the ports:
// certified values that match the networks pass; a 60 dB pair measuring 60.25 dB fails the item
// by its 60 dB group alone.
TEST_F(PerformancePagesOnTheModule, FixedAttenuatorsMatchingTheirCertificatesPassAndAnOffPairFails) {
  struct Unit {
    double sixty;  // what the 60 dB pair attenuates
    const char* groupA;
    const char* groupB;
    const char* verdict;
  };
  for (const Unit& unit : {Unit{60, "0", "0", "Pass"}, Unit{60.25, "0", "-0.25", "Fail"}}) {
    SCOPED_TRACE(unit.sixty);
    std::string verdict, a, b;
    presenter.steps = {[&](TPerformanceTest& f) {
      f.SelectPage(PerfPage::Transmission758);
      MeasureFixedAttenuators(f.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758), bench, unit.sixty);
      verdict = f.Record().Conclusion(TFixedAttenuatorsPage::kRecordItem);
      a = f.Record().Periodic().SafeGetCell(3, 17);
      b = f.Record().Periodic().SafeGetCell(3, 18);
    }};
    presenter.showings = 0;
    form->NewReport(false);
    ASSERT_EQ(presenter.showings, 1);
    EXPECT_EQ(verdict, unit.verdict);
    EXPECT_NEAR(std::atof(a.c_str()), std::atof(unit.groupA), 0.005) << a;
    EXPECT_NEAR(std::atof(b.c_str()), std::atof(unit.groupB), 0.005) << b;
  }
}

// The stepped attenuator of a primary record after the full two-port calibration made through
// the hand-over, the ports behind error boxes: the THRU at three powers and the 15, 50, 70 and
// 90 dB steps as table networks, their certified values typed. Matching values pass; a 50 dB
// step measuring 50.15 dB fails the item by group B alone.
TEST_F(PerformancePagesOnTheModule, SteppedAttenuatorMatchingItsCertificatePassesAndAnOffStepFailsGroupB) {
  struct Unit {
    double fifty;  // what the 50 dB step attenuates
    const char* groupB;
    const char* verdict;
  };
  BoxThePorts();
  for (const Unit& unit : {Unit{50, "0", "Pass"}, Unit{50.15, "-0.15", "Fail"}}) {
    SCOPED_TRACE(unit.fifty);
    std::string verdict;
    std::array<std::string, 3> groups;
    presenter.steps = {[&](TPerformanceTest& f) {
      f.SelectPage(PerfPage::TransMagnitude757a);
      f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a).CalibrationClick();
    }, [&](TPerformanceTest& f) {
      ASSERT_EQ(f.ActivePage(), PerfPage::TransMagnitude757a);
      MeasureSteppedAttenuator(f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a), bench, unit.fifty);
      verdict = f.Record().Conclusion(TSteppedAttenuatorPage::kRecordItem);
      for (int g = 0; g < 3; ++g) groups[std::size_t(g)] = f.Record().Primary().SafeGetCell(3, 25 + g);
    }};
    presenter.showings = 0;
    form->NewReport(true);
    ASSERT_EQ(presenter.showings, 1);
    bench.MeasureTwoPortStandards();
    bench.PressWindowKey(KeyId::btF2Done);
    ASSERT_EQ(presenter.showings, 2);
    EXPECT_EQ(verdict, unit.verdict);
    // Groups A and C within their limits on either unit (the uncorrected receiver's few
    // thousandths at +10 dBm, its tenth at -95 dBm); group B carries the off step.
    EXPECT_LE(std::fabs(std::atof(groups[0].c_str())), 0.2) << "group A " << groups[0];
    EXPECT_NEAR(std::atof(groups[1].c_str()), std::atof(unit.groupB), 0.02) << "group B " << groups[1];
    EXPECT_LE(std::fabs(std::atof(groups[2].c_str())), 1.0) << "group C " << groups[2];
    for (const std::string& g : groups) EXPECT_FALSE(g.empty());
  }
}

// The air line page of a primary record, each direction after the enhanced-response
// calibration made through the hand-over, the ports behind error boxes: behind each attenuator
// step the line is a table network whose phase at the three test frequencies is the page's
// calculated shift (plus `extra` degrees at the highest). The matching line passes; 1.5
// degrees more at the highest frequency fails the item.
TEST_F(PerformancePagesOnTheModule, AirlinePhaseMatchingTheCalculatedShiftsPassesAndALongerLineFails) {
  struct Line {
    double extra;
    const char* verdict;
  };
  BoxThePorts();
  for (const Line& line : {Line{0.0, "Pass"}, Line{1.5, "Fail"}}) {
    SCOPED_TRACE(line.extra);
    std::string conclusion;
    // Showing r + 1 measures direction r after its calibration, then hands the next one over.
    auto measure = [&](TPerformanceTest& f, int reverse) {
      ASSERT_EQ(f.ActivePage(), PerfPage::TransPhase757b);
      MeasureAirlinePhase(f, bench, reverse, line.extra);
      if (reverse == 0) f.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b).CalibrationClick(1);
      conclusion = f.Record().Conclusion(TAirlinePhasePage::kRecordItem);
    };
    presenter.steps = {[&](TPerformanceTest& f) {
                         f.SelectPage(PerfPage::TransPhase757b);
                         f.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b).CalibrationClick(0);
                       },
                       [&](TPerformanceTest& f) { measure(f, 0); }, [&](TPerformanceTest& f) { measure(f, 1); }};
    presenter.showings = 0;
    form->NewReport(true);
    for (int reverse = 0; reverse < 2; ++reverse) {
      ASSERT_EQ(presenter.showings, reverse + 1);
      ASSERT_TRUE(form->HandOverPending());
      bench.MeasureTwoPortStandards();
      bench.PressWindowKey(KeyId::btERDone);
    }
    ASSERT_EQ(presenter.showings, 3);
    EXPECT_EQ(conclusion, line.verdict);
  }
}

// The step line of a primary record after the full two-port calibration made through the
// hand-over, the ports behind error boxes only that calibration takes out: ten certified
// reflections over the three classes that the line presents pass; the same line with one row
// of the top class 0.5 dB stronger fails the item by that class alone.
TEST_F(PerformancePagesOnTheModule, StepLineAfterTheTwoPortHandOverPassesAndARowHalfADecibelOffFails) {
  BoxThePorts();
  struct Unit {
    double offDb;
    const char* verdict;
  };
  for (const Unit& unit : {Unit{0, "Pass"}, Unit{0.5, "Fail"}}) {
    SCOPED_TRACE(unit.offDb);
    std::string verdict;
    std::array<std::string, 7> results;
    presenter.steps = {
        [&](TPerformanceTest& f) {
          f.SelectPage(PerfPage::Reflection759n);
          auto& page = f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
          TypeStepLineCertificate(page);
          page.CalibrationClick();
        },
        [&](TPerformanceTest& f) {
          ASSERT_EQ(f.ActivePage(), PerfPage::Reflection759n) << "back on the page it left";
          ASSERT_TRUE(bench.ConnectStepLine(unit.offDb));
          f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n).MeasureClick();
          verdict = f.Record().Conclusion(TStepLinePage::kRecordItem);
          for (int k = 0; k < 7; ++k) results[std::size_t(k)] = f.Record().Primary().SafeGetCell(3, 35 + k);
        }};
    presenter.showings = 0;
    form->NewReport(true);
    ASSERT_EQ(presenter.showings, 1);
    ASSERT_TRUE(form->HandOverPending());
    bench.MeasureTwoPortStandards();
    bench.PressWindowKey(KeyId::btF2Done);
    ASSERT_EQ(presenter.showings, 2);
    EXPECT_FALSE(form->HandOverPending());
    EXPECT_EQ(verdict, unit.verdict);
    EXPECT_TRUE(results[3].empty()) << "the phase heading row";
    for (int k : {0, 1, 4, 5, 6}) EXPECT_LE(std::fabs(std::atof(results[std::size_t(k)].c_str())), 0.05) << k << " " << results[std::size_t(k)];
    EXPECT_NEAR(std::atof(results[2].c_str()), unit.offDb, 0.02) << results[2];
    // The keys are the main window's again: a press resumes nothing.
    bench.PressWindowKey(KeyId::btF2Done);
    EXPECT_EQ(presenter.showings, 2);
  }
}

// The mismatched air line of a primary record in Russian on a family-1 model, each of its four
// measurements after a full one-port calibration made through the hand-over, the ports behind
// error boxes: a line of the nominal reflections passes; one whose -15 dB row is 5 degrees off
// fails the item by the phase group of that row.
TEST_F(PerformancePagesOnTheModule, MismatchedAirLineAfterFourOnePortHandOversPassesAndARowFiveDegreesOffFails) {
  RussianFamilyOne russian(swept->device);
  MakeForm();
  BoxThePorts();
  constexpr int kOffRow = 1;  // -15 dB
  struct Unit {
    double offDegrees;
    const char* verdict;
  };
  for (const Unit& unit : {Unit{0, "Pass"}, Unit{5, "Fail"}}) {
    SCOPED_TRACE(unit.offDegrees);
    std::string verdict, phaseResult;
    std::vector<PerfPage> resumedOn;
    // The line's six reflections on both ports, read from the page's nominal columns.
    auto connectLine = [&](TMismatchedAirlinePage& page) {
      std::vector<TableRow> rows;
      for (int r = 0; r < TMismatchedAirlinePage::kRows; ++r)
        rows.push_back({page.Grid().GetValues(0, r) * 1e6,
                        {Reflection(page.Grid().GetValues(1, r), page.Grid().GetValues(11, r) + (r == kOffRow ? unit.offDegrees : 0))}});
      return bench.ConnectOnePorts("air_line", rows);
    };
    auto page = [](TPerformanceTest& f) -> TMismatchedAirlinePage& {
      return f.TestPageOf<TMismatchedAirlinePage>(PerfPage::Reflection759);
    };
    // Each showing measures what the calibration before it prepared, then calibrates again.
    constexpr std::array<std::pair<int, int>, 4> kMeasurements{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    presenter.steps = {[&](TPerformanceTest& f) {
      ASSERT_TRUE(f.PageShown(PerfPage::Reflection759));
      ASSERT_FALSE(f.PageShown(PerfPage::Reflection759n));
      f.SelectPage(PerfPage::Reflection759);
      page(f).CalibrationClick(0);
    }};
    for (std::size_t k = 0; k < kMeasurements.size(); ++k)
      presenter.steps.push_back([&, k](TPerformanceTest& f) {
        resumedOn.push_back(f.ActivePage());
        ASSERT_TRUE(connectLine(page(f)));
        page(f).MeasureClick(kMeasurements[k].first, kMeasurements[k].second);
        if (k + 1 < kMeasurements.size()) {
          page(f).CalibrationClick(kMeasurements[k + 1].first);
          return;
        }
        verdict = f.Record().Conclusion(TMismatchedAirlinePage::kRecordItem);
        phaseResult = f.Record().Primary().SafeGetCell(3, 35 + 6);
      });
    presenter.showings = 0;
    form->NewReport(true);
    for (std::size_t k = 0; k < kMeasurements.size(); ++k) {
      ASSERT_EQ(presenter.showings, int(k) + 1);
      ASSERT_TRUE(form->HandOverPending());
      bench.MeasureOnePortStandards(kMeasurements[k].first);
      bench.PressWindowKey(KeyId::btF1Done);
    }
    ASSERT_EQ(presenter.showings, 5);
    EXPECT_FALSE(form->HandOverPending());
    EXPECT_EQ(resumedOn, std::vector<PerfPage>(4, PerfPage::Reflection759));
    EXPECT_EQ(verdict, unit.verdict);
    EXPECT_NEAR(std::atof(phaseResult.c_str()), unit.offDegrees, 0.05) << phaseResult;
  }
}

}  // namespace performance_pages_e2e_test
}  // namespace
}  // namespace orbel::test
