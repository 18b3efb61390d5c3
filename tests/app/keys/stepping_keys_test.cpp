// The stepping rules of the value keys, the step-size popup of the right mouse button, and the
// adapter, electrical delay and reference keys, run through the program's pages and key table
// on a simulated channel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/step_size_dialog.h"
#include "display/step_sizes.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "instrument/analyzer_context.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/instrument/storing_service.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_fixture.h"

namespace orbel::test {
namespace {

// Answers Cancel and records which entry each dialog showed.
struct RecordingStepDialogs final : StepSizePresenter {
  // The list is held by reference because the presenter itself is moved into the step-size module,
  // where a test can no longer reach it.
  explicit RecordingStepDialogs(std::vector<std::string>& shown) : shown(shown) {}
  ModalResult ShowModal(TStepSizeDlg& dialog) override {
    // The entry's name is recorded from the dialog's group caption; a test compares it with the
    // entry's name followed by " Step".
    shown.push_back(dialog.GroupCaption());
    return ModalResult::Cancel;
  }
  std::vector<std::string>& shown;
};

// Each test gets one simulated channel, a complete main window over it and a step-size module
// whose dialogs are answered by the recorder. The keys are then reached through the window's own
// pages, so the handlers under test are those the key table wired up.
class SteppingKeys : public ::testing::Test {
protected:
  SteppingKeys() {
    swept.AddChannels(1);
    session.service = &service;
    // The session and the window modules take plain pointers to fixture members, so these have to
    // stay alive for as long as the window does.
    session.channels = swept.views.get();
    MainWindowModules m;
    m.device = &swept.device;
    m.context = &session;
    m.stepSizes = &steps;
    main = std::make_unique<TMain>(std::move(m), true);
    swept.InstallViews();
    steps.SetPresenter(std::make_unique<RecordingStepDialogs>(dialogs));
  }
  ~SteppingKeys() override {
    // The window goes first, while the device, session and step sizes it points to still exist.
    // Member order would give the same result, since main is declared last.
    main.reset();
  }

  // The cast to a reference throws std::bad_cast for a key without a value editor, so a wrong id
  // ends the test there instead of passing unnoticed.
  TKivEditButton& Edit(KeyId id) { return dynamic_cast<TKivEditButton&>(main->Controllers().SoftKeys().Pages().Key(id)); }
  // OnIncrement changes its argument in place. The parameter taken by value serves as the working
  // copy, and the caller compares the returned number with the expected one.
  double Stepped(KeyId id, double value, int rate) {
    Edit(id).OnIncrement(value, rate);
    return value;
  }
  void Click(KeyId id) { main->Controllers().SoftKeys().Pages().Key(id).Execute(); }
  TScanRange& Range() { return GetActiveScanRange(); }
  TTrace& Trace() { return GetActiveTraceOfActiveChannel(); }
  TCalData& Cal() { return GetTCalData(GetActiveChannel()); }

  // The order of these members matters: parts takes the address of calDataParts, and partsSeam
  // installs parts before the channels of swept are created. Destruction runs the other way round.
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  SweptChannels swept{SweepBackend::Simulation};
  TStepSizeDM steps;
  std::vector<std::string> dialogs;
  // The keys' session carries the service object and the engine's channels.
  StoringService service;
  AnalyzerContext session;
  std::unique_ptr<TMain> main;
};

TEST_F(SteppingKeys, ValueKeysStepByTheirRules) {
  const double maxPoints = swept.device.MaxPoints;
  const double minF = swept.device.MinFrequency, maxF = swept.device.MaxFrequency;
  // Each row gives a start value, a signed step count and the expected result. For the IF
  // bandwidth only the sign of the count matters: 100 goes to 300 for 1 and for 10. Z0 runs round
  // 50, 75, 1 and 50 again, so even -3 moves 75 on to 1. The sweep time grows by one delay step
  // for each interval between points, hence Points - 1.
  const struct {
    const char* what;
    KeyId key;
    double from;
    int rate;
    double to;
  } cases[] = {
      {"points up to the next odd member of the series", KeyId::btPoints, 201, 1, 251},
      {"points never below 2", KeyId::btPoints, 3, -10, 2},
      {"points never above the model", KeyId::btPoints, maxPoints, 10, maxPoints},
      {"IF bandwidth one member up", KeyId::btIFBW2, 100, 1, 300},
      {"IF bandwidth one member whatever the count", KeyId::btIFBW, 100, 10, 300},
      {"IF bandwidth down", KeyId::btIFBW, 100, -4, 30},
      {"slope onto the next tenth", KeyId::btSlope, 0.23, 1, 0.3},
      {"slope a tenth up", KeyId::btSlope, 0.3, 1, 0.4},
      {"Z0 50 to 75", KeyId::btPort1Z0, 50, 1, 75},
      {"Z0 75 to 1, the count ignored", KeyId::btPort2Z0, 75, -3, 1},
      {"Z0 1 back to 50", KeyId::btPort1Z0, 1, 1, 50},
      {"CW frequency within the model, above", KeyId::btFixFreq, maxF, 100, maxF},
      {"CW frequency within the model, below", KeyId::btFixFreq, minF, -100, minF},
      {"span within the stimulus range", KeyId::btSpan, maxF - minF, 50, maxF - minF},
      {"start within the stimulus range", KeyId::btStart, minF, -50, minF},
      {"phase offset on the degree grid", KeyId::btPhaseOffset, 10.3, 2, 12},
      {"meas delay on the point-time grid", KeyId::btDelay, 0, 3, 3 * swept.device.DelayStep},
      {"velocity factor by a hundredth", KeyId::btEDVelocityFactor, 0.5, -1, 0.49},
      {"sweep time by the points' time", KeyId::btSweepTime, 0.01, 1,
       0.01 + (GetActiveScanRange().Plan().Points - 1) * swept.device.DelayStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The tolerance is relative, because the expected values run from tiny delays to the model's
    // top frequency. One absolute limit would be too loose for the delays or too strict for the
    // frequencies.
    EXPECT_NEAR(Stepped(c.key, c.from, c.rate), c.to, std::fabs(c.to) * 1e-9);
  }
}

TEST_F(SteppingKeys, AFixedStepOfTheKeysQuantityWinsOverItsRule) {
  StepSizeEntry& points = *steps.Find(kPointsStepKey);
  // With automatic off the entry's own step is multiplied by the count: 201 + 10 = 211, where the
  // series would give 251. From 5, one step down would be -5, which the lower limit turns into 2.
  points.automatic = false;
  points.step = 10;
  EXPECT_EQ(Stepped(KeyId::btPoints, 201, 1), 211);
  EXPECT_EQ(Stepped(KeyId::btPoints, 5, -1), 2) << "clamped after a fixed step too";
}

TEST_F(SteppingKeys, RefValueMovesOneDivisionWhateverTheCount) {
  const double division = Trace().CurrentFormat().ScaleDiv;
  // With a division of zero every expectation below would compare zero with zero and prove
  // nothing.
  ASSERT_GT(division, 0);
  for (int rate : {1, 3, 10}) EXPECT_DOUBLE_EQ(Stepped(KeyId::btRefValue, 0, rate), division) << rate;
  for (int rate : {-1, -10}) EXPECT_DOUBLE_EQ(Stepped(KeyId::btRefValue, 0, rate), -division) << rate;
}

TEST_F(SteppingKeys, TimeDomainStartAndSpanStayWithinTheAliasFreeRange) {
  const double a = Trace().TimeDomain().GetAliasFreeRange();
  ASSERT_GT(a, 0);
  // The start value already lies on the limit, so a hundred steps outwards must leave it there.
  // The result is rounded to five significant digits, and the expected value has to be rounded the
  // same way.
  EXPECT_DOUBLE_EQ(Stepped(KeyId::btTransformStart, a, 100), RoundToSignificant(5, a));
  EXPECT_DOUBLE_EQ(Stepped(KeyId::btTransformStop, -a, -100), RoundToSignificant(5, -a));
  // A span may reach 2a, the distance from -a to a, and its lower end is 0 rather than -a.
  EXPECT_DOUBLE_EQ(Stepped(KeyId::btGatingSpan, 2 * a, 100), RoundToSignificant(5, 2 * a));
  EXPECT_DOUBLE_EQ(Stepped(KeyId::btGatingSpan, 0, -100), 0);
}

TEST_F(SteppingKeys, TheServiceKeysSwitchTheirPortAndTheDelayOverride) {
  Click(KeyId::btVXTPortLOEnable);
  EXPECT_TRUE(service.a.VxtLoControl);
  Click(KeyId::btVXTLOPort2);
  // The array begins with port 2, so the key of port 2 sets index 0.
  EXPECT_TRUE(service.a.VxtPortLo[0]);
  EXPECT_FALSE(service.a.VxtPortLo[1]) << "the second port key is port 2's";
  Click(KeyId::btUltimateDelayEnable);
  EXPECT_TRUE(service.a.SynthDelayState);
  Edit(KeyId::btUltimateDelayValue).OnSetValue(3e-7);
  EXPECT_DOUBLE_EQ(Edit(KeyId::btUltimateDelayValue).OnGetValue(), 3e-7);
  // One step adds 1e-7 to 3e-7. The small tolerance allows for the rounding of these decimals in
  // binary.
  EXPECT_NEAR(Stepped(KeyId::btUltimateDelayValue, 3e-7, 1), 4e-7, 1e-15) << "one point-time quantum";
}

TEST_F(SteppingKeys, AModelWithoutAQuantumLeavesTheValue) {
  // A quantum of zero offers no grid to step along, so the value has to come back exactly as it
  // went in, hence EXPECT_EQ without a tolerance.
  swept.device.DelayStep = 0;
  EXPECT_EQ(Stepped(KeyId::btDelay, 1e-6, 1), 1e-6);
  EXPECT_EQ(Stepped(KeyId::btUltimateDelayValue, 2e-6, -1), 2e-6);
  double nan = std::nan("");
  // The rule is called directly here, with default step sizes in place of a module. NaN is unequal
  // even to itself, so the result is checked with isnan.
  StepPoints(StepSizesOrDefaults(nullptr), nan, 1, swept.device);
  EXPECT_TRUE(std::isnan(nan)) << "no value is made up from no number";
}

TEST_F(SteppingKeys, TheRightButtonOpensTheStepSizeDialogOfTheKeysQuantity) {
  int popups = 0;
  // A counter replaces the handler that shows the menu, so a press can be observed without a real
  // popup.
  main->Controllers().Menus().ShowStepSizeMenu = [&](int, int) { ++popups; };
  // The quantity behind the Start key depends on the sweep type. In a power sweep it is the entry
  // StepKey(0, 3), so the type is set before the press that picks the entry.
  Range().Plan().SetSweepType(kSweepPow);
  TKivEditButton& start = Edit(KeyId::btStart);
  start.OnMouseDown(start, TMouseButton::Left, {}, 4, 4);
  EXPECT_EQ(popups, 0);
  start.OnMouseDown(start, TMouseButton::Right, {}, 4, 4);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(main->Controllers().Menus().StepSizeTag(), StepKey(0, 3));
  // The dialog is opened for the tag stored by the last right press, not for a key passed in.
  main->Controllers().Menus().OpenStepSizeDialog();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], steps.Find(StepKey(0, 3))->name + " Step");
  // Another key keeps its own quantity until the next right press.
  Edit(KeyId::btPoints).OnMouseDown(Edit(KeyId::btPoints), TMouseButton::Right, {}, 0, 0);
  EXPECT_EQ(main->Controllers().Menus().StepSizeTag(), kPointsStepKey);
}

TEST_F(SteppingKeys, TheAdapterDelayIsEnteredAndShownInItsUnit) {
  Click(KeyId::btAdapterUnit);
  ASSERT_EQ(Cal().Setup().AdapterUnit, 1);
  TKivEditButton& delay = Edit(KeyId::btAdapterLength);
  delay.OnSetValue(1);
  // In unit 1 the entry is a length in metres, and the model stores the time: length times the
  // root of the permittivity, divided by the speed of light. With a permittivity of 1, one metre
  // would be stored as about 3.336e-9 s.
  EXPECT_NEAR(Cal().Setup().AdapterDelay, std::sqrt(Cal().Setup().AdapterEpsilon) / 299792458.0, 1e-20);
  EXPECT_DOUBLE_EQ(delay.OnGetValue(), 1);
  // The thru key works on the same setting as the adapter key, so this press turns the unit back
  // from 1 to 0.
  Click(KeyId::btThruUnit);
  EXPECT_EQ(Cal().Setup().AdapterUnit, 0);
  EXPECT_DOUBLE_EQ(delay.OnGetValue(), RoundToSignificant(6, Cal().Setup().AdapterDelay)) << "seconds pass unchanged";
  Click(KeyId::btAdapterMedia);
  EXPECT_EQ(Cal().Setup().AdapterMedia, 1);
  Click(KeyId::btThruMedia);
  EXPECT_EQ(Cal().Setup().AdapterMedia, 0);
}

TEST_F(SteppingKeys, RadioKeysPassTheirPositionAndReturn) {
  Click(KeyId::btARPort2);
  // Positions count from zero: the key of port 2 stores 1, and the third distance unit below
  // stores 2.
  EXPECT_EQ(Cal().Setup().F1Port, 1);
  EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbAdapterRemoval).Topmost());
  Click(KeyId::btEDDistUnits3);
  EXPECT_EQ(Trace().Settings().EDDistUnits, 2);
  EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbElectricalDelay).Topmost());
  Click(KeyId::btEDMedia);
  EXPECT_EQ(Trace().Settings().EDMedia, 1);
  // The starting state is read rather than assumed, since the key only turns it over.
  const bool imd = Range().Raw().GetImdRejection();
  Click(KeyId::btRejectIMD);
  EXPECT_NE(Range().Raw().GetImdRejection(), imd);
}

struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    // Returning the default button lets code that waits for an answer run on, so one unexpected
    // box does not stop the loop over the keys.
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> texts;
};

// Before any channel exists (or after a remote command removed the model a page shows) every
// key of the feature ends without a crash and without an error box.
TEST(SteppingKeysWithoutChannels, EveryKeyEndsQuietly) {
  RecordedBoxes boxes;
  SetMessageBoxPresenter(&boxes);
  {
    // The window is built with no modules at all, so no channel or device stands behind the keys.
    // The inner block destroys it while the recorder is still installed, so a box raised during
    // teardown counts too.
    TMain main(MainWindowModules{}, true);
    for (const KeyRow& row : kKeyRows) {
      const bool own = KeyActionRowOf(row.action).feature == KeyFeature::stepping;
      const bool popup = row.mouseDown != KeyAction::None;
      // A row is tried if it belongs to the stepping feature, opens the right-button popup or has
      // an increment handler; the rest are skipped.
      if (!own && !popup && !KeyActions().Get(row.action).increment) continue;
      // The CW time calibration asks its own question before it measures.
      if (row.action == KeyAction::btCWTimeCalClick) continue;
      SCOPED_TRACE(row.name);
      TKivSpeedButton& key = main.Controllers().SoftKeys().Pages().Key(KeyIdOf(row));
      // Plain keys are pressed. Value keys go through their getter, increment and right press
      // instead, each only if it is set, and no editor is opened.
      auto* edit = dynamic_cast<TKivEditButton*>(&key);
      if (!edit) {
        key.Execute();
        continue;
      }
      double value = 1;
      if (edit->OnGetValue) value = edit->OnGetValue();
      if (edit->OnIncrement) edit->OnIncrement(value, 1);
      if (edit->OnMouseDown) edit->OnMouseDown(*edit, TMouseButton::Right, {}, 0, 0);
    }
  }
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  // The presenter is a plain pointer to a local object and must be withdrawn before that object
  // goes out of scope.
  SetMessageBoxPresenter(nullptr);
}

TEST_F(SteppingKeys, TheTouchstoneTypeQueryNamesTheWindowsType) {
  main->Analyzer().SetTouchstoneType(0);
  EXPECT_EQ(main->Controllers().Touchstone().GetTouchstoneTypeText(), "S1P");
  main->Analyzer().SetTouchstoneType(1);
  EXPECT_EQ(main->Controllers().Touchstone().GetTouchstoneTypeText(), "S2P");
}

// The type is one less than the port count, so 0 gives S1P and 3 gives S4P. The values 4 and -1
// lie just outside either end.
TEST(TouchstoneTypeText, NamesTheFourTypesAndNothingElse) {
  const struct {
    int type;
    const char* text;
  } cases[] = {{0, "S1P"}, {1, "S2P"}, {2, "S3P"}, {3, "S4P"}, {4, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(TouchstoneTypeText(c.type), c.text) << c.type;
}

}  // namespace
}  // namespace orbel::test
