// The in-line procedures on the bench: two emulated in-line modules (type 16) whose module
// port B is cabled to an analyzer port each, the configuration on the procedure bench's
// engine, measurement record and kit library, run on the main loop's manual clock. The
// auto-configuration by measurement, the one-port reference calibrations and their failures;
// after each, every module answers in THRU and the kit selection and slot 63 are as before.
#include <algorithm>
#include <array>
#include <complex>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"
#include "support/calkit/table_file.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/front_end/switch_states.h"
#include "vovizor/icm_config.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace icm_procedures_test {

// Checks the procedures from the outside: by the switch words in the emulator's log, the stored
// correction tables, and the code and text of LastError. A test starts a procedure on icm and
// hands the result to Run, which drives the bench until the procedure is idle and then collects
// its outcome. IcmDrift adds a computed device and changed error boxes, so that a re-correction
// can be judged by what the analyzer then measures. The table at the end runs an arrangement on
// that fixture before each re-correction.
constexpr int kInLine = 16;
const char* const kSerial[2] = {"IL000001", "IL000002"};
const char* const kId[2] = {"icm1", "icm2"};

class IcmProcedures : public ProcedureBench, public ::testing::Test {
public:
  void SetUp() override {
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(Plug({.type = kInLine, .id = kId[k], .serial = kSerial[k]}));
    ASSERT_TRUE(Cable(kId[0], "inline=1"));
    ASSERT_TRUE(Cable(kId[1], "inline=2"));
    icm = std::make_unique<TInLineModuleConfig>(*modules, *ecal, &context);
    // The modules were plugged before icm existed, so the change is announced here with icm in
    // place.
    modules->OnModulesChanged2();
    h.kits->SetSelectedKit(kUserKit);
    // Taken before any procedure runs; ExpectCleanedUp compares the slot's label with it.
    kitLabel = h.kits->GetKit(kTemporaryKitSlot).Label;
  }
  // icm was built from the bench's modules, ecal and context, so it is released while these still
  // exist.
  void TearDown() override { icm.reset(); }

  // Takes the result of a Start call. A refused start returns at once, with LastError left for the
  // test to read. A wait that fails is only an EXPECT, so FinishProcedure is still called. A test
  // that has already driven part of a procedure passes true.
  bool Run(bool started) {
    if (!started) return false;
    EXPECT_TRUE(DriveUntil([&] { return !icm->ProcedureRunning(); }));
    return icm->FinishProcedure();
  }
  // The state code of the module's last switch word (-1 none).
  int LastState(const std::string& id) {
    int code = -1;
    // The log is read from its beginning and later matches overwrite code, so the last known
    // switch word wins. Lines of another form are skipped by the sscanf count.
    for (const std::string& line : emu.logOf(id)) {
      unsigned first = 0, second = 0;
      if (std::sscanf(line.c_str(), "control 0x40 5 0x%x 0x%x", &first, &second) != 2) continue;
      // A pair of words that belongs to no state leaves the code found before it unchanged.
      for (int c = 0; c < kSwitchStateCount; ++c)
        if (SwitchStateWords(c).first == first && SwitchStateWords(c).second == second) code = c;
    }
    return code;
  }
  // The outcome must be the same after success and after failure. A module left in its short or
  // load state fails here, while -1 is accepted because a run on one port need not touch the other
  // port's module.
  void ExpectCleanedUp() {
    // A module that took no switch word at all stays as plugged.
    for (const char* id : kId) EXPECT_TRUE(LastState(id) == kIcmThru || LastState(id) == -1) << id << " " << LastState(id);
    EXPECT_EQ(h.kits->SelectedKitIndex, kUserKit);
    EXPECT_EQ(h.kits->GetKit(kTemporaryKitSlot).Label, kitLabel);
    // The procedure must also have given back the lock, whichever way it ended.
    EXPECT_FALSE(ecal->LockHeld());
  }
  // The module's opens show as its shorts on the bench: its standards cannot be told apart.
  void ShowOpensAsShorts(const std::string& id) {
    // The changed rows go to a file of their own; the module's standards file is only read.
    const std::string standards = (h.files.path() / (id + "-same.txt")).string();
    std::ifstream in(h.files.path() / (id + "-standards.txt"));
    std::ofstream out(standards);
    std::string line;
    // The heading line is copied as it stands, since the column arithmetic below holds for the
    // data rows alone.
    std::getline(in, line);
    out << line << "\n";
    while (std::getline(in, line)) {
      std::istringstream row(line);
      // Field 0 precedes the blocks, hence the 1 in the indices. For port 0 the short at v[1..4]
      // is copied over the open at v[9..12], for port 1 v[5..8] over v[13..16]. A row therefore
      // needs at least 17 fields.
      std::vector<std::string> v{std::istream_iterator<std::string>(row), {}};
      // Blocks 0..5 are short A, short B, open A, open B, load A, load B (four numbers each).
      for (int port = 0; port < 2; ++port)
        for (int k = 0; k < 4; ++k) v[1 + (2 + port) * 4 + k] = v[1 + port * 4 + k];
      for (std::size_t i = 0; i < v.size(); ++i) out << (i ? " " : "") << v[i];
      out << "\n";
    }
    // Closed before the command, so that the buffered rows are on disk when the emulator is given
    // the path.
    out.close();
    ASSERT_TRUE(emu.command("standards " + id + " file=" + standards));
  }
  // Indices count from 0, so (1, 1) belongs to port 2 alone. Without a stored table the result is
  // null, which several tests use as proof that nothing was written.
  const TCorrRange* Active(int r, int s) { return h.Range().Corrections().GetCorrRange(r, s); }
  const TCorrRange* Reference(int r, int s) { return h.Range().Corrections().GetReferenceCorrRange(r, s); }
  // A null table or a different point count ends the comparison before any point is indexed. The
  // ASSERTs return from this helper only; the calling test goes on.
  static void ExpectSameTerms(const TCorrRange* a, const TCorrRange* b) {
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Count(), b->Count());
    for (int i = 0; i < a->Count(); ++i) {
      const TCorrPoint &x = a->Points[static_cast<std::size_t>(i)], &y = b->Points[static_cast<std::size_t>(i)];
      // Compared with ==, not a tolerance: active and reference tables must hold the same numbers.
      EXPECT_TRUE(x.Tracking == y.Tracking && x.Directivity == y.Directivity && x.Match == y.Match) << i;
    }
  }

  static constexpr int kUserKit = 4;
  std::unique_ptr<TInLineModuleConfig> icm;
  std::string kitLabel;
};

TEST_F(IcmProcedures, AutoConfigurationAssignsTheModulesByTheirCablingAndFollowsASwap) {
  // Noted before the run because the configuration measures with a sweep of its own, and the
  // channel's settings must come back afterwards.
  const int points = h.Range().Plan().Count();
  const double span = h.Range().Plan().GetSpanFrequency();
  ASSERT_TRUE(Run(icm->StartAutoConfig()));
  EXPECT_EQ(icm->GetPortConfig(0).serialNumber, kSerial[0]);
  EXPECT_EQ(icm->GetPortConfig(1).serialNumber, kSerial[1]);
  EXPECT_TRUE(icm->GetPortConfig(0).assigned && icm->GetPortConfig(1).assigned);
  ExpectCleanedUp();
  EXPECT_EQ(h.Range().Plan().Count(), points) << "the channel's own sweep is back";
  EXPECT_EQ(h.Range().Plan().GetSpanFrequency(), span);

  // Only the cables change places. The assignments of the first run still stand, so the second run
  // has to replace both of them.
  ASSERT_TRUE(Cable(kId[0], "inline=2"));
  ASSERT_TRUE(Cable(kId[1], "inline=1"));
  ASSERT_TRUE(Run(icm->StartAutoConfig()));
  EXPECT_EQ(icm->GetPortConfig(0).serialNumber, kSerial[1]);
  EXPECT_EQ(icm->GetPortConfig(1).serialNumber, kSerial[0]);
  ExpectCleanedUp();
}

TEST_F(IcmProcedures, APortFacingAMatchKeepsNoAssignment) {
  // Assigned by hand first, so that the missing assignment at the end is the work of the run and
  // not just the initial state.
  icm->AssignModule(1, kSerial[1]);
  ASSERT_TRUE(emu.command(std::string("cable ") + kId[1] + " none"));
  ASSERT_TRUE(Command("connect port1=load port2=load"));
  ASSERT_TRUE(Run(icm->StartAutoConfig()));
  EXPECT_TRUE(icm->GetPortConfig(0).assigned);
  EXPECT_FALSE(icm->GetPortConfig(1).assigned) << "no signal on port 2";
  ExpectCleanedUp();
}

TEST_F(IcmProcedures, UnpluggingTheSecondModuleDuringItsLoadSweepGives230AndKeepsTheFirst) {
  const int points = h.Range().Plan().Count();
  ASSERT_TRUE(icm->StartAutoConfig());
  // Pulled once its LOAD word went out: the list changes and the sweep's wait ends.
  ASSERT_TRUE(DriveUntil([&] { return LastState(kId[1]) == kIcmLoad; }));
  ASSERT_TRUE(emu.command(std::string("unplug ") + kId[1]));
  // The emulator has dropped the module; the refresh is what lets the module list notice it while
  // the procedure is waiting.
  modules->RefreshModules();
  // The procedure is already under way, so Run gets true and only drives it to its end.
  EXPECT_FALSE(Run(true));
  EXPECT_EQ(icm->LastError().code, 230);
  EXPECT_EQ(icm->LastError().text, "ICM Auto-Configuration Error");
  EXPECT_EQ(icm->GetPortConfig(0).serialNumber, kSerial[0]);
  EXPECT_TRUE(icm->GetPortConfig(0).assigned);
  // Only the first module is asked for its state here. The second was pulled while in LOAD, so
  // ExpectCleanedUp would not accept its last switch word.
  EXPECT_EQ(LastState(kId[0]), kIcmThru);
  EXPECT_EQ(h.Range().Plan().Count(), points);
  EXPECT_FALSE(ecal->LockHeld());
}

TEST_F(IcmProcedures, OnePortReferencesEqualTheActiveTablesAndLeaveTheOtherPortsReference) {
  ASSERT_TRUE(Run(icm->StartReferenceCalibration(1, {1})));
  ASSERT_TRUE(Reference(1, 1));
  ExpectSameTerms(Reference(1, 1), Active(1, 1));
  ExpectCleanedUp();
  // The points are copied, because the next calibration may rewrite the tables behind the pointer.
  std::vector<TCorrPoint> port2(Reference(1, 1)->Points.begin(), Reference(1, 1)->Points.end());
  // Now port 1 alone. Port 2's reference, made by the previous run, has to survive it.
  ASSERT_TRUE(Run(icm->StartReferenceCalibration(1, {0})));
  ExpectSameTerms(Reference(0, 0), Active(0, 0));
  ASSERT_EQ(Reference(1, 1)->Count(), static_cast<int>(port2.size()));
  // Within the rounding of the channel snapshot a standard's measurement takes and gives back.
  for (std::size_t i = 0; i < port2.size(); ++i) {
    const TCorrPoint& p = Reference(1, 1)->Points[i];
    EXPECT_EQ(p.Stimulus, port2[i].Stimulus);
    // Three magnitudes are added, so a sum below the limit keeps each of the terms below it too.
    EXPECT_LT(Abs(p.Tracking - port2[i].Tracking) + Abs(p.Directivity - port2[i].Directivity) +
                  Abs(p.Match - port2[i].Match),
              1e-9)
        << i;
  }
  EXPECT_EQ(Reference(0, 0)->Method(), CalMethod::OnePort);
  ExpectCleanedUp();
}

TEST_F(IcmProcedures, ProblemsBeforeAnyMeasurementGiveTheirCodes) {
  // Both modules are plugged and cabled, so the missing assignments expected below depend on the
  // automatic configuration being off.
  icm->SetAutoConfig(false);
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::vector<int> ports;
    int code;
    std::string text;
  };
  // Ports are passed counting from 0 and reported counting from 1. {1, 0} gives "port 2,1": the
  // text names the requested list in its order, including port 1, which is assigned.
  const std::vector<Row> rows = {
      {"port 2 not assigned", [&] { icm->AssignModule(0, kSerial[0]); }, {1}, 241, "ICM not assigned to port 2"},
      {"two ports, only port 1 assigned", [&] { icm->AssignModule(0, kSerial[0]); }, {1, 0}, 241,
       "ICM not assigned to port 2,1"},
      {"assigned but unplugged",
       [&] {
         // This row has to stay last: it unplugs the second module, and nothing plugs it in again.
         icm->AssignModule(1, kSerial[1]);
         ASSERT_TRUE(emu.command(std::string("unplug ") + kId[1]));
         modules->RefreshModules();
       },
       {1}, 241, "ICM not ready at port 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both ports are set anew for every row, or an assignment from an earlier row would carry
    // over.
    icm->AssignModule(0, "");
    icm->AssignModule(1, "");
    row.arrange();
    EXPECT_FALSE(Run(icm->StartReferenceCalibration(static_cast<int>(row.ports.size()), row.ports)));
    EXPECT_EQ(icm->LastError().code, row.code);
    EXPECT_EQ(icm->LastError().text, row.text);
    EXPECT_FALSE(Reference(0, 0) || Reference(1, 1));
  }
}

TEST_F(IcmProcedures, AChannelBeyondTheCharacterizationGives235AndChangesNothing) {
  TStimulusRange& plan = h.Range().Plan();
  // Half as much again as the last frequency: a plan ending at 2 GHz would now reach 3 GHz.
  plan.SetStopFrequency(plan.GetLastFrequency() * 1.5);
  ASSERT_TRUE(Run(icm->StartReferenceCalibration(1, {0})) == false);
  EXPECT_EQ(icm->LastError().code, 235);
  EXPECT_EQ(icm->LastError().text, "Frequency out of ICM Characterization Range");
  // No calibration ran before in this test, so a null active table shows that the refused one
  // stored nothing.
  EXPECT_FALSE(Active(0, 0));
  EXPECT_FALSE(Reference(0, 0));
  ExpectCleanedUp();
}

TEST_F(IcmProcedures, AFailedComputationStoresNoReferenceAndShowsNoBox) {
  ShowOpensAsShorts(kId[0]);

  // Created before the run, so that a box shown by the procedure would be recorded. The failure is
  // to be reported through LastError alone.
  RecordingBoxes boxes;
  EXPECT_FALSE(Run(icm->StartReferenceCalibration(1, {0})));
  EXPECT_EQ(icm->LastError().code, 238);
  EXPECT_FALSE(Reference(0, 0));
  EXPECT_TRUE(boxes.shown.empty());
  ExpectCleanedUp();
}

// A 1-port VoviZor with an in-line module selected leaves it in THRU, also when its calibration
// cannot be computed.
TEST_F(IcmProcedures, AOnePortVoviZorWithTheInLineModuleEndsInThru) {
  // The order matters: the altered standards stay loaded, so the computable pass has to come
  // first.
  for (bool computable : {true, false}) {
    SCOPED_TRACE(computable);
    if (!computable) ShowOpensAsShorts(kId[0]);
    ASSERT_TRUE(ecal->StartVoviZor(1, {0}, false)) << ecal->LastError().message;
    const bool ok = RunProcedure();
    EXPECT_EQ(ok, computable) << ecal->LastError().message;
    EXPECT_EQ(LastState(kId[0]), kIcmThru);
  }
}

// The reference calibration of both ports on a thru, then a device and a drift of both ports'
// error boxes (the same tracking, so the drift is the reciprocal adapter the re-correction
// assumes), which the re-correction takes back out.
class IcmDrift : public IcmProcedures {
public:
  // Returns S11, S21, S12, S22 at point i of f. With g = 1 these are 0.35 at -0.7 rad, 0.7 at
  // -1.9, 0.65 at -1.7 and 0.45 at 1.1. All four differ, so exchanged ports or directions show up
  // as errors.
  std::array<std::complex<double>, 4> Device(int i) {
    const double g = f[static_cast<std::size_t>(i)] / 1e9;
    return {std::polar(0.3 + 0.05 * g, -0.7 * g), std::polar(0.8 - 0.1 * g, -1.9 * g),
            std::polar(0.75 - 0.1 * g, -1.9 * g + 0.2), std::polar(0.45, 2.0 - 0.9 * g)};
  }
  void ConnectDevice() {
    std::vector<TableRow> rows;
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      const auto d = Device(i);
      // One row per sweep frequency, in the order in which Device returns its values.
      rows.push_back({f[static_cast<std::size_t>(i)], {d[0], d[1], d[2], d[3]}});
    }
    ASSERT_TRUE(Command("connect dut file=" + WriteTableFile(h.files.path() / "device.txt", rows).string()));
  }
  // The corrected matrix of every point after two sweeps, [point][receiver][source].
  std::vector<std::array<std::array<std::complex<double>, 2>, 2>> Measured(int channel = 0) {
    // Every index of f is read from this channel below, so the channel must sweep at least as many
    // points as f holds.
    TScanRange& range = h.swept.Range(channel);
    range.SetCorrectionEnabled(true);
    EXPECT_TRUE(h.swept.RunSweeps(2, channel));
    std::vector<std::array<std::array<std::complex<double>, 2>, 2>> m(f.size());
    for (int i = 0; i < static_cast<int>(f.size()); ++i)
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          const Complex v = range.ScanPoint(i)->Data[r][c];
          m[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {v.re, v.im};
        }
    return m;
  }
  // The largest distance between a corrected and a true value over all points and all four
  // parameters. It runs sweeps and leaves the correction switched on.
  double WorstFromDevice(int channel = 0) {
    const auto m = Measured(channel);
    double worst = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const auto d = Device(static_cast<int>(i));
      // Device lists its values column by column, so d[1] belongs at receiver 1, source 0, and
      // d[2] at receiver 0, source 1.
      const std::complex<double> want[2][2] = {{d[0], d[2]}, {d[1], d[3]}};
      for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 2; ++c) worst = std::max(worst, std::abs(m[i][r][c] - want[r][c]));
    }
    return worst;
  }
  // Connects the thru itself, which replaces what was connected; a test connects its device
  // afterwards. Right after the calibration active and reference must agree, as only a later
  // re-correction makes them differ.
  void CalibrateBothPorts() {
    ASSERT_TRUE(Command("connect thru"));
    ASSERT_TRUE(Run(icm->StartReferenceCalibration(2, {1, 0}))) << icm->LastError().text;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        ASSERT_TRUE(Reference(r, c)) << r << c;
        EXPECT_EQ(Reference(r, c)->Method(), CalMethod::TwoPort);
        ExpectSameTerms(Reference(r, c), Active(r, c));
      }
    ExpectCleanedUp();
  }
  void Drift() {
    // Replaces the error boxes behind the finished calibration, so the active tables no longer fit
    // the analyzer. The third pair is the same for both ports: that is the equal tracking.
    ASSERT_TRUE(Command("errors port1 0.03,-0.01 0.04,0.02 0.93,-0.12"));
    ASSERT_TRUE(Command("errors port2 -0.02,0.015 0.05,-0.03 0.93,-0.12"));
  }
};

TEST_F(IcmDrift, ReCorrectionBringsTheDriftedDeviceBackAndRepeatsItsTransmissionTermsExactly) {
  CalibrateBothPorts();
  ConnectDevice();
  // The calibration has to be good before the drift. Otherwise the result after the re-correction
  // would say nothing about the re-correction itself.
  EXPECT_LT(WorstFromDevice(), 1e-5);
  Drift();
  EXPECT_GT(WorstFromDevice(), 1e-3) << "the drift shows";
  ASSERT_TRUE(Run(icm->StartRecorrection())) << icm->LastError().text;
  EXPECT_EQ(icm->LastError().code, 0);
  EXPECT_LT(WorstFromDevice(), 1e-5);
  ExpectCleanedUp();
  // Copied before the second run rewrites the table. Nothing drifts between the two runs, so the
  // transmission terms must repeat without any tolerance.
  const std::vector<TCorrPoint> first(Active(1, 0)->Points.begin(), Active(1, 0)->Points.end());
  ASSERT_TRUE(Run(icm->StartRecorrection()));
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(Active(1, 0)->Points[i].IsEqual(first[i])) << i;
}

TEST_F(IcmDrift, WithAllChannelsInScopeEveryChannelIsReCorrected) {
  h.swept.AddMeasuringChannel(5);
  h.swept.AddMeasuringChannel(5);
  // icm was given the address of context in SetUp, so the channel list can still be set here.
  context.channels = h.swept.views.get();
  // Set before the reference calibration because the scope applies to that as well: each of the
  // three channels needs a reference of its own.
  icm->SetRecorrectionScope(kRecorrectAllChannels);
  ASSERT_TRUE(Command("connect thru"));
  ASSERT_TRUE(Run(icm->StartReferenceCalibration(2, {1, 0}))) << icm->LastError().text;
  ConnectDevice();
  Drift();
  for (int channel = 0; channel < 3; ++channel) EXPECT_GT(WorstFromDevice(channel), 1e-3) << channel;
  ASSERT_TRUE(Run(icm->StartRecorrection())) << icm->LastError().text;
  EXPECT_EQ(icm->LastError().code, 0) << icm->LastError().text;
  for (int channel = 0; channel < 3; ++channel) EXPECT_LT(WorstFromDevice(channel), 1e-5) << channel;
  ExpectCleanedUp();
}

TEST_F(IcmDrift, AFaultOfPortTwosModuleGives240AndKeepsTheActiveTablesBitForBit) {
  CalibrateBothPorts();
  // After the drift newly computed terms would differ from the old ones, so a table written before
  // the failure would be noticed.
  Drift();
  icm->SetAutoConfig(false);
  std::vector<TCorrPoint> before[2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) before[r][c].assign(Active(r, c)->Points.begin(), Active(r, c)->Points.end());
  // Port 1's module takes four switch words (short, open, load, thru); the fifth is port 2's.
  int switches = 0;
  // Counts the requests numbered 5 and sets the fault when the count reaches 5, before port 2's
  // module has completed its first switch.
  hook = [&](const ModuleRequest& r) {
    if (r.request == 5 && ++switches == 5) emu.command(std::string("fault ") + kId[1] + " timeout on");
  };
  EXPECT_FALSE(Run(icm->StartRecorrection()));
  // The hook refers to the local counter, so it is removed before the test ends.
  hook = nullptr;
  emu.command(std::string("fault ") + kId[1] + " timeout off");
  EXPECT_EQ(icm->LastError().code, 240);
  EXPECT_EQ(icm->LastError().text, "ICM execution error: port 2");
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      for (std::size_t i = 0; i < before[r][c].size(); ++i)
        EXPECT_TRUE(Active(r, c)->Points[i].IsEqual(before[r][c][i])) << r << c << " " << i;
  EXPECT_EQ(LastState(kId[0]), kIcmThru);
  EXPECT_EQ(h.kits->SelectedKitIndex, kUserKit);
}

TEST_F(IcmDrift, AllChannelsInScopeAreMeasuredOnceEach) {
  h.swept.AddMeasuringChannel(5);
  h.swept.AddMeasuringChannel(5);
  context.channels = h.swept.views.get();
  icm->SetAutoConfig(false);
  icm->AssignModule(0, kSerial[0]);
  icm->SetRecorrectionScope(kRecorrectAllChannels);
  // Counts the switch words of state 1 in the whole log of port 1's module. The log keeps growing,
  // so the test uses the difference from an earlier count.
  const auto opens = [&] {
    int n = 0;
    for (const std::string& line : emu.logOf(kId[0]))
      if (line.rfind("control 0x40 5 ", 0) == 0) {
        unsigned a = 0, b = 0;
        if (std::sscanf(line.c_str(), "control 0x40 5 0x%x 0x%x", &a, &b) == 2 &&
            SwitchStateWords(1).first == a && SwitchStateWords(1).second == b)
          ++n;
      }
    return n;
  };
  const int before = opens();
  ASSERT_TRUE(Run(icm->StartReferenceCalibration(1, {0}))) << icm->LastError().text;
  // Three channels with one measurement of this standard each make 3; measuring any channel twice
  // would raise the count.
  EXPECT_EQ(opens() - before, 3);
  for (const auto& channel : h.swept.channels) EXPECT_TRUE(channel->ScanRange->Corrections().GetReferenceCorrRange(0, 0));
  ExpectCleanedUp();
}

// What a re-correction of the active channel does with tables it cannot use.
struct RecorrectionCase {
  // Becomes part of the gtest name, so it must be unique in the table and hold no spaces or
  // punctuation.
  const char* name;
  std::function<void(IcmDrift&)> arrange;
  int code;
  std::string text;
  // False where the re-correction is meant to write new terms; the comparison with the old ones is
  // then skipped.
  bool termsKept;
};

class IcmRecorrectionCases : public IcmDrift, public ::testing::WithParamInterface<RecorrectionCase> {};

TEST_P(IcmRecorrectionCases, GiveTheirResult) {
  // Comes before the automatic configuration is switched off: the arrangements calibrate without
  // assigning a module by hand.
  GetParam().arrange(*this);
  icm->SetAutoConfig(false);
  std::vector<TCorrPoint> before[2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      if (Active(r, c)) before[r][c].assign(Active(r, c)->Points.begin(), Active(r, c)->Points.end());
  // The return value is not checked, since the table holds successes and failures; the code and
  // text tell them apart.
  Run(icm->StartRecorrection());
  EXPECT_EQ(icm->LastError().code, GetParam().code);
  EXPECT_EQ(icm->LastError().text, GetParam().text);
  // Where no table existed the copy is empty, so the loop does not run and the null pointer is
  // never followed.
  if (GetParam().termsKept)
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < before[r][c].size(); ++i)
          EXPECT_TRUE(Active(r, c)->Points[i].IsEqual(before[r][c][i])) << r << c << " " << i;
  ExpectCleanedUp();
}

INSTANTIATE_TEST_SUITE_P(
    Table, IcmRecorrectionCases,
    ::testing::Values(
        RecorrectionCase{"NoReference", [](IcmDrift&) {}, 240, "Warning: channel not re-corrected", true},
        RecorrectionCase{"PortOneOnly",
                         [](IcmDrift& t) {
                           // Port 2 gets no reference, yet the result is expected to be code 0:
                           // port 1 can be re-corrected alone.
                           ASSERT_TRUE(t.Run(t.icm->StartReferenceCalibration(1, {0})));
                           t.Drift();
                         },
                         0, "", false},
        RecorrectionCase{"MorePointsSinceTheReference",
                         [](IcmDrift& t) {
                           t.CalibrateBothPorts();
                           // The references keep their old point count while the channel now
                           // sweeps 7 points, so they no longer match it.
                           t.h.Range().Plan().SetPoints(7);
                         },
                         240, "Warning: channel not re-corrected", true},
        RecorrectionCase{"ModuleUnpluggedSinceTheReference",
                         [](IcmDrift& t) {
                           t.CalibrateBothPorts();
                           // The assignment from the calibration remains while its module is gone.
                           // The module's last switch word is still the calibration's THRU, which
                           // ExpectCleanedUp accepts.
                           ASSERT_TRUE(t.emu.command(std::string("unplug ") + kId[1]));
                           t.modules->RefreshModules();
                         },
                         240, "ICM configuration invalid: port 2", true}),
    [](const ::testing::TestParamInfo<RecorrectionCase>& info) { return std::string(info.param.name); });

}  // namespace icm_procedures_test
}  // namespace orbel::test
