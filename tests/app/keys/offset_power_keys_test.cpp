// The frequency offset, power meter, power and receiver calibration, correction and port
// extension keys of the real pages, pressed by id (value keys through the dispatcher as their
// editors hand values on), checked on the active channel's scan range and calibration data.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/file_dialogs.h"
#include "app/keys/key_actions.h"
#include "app/window/main_window_layout.h"
#include "calkit/data/cal_data.h"
#include "calkit/cal_measure.h"
#include "calkit/data/loss_compen.h"
#include "foundation/alerts/message_boxes.h"
#include "instrument/analyzer_context.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "support/app/keyed_main_window.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {
namespace offset_power_keys_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps caption and text joined as "caption: text", so one string per box is enough to check
// either. The answer is the unattended one, so a box never waits for a user.
struct RecordingBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back(caption + ": " + text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> shown;
};

// The power meter and the measurement record the window's session carries (made before it).
struct MeterSession {
  // The session holds pointers to the two members beside it, so they have to stay at the same
  // address for as long as the window uses the session.
  MeterSession() {
    session.powerMeter = &meter;
    session.calMeasure = &state;
  }
  TPowerMeter meter;
  CalMeasureState state;
  AnalyzerContext session;
};

// MeterSession is a base and stands first so that it is constructed before KeyedMainWindow, whose
// constructor takes the session. As an ordinary member it would be built only after the window.
// Destruction runs the other way round, so the meter and the record outlive the window.
class OffsetPowerKeys : protected MeterSession, public KeyedMainWindow {
protected:
  OffsetPowerKeys() : KeyedMainWindow(WithSession(session)) {
    // Set here and not in MeterSession, because the module is available only once the window base
    // has been built.
    state.Engine = &module;
    SetMessageBoxPresenter(&boxes);
  }
  ~OffsetPowerKeys() override {
    // A test that stops halfway may leave a calibration sweep running. It is ended here, while the
    // window and the engine still exist.
    if (state.State == 1) EndCalSweep(state);
    SetMessageBoxPresenter(nullptr);
  }

  // Looks the handlers up by the action named in the key's row, the same action that SetValue
  // gives to the dispatcher. A key wired to the wrong action in its row therefore shows up in
  // these tests.
  const KeyActionHandlers& Handlers(KeyId id) { return KeyActions().Get(KeyRowOf(id).action); }
  // A value handed to the key's setter through the dispatcher, as the editor hands it.
  void SetValue(KeyId id, double v) {
    // The ASSERT leaves only this function, not the calling test. It reports the key by name and
    // keeps a null setter from being called.
    ASSERT_NE(Handlers(id).setValue, nullptr) << KeyName(id);
    EXPECT_TRUE(DispatchKeyAction(KeyRowOf(id).action, [&] { Handlers(id).setValue(KeyContext(*main), Edit(id), v); }));
  }
  // Calls the getter directly, so the key must have one. It reads back what the key would show,
  // which the tests compare with the model.
  double GetValue(KeyId id) { return Handlers(id).getValue(KeyContext(*main), Edit(id)); }
  // `from` is a copy that the handler changes in place, and the changed copy is the result: 7 with
  // -2 steps comes back as 5. A key without the handler is reported and returns its start value.
  double Stepped(KeyId id, double from, int steps) {
    EXPECT_NE(Handlers(id).increment, nullptr) << KeyName(id);
    if (Handlers(id).increment) Handlers(id).increment(KeyContext(*main), Edit(id), from, steps);
    return from;
  }
  // The refresh countdown run out, so the keys show the model's state (as between user presses).
  void Refresh() {
    // Counts to kRefreshTicks inclusive, one tick more than the countdown, so it has run out
    // wherever it stood.
    for (int i = 0; i <= kRefreshTicks; ++i) main->Controllers().ViewClock().Tick();
  }
  // The page comes from the key's own row, so callers name only the key. Refreshing first matters
  // because a change made directly on the model may decide whether the key is offered.
  void PressOwn(KeyId id) {
    Refresh();
    PressOn(KeyRowOf(id).page, id);
  }
  bool InFront(PageId id) { return main->Controllers().SoftKeys().FrontPage() == &Page(id); }

  // The active range, channel and calibration data are fetched anew on each call, so these follow
  // a change of the active channel. Ports count from zero: Loss(1) is the table of port 2.
  TScanRange& Range() { return GetActiveScanRange(); }
  TChannel& Channel() { return GetActiveChannel(); }
  TCalData& Cal() { return GetTCalData(GetActiveChannel()); }
  TLossCompen& Loss(int port) { return Cal().LossTable(port); }

  // Each sweep the active range requests is recorded by what trace 0 measures (kind, receiver),
  // then ended from the loop: done, or aborted as an early end.
  struct Request {
    int kind, receiver;
    // The defaulted comparison lets whole lists of requests be compared with one EXPECT_EQ, so a
    // missing, extra or reordered sweep fails as well.
    bool operator==(const Request&) const = default;
  };
  // Hooks the range that is active at the time of the call, and calling it again replaces the
  // hook. The flag decides how each sweep ends: true reports it done, false aborted.
  void RecordSweeps(bool complete) {
    TScanRange& range = Range();
    range.Raw().OnSweepRequest = [this, &range, complete](TRawScanRange&, int) {
      // Trace 0 is read at the moment of the request, because a later step of the same calibration
      // may set it to measure something else.
      requests.push_back({Channel().Trace(0).Kind(), Channel().Trace(0).Receiver()});
      // The end is posted and not reported on the spot, so the request returns to its caller
      // before the sweep is over, as with a real one.
      loop.post([&range, complete] { complete ? range.Raw().NotifySweepDone() : range.Raw().NotifySweepAborted(); });
    };
  }

  RecordingBoxes boxes;
  std::vector<Request> requests;
};

TEST_F(OffsetPowerKeys, SteppingRoundsClampsAndStopsAtTheLimits) {
  const ModelLimits limits = CurrentModelLimits();
  // The largest offset either way is the model's whole frequency range, so a step beyond it has to
  // give the same value back.
  const double span = limits.maxFrequency - limits.minFrequency;
  // Each row gives a start value, a number of steps and the result after rounding and clamping.
  // For example, -999.6 - 1 = -1000.6 is held at -1000, 0.2 + 1 = 1.2 rounds to 1, and 89.5 + 1 =
  // 90.5 ends at the limit of 90.
  struct Case {
    KeyId key;
    double from;
    int steps;
    double expected;
  } const cases[] = {
      {KeyId::btFOMMult1, 1, -1, 0},
      {KeyId::btFOMMult1, -999.6, -1, -1000},
      {KeyId::btFOMMult2, 2.5, 1, 4},  // 3.5 rounds away from zero
      {KeyId::btFOMMult2, 999, 5, 1000},
      {KeyId::btFOMDiv1, -999.6, -1, -1000},
      {KeyId::btFOMDiv2, 1e300, 1, 1000},
      {KeyId::btFOMOffset1, span, 1, span},
      {KeyId::btFOMOffset2, -span, -1, -span},
      {KeyId::btFOMAdjValue, 5, -2, 3},
      {KeyId::btFOMAdjPeriod, 0, 1, 10},
      {KeyId::btPowerMeterGpibBoard, 3, 1, 4},
      {KeyId::btPowerMeterGpibAddress, 7, -2, 5},
      {KeyId::btExtensionPort1, 10, 1, 10},
      {KeyId::btExtensionPort2, -10, -1, -10},
      {KeyId::btExtLoss1, 89.5, 1, 90},
      {KeyId::btExtLoss2, -89.5, -1, -90},
      {KeyId::btLossAtDC, 90, 5, 90},
      {KeyId::btExtLoss1, 0.2, 1, 1},
      {KeyId::btExtFreq1, limits.maxFrequency, 1, limits.maxFrequency},
      {KeyId::btExtFreq2, limits.minFrequency, -1, limits.minFrequency},
      {KeyId::btAutoExtUserStart, limits.minFrequency, -1, limits.minFrequency},
      {KeyId::btAutoExtUserStop, limits.maxFrequency, 1, limits.maxFrequency},
  };
  // The key name and the start value go into the message, because several rows use the same key.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Stepped(c.key, c.from, c.steps), c.expected) << KeyName(c.key) << " " << c.from;
  // Start and stop solve for the offset: typed only.
  for (KeyId key : {KeyId::btFOMStart1, KeyId::btFOMStop2}) EXPECT_EQ(Handlers(key).increment, nullptr);
}

TEST_F(OffsetPowerKeys, TypedIntegersClampInTheDoubleAndIgnoreNaN) {
  // The order of the rows matters: NaN has to leave the value alone, so each NaN row expects what
  // the row before it set. For the period 3 is raised to 5, the smallest non-zero value, yet 0 is
  // accepted as it is.
  struct Case {
    KeyId key;
    double typed;
    int expected;
  } const cases[] = {
      {KeyId::btPowerMeterGpibBoard, 3.9, 3},   {KeyId::btPowerMeterGpibBoard, 1e300, 7},
      {KeyId::btPowerMeterGpibBoard, kNaN, 7},  {KeyId::btPowerMeterGpibBoard, -1e300, 0},
      {KeyId::btPowerMeterGpibAddress, 40, 31}, {KeyId::btPowerMeterGpibAddress, kNaN, 31},
      {KeyId::btFOMDiv1, 2.7, 2},               {KeyId::btFOMDiv1, 1e300, 1000},
      {KeyId::btFOMDiv1, kNaN, 1000},           {KeyId::btFOMDiv2, -5, 1},
      {KeyId::btFOMAdjPeriod, 3, 5},            {KeyId::btFOMAdjPeriod, 1e12, 10000},
      {KeyId::btFOMAdjPeriod, kNaN, 10000},     {KeyId::btFOMAdjPeriod, 0, 0},
  };
  for (const Case& c : cases) {
    SetValue(c.key, c.typed);
    // 1e300 and NaN do not fit an int, and converting them is undefined in C++. The limit must
    // therefore be applied to the double first, which these rows show by ending exactly on a limit
    // or on the old value.
    EXPECT_EQ(GetValue(c.key), c.expected) << KeyName(c.key) << " " << c.typed;
  }
  // The model holds the last value typed for each key: -1e300 left the board at 0, and the two
  // dividers kept 1000 and 1 separately.
  EXPECT_EQ(meter.GpibBoard(), 0);
  EXPECT_EQ(meter.GpibAddress(), 31);
  EXPECT_EQ(Range().Raw().GetFomDivider(0), 1000);
  EXPECT_EQ(Range().Raw().GetFomDivider(1), 1);
}

TEST_F(OffsetPowerKeys, ValueKeysReachTheirSettingsOfTheRightPort) {
  // `model` is a function and not a stored number, because it has to be read after the key has set
  // the value. The typed values lie within the limits, so they must arrive unchanged.
  struct Case {
    KeyId key;
    double typed;
    std::function<double()> model;
  } const cases[] = {
      {KeyId::btFOMMult2, -3, [&] { return Range().Raw().GetFomMultiplier(1); }},
      {KeyId::btFOMOffset1, 1e6, [&] { return Range().Raw().GetFomOffset(0); }},
      {KeyId::btFOMAdjValue, 1000, [&] { return Range().Raw().FomAdjValue; }},
      {KeyId::btExtensionPort2, 1e-9, [&] { return Range().GetPortExtension(1); }},
      {KeyId::btExtLoss1, -2, [&] { return Range().Switches().ExtLoss[0].loss1; }},
      {KeyId::btExtFreq2, 2e9, [&] { return Range().Switches().ExtLoss[0].freq2; }},
      {KeyId::btLossAtDC, 0.5, [&] { return Range().Switches().ExtLoss[0].lossAtDC; }},
  };
  for (const Case& c : cases) {
    SetValue(c.key, c.typed);
    EXPECT_DOUBLE_EQ(c.model(), c.typed) << KeyName(c.key);
    // The getter is checked beside the model, since a key that writes one port and reads another
    // would pass the first check alone.
    EXPECT_DOUBLE_EQ(GetValue(c.key), c.typed) << KeyName(c.key);
  }
  // The loss terms belong to the port "Select Port" names.
  PressOwn(KeyId::btExtLossPort);
  // One press moves the selection from port index 0 to 1. From here on the same loss keys work on
  // ExtLoss[1].
  EXPECT_EQ(Range().Fixture().ExtSelectPort, 1);
  SetValue(KeyId::btExtLoss1, 3);
  EXPECT_EQ(Range().Switches().ExtLoss[1].loss1, 3);
  // Port 1 still has the -2 typed in the loop above, so the new value went to the selected port
  // only.
  EXPECT_EQ(Range().Switches().ExtLoss[0].loss1, -2);
}

TEST_F(OffsetPowerKeys, TogglesAndPortChoicesReturnAfterTwoPresses) {
  // Switches are turned into int so that they share a table with the port choices. Where a setting
  // belongs to a port, the port is looked up on each call.
  struct Case {
    KeyId key;
    std::function<int()> state;
  } const cases[] = {
      {KeyId::btFOMStatus, [&] { return int(Range().Raw().FomState); }},
      {KeyId::btFOMAdjEnable, [&] { return int(Range().Raw().FomAdjEnabled); }},
      {KeyId::btPowerCalPort, [&] { return Cal().Setup().PowerCalPort; }},
      {KeyId::btPowerCorrection, [&] { return int(Range().GetPowerCorrEnabled(Cal().Setup().PowerCalPort)); }},
      {KeyId::btLossCompen, [&] { return int(Loss(Cal().Setup().PowerCalPort).Enabled); }},
      {KeyId::btRcvCalPort, [&] { return Cal().Setup().RcvCalPort; }},
      {KeyId::btRcvSourcePort, [&] { return Cal().Setup().RcvSourcePort; }},
      {KeyId::btRcvCalCorrection, [&] { return int(Range().GetRcvCorrEnabled(Cal().Setup().RcvCalPort)); }},
      {KeyId::btExtensionsEnable, [&] { return int(Range().Switches().PortExtensionsEnabled); }},
      {KeyId::btExtLossPort, [&] { return Range().Fixture().ExtSelectPort; }},
      {KeyId::btExtLoss1Enable, [&] { return int(Range().GetExtLoss1Enabled()); }},
      {KeyId::btAutoExtPort1, [&] { return int(Range().GetAutoExtPort(0)); }},
      {KeyId::btAutoExtPort2, [&] { return int(Range().GetAutoExtPort(1)); }},
      {KeyId::btAutoExtIncudeLoss, [&] { return int(Range().GetAutoExtIncludeLoss()); }},
      {KeyId::btAutoExtAdjMismatch, [&] { return int(Range().GetAutoExtAdjustMismatch()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    const int before = c.state();
    // The first press has to change the state, which catches a key that does nothing; the second
    // has to restore it, which catches one that only sets. Each row thus leaves the model as it
    // found it for the next.
    PressOwn(c.key);
    EXPECT_NE(c.state(), before);
    PressOwn(c.key);
    EXPECT_EQ(c.state(), before);
  }
  // Loss2 is offered once Loss1 is on.
  PressOwn(KeyId::btExtLoss1Enable);
  PressOwn(KeyId::btExtLoss2Enable);
  EXPECT_TRUE(Range().GetExtLoss2Enabled());
  // The port-2 choice leaves port 1's switch alone.
  PressOwn(KeyId::btAutoExtPort2);
  EXPECT_TRUE(Range().GetAutoExtPort(0));
  EXPECT_FALSE(Range().GetAutoExtPort(1));
}

TEST_F(OffsetPowerKeys, AdjustedPortsAlternateAndThePathKeyNeverSelectsPathTwo) {
  // The first half is about port offsets, so the test stops if the channel starts with the other
  // offset type.
  ASSERT_EQ(Range().Raw().OffsetType, kOffsetPort);
  const bool first = Range().Raw().GetFomAdjPort(0);
  PressOwn(KeyId::btAdjustPorts);
  EXPECT_NE(Range().Raw().GetFomAdjPort(0), first);
  // Comparing the two ports with each other catches a key that switches one on without switching
  // the other off.
  EXPECT_NE(Range().Raw().GetFomAdjPort(0), Range().Raw().GetFomAdjPort(1)) << "exactly one port";
  PressOwn(KeyId::btAdjustPorts);
  EXPECT_EQ(Range().Raw().GetFomAdjPort(0), first);
  EXPECT_NE(Range().Raw().GetFomAdjPort(0), Range().Raw().GetFomAdjPort(1));

  // Source/receivers: the key switches the side that takes the adjustment, the ports stay.
  Range().Raw().SetOffsetType(kOffsetSrcR);
  // The side is kept apart from the port choice. It has to change and come back, while port 0
  // stays as `first` recorded it.
  const int side = Range().Raw().FomAdjRcvSrcSelector;
  PressOwn(KeyId::btAdjustPorts);
  EXPECT_NE(Range().Raw().FomAdjRcvSrcSelector, side);
  EXPECT_EQ(Range().Raw().GetFomAdjPort(0), first);
  PressOwn(KeyId::btAdjustPorts);
  EXPECT_EQ(Range().Raw().FomAdjRcvSrcSelector, side);

  Range().Raw().SetFomAdjPath(2);  // as a remote command may leave it
  // Starting from 2, the first press gives 1, and the following ones alternate between 0 and 1.
  // Path 2 can be left by the key but not reached again.
  std::vector<int> paths;
  for (int i = 0; i < 4; ++i) {
    PressOwn(KeyId::btFOMAdjPath);
    paths.push_back(Range().Raw().FomAdjPath);
  }
  EXPECT_EQ(paths, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(OffsetPowerKeys, RadioKeysTakeTheirPlaceOnThePageAndReturn) {
  // Each row expects a value different from the one the row before left in the same setting, so a
  // key that does nothing cannot pass. `back` is the page that the choice returns to.
  struct Case {
    KeyId key;
    std::function<int()> state;
    int expected;
    PageId back;
  } const cases[] = {
      {KeyId::btOffsetTypeSrcRcv, [&] { return Range().Raw().OffsetType; }, kOffsetSrcR, PageId::bbFreqOffset},
      {KeyId::btOffsetTypePort, [&] { return Range().Raw().OffsetType; }, kOffsetPort, PageId::bbFreqOffset},
      {KeyId::btAutoExtUserSpan, [&] { return Range().GetAutoExtMethod(); }, kAutoExtUserSpan, PageId::bbAutoPortExtension},
      {KeyId::btAutoExtActiveMarker, [&] { return Range().GetAutoExtMethod(); }, kAutoExtActiveMarker,
       PageId::bbAutoPortExtension},
      {KeyId::btAutoExtCurrentSpan, [&] { return Range().GetAutoExtMethod(); }, kAutoExtCurrentSpan,
       PageId::bbAutoPortExtension},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    PressOwn(c.key);
    EXPECT_EQ(c.state(), c.expected);
    EXPECT_TRUE(InFront(c.back));
  }
}

TEST_F(OffsetPowerKeys, SystemCorrectionSwitchesAllSixteenChannels) {
  // Looks at all channels up to kMaxChannelCount, also those without a window, since the key is
  // meant to reach these too.
  auto count = [] {
    int on = 0;
    for (int i = 0; i < kMaxChannelCount; ++i) on += GetRawScanRange(i).Raw().SystemCorrection ? 1 : 0;
    return on;
  };
  ASSERT_TRUE(Range().Raw().SystemCorrection);
  // Makes the channels differ before the press. The active one is still on, so the key has to turn
  // all of them off, and the last one must not flip back on.
  GetRawScanRange(kMaxChannelCount - 1).Raw().SetSystemCorrection(false);
  PressOwn(KeyId::btFactoryCalEnabled);
  EXPECT_EQ(count(), 0) << "turned off in the active channel, off in all";
  // A channel turned on on its own does not decide: the key follows the active channel.
  GetRawScanRange(3).Raw().SetSystemCorrection(true);
  // The active channel is off and channel 3 is on. A toggle of each channel by itself would turn
  // channel 3 off and give one less than kMaxChannelCount.
  PressOwn(KeyId::btFactoryCalEnabled);
  EXPECT_EQ(count(), kMaxChannelCount);
  // The remote command's operation is the same.
  SetSystemCorrectionOfAllChannels(false);
  EXPECT_EQ(count(), 0);
  SetSystemCorrectionOfAllChannels(true);
  EXPECT_EQ(count(), kMaxChannelCount);
}

TEST_F(OffsetPowerKeys, MeasureAllStopsWhenPortOneFails) {
  // Each sweep ends as aborted, so each port that is measured counts as failed.
  RecordSweeps(false);
  // Receiver 0 belongs to port 1 and receiver 1 to port 2. In the first row port 1 fails and
  // nothing follows; in the second port 1 is left out, which does not count as a failure, so port
  // 2 is swept.
  struct Case {
    const char* name;
    KeyId key;
    bool port1Included;
    std::vector<Request> expected;
  } const cases[] = {
      {"port 1 fails: port 2 is not measured", KeyId::bbPEMeasShortAll, true, {{kMeasSParameter, 0}}},
      {"port 1 left out counts as done", KeyId::bbPEMeasOpenAll, false, {{kMeasSParameter, 1}}},
      {"port 2 alone", KeyId::bbPEMeasShort2, true, {{kMeasSParameter, 1}}},
      {"port 1 alone", KeyId::bbPEMeasOpen1, true, {{kMeasSParameter, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    Range().SetAutoExtPort(0, c.port1Included);
    PressOwn(c.key);
    EXPECT_EQ(requests, c.expected);
    // An aborted sweep must not mark the standard as measured.
    EXPECT_FALSE(Channel().IsAutoPortExtensionMeasured(0, 0));
  }
}

TEST_F(OffsetPowerKeys, AutoPortExtensionLinkResetsTheMeasuredStandards) {
  RecordSweeps(true);
  PressOwn(KeyId::bbPEMeasShort1);
  // Without a measured standard to begin with, the reset checked below would prove nothing.
  ASSERT_TRUE(Channel().IsAutoPortExtensionMeasured(0, 0));
  PressOwn(KeyId::btAutoPortExtLink);
  EXPECT_FALSE(Channel().IsAutoPortExtensionMeasured(0, 0));
  EXPECT_TRUE(InFront(PageId::bbAutoPortExtension));
}

TEST_F(OffsetPowerKeys, CalibrateBothStartsTheReferenceSweepOnlyAfterACompletedTestSweep) {
  ASSERT_TRUE(swept.Connect());
  // Receiver and source are put on different ports, so the receiver 1 in the expected requests can
  // only come from the receiver setting.
  Cal().SetRcvCalPort(1);
  Cal().SetRcvSourcePort(0);
  // The test wave comes first. If its sweep is aborted, the reference wave is not requested at
  // all; if it completes, the reference wave follows on the same receiver.
  struct Case {
    const char* name;
    bool complete;
    std::vector<Request> expected;
  } const cases[] = {
      {"ended early", false, {{kMeasTestWave, 1}}},
      {"completed", true, {{kMeasTestWave, 1}, {kMeasRefWave, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    RecordSweeps(c.complete);
    PressOwn(KeyId::btRTRcvCalSweep);
    // Sweep ends are posted to the loop, so those still waiting take effect only when it runs.
    // After that State must be 0 in both cases, with no calibration left open.
    loop.processEvents(std::chrono::milliseconds(0));
    EXPECT_EQ(requests, c.expected);
    EXPECT_EQ(state.State, 0);
  }
}

TEST_F(OffsetPowerKeys, TheLossEditorPageEditsThePowerCalibrationPortsTable) {
  // Port index 1 is chosen so that its table can be told from that of port 0, which has to stay
  // empty throughout.
  Cal().SetPowerCalPort(1);
  PressOn(PageId::bbPowerCal, KeyId::btLossCompenLink);
  ASSERT_TRUE(InFront(PageId::bbLossCompenEdit));
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit));
  TLossCompenEdit& editor = main->Controllers().Cellar().Editors().LossCompenEdit1;

  PressOwn(KeyId::btLossCompenAdd);
  ASSERT_EQ(Loss(1).Count(), 1) << "an empty table gets its first point";
  // The point gets values of its own, so the copy made below can be recognised by its frequency.
  Loss(1).SetFrequency(0, 2e9);
  Loss(1).SetLoss(0, -1);
  // The append row below the last point: "Add" duplicates the last point.
  editor.Fill(&Cal());
  // Data rows begin after the fixed rows, so with one point the append row is FixedRows() + 1. The
  // editor was filled again first, because the table had been changed without it.
  editor.Grid().MoveTo(1, editor.Grid().FixedRows() + Loss(1).Count());
  editor.Click();
  // The current row counts points from zero. With one point, row 1 is one past the last.
  ASSERT_EQ(editor.GetCurrentRow(), 1);
  PressOwn(KeyId::btLossCompenAdd);
  ASSERT_EQ(Loss(1).Count(), 2);
  EXPECT_EQ(Loss(1).GetFrequency(1), 2e9);
  EXPECT_EQ(Loss(0).Count(), 0) << "port 1's table stays";

  // Moves to the first data row, so Delete has a real point to remove: two points become one.
  editor.Grid().MoveTo(1, editor.Grid().FixedRows());
  editor.Click();
  PressOwn(KeyId::btLossCompenDelete);
  EXPECT_EQ(Loss(1).Count(), 1);

  // The confirmation page: Cancel keeps the table, OK clears it; both return to the editor.
  for (KeyId key : {KeyId::btLossCompenCancel, KeyId::btLossCompenClearOK}) {
    // Lets the keys catch up with the table before the next press. Cancel goes first because it
    // has to find the point still there; OK then empties the table, so the counts are 1 and 0.
    Refresh();
    PressOn(PageId::bbLossCompenEdit, KeyId::btLossCompenClear);
    ASSERT_TRUE(InFront(PageId::bbLossCompenClear));
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit)) << "the table shows while asking";
    // Pressed directly, since the confirmation page is already in front and the test has just
    // checked that.
    Press(key);
    EXPECT_TRUE(InFront(PageId::bbLossCompenEdit));
    EXPECT_EQ(Loss(1).Count(), key == KeyId::btLossCompenCancel ? 1 : 0);
  }
  Page(PageId::bbPowerCal).SetTopmost(true);
  EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit));
}

TEST_F(OffsetPowerKeys, LossTableFilesKeepTheEditorShownAndReportBadFiles) {
  TempDir dir;
  const std::string file = (dir / "cable.lct").string();
  // The list starts with the number of points, followed by a frequency and a loss for each: 2,
  // then 1e9 with -0.5 and 2e9 with -1.
  Loss(0).SetDataList({2, 1e9, -0.5, 2e9, -1});
  PressOn(PageId::bbPowerCal, KeyId::btLossCompenLink);
  ASSERT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit));

  dialogs.QueueFile(file);
  PressOwn(KeyId::btLossCompenSave);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_TRUE(dialogs.FileRequests()[0].save);
  EXPECT_EQ(dialogs.FileRequests()[0].filter, "Loss Compensation Table (*.lct)|*.lct|All files (*.*)|*.*");
  EXPECT_EQ(dialogs.FileRequests()[0].defaultExtension, "lct");
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LossCompenEdit)) << "the dialog leaves the editor shown";

  // The table is emptied before loading, so the values compared below can only come from the saved
  // file.
  Loss(0).Clear();
  dialogs.QueueFile(file);
  PressOwn(KeyId::btLossCompenLoad);
  EXPECT_EQ(Loss(0).GetDataList(), (std::vector<double>{2, 1e9, -0.5, 2e9, -1}));
  EXPECT_TRUE(boxes.shown.empty());

  // A cancelled dialog changes nothing; a file that is no loss table is reported and the table stays.
  PressOwn(KeyId::btLossCompenLoad);
  const std::string other = (dir / "other.lct").string();
  { std::ofstream(other) << "[Something]\nx=1\n"; }
  // The queue was empty for the press before this one, so that dialog was cancelled. Only this
  // press gets a file, and only it may bring up a box.
  dialogs.QueueFile(other);
  PressOwn(KeyId::btLossCompenLoad);
  // Both points are still there, so neither the cancelled dialog nor the refused file touched the
  // table.
  EXPECT_EQ(Loss(0).Count(), 2);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].find("Not a loss compensation file"), std::string::npos) << boxes.shown[0];
}

TEST_F(OffsetPowerKeys, EepromInfoShowsTheFactoryCalibrationBox) {
  PressOwn(KeyId::btDeviceInfo);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
  // caption and leaves the text of the box open.
  EXPECT_EQ(boxes.shown[0].rfind("Factory Calibration Info: ", 0), 0u) << boxes.shown[0];
}

}  // namespace offset_power_keys_test
}  // namespace
}  // namespace orbel::test
