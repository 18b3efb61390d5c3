// The marker keys pressed on the main window's pages, checked on the markers of the active
// trace: adding and removing markers, the searches on known data, the bandwidth type, the
// marker choice pages and the typed digits that must not overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/marker_properties.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {
namespace marker_keys_test {

// Ten gaps between eleven points divide the 1 GHz span into 100 MHz steps, so StimulusOf only
// holds for this count and the plan set in the fixture.
constexpr int kPoints = 11;
// The stimuli of the points: 1 GHz to 2 GHz in steps of 100 MHz.
double StimulusOf(int i) { return 1e9 + 1e8 * i; }

// Builds a main window over real channels without the rest of the program. The views and the
// window work on raw pointers into the other members, so construction and teardown follow a strict
// order.
class MarkerKeys : public ::testing::Test {
protected:
  MarkerKeys() {
    platform::installMainLoop(&loop);
    std::vector<TChannel*> list;
    for (int i = 0; i < kMaxChannelCount; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, nullptr));
      TScanRange& r = *channels.back()->ScanRange;
      r.Plan().ChannelIndex = i;
      r.Plan().SetStartFrequency(1e9, true);
      r.Plan().SetStopFrequency(2e9, true);
      r.Plan().SetPoints(kPoints);
      list.push_back(channels.back().get());
    }
    // The views get raw pointers; the channels vector stays the owner and has to outlive them.
    views = std::make_unique<ChannelsInUse>(list, 2);
    InstallChannelViews(views.get());
    session.channels = views.get();
    MainWindowModules m;
    m.context = &session;
    m.markers = &properties;
    // The window comes last because its modules point at the session, the views behind it and the
    // marker properties.
    main = std::make_unique<TMain>(std::move(m), true);
    // Stands in for the stimulus editor: instead of opening anything it notes which marker was
    // active at that moment, so a test can tell both whether and for which marker the editor was
    // asked for.
    main->EditActiveMarkerStimulus = [this] { edited.push_back(Set().ActiveMarkerIndex()); };
  }
  // Takes things down in reverse: the window while its views still exist, the installed pointer
  // before the views it points to, the views before their channels, and the loop at the end.
  ~MarkerKeys() override {
    main.reset();
    InstallChannelViews(nullptr);
    views.reset();
    channels.clear();
    platform::installMainLoop(nullptr);
  }

  // Presses a key on its page, as the user does.
  void Press(KeyId id) {
    // The page is found from the key's own row, so tests name only the key and a key that moves to
    // another page needs no change here.
    main->Controllers().SoftKeys().Pages().Page(KeyRowOf(id).page).SetTopmost(true);
    main->Controllers().SoftKeys().Pages().Key(id).Execute();
  }
  // The cast is to a reference, so a key that is not an edit key throws std::bad_cast and fails
  // the test instead of yielding a null pointer.
  TKivEditButton& ValueKey(KeyId id) { return dynamic_cast<TKivEditButton&>(main->Controllers().SoftKeys().Pages().Key(id)); }
  // Looked up on each call rather than cached, so it follows a change of the active channel or
  // trace.
  TTrace& Trace() { return GetActiveTraceOfActiveChannel(); }
  TMarkers& Set() { return Trace().Markers(); }
  // The indexes come out in ascending order, so expected lists must be written ascending too.
  std::vector<int> EnabledMarkers() {
    std::vector<int> on;
    for (int i = 0; i < TMarkers::kMarkerCount; ++i)
      if (Set().Marker(i).Enabled) on.push_back(i);
    return on;
  }
  // Only switches on; markers that are already enabled stay so, and a test that needs an exact set
  // has to clear the old one first.
  void EnableMarkers(const std::vector<int>& markers) {
    for (int i : markers) SetMarkerEnabled(Trace(), i, true);
  }
  // Every S-parameter of the active channel, in dB at the points (the log-magnitude format
  // shows them).
  void SetDb(const std::vector<double>& db) {
    // Each point becomes a real and imaginary pair with a zero imaginary part. With 10^(dB/20),
    // -20 dB gives 0.1 and 0 dB gives 1, so db needs one entry per point and values ends up twice
    // as long.
    std::vector<double> values;
    for (double v : db) {
      values.push_back(std::pow(10.0, v / 20.0));
      values.push_back(0.0);
    }
    TChannel& c = GetActiveChannel();
    // All four parameters get the same data, so the result does not depend on which one a trace
    // shows.
    for (int r = 0; r < 2; ++r)
      for (int q = 0; q < 2; ++q) c.ScanRange->SetMeasuredData(r, q, values);
    // The traces are recalculated here so that the searches and scaling that follow work on the
    // new data.
    for (int t = 0; t < c.TraceCount(); ++t) AsTrace(c.Trace(t)).RecalculateAll();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  // Installed by a member initializer, so the parts are already in place when the constructor body
  // creates the channels.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
  AnalyzerContext session;  // the window's keys work on the views
  TMarkerProperties properties;
  std::unique_ptr<TMain> main;
  std::vector<int> edited;  // the active marker each time the stimulus editor opened
};

TEST_F(MarkerKeys, AddRemoveAndReferenceKeysChangeTheSetAndOpenTheEditorOfTheNewMarker) {
  // Markers 0 to 14, the data markers; the reference is number 15 and is counted apart from them.
  std::vector<int> all;
  for (int i = 0; i < TMarkers::kReferenceMarker; ++i) all.push_back(i);
  std::vector<int> allAndReference = all;
  allAndReference.push_back(TMarkers::kReferenceMarker);
  // The edited column lists the expected editor openings. An empty list means the key must not
  // open it, as when adding with no free marker or when removing.
  const struct {
    const char* name;
    std::vector<int> before;
    KeyId key;
    std::vector<int> after;
    std::vector<int> edited;
  } cases[] = {
      {"add the first free", {0, 1}, KeyId::btMarkerAdd, {0, 1, 2}, {2}},
      {"add beside the reference", {15}, KeyId::btMarkerAdd, {0, 15}, {0}},
      {"add with all in use", all, KeyId::btMarkerAdd, all, {}},
      {"remove the last data marker", {0, 1, 2, 15}, KeyId::btMarkerDelete, {0, 1, 15}, {}},
      {"remove with none", {15}, KeyId::btMarkerDelete, {15}, {}},
      {"remove all, the reference too", allAndReference, KeyId::btMarkerDelAll, {}, {}},
      {"reference on", {0}, KeyId::btRefMarker, {0, 15}, {15}},
      {"reference off", {0, 15}, KeyId::btRefMarker, {0}, {}},
      {"select next", {0, 1}, KeyId::btMarkerNext, {0, 1}, {1}},
      {"select next with none", {}, KeyId::btMarkerNext, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left. The expected lists rely on marker 0 taking the higher data
    // markers with it: after {0, 1, 2} the next case expects just {0, 15}. The reference has to be
    // switched off separately.
    SetMarkerEnabled(Trace(), 0, false);
    SetMarkerEnabled(Trace(), TMarkers::kReferenceMarker, false);
    EnableMarkers(c.before);
    // A known starting point: selecting next from 0 gives 1, and removing takes marker 2 although
    // marker 0 is active.
    Set().SetActiveMarker(0);
    // Emptied after the setup, so only openings caused by the key itself count.
    edited.clear();
    Press(c.key);
    EXPECT_EQ(EnabledMarkers(), c.after);
    EXPECT_EQ(edited, c.edited);
  }
}

TEST_F(MarkerKeys, SearchKeysPutTheActiveMarkerOnTheKnownExtremes) {
  // A peak of 0 dB at point 7, the lowest point at point 2.
  SetDb({-10, -12, -30, -20, -14, -8, -4, 0, -5, -9, -11});
  EnableMarkers({0, 1});
  const struct {
    KeyId key;
    int point;
  } cases[] = {{KeyId::btMarkerMax, 7}, {KeyId::btMarkerMin, 2}, {KeyId::btMaxPeak, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyRowOf(c.key).name);
    // Back to point 5, which is neither extreme, so a key that does nothing cannot pass on the
    // position left by the case before.
    Set().Marker(1).SetStimulus(StimulusOf(5));
    // Key names count markers from 1 and the set from 0, so Marker2 is index 1.
    Press(KeyId::btActivateMarker2);
    ASSERT_EQ(Set().ActiveMarkerIndex(), 1);
    Press(c.key);
    EXPECT_DOUBLE_EQ(Set().Marker(1).GetStimulus(), StimulusOf(c.point));
  }
}

// A new trace starts as band pass, so the first press gives notch; the third press shows that the
// cycle closes.
TEST_F(MarkerKeys, BandwidthTypeAlternatesBandPassAndNotch) {
  std::vector<int> types;
  for (int i = 0; i < 3; ++i) {
    Press(KeyId::btBandwidthType);
    types.push_back(Set().BandwidthType);
  }
  EXPECT_EQ(types, (std::vector<int>{kBandwidthNotch, kBandwidthBandPass, kBandwidthNotch}));
}

// Every marker choice page, its later keys included ("Marker 10" to "Ref Marker"): the key's
// marker is stored and the function's page comes back.
TEST_F(MarkerKeys, MarkerChoiceKeysSelectTheirMarkerAndReturnToTheirFunction) {
  // The field is a pointer to member, so one loop can check seven settings. Numbers in key names
  // are one higher than the stored index: Mkr10 stores 9 and Mkr16 stores 15, the reference.
  const struct {
    KeyId key;
    int marker;
    int TraceMarkerSetSettings::*field;
    PageId back;
  } cases[] = {
      {KeyId::btPassbandStopMkr10, 9, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr11, 10, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr12, 11, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr13, 12, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr14, 13, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr15, 14, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStopMkr16, 15, &TraceMarkerSetSettings::PassbandStop, PageId::bbRFFilterStats},
      {KeyId::btPassbandStartMkr12, 11, &TraceMarkerSetSettings::PassbandStart, PageId::bbRFFilterStats},
      {KeyId::btStopbandStartMkr16, 15, &TraceMarkerSetSettings::StopbandStart, PageId::bbRFFilterStats},
      {KeyId::btStopbandStopMkr5, 4, &TraceMarkerSetSettings::StopbandStop, PageId::bbRFFilterStats},
      {KeyId::btStatStartMarker10, 9, &TraceMarkerSetSettings::StatStart, PageId::bbStatistics},
      {KeyId::btStatStopMarker16, 15, &TraceMarkerSetSettings::StatStop, PageId::bbStatistics},
      {KeyId::btFlatnessStartMkr3, 2, &TraceMarkerSetSettings::FlatnessStart, PageId::bbFlatness},
      {KeyId::btFlatnessStopMkr15, 14, &TraceMarkerSetSettings::FlatnessStop, PageId::bbFlatness},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyRowOf(c.key).name);
    Press(c.key);
    // Rows sharing a field name different markers, so a value left by an earlier row cannot
    // satisfy this check.
    EXPECT_EQ(Set().*c.field, c.marker);
    EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(c.back).Topmost());
  }
}

// Typed digits are clamped to the settings' ranges before they become integers; a NaN changes
// nothing. The readout positions are whole percent of 0..1.
TEST_F(MarkerKeys, TypedValuesAreClampedOrIgnoredAndNeverOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The rows depend on their order, since a NaN row expects the value left by the row before it.
  // Stimulus precision runs from 5 to 13 and response precision from 3 to 8; 9.9 is cut to 9, not
  // rounded to 10.
  const struct {
    KeyId key;
    double typed;
    double shown;
  } cases[] = {
      {KeyId::btStimulusPrecision, 1e300, 13}, {KeyId::btStimulusPrecision, -1e300, 5},
      {KeyId::btStimulusPrecision, 9.9, 9},    {KeyId::btStimulusPrecision, nan, 9},
      {KeyId::btResponsePrecision, 1e300, 8},  {KeyId::btResponsePrecision, -1e300, 3},
      {KeyId::btResponsePrecision, nan, 3},    {KeyId::btMarkerXPos, 150, 100},
      {KeyId::btMarkerXPos, 25.4, 25},         {KeyId::btMarkerXPos, nan, 25},
      {KeyId::btMarkerYPos, -1e300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(KeyRowOf(c.key).name) + " " + std::to_string(c.typed));
    TKivEditButton& key = ValueKey(c.key);
    key.OnSetValue(c.typed);
    EXPECT_EQ(key.OnGetValue(), c.shown);
  }
  // Read from the properties object handed to the window, which shows that the keys changed the
  // model and not just their own display.
  EXPECT_EQ(properties.StimulusPrecision(), 9);
  EXPECT_EQ(properties.ResponsePrecision(), 3);
}

TEST_F(MarkerKeys, StepsFollowEachValuesRule) {
  // Peak excursion moves by 0.25 in the direction of the rate, whatever its size: -3 turns 1 into
  // 0.75. The bandwidth value moves by 0.1 per unit of rate and lands on whole tenths, so -3.04
  // with -2 gives -3.2.
  const struct {
    KeyId key;
    double from;
    int rate;
    double to;
  } cases[] = {
      {KeyId::btPeakExcursion, 1, 1, 1.25},  {KeyId::btPeakExcursion, 1, -3, 0.75},
      {KeyId::btBWValue, -3, 1, -2.9},       {KeyId::btBWValue, -3.04, -2, -3.2},
      {KeyId::btStimulusPrecision, 8, 5, 9}, {KeyId::btResponsePrecision, 5, -1, 4},
      {KeyId::btMarkerXPos, 10, 1, 11}, {KeyId::btMarkerXPos, 10, -1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(KeyRowOf(c.key).name) + " " + std::to_string(c.from));
    TKivEditButton& key = ValueKey(c.key);
    ASSERT_TRUE(key.OnIncrement);
    double value = c.from;
    // The handler changes the local value in place, so each row starts from its own from.
    key.OnIncrement(value, c.rate);
    EXPECT_NEAR(value, c.to, 1e-12);
  }
}

TEST_F(MarkerKeys, AlignmentKeysPassTheirPositionAndHorizontalNeedsCoupledMarkers) {
  TChannel& c = GetActiveChannel();
  // The row before the last leaves the alignment at none, so the last one shows that the
  // horizontal key without coupling does not set it. The properties page is still expected to
  // return.
  const struct {
    bool coupled;
    KeyId key;
    int align;
  } cases[] = {{true, KeyId::btMarkerVertAlign, kMarkerAlignVertical},
               {true, KeyId::btMarkerHorzAlign, kMarkerAlignHorizontal},
               {true, KeyId::btMarkerAlignOFF, kMarkerAlignNone},
               {false, KeyId::btMarkerHorzAlign, kMarkerAlignNone}};
  for (const auto& k : cases) {
    SCOPED_TRACE(KeyRowOf(k.key).name);
    c.SetMarkersCoupled(k.coupled);
    Press(k.key);
    EXPECT_EQ(c.MarkerAlign, k.align);
    EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbMarkerProperties).Topmost());
  }
}

// The "All" keys act on every trace of the active channel and on no other channel.
TEST_F(MarkerKeys, AllKeysActOnEveryTraceOfTheActiveChannelOnly) {
  // The second trace has to exist before SetDb, which recalculates only the traces present at that
  // time.
  GetActiveChannel().SetTraceCount(2);
  SetDb({-10, -12, -30, -20, -14, -8, -4, 0, -5, -9, -11});
  TTrace& other = AsTrace(GetChannel(1).Trace(0));
  std::vector<TTrace*> own = {&AsTrace(GetActiveChannel().Trace(0)), &AsTrace(GetActiveChannel().Trace(1))};
  for (TTrace* t : own) {
    SetMarkerEnabled(*t, 0, true);
    t->Markers().Marker(0).SetTargetLine(true);
  }
  SetMarkerEnabled(other, 0, true);
  other.Markers().Marker(0).SetTargetLine(true);
  // Copied as numbers before the keys are pressed, because the formats are read again afterwards
  // for comparison.
  const double otherScale = other.CurrentFormat().ScaleDiv;
  std::vector<double> before;
  for (TTrace* t : own) before.push_back(t->CurrentFormat().ScaleDiv);

  Press(KeyId::btAutoScaleAll);
  Press(KeyId::btAllTargetOFF);
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(i);
    // Only a change is checked, not the new scale; the data spans 30 dB so that scaling has
    // something to adapt to.
    EXPECT_NE(own[i]->CurrentFormat().ScaleDiv, before[i]);
    EXPECT_FALSE(own[i]->Markers().Marker(0).TargetLine);
  }
  EXPECT_EQ(other.CurrentFormat().ScaleDiv, otherScale);
  EXPECT_TRUE(other.Markers().Marker(0).TargetLine);
}

}  // namespace marker_keys_test
}  // namespace
}  // namespace orbel::test
