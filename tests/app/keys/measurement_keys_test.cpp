// The measurement, format, memory and trigger keys on the program's pages of a started main
// window over the simulated engine: each key pressed by id, checked on the model and on the
// page in front; the measurement lock and the power-sensor zeroing on their fault paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calkit/cal_hosts.h"
#include "foundation/abort.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "support/app/keyed_main_window.h"
#include "support/scoped_install.h"

namespace orbel::test {
namespace {
namespace measurement_keys_test {

using MeasurementKeys = KeyedMainWindow;

// Ports are stored from 0 while the key names count from 1: S21 means receiver 1 and source 0. For
// the absolute waves, A and B choose receiver 0 or 1 and the digit the source, so A2 is receiver 0
// with source 1.
TEST_F(MeasurementKeys, SParameterAndReceiverKeysSetThePortsTheirPositionsGive) {
  struct Row {
    KeyId key;
    int kind, receiver, source;
  } const rows[] = {
      {KeyId::btS11, kMeasSParameter, 0, 0}, {KeyId::btS21, kMeasSParameter, 1, 0},
      {KeyId::btS12, kMeasSParameter, 0, 1}, {KeyId::btS22, kMeasSParameter, 1, 1},
      {KeyId::btAbsB1, kMeasTestWave, 1, 0}, {KeyId::btAbsR12, kMeasRefWave, 0, 1},
      {KeyId::btAbsA2, kMeasTestWave, 0, 1}, {KeyId::btAbsR21, kMeasRefWave, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(KeyName(r.key));
    PressOn(PageId::bbMeas, r.key);
    EXPECT_EQ(Trace().Kind(), r.kind);
    EXPECT_EQ(Trace().Receiver(), r.receiver);
    EXPECT_EQ(Trace().Source(), r.source);
  }
  // The S-parameter keys return to the main page.
  PressOn(PageId::bbMeas, KeyId::btS12);
  // Pages are compared by address, so this asks for the very page object and not for one that
  // looks the same.
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMain));
}

// The rows come from three different pages, yet each key must lead back to the main page and not
// to the page it was pressed on.
TEST_F(MeasurementKeys, FormatKeysSetTheirTagsFormatAndShowTheMainPage) {
  struct Row {
    PageId page;
    KeyId key;
    const char* format;
  } const rows[] = {
      {PageId::bbFormat, KeyId::btPhase, "PHAS"},
      {PageId::bbSmith, KeyId::btSmithLog, "SLOG"},
      {PageId::bbPolar, KeyId::btPloarCpx, "POL"},
      {PageId::bbFormat, KeyId::btImag, "IMAG"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.format);
    PressOn(r.page, r.key);
    EXPECT_EQ(Trace().Scales().GetFormatText(), r.format);
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMain));
  }
}

TEST_F(MeasurementKeys, IntegerValueKeysTruncateClampAndIgnoreNoNumber) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  TKivEditButton& divisions = Edit(KeyId::btDivisions);
  struct Row {
    double typed;
    // Divisions are even and run from 4 to 30. 7.9 is cut to 7 and then lowered to 6, and NaN
    // keeps the 4 of the row before it. The row with 12 stays last because the checks below start
    // from it.
    int divisions;
  } const rows[] = {{7.9, 6}, {1e300, 30}, {-1e300, 4}, {kNaN, 4}, {12, 12}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    divisions.OnSetValue(r.typed);
    EXPECT_EQ(Window().Divisions(), r.divisions);
  }
  double stepped = divisions.OnGetValue();
  // One unit of rate is two divisions, which keeps the count even: 12 with a rate of 2 gives 16.
  // Only the local value changes, so the window still has 12.
  divisions.OnIncrement(stepped, 2);
  EXPECT_EQ(stepped, 16);

  TKivEditButton& position = Edit(KeyId::btRefPosition);
  // 3.7 is cut to 3. The upper limit of 12 matches the division count left above, and NaN keeps
  // the 0 set just before.
  for (auto [typed, expected] : {std::pair{3.7, 3}, {1e300, 12}, {-1e300, 0}, {kNaN, 0}}) {
    SCOPED_TRACE(typed);
    position.OnSetValue(typed);
    EXPECT_EQ(position.OnGetValue(), expected);
  }
}

TEST_F(MeasurementKeys, MemoryKeysShowMemoryOnceAndNormalizeDividesShowingData) {
  TTrace& t = Trace();
  // The first memory is expected to change the display from data alone, so the test means nothing
  // from another starting state.
  ASSERT_EQ(t.Settings().TraceDisplay, kDisplayData);
  Press(KeyId::btMemorize);
  EXPECT_EQ(t.Memories().MemoryCount(), 1);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayDataAndMemory);
  // A later one keeps the display the user chose.
  PressOn(PageId::bbTraceDisplay, KeyId::btTraceMemory);
  Press(KeyId::btMemorize);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayMemory);

  // With no memories left, Normalize has to work from an empty list, and the display check below
  // cannot lean on the memory made earlier.
  Press(KeyId::btEraseMemoryAll);
  ASSERT_EQ(t.Memories().MemoryCount(), 0);
  Press(KeyId::btNormalize);
  EXPECT_EQ(t.Memories().GetDataMathText(), "DIV");
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayData);
}

TEST_F(MeasurementKeys, ErasingAMemoryStaysOnItsPageUntilTheLastGoes) {
  TTrace& t = Trace();
  // Stacking is what lets five calls of Memorize leave five memories, which the assertion below
  // confirms.
  t.Memories().SetStackMemory(true);
  for (int i = 0; i < 5; ++i) t.Memories().Memorize();
  ASSERT_EQ(t.Memories().MemoryCount(), 5);
  // Erasing the third of five leaves others to choose from, so the page stays in front; only
  // erasing the last one closes it.
  PressOn(PageId::bbEraseMemory, KeyId::btEraseMemory3);
  EXPECT_EQ(t.Memories().MemoryCount(), 4);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbEraseMemory));
  while (t.Memories().MemoryCount() > 1) t.Memories().EraseMemory(0);
  // One memory is left at this point, so the first key removes the last and the memory page
  // returns.
  PressOn(PageId::bbEraseMemory, KeyId::btEraseMemory1);
  EXPECT_EQ(t.Memories().MemoryCount(), 0);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMemory));
}

TEST_F(MeasurementKeys, VoltmeterChoicesWaitForMeasureWhileTheTraceMeasuresNoVoltage) {
  PressOn(PageId::bbSelectVoltInput, KeyId::btSelectVoltInput2);
  PressOn(PageId::bbVoltSweepPort, KeyId::btVoltSweepPort2);
  PressOn(PageId::bbVoltRange, KeyId::btVoltRange1);
  // The three presses above only store the choices. The trace remains an S-parameter until the
  // measure key applies them together.
  EXPECT_EQ(Trace().Kind(), kMeasSParameter);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbVoltage));
  Press(KeyId::btMeasureVolt);
  // The stored choices arrive counted from 0: sweep port 2 becomes source 1, and range 1 of input
  // 2 is read back as GetVoltRange(1) equal to 0.
  EXPECT_EQ(Trace().Kind(), kMeasVoltmeter2);
  EXPECT_EQ(Trace().Source(), 1);
  EXPECT_EQ(GetActiveScanRange().Raw().GetVoltRange(1), 0);
  // With a voltage trace each choice applies at once.
  PressOn(PageId::bbSelectVoltInput, KeyId::btSelectVoltInput1);
  EXPECT_EQ(Trace().Kind(), kMeasVoltmeter1);
  PressOn(PageId::bbVoltRange, KeyId::btVoltRange2);
  // The range goes to the input now being measured: input 1 is index 0 and its second range is 1.
  EXPECT_EQ(GetActiveScanRange().Raw().GetVoltRange(0), 1);
}

TEST_F(MeasurementKeys, TraceHoldAndTitleKeys) {
  PressOn(PageId::bbHoldType, KeyId::btHoldType2);
  EXPECT_EQ(Trace().Settings().HoldType, 1);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbTraceHold));
  PressOn(PageId::bbNumTraces, KeyId::btNumTraces4);
  EXPECT_EQ(GetActiveChannel().TraceCount(), 4);
  // The starting state is read rather than assumed, so the check holds for either default.
  const bool shown = Window().GetShowTitle();
  Press(KeyId::btShowTitle);
  EXPECT_EQ(Window().GetShowTitle(), !shown);
  // Hidden first, so the check below shows that editing the title also makes it visible.
  Window().SetShowTitle(false);
  int edits = 0;
  // Adds 1 only when the editor is opened for the active window, so a final count of 1 proves both
  // the window and a single opening.
  main->OpenTitleEditor = [&](TView& w) { edits += &w == &Window(); };
  Press(KeyId::btEditTitleLabel);
  EXPECT_TRUE(Window().GetShowTitle());
  EXPECT_EQ(edits, 1);
}

TEST_F(MeasurementKeys, TheLockEndsWithItsObjectAndCancelThenDoesNothing) {
  // Put in front before the lock begins, because this is the page the end of the lock has to bring
  // back.
  Page(PageId::bbFormat).SetTopmost(true);
  {
    std::unique_ptr<MeasurementLock> lock = window->BeginMeasurementLock("Power Meas", "Port 1");
    EXPECT_EQ(main->Controllers().Locks().LockState(), 1);
    EXPECT_FALSE(main->Controllers().Locks().LeftPartEnabled());
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMeasLockCancel));
    EXPECT_EQ(Page(PageId::bbMeasLockCancel).TopButton().Caption(), "Power Meas");
    Press(KeyId::btMeasLockCancel);
    // Cancelling only raises the flag that the measuring caller polls; the lock itself is released
    // when the object goes out of scope.
    EXPECT_TRUE(lock->Cancelled());
  }
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbFormat));

  // A caller that ends by an exception leaves the keys free.
  EXPECT_THROW(
      {
        auto lock = window->BeginMeasurementLock("Sweep", "");
        throw std::runtime_error("caller failed");
      },
      std::runtime_error);
  // The lock object was destroyed while the exception unwound, so no explicit release is needed in
  // a caller.
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  EXPECT_TRUE(main->Controllers().Locks().LeftPartEnabled());
  EXPECT_FALSE(main->Controllers().Locks().MeasurementLockRunning());
  Press(KeyId::btMeasLockCancel);  // harmless: no flag to write
  // Without a page remembered the end opens the main page.
  main->Controllers().Locks().EndMeasurementLock();
  // The earlier ends have used up the remembered page, which leaves the main page as the fallback.
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMain));
}

// A lock begun through a session's context ends on the window that began it, also when the
// context no longer carries that window (the program takes it back before the window goes).
TEST_F(MeasurementKeys, TheLockEndsOnTheWindowThatBeganIt) {
  AnalyzerContext session;
  session.window = window.get();
  auto lock = WindowOf(&session).BeginMeasurementLock("Power Meas", "Port 2");
  ASSERT_EQ(main->Controllers().Locks().LockState(), 1);
  // Cleared while the lock is still held: the release must reach the window through the lock
  // itself, since the context can no longer lead to it.
  session.window = nullptr;
  lock.reset();
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  EXPECT_TRUE(main->Controllers().Locks().LeftPartEnabled());
  EXPECT_FALSE(main->Controllers().Locks().MeasurementLockRunning());
  // Without a window the stand-in's lock shows nothing and ends nothing.
  auto none = WindowOf(&session).BeginMeasurementLock("Power Meas", "Port 2");
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  // Ending this lock must not touch the real window, whose state was already back at 0.
  none.reset();
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
}

// Runs the four combinations of RF output on or off and zeroing that succeeds or raises; the state
// afterwards must be the same as before in each.
TEST_F(MeasurementKeys, ZeroingRestoresWindowAndRfOutputHoweverItEnds) {
  for (bool rf : {true, false}) {
    for (bool fails : {false, true}) {
      SCOPED_TRACE(std::string(rf ? "RF on" : "RF off") + (fails ? ", zeroing raises" : ""));
      Engine().SetRfOut(rf);
      // Both start as true, so the checks for false also fail when the zeroing function is never
      // called.
      bool rfDuring = true, enabledDuring = true;
      auto zero = [&] {
        rfDuring = Engine().Settings().RFOut;
        // Joined with or, so one part left enabled is enough to make this true; false therefore
        // proves that all three were disabled.
        enabledDuring = main->Controllers().Locks().WindowEnabled() || main->Controllers().Locks().SoftKeysEnabled() || main->Controllers().Locks().LeftPartEnabled();
        // Raised after the state has been noted, so the failing runs check the state during
        // zeroing as well.
        if (fails) throw EAbort("Zeroing failed", 200);
      };
      if (fails) EXPECT_THROW(main->Controllers().Locks().RunPowerSensorZeroing(zero), EAbort);
      else main->Controllers().Locks().RunPowerSensorZeroing(zero);
      EXPECT_FALSE(rfDuring);
      EXPECT_FALSE(enabledDuring);
      EXPECT_TRUE(main->Controllers().Locks().WindowEnabled());
      EXPECT_TRUE(main->Controllers().Locks().SoftKeysEnabled());
      EXPECT_TRUE(main->Controllers().Locks().LeftPartEnabled());
      // Compared with the value set at the start: an output that was off must stay off and not
      // simply be switched on at the end.
      EXPECT_EQ(Engine().Settings().RFOut, rf);
    }
  }
  // Without a meter the key shows nothing and changes nothing.
  Press(KeyId::btPowerSensorZeroing1);
  EXPECT_TRUE(main->Controllers().Locks().WindowEnabled());
}

// Records the power-sensor traces asked for.
struct RecordingService final : CalService {
  bool AdapterCalActive() const override { return false; }
  bool SetupPowerSensorTrace(int port, int output) override {
    // Notes the request and reports success without touching a trace, so any entry in calls comes
    // from a key that got this far.
    calls.emplace_back(port, output);
    return true;
  }
  std::vector<std::pair<int, int>> calls;
};

// A window whose session has the calibrations' service but no service object.
struct RecordingCalibrationService {
  RecordingService service;
  AnalyzerContext session;
};

// The recording base is listed first because bases are built in that order: session and service
// exist before the window is constructed and are destroyed after it. As members of this class they
// would come too late.
class PowerSensorKeys : protected RecordingCalibrationService, public KeyedMainWindow {
protected:
  PowerSensorKeys() : KeyedMainWindow(WithCalibrationService(session, service)) {}
  // Static because it runs while the arguments of the window's base are being evaluated, before
  // that base exists. It enters the service into the session before the session is handed over.
  static MainWindowModules WithCalibrationService(AnalyzerContext& session, CalService& service) {
    session.calService = &service;
    MainWindowModules m;
    m.context = &session;
    return m;
  }
};

TEST_F(PowerSensorKeys, WithoutAServiceObjectAskNothing) {
  for (KeyId key : {KeyId::btPowerSensor1, KeyId::btRFPowerSensor, KeyId::btLOPowerSensor}) {
    Key(key).SetEnabled(true);  // the output keys wait for a frequency extender
    Press(key);
  }
  // Checks both sides: nothing was asked of the recorder, and the trace did not change its kind
  // either.
  EXPECT_TRUE(service.calls.empty());
  EXPECT_EQ(Trace().Kind(), kMeasSParameter);
}

TEST_F(MeasurementKeys, TriggerKeysPassPositionsAndTagsAndReturn) {
  // Each row names its setting by a pointer to member, so one loop serves them all. Numbered keys
  // store their position from 0: position 2 gives 1 and route 4 gives 3.
  struct Row {
    PageId page;
    KeyId key;
    int TScannerSettings::*setting;
    int value;
    PageId returnsTo;
  } const rows[] = {
      {PageId::bbTriggerSource, KeyId::btBus, &TScannerSettings::TriggerSource, 3, PageId::bbTrigger},
      {PageId::bbTriggerEvent, KeyId::btTriggerEventPoint, &TScannerSettings::TriggerEvent, 1, PageId::bbExtTrigInput},
      {PageId::bbExtTrigInputPosition, KeyId::btExtTrigInpPos2, &TScannerSettings::TriggerPosition, 1,
       PageId::bbExtTrigInput},
      {PageId::bbExtTrigInputPolarity, KeyId::btTriggerPolarityPositive, &TScannerSettings::TriggerPolarity, 1,
       PageId::bbExtTrigInput},
      {PageId::bbExtTrigInpRoute, KeyId::btExtTrigRoute4, &TScannerSettings::InTrigRoute, 3, PageId::bbExtTrigInput},
      {PageId::bbExtTrigOutRoute, KeyId::btExtTrigOutRoute3, &TScannerSettings::OutTrigRoute, 2,
       PageId::bbExtTrigOutput},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(KeyName(r.key));
    PressOn(r.page, r.key);
    EXPECT_EQ(Engine().Settings().*r.setting, r.value);
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(r.returnsTo));
  }
  // The output functions follow the page's order, not the keys' names.
  const KeyId functions[] = {KeyId::btExtTrigOutput3, KeyId::btExtTrigOutput2, KeyId::btExtTrigOutput1,
                             KeyId::btExtTrigOutput4, KeyId::btExtTrigOutput5, KeyId::btExtTrigOutput6};
  // The index is the expected value, so the array order is the test: btExtTrigOutput3 stores 0 and
  // btExtTrigOutput1 stores 2.
  for (int i = 0; i < 6; ++i) {
    PressOn(PageId::bbExtTrigOutputFunction, functions[i]);
    EXPECT_EQ(Engine().Settings().OutTrigFunction, i);
  }
  // Toggles hand on the negation.
  Press(KeyId::btTriggerScope);
  EXPECT_EQ(Engine().Settings().TriggerScope, 1);
  // The second press shows a real toggle; a key that merely set the scope to 1 would pass the
  // first check.
  Press(KeyId::btTriggerScope);
  EXPECT_EQ(Engine().Settings().TriggerScope, 0);
  Press(KeyId::btExtTrigOutputEnable);
  EXPECT_TRUE(Engine().Settings().OutTrigEnable);
}

TEST_F(MeasurementKeys, HoldAllReachesEverySixteenChannelsAndTriggerNeedsTheManualSource) {
  // Continuous goes first so that the hold check cannot pass on channels that were in hold from
  // the start.
  Press(KeyId::btContinuousAll);
  for (int i = 0; i < GetMaxChannelCount(); ++i) EXPECT_EQ(GetRawScanRange(i).Raw().TriggerMode, kTriggerContinuous) << i;
  Press(KeyId::btHoldAll);
  for (int i = 0; i < GetMaxChannelCount(); ++i) EXPECT_EQ(GetRawScanRange(i).Raw().TriggerMode, kTriggerHold) << i;
  PressOn(PageId::bbTrigger, KeyId::btSingle);
  // This mode also serves as the marker for the checks below: both presses of the manual trigger
  // must leave it at single.
  EXPECT_EQ(GetActiveScanRange().Raw().TriggerMode, kTriggerSingle);

  // Not the manual source: the key changes nothing and shows nothing, also not ready.
  Engine().SetTriggerSource(kTriggerSourceBus);
  Press(KeyId::btTriggerManual);
  Engine().SetTriggerSource(kTriggerSourceManual);
  Press(KeyId::btTriggerManual);  // not ready: the silent 240
  EXPECT_EQ(GetActiveScanRange().Raw().TriggerMode, kTriggerSingle);
}

TEST_F(MeasurementKeys, TriggerDelaySnapsOntoTheModelsTimeQuantum) {
  TKivEditButton& delay = Edit(KeyId::btExtTrigInputDelay);
  const double quantum = swept.device.TriggerTimeQuantum;
  // A quantum of zero would let the comparisons below pass without any step being taken.
  ASSERT_GT(quantum, 0);
  double value = 0;
  // Three units of rate from zero give three quanta. Only the local value moves here; the setting
  // is written by OnSetValue afterwards.
  delay.OnIncrement(value, 3);
  EXPECT_NEAR(value, 3 * quantum, 1e-15);
  delay.OnSetValue(value);
  EXPECT_NEAR(delay.OnGetValue(), 3 * quantum, 1e-15);
  delay.OnSetValue(1e300);
  // The upper limit of the delay is 100, reached by clamping and therefore compared exactly.
  EXPECT_EQ(delay.OnGetValue(), 100);
}

}  // namespace measurement_keys_test
}  // namespace
}  // namespace orbel::test
