// One standard measured through the requested-sweep seam: the traces and the trigger of the
// calibration sweep, what the completion stores where, the snapshot that restores the channel
// after success, abort and failure, the refusals before and after the record is filled.
#include "cal_measure_fixture.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_hosts.h"
#include "foundation/settings/fast_ini.h"
#include "model/stages/correction_tables.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"

#include <bit>
#include <cmath>

namespace orbel::test {
namespace {

// Each text is what TraceText builds, "kind:receiver,source": S10 is kind 1 with receiver 1 and
// source 0. The tests compare these strings literally, so a change to TraceText's format has to be
// repeated here.
constexpr const char* S00 = "1:0,0";
constexpr const char* S01 = "1:0,1";
constexpr const char* S10 = "1:1,0";
constexpr const char* S11 = "1:1,1";

// FeedS sends a reference wave of 1, so each stored ratio is the Tag of its element and point and
// can be compared exactly. Tag(1, 0, 2) is 0.4 - 0.198i, for example, so data of another element
// or a shifted point fails. The size is asserted first because the loop indexes without a bounds
// check.
void ExpectStored(const DataVector& got, int row, int col) {
  ASSERT_EQ(got.size(), static_cast<size_t>(kMeasurePoints));
  for (int i = 0; i < kMeasurePoints; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], Tag(row, col, i)) << i;
}

// The channel's settings as its state section holds them, to compare before and after.
std::string Snapshot(const TChannel& channel) {
  TFastIni ini;
  // The comparison covers what Save writes under kSaveState. A setting that Save leaves out needs
  // its own check in the test.
  channel.Save(ini, "C", kSaveState);
  std::vector<std::string> lines, all;
  ini.ReadSectionValues("C", all);
  // The loop runs over every possible trace section rather than TraceCount(), so values saved for
  // a trace beyond the current count show up as a difference too.
  for (int i = 0; i < kMaxTraces; ++i) {
    ini.ReadSectionValues(TChannel::TraceSection("C", i), lines);
    all.insert(all.end(), lines.begin(), lines.end());
  }
  std::string text;
  for (const std::string& line : all) text += line + "\n";
  return text;
}

// One row of the table below: the request, the kit standard it meets, the traces it must sweep in
// order, and a check of the stored data that runs after the completion.
struct ClassCase {
  const char* name;
  // a is passed as the receiver and b as the source. For the one-port classes below, mode 2
  // measures both ports, and mode 1 with a = 0 and b = 1 measures port 0.
  int stdClass, subclass, a, b, mode;
  int thruType;  // the kit's thru and TRL line standard type
  std::vector<std::string> traces;
  std::function<void(TCalData&)> check;
};

TEST_F(MeasureTest, EachClassSweepsItsTracesAndStoresIntoItsBlock) {
  const int open = AddStd(kStdOpen), shrt = AddStd(kStdShort), load = AddStd(kStdLoad);
  const std::vector<ClassCase> cases = {
      {"open at port 0", kCalOpen, 2, 0, 0, 0, kStdThru, {S00},
       [](TCalData& d) {
         ExpectStored(d.Standards().Get(PortKey(StdClass::Open, 0)).Subclass(2).Data, 0, 0);
         // Receiver and source are both 0 and the mode is 0, so port 1 must stay unmeasured.
         EXPECT_FALSE(d.IsOpenMeasured(1));
       }},
      {"short at both ports", kCalShort, 0, 0, 1, 2, kStdThru, {S11, S00},
       [](TCalData& d) {
         // The sweep lists port 1 before port 0 here, so the two Tag checks also prove that each
         // port's data come from its own trace and not from the trace's position.
         ExpectStored(d.Standards().Get(PortKey(StdClass::Short, 0)).Subclass(0).Data, 0, 0);
         ExpectStored(d.Standards().Get(PortKey(StdClass::Short, 1)).Subclass(0).Data, 1, 1);
       }},
      {"load, ports swapped by mode 1", kCalLoad, 0, 0, 1, 1, kStdThru, {S00},
       [](TCalData& d) {
         EXPECT_TRUE(d.IsLoadMeasured(0));
         EXPECT_FALSE(d.IsLoadMeasured(1));
       }},
      {"thru one direction", kCalThru, 1, 1, 0, 0, kStdThru, {S00, S10},
       [](TCalData& d) {
         // Receiver 1 and source 0 sweep S00 and S10: the transmission is stored under the pair
         // (1, 0), and the reverse pair stays empty.
         ExpectStored(d.Standards().Get(PairKey(StdClass::ThruTrans, 1, 0)).Subclass(1).Data, 1, 0);
         EXPECT_FALSE(d.IsThruMeasured(0, 1));
       }},
      {"unknown thru goes both directions", kCalThru, 1, 1, 0, 0, kStdUnknownThru, {S00, S10, S01, S11},
       [](TCalData& d) {
         EXPECT_TRUE(d.IsThruMeasured(1, 0));
         EXPECT_TRUE(d.IsThruMeasured(0, 1));
         // The request is the same as in the row above, mode 0 included. The kit's standard type
         // alone adds the reverse direction and marks the corrected transmission as measured.
         EXPECT_TRUE(d.Standards().Get(PairKey(StdClass::ThruTransCorrected, 1, 0)).Measured);
       }},
      {"isolation both directions", kCalIsolation, 0, 1, 0, 2, kStdThru, {S10, S01},
       [](TCalData& d) {
         ExpectStored(d.Vectors().Get(PairKey(CalVector::Isolation, 1, 0)), 1, 0);
         ExpectStored(d.Vectors().Get(PairKey(CalVector::Isolation, 0, 1)), 0, 1);
       }},
      {"TRL line of a sliding load is a match at the source port", kCalTrlLine, 0, 1, 0, 0, kStdSlidingLoad, {S00},
       [](TCalData& d) { EXPECT_TRUE(d.IsTRLMatchSlidingMeasured(1, 0, 0, 3)); }},
      {"TRL line of a thru goes both directions", kCalTrlLine, 0, 1, 0, 0, kStdThru, {S00, S10, S01, S11},
       [](TCalData& d) { EXPECT_TRUE(d.IsTRLLineMeasured(1, 0)); }},
  };
  // Both references are taken once, before the first case. A setting that one case fails to
  // restore therefore also shows in the cases after it.
  const std::vector<std::string> before = Traces();
  const std::string settings = Snapshot(*channel);
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks that something is not measured need this: without it, the thru data of one case
    // could still be there when the next one looks at the reverse direction.
    Cal().ClearMeasurements();
    // AddStd appends, so the indices in open, shrt and load stay valid while each case adds one
    // more standard to the kit.
    const int thru = AddStd(c.thruType);
    for (int p = 0; p < 2; ++p)
      for (int k = 0; k < 8; ++k) {
        Kit().SetOpenStd(p, k, open);
        Kit().SetShortStd(p, k, shrt);
        Kit().SetLoadStd(p, k, load);
      }
    // Both directions get the standard because some cases sweep both, and the TRL cases ask for
    // receiver 0 and source 1 but are checked under the pair (1, 0).
    Kit().SetThruStd(1, 0, c.subclass, thru);
    Kit().SetThruStd(0, 1, c.subclass, thru);
    Kit().SetTRLLineStd(1, 0, c.subclass, thru);
    Kit().SetTRLLineStd(0, 1, c.subclass, thru);
    // The counters are reset after the clearing and the kit edits, so what they hold afterwards
    // belongs to this measurement alone.
    requests.clear();
    calChanges = 0;

    // Position 3 is what the sliding load row looks up afterwards. The other classes pass -1, the
    // default of Measure.
    Measure(c.stdClass, c.subclass, c.a, c.b, c.mode, c.stdClass == kCalTrlLine ? 3 : -1);
    EXPECT_EQ(state.State, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].traces, c.traces);
    EXPECT_EQ(requests[0].trigger, Range().Raw().CalTrigSource);
    // The sweep runs on raw data.
    EXPECT_FALSE(Range().Raw().SystemCorrection);
    // The fixture's SetUp switched port extensions on, so finding them off here shows that the
    // start of the measurement did it.
    EXPECT_FALSE(Range().Switches().PortExtensionsEnabled);

    // The completion runs inside NotifySweepDone, so storing and restoring are finished when this
    // call returns and the state can be checked at once.
    CompleteSweep();
    EXPECT_EQ(state.State, 0);
    EXPECT_FALSE(state.Failed);
    // One notification per measurement, also when the sweep filled two ports or two directions.
    EXPECT_EQ(calChanges, 1);
    c.check(Cal());
    EXPECT_EQ(Traces(), before);
    EXPECT_EQ(Snapshot(*channel), settings);
    // The callback must be gone after the completion, or a later sweep of the channel would run
    // the calibration's completion again.
    EXPECT_FALSE(Range().Raw().OnSweepDone);
  }
}

// The snapshot goes through the channel's state text: the installed terms come back as the
// same doubles, so the measurement of a standard changes no correction in use.
TEST_F(MeasureTest, TheSnapshotRestoresInstalledTermsBitForBit) {
  Kit().SetOpenStd(0, 0, AddStd(kStdOpen));
  auto table = std::make_unique<TCorrRange>();
  table->Type = static_cast<int>(CalMethod::OnePort);
  for (int i = 0; i < 4; ++i) {
    // The values are chosen to fail if the text form loses anything: fractional frequencies, a
    // third, the double just above 1, which takes 17 significant digits, and 4.9e-324, the
    // smallest positive double.
    TCorrPoint& p = table->CreatePoint(1e9 + i * 123456789.123456789);
    p.Tracking = {0.912345678912345 + i, -1.0 / 3};
    p.Directivity = {1e-7 / 7, std::nextafter(1.0, 2.0)};
    p.Match = {-2.718281828459045e-11, 4.9e-324};
  }
  table->DetectOrder();
  // The copy has to be made before the table is moved into the corrections, because the local
  // pointer is null after that.
  const std::vector<TCorrPoint> installed(table->Points.begin(), table->Points.end());
  Range().Corrections().SetCorrection(0, 0, std::move(table));
  Measure(kCalOpen, 0, 0, 0);
  CompleteSweep();
  ASSERT_FALSE(state.Failed);
  // The table is looked up again after the sweep, since the restore may have put a new object in
  // place of the installed one.
  const TCorrRange* back = Range().Corrections().GetCorrRange(0, 0);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Points.size(), installed.size());
  for (size_t i = 0; i < installed.size(); ++i) {
    const TCorrPoint& a = installed[i];
    const TCorrPoint& b = back->Points[i];
    const double want[] = {a.Stimulus, a.Tracking.re, a.Tracking.im, a.Directivity.re, a.Directivity.im, a.Match.re, a.Match.im};
    const double got[] = {b.Stimulus, b.Tracking.re, b.Tracking.im, b.Directivity.re, b.Directivity.im, b.Match.re, b.Match.im};
    // Comparing the bit patterns is stricter than comparing doubles: 0.0 and -0.0 are equal as
    // values but differ here.
    for (size_t k = 0; k < std::size(want); ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(want[k])) << i << " " << k;
  }
}

TEST_F(MeasureTest, RefusalsBeforeTheSweepLeaveTheChannelAndRequestNothing) {
  // The kit is deliberately sparse: an open at port 0, a thru for the pair (1, 0) and no short.
  // The rows that expect 225 depend on these gaps.
  const int open = AddStd(kStdOpen), thru = AddStd(kStdThru);
  Kit().SetOpenStd(0, 0, open);
  Kit().SetThruStd(1, 0, 0, thru);
  struct Case {
    const char* name;
    int stdClass, a, b, mode;
    bool ready;
    int error;
  };
  // A bad port or port pair gives 221, an engine that is not ready 240, and a standard the kit
  // does not hold 225. In the row with mode 2, receiver 1 and source 0 need an open at both ports,
  // and port 1 has none.
  const Case cases[] = {
      {"port above 1", kCalOpen, 0, 2, 0, true, 221},
      {"negative port", kCalOpen, -1, -1, 0, true, 221},
      {"engine not ready", kCalOpen, 0, 0, 0, false, 240},
      {"no short in the kit", kCalShort, 0, 0, 0, true, 225},
      {"open missing at the second port of mode 2", kCalOpen, 1, 0, 2, true, 225},
      {"thru of one port, after the kit check", kCalThru, 0, 0, 0, true, 221},
      {"isolation of one port", kCalIsolation, 1, 1, 0, true, 221},
  };
  const std::vector<std::string> before = Traces();
  const std::string settings = Snapshot(*channel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, so the row without an engine does not affect the rows after it.
    SetEngineReady(c.ready);
    EXPECT_EQ(ErrorOf([&] { Measure(c.stdClass, 0, c.a, c.b, c.mode); }), c.error);
    EXPECT_EQ(state.State, 0);
    EXPECT_FALSE(state.SavedChannel);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Traces(), before);
    EXPECT_EQ(Snapshot(*channel), settings);
    // A count other than 0 would mean that a BeginUpdate of the plan was left without its
    // EndUpdate.
    EXPECT_EQ(Range().Plan().UpdateCount(), 0);
    EXPECT_FALSE(Cal().IsClearLocked());
  }
}

TEST_F(MeasureTest, AFailingPreparationRollsTheStartBack) {
  const int open = AddStd(kStdOpen);
  Kit().SetOpenStd(0, 0, open);
  // Frequency offset is on for both cases, which then differ in the one setting that makes the
  // scalar mixer preparation fail.
  Range().Raw().SetFomState(true);
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"offset type other than PORT", [&] { Range().Raw().SetOffsetType(kOffsetSrcR); }},
      {"sweep type other than linear",
       [&] {
         // The cases share one channel and build on each other. The offset type goes back to PORT
         // here so that the sweep type is the only reason left for the error.
         Range().Raw().SetOffsetType(kOffsetPort);
         Range().Plan().SetSweepType(kSweepLog);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // Taken after arrange, which itself changes settings: the rollback has to return to the
    // arranged channel, not to the one the test began with.
    const std::string settings = Snapshot(*channel);
    EXPECT_EQ(ErrorOf([&] { MeasureCalStandard(state, *channel, {.stdClass = kCalOpen, .receiver = 0, .source = 0, .scalarMixer = true}); }), 200);
    EXPECT_EQ(state.State, 0);
    // The measurement had already begun when the preparation failed, so it counts as failed, while
    // the saved channel, the clear lock and the plan update are all released.
    EXPECT_TRUE(state.Failed);
    EXPECT_FALSE(state.SavedChannel);
    EXPECT_FALSE(Cal().IsClearLocked());
    EXPECT_EQ(Range().Plan().UpdateCount(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Snapshot(*channel), settings);
  }
}

TEST_F(MeasureTest, ScalarMixerWithSystemCorrectionAsksTheUserButRefusesARemoteCaller) {
  const int open = AddStd(kStdOpen);
  Kit().SetOpenStd(0, 0, open);
  // An engine whose factory tables did not load.
  ConnectedEngine withoutTables("tables bad-crc");
  ASSERT_TRUE(withoutTables.connected);
  // This and the system correction checked below are the conditions for the question: source power
  // tables not fully loaded while system correction is on.
  ASSERT_FALSE(withoutTables.swept.scanner->Power().AllRfPowerLoaded());
  state.Engine = withoutTables.module.get();
  ASSERT_TRUE(Range().Raw().SystemCorrection);
  // A remote caller gets error 200 instead of the question, and its system correction stays on.
  EXPECT_EQ(ErrorOf([&] {
              MeasureCalStandard(state, *channel, {.stdClass = kCalOpen, .receiver = 0, .source = 0, .scalarMixer = true, .requester = CalRequester::Remote});
            }),
            200);
  EXPECT_TRUE(Range().Raw().SystemCorrection);
  EXPECT_EQ(state.State, 0);
  EXPECT_TRUE(requests.empty());
  // Without a presenter the box answers its default, Yes: system correction goes off for good.
  MeasureCalStandard(state, *channel, {.stdClass = kCalOpen, .receiver = 0, .source = 0, .scalarMixer = true});
  ASSERT_EQ(requests.size(), 1u);
  CompleteSweep();
  EXPECT_TRUE(Cal().IsMixerOpenMeasured(0, 0));
  EXPECT_FALSE(Range().Raw().SystemCorrection);
  // withoutTables is destroyed when this body ends, but state is a fixture member and lives
  // longer, so the pointer to the engine's module is dropped first.
  state.Engine = nullptr;
}

TEST_F(MeasureTest, AStoreErrorEndsTheMeasurementAsFailedAndReachesTheWaitingCaller) {
  // A TRL match line whose kit standard is edited into a thru while it is measured: the store
  // refuses it at the completion.
  const int line = AddStd(kStdLoad);
  Kit().SetTRLLineStd(1, 0, 0, line);
  const std::string settings = Snapshot(*channel);
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  Measure(kCalTrlLine, 0, 1, 0, 0, 2);
  // The edit has to come after Measure. The start accepts the load as a match line, and only the
  // store at the completion meets the thru.
  Kit().GetStd(line).SetStdType(kStdThru);
  // Posted rather than called, so that the completion runs from the loop while WaitCalMeasurement
  // is waiting and the error has to travel through the state to that caller.
  loop.post([this] { CompleteSweep(); });
  EXPECT_EQ(ErrorOf([&] { WaitCalMeasurement(state); }), 229);
  // The loop is a local object, so it is uninstalled before it goes out of scope. The second wait
  // below runs without a main loop, which works because nothing is being measured any more.
  platform::installMainLoop(nullptr);
  EXPECT_EQ(state.State, 0);
  EXPECT_TRUE(state.Failed);
  EXPECT_FALSE(state.SavedChannel);
  EXPECT_EQ(calChanges, 0);
  EXPECT_EQ(Snapshot(*channel), settings);
  EXPECT_FALSE(Cal().IsClearLocked());
  // The error is raised once; the next wait has nothing to raise.
  EXPECT_EQ(ErrorOf([&] { WaitCalMeasurement(state); }), -1);
}

TEST_F(MeasureTest, AbortsAndANewRequestEndTheRunningMeasurementAsFailed) {
  const int open = AddStd(kStdOpen), shrt = AddStd(kStdShort);
  Kit().SetOpenStd(0, 0, open);
  Kit().SetShortStd(0, 0, shrt);
  const std::string settings = Snapshot(*channel);
  const std::vector<std::string> before = Traces();
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"the engine aborts", [&] { Range().Raw().NotifySweepAborted(); }},
      {"the program aborts",
       [&] {
         // AbortCalMeasurement takes no argument and works on the installed state, so the test's
         // own state is installed around the call.
         ScopedInstall stateSeam{InstallCalMeasureState, &state};
         AbortCalMeasurement();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Measure(kCalOpen, 0, 0, 0);
    c.end();
    EXPECT_EQ(state.State, 0);
    EXPECT_TRUE(state.Failed);
    EXPECT_EQ(Snapshot(*channel), settings);
    EXPECT_EQ(Traces(), before);
    // A late completion finds no callback.
    CompleteSweep();
    EXPECT_FALSE(Cal().IsOpenMeasured(0));
    EXPECT_EQ(calChanges, 0);
  }
  // A second request while one runs: the first is restored before the second saves the channel.
  Measure(kCalOpen, 0, 0, 0);
  Measure(kCalShort, 0, 0, 0);
  // The list is not cleared in this test: two requests from the cases above and two from here.
  ASSERT_EQ(requests.size(), 4u);
  CompleteSweep();
  EXPECT_TRUE(Cal().IsShortMeasured(0));
  EXPECT_FALSE(Cal().IsOpenMeasured(0));
  // Had the second request saved the channel before the first was undone, the restore would bring
  // back the calibration sweep's settings instead of these.
  EXPECT_EQ(Snapshot(*channel), settings);
  EXPECT_FALSE(state.Failed);
}

TEST_F(MeasureTest, SecondTierAndAdapterCalibrationKeepTheErrorCorrectionOn) {
  const int open = AddStd(kStdOpen);
  Kit().SetOpenStd(0, 0, open);
  // This has to be set before the start, which decides there whether the corrections stay on. In
  // an ordinary measurement both of the first two checks below are false during the sweep.
  state.SecondTier = true;
  Measure(kCalOpen, 0, 0, 0);
  EXPECT_TRUE(Range().Raw().SystemCorrection);
  EXPECT_TRUE(Range().Switches().PortExtensionsEnabled);
  EXPECT_FALSE(Range().GetRcvCorrEnabled(0));
  CompleteSweep();
  EXPECT_TRUE(Cal().IsOpenMeasured(0));
}

TEST_F(MeasureTest, AutoSelectZ0RoundsTheStandardsImpedanceToHalfAnOhm) {
  struct Case {
    double offsetZ0;
    int type;
    int stdClass;
    double port0, port1;
  };
  // Rounding goes to the nearest half with ties upwards: 50.25 doubled is 100.5, which becomes 101
  // and so 50.5, while 50.24 gives 100.48, 100 and 50.0. An open sets the impedance of its own
  // port, a thru that of both ports, and an unknown thru leaves both at 50.
  const Case cases[] = {
      {50.3, kStdOpen, kCalOpen, 50.5, 50},
      {50.25, kStdOpen, kCalOpen, 50.5, 50},
      {50.24, kStdOpen, kCalOpen, 50.0, 50},
      {75.2, kStdThru, kCalThru, 75.0, 75.0},
      {75.2, kStdUnknownThru, kCalThru, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetZ0);
    // The kits keep the impedance between the cases, so each one starts again from 50 ohms at both
    // ports.
    kits->SetSystemZ0(0, 50);
    kits->SetSystemZ0(1, 50);
    const int s = AddStd(c.type);
    Kit().GetStd(s).SetOffsetZ0(c.offsetZ0);
    Kit().SetOpenStd(0, 0, s);
    Kit().SetThruStd(1, 0, 0, s);
    Kit().SetThruStd(0, 1, 0, s);
    Measure(c.stdClass, 0, c.stdClass == kCalThru ? 1 : 0, 0);
    CompleteSweep();
    EXPECT_EQ(kits->GetSystemZ0(0), c.port0);
    EXPECT_EQ(kits->GetSystemZ0(1), c.port1);
    // The impedance change cleared none of the stored standards.
    EXPECT_TRUE(c.stdClass == kCalOpen ? Cal().IsOpenMeasured(0) : Cal().IsThruMeasured(1, 0));
  }
}

TEST_F(MeasureTest, ScalarMixerThruUnderFrequencyOffsetSweepsEachPortsRangeInTurn) {
  const int thru = AddStd(kStdThru);
  Kit().SetThruStd(1, 0, 0, thru);
  Range().Raw().SetFomOffset(1, 1e9);  // port 2 measures 1 GHz above port 1
  std::vector<std::pair<double, double>> spans;
  // This replaces the fixture's handler, so requests stays empty here and the spans take its
  // place. Each one is the first and last frequency of the plan at the moment of the request.
  Range().Raw().OnSweepRequest = [&](TRawScanRange& r, int) {
    spans.emplace_back(r.Plan().GetPointFrequency(0), r.Plan().GetPointFrequency(r.Plan().Count() - 1));
    EXPECT_FALSE(r.FomState);  // each pass sweeps its port's range with the offset off
  };
  struct Case {
    bool fom;
    std::vector<std::pair<double, double>> spans;
  };
  // With the offset on, the source port's 1 to 5 GHz comes first and then the receiver port's
  // range, 1 GHz higher: 2 to 6 GHz. With it off, both ports share one range and a single sweep is
  // enough.
  const Case cases[] = {
      {true, {{1e9, 5e9}, {2e9, 6e9}}},
      {false, {{1e9, 5e9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fom);
    Cal().ClearMeasurements();
    Range().Raw().SetFomState(c.fom);
    spans.clear();
    calChanges = 0;
    // Taken after SetFomState, so the comparison at the end also covers the offset state that the
    // passes switch off.
    const std::string settings = Snapshot(*channel);
    MeasureCalStandard(state, *channel, {.stdClass = kCalThru, .receiver = 1, .source = 0, .scalarMixer = true});
    CompleteSweep();
    if (c.fom) {
      // The first pass stored the source port's set and started the second.
      EXPECT_TRUE(Cal().IsMixerThruMeasured(1, 0, 0));
      EXPECT_FALSE(Cal().IsMixerThruMeasured(1, 0, 1));
      // The completion of the first pass requests the second from within the same call, so the
      // measurement still runs here, and the change is reported once both sets are stored.
      EXPECT_EQ(state.State, 1);
      EXPECT_EQ(state.SecondPass, 1);
      EXPECT_EQ(calChanges, 0);
      CompleteSweep();
    }
    EXPECT_EQ(spans, c.spans);
    EXPECT_EQ(state.State, 0);
    EXPECT_FALSE(state.Failed);
    EXPECT_TRUE(Cal().IsMixerThruMeasured(1, 0, 0));
    // Without the offset, the single sweep fills the sets of both ports.
    EXPECT_TRUE(Cal().IsMixerThruMeasured(1, 0, 1));
    EXPECT_EQ(calChanges, 1);
    EXPECT_EQ(Snapshot(*channel), settings);
  }
}

// The main window's progress cell: shown once per prepared sweep, hidden once by its ending,
// whichever way the measurement ends; a start refused before the preparation shows nothing.
class ProgressCell final : public CalMainWindow {
public:
  void ShowCalProgress() override { ++shown; }
  void HideCalProgress() override { ++hidden; }
  void RefreshCalKits() override {}
  int shown = 0, hidden = 0;
};

TEST_F(MeasureTest, EveryPreparedSweepShowsTheProgressCellOnceAndItsEndingHidesIt) {
  const int open = AddStd(kStdOpen);
  Kit().SetOpenStd(0, 0, open);
  // Declared before its seam, so the cell is still alive when the seam is destroyed.
  ProgressCell cell;
  ScopedInstall cellSeam{InstallCalMainWindow, &cell};
  Measure(kCalOpen, 0, 0, 0);
  CompleteSweep();
  Measure(kCalOpen, 0, 0, 0);
  Range().Raw().NotifySweepAborted();
  Measure(kCalOpen, 0, 0, 0);
  // Starting this one hides the cell for the sweep before it and shows it again for its own, which
  // the abort below then ends.
  Measure(kCalOpen, 0, 0, 0);  // ends the one before
  {
    ScopedInstall stateSeam{InstallCalMeasureState, &state};
    AbortCalMeasurement();
  }
  EXPECT_EQ(ErrorOf([&] { Measure(kCalShort, 0, 0, 0); }), 225);
  // Five starts, four of them prepared: one completed, one aborted by the engine, one ended by the
  // next start and one aborted by the program. The short is not in the kit, so the fifth start
  // adds to neither count.
  EXPECT_EQ(cell.shown, 4);
  EXPECT_EQ(cell.hidden, 4);
}

TEST_F(MeasureTest, StampCorrRangeWritesKitIfbwAndPowerTexts) {
  Kit().SetLabel("Kit A");
  Kit().SetDescription("coaxial 3.5 mm");
  TScanRange& r = Range();
  r.Plan().SetIFBW(1000);
  // The power is set on port 1, the port that the last argument of StampCorrRange names.
  r.Plan().SetPortPower(1, -12.5);
  TCorrRange table;
  StampCorrRange(state, table, r.Plan(), "SOLT", 1);
  EXPECT_EQ(table.CalTypeEx, "SOLT");
  EXPECT_EQ(table.KitLabel, "Kit A");
  EXPECT_EQ(table.KitDescription, "coaxial 3.5 mm");
  EXPECT_EQ(table.CalIFBW, "1 kHz");
  EXPECT_EQ(table.CalPower, "-12.5 dBm");
  // A segment sweep with per-segment IF bandwidth and power leaves both texts as they were.
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetListIFBW(true);
  r.Plan().SetListPower(true);
  // Marker texts, so that a field left alone can be told from one that was cleared or written
  // again.
  table.CalIFBW = "kept";
  table.CalPower = "kept too";
  StampCorrRange(state, table, r.Plan(), "", 1);
  // The calibration type is written even when it is empty: it replaces the "SOLT" of the first
  // call.
  EXPECT_EQ(table.CalTypeEx, "");
  EXPECT_EQ(table.CalIFBW, "kept");
  EXPECT_EQ(table.CalPower, "kept too");
}

}  // namespace
}  // namespace orbel::test
