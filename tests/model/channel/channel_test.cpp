// The channel: its traces and their parameters, measurement requests, marker couplings, cable
// correction, the reactions to the scan range's change flags and sweep events, the status
// summaries and its own keys in state files.
#include <gtest/gtest.h>

#include "model/channel_fixture.h"
#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "support/scoped_install.h"

namespace orbel {
namespace {

using test::ChannelFixture;

// Receiver and source count from 0, so S21 is {1, 1, 0}: kind 1, receiver 1, source 0.
struct Param {
  int kind, receiver, source;
};

// The count is asserted first because the loop indexes the wanted list by the channel's own count.
// A failed assertion leaves only this helper; the calling test goes on.
void ExpectTraces(const TChannel& c, const std::vector<Param>& want) {
  ASSERT_EQ(c.TraceCount(), static_cast<int>(want.size()));
  for (int i = 0; i < c.TraceCount(); ++i) {
    const ChannelTrace& t = c.Trace(i);
    EXPECT_EQ(t.Kind(), want[static_cast<size_t>(i)].kind) << "trace " << i;
    EXPECT_EQ(t.Receiver(), want[static_cast<size_t>(i)].receiver) << "trace " << i;
    EXPECT_EQ(t.Source(), want[static_cast<size_t>(i)].source) << "trace " << i;
    EXPECT_EQ(t.Index(), i);
  }
}

TEST(Channel, NewChannelHasOneActiveS11TraceAndTheDefaults) {
  ChannelFixture f;
  const TChannel& c = *f.channel;
  ExpectTraces(c, {{1, 0, 0}});
  EXPECT_EQ(c.ActiveTraceIndex, 0);
  EXPECT_TRUE(c.MarkersCoupled);
  EXPECT_TRUE(c.MarkersSearchRangeCoupled);
  EXPECT_TRUE(c.MarkerActiveOnly);
  EXPECT_EQ(c.GetMarkerAlignText(), "NONE");
  EXPECT_FALSE(c.CableCorrection);
  EXPECT_EQ(c.VelocityFactor, 1.0);
  EXPECT_EQ(c.CoaxLoss, 0.0);
  EXPECT_EQ(c.LossFrequency, 1e9);
  EXPECT_EQ(c.SelectedCable, -1);
  EXPECT_EQ(c.CableName, "Not Def");
  EXPECT_FALSE(c.Enabled);
  // The channel already has its S11 trace but isn't enabled, so no receiver and source pair may be
  // requested yet.
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(r, s), 0);
}

TEST(Channel, TraceCountIsClampedAndNewTracesCycleThroughTheFourSParameters) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetTraceCount(4);
  // The receiver changes fastest: trace i gets receiver i % 2 and source (i / 2) % 2, so trace 2
  // is receiver 0 with source 1, which is S12.
  ExpectTraces(c, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}});
  c.SetActiveTrace(3);
  c.SetTraceCount(2);
  // Trace 3 was active and is gone with the cut to two traces, so the active index drops to the
  // last one left. The same rule gives 0 below, where a count of 0 is raised to 1.
  EXPECT_EQ(c.ActiveTraceIndex, 1);
  c.SetTraceCount(0);
  EXPECT_EQ(c.TraceCount(), 1);
  EXPECT_EQ(c.ActiveTraceIndex, 0);
  c.SetTraceCount(20);
  EXPECT_EQ(c.TraceCount(), 16);
}

TEST(Channel, SameTraceCountOnlyLeavesTheMaximizedLayout) {
  ChannelFixture f;
  f.channel->SetTraceCount(1);
  EXPECT_EQ(f.window.maximizeCalls, 0);
  EXPECT_EQ(f.window.changed, 0);
  // An unchanged count normally does nothing. Only when a trace is maximized does the call restore
  // the layout, and then it reports one change.
  f.window.maximized = true;
  f.channel->SetTraceCount(1);
  EXPECT_FALSE(f.window.maximized);
  EXPECT_EQ(f.window.changed, 1);
  EXPECT_EQ(f.channel->TraceCount(), 1);
}

TEST(Channel, TraceMeasurementBeyondTheListFillsTheGapFirst) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  // The channel starts with one trace, so indices 1 to 4 are filled from the S-parameter cycle,
  // where trace 4 starts over at S11, and only index 5 gets the requested kind.
  c.SetTraceMeasurement(5, 4, 1, 0);
  ExpectTraces(c, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}, {1, 0, 0}, {4, 1, 0}});
  // An index inside the list changes that trace in place and adds none.
  c.SetTraceMeasurement(1, 2, 0, 1);
  EXPECT_EQ(c.Trace(1).Kind(), 2);
  EXPECT_EQ(c.Trace(1).Source(), 1);
}

TEST(Channel, RefusedTraceMeasurementChangesNothing) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  // The bad values are a kind that isn't a single bit, a receiver past the two ports and a
  // negative source. Index 4 would need new traces, so finding only the first trace afterwards
  // shows that the values are checked before the list grows.
  for (const Param p : {Param{3, 0, 0}, Param{1, 2, 0}, Param{1, 0, -1}}) {
    try {
      c.SetTraceMeasurement(4, p.kind, p.receiver, p.source);
      FAIL() << "accepted kind " << p.kind;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 208);
    }
    ExpectTraces(c, {{1, 0, 0}});
  }
}

// Kinds are single bits that are combined for each receiver and source pair. Traces 0 and 3 share
// the pair (0, 0), so its request is 1 | 4 = 5, and disabling the channel takes all requests back
// to 0.
TEST(Channel, EnabledChannelRequestsTheUnionOfItsTracesKinds) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetTraceMeasurement(1, 1, 1, 0);  // S21
  c.SetTraceMeasurement(2, 8, 0, 1);  // power sensor at source 1
  c.SetTraceMeasurement(3, 4, 0, 0);  // test receiver 0 of source 0
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(0, 0), 0) << "a disabled channel asks for nothing";
  c.SetEnabled(true);
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(0, 0), 1 | 4);
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(1, 0), 1);
  // The power sensor trace was set with receiver 0 and source 1, yet its request lands at (1, 1):
  // for kind 8 the source decides both indices, which is why (0, 1) stays empty.
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(1, 1), 8);
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(0, 1), 0);
  c.SetEnabled(false);
  EXPECT_EQ(c.ScanRange->Raw().MeasurementRequest(0, 0), 0);
}

// Alignment 0 is vertical, 1 horizontal and 2 none. Horizontal lasts only while the markers are
// coupled: asking for it uncoupled gives 2, and uncoupling while it is set drops it to 2 as well.
TEST(Channel, MarkerAlignmentNeedsCoupledMarkersForHorizontal) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetMarkersCoupled(false);
  c.SetMarkerAlign(1);
  EXPECT_EQ(c.MarkerAlign, 2);
  c.SetMarkersCoupled(true);
  c.SetMarkerAlign(1);
  EXPECT_EQ(c.MarkerAlign, 1);
  c.SetMarkersCoupled(false);
  EXPECT_EQ(c.MarkerAlign, 2);

  c.SetMarkersCoupled(true);
  // Letter case is ignored. Unknown and empty texts select none, and so does HO, which is too
  // short to count as horizontal.
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"hOrizontal", 1}, {"vert", 0}, {"NONE", 2}, {"diagonal", 2}, {"", 2}, {"HO", 2}};
  for (const Case& k : cases) {
    c.SetMarkerAlignText(k.text);
    EXPECT_EQ(c.MarkerAlign, k.want) << k.text;
  }
}

TEST(Channel, CoupledMarkersFollowTheChangedMarker) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetTraceCount(3);
  PlainMarker& m = f.Trace(1).Markers().Marker(2);
  m.Enabled = true;
  m.Stimulus = 2.5e9;
  // A reported change copies both the switch and the stimulus to the marker with the same index in
  // each of the other traces.
  c.ObjectChanged(m);
  for (int t : {0, 2}) {
    EXPECT_TRUE(f.Trace(t).Markers().Marker(2).Enabled);
    EXPECT_EQ(f.Trace(t).Markers().Marker(2).Stimulus, 2.5e9);
  }
  // Dragging moves the others without switching them and without a change report.
  f.Trace(0).Markers().Marker(2).Enabled = false;
  // Taken before the move, so the later comparison shows that dragging asks for a repaint but adds
  // no change report.
  const int changes = f.window.changed;
  m.Stimulus = 2.7e9;
  c.MarkerMoved(m);
  EXPECT_EQ(f.Trace(0).Markers().Marker(2).Stimulus, 2.7e9);
  EXPECT_FALSE(f.Trace(0).Markers().Marker(2).Enabled);
  EXPECT_EQ(f.window.changed, changes);
  EXPECT_GT(f.window.repaints, 0);
  // A marker switched off closes the editor that edits it.
  m.Enabled = false;
  c.ObjectChanged(m);
  ASSERT_EQ(f.window.closedEditors.size(), 1u);
  EXPECT_EQ(f.window.closedEditors[0], &m);

  // Uncoupled markers stay apart.
  c.SetMarkersCoupled(false);
  m.Stimulus = 1e9;
  c.ObjectChanged(m);
  // 2.7e9 is the value left by the earlier drag; the new 1e9 must stay with trace 1 alone.
  EXPECT_EQ(f.Trace(2).Markers().Marker(2).Stimulus, 2.7e9);
}

TEST(Channel, NewTracesAndRecoupledTracesTakeTheActiveTracesMarkers) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  PlainMarkerSet& a = f.Trace(0).Markers();
  a.Marker(4).Enabled = true;
  a.Marker(4).Stimulus = 1.5e9;
  a.ActiveMarker = 4;
  a.Discrete = true;
  // The new trace takes over the whole marker state of the active trace 0, including the active
  // marker and the discrete setting, not just the enabled markers.
  c.SetTraceCount(2);
  EXPECT_TRUE(f.Trace(1).Markers().Marker(4).Enabled);
  EXPECT_EQ(f.Trace(1).Markers().Marker(4).Stimulus, 1.5e9);
  EXPECT_EQ(f.Trace(1).Markers().ActiveMarker, 4);
  EXPECT_TRUE(f.Trace(1).Markers().Discrete);

  c.SetMarkersCoupled(false);
  // These fields are set directly, without a change report, so trace 1 can only get the new values
  // when the couplings are switched on again.
  a.Marker(4).Stimulus = 2e9;
  a.SearchStart = 1e9;
  c.SetMarkersCoupled(true);
  EXPECT_EQ(f.Trace(1).Markers().Marker(4).Stimulus, 2e9);
  // The search range has a coupling of its own, so it is switched off and on separately before its
  // start is checked.
  c.SetMarkerSearchRangeCoupled(false);
  c.SetMarkerSearchRangeCoupled(true);
  EXPECT_EQ(f.Trace(1).Markers().SearchStart, 1e9);
}

TEST(Channel, CableValuesAreClampedAndSetByHandForgetTheCable) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  // The setter and field are member pointers, so one loop covers all three values. The velocity
  // factor is kept within 0.01 to 1 and the loss frequency within 1 to 9.99e11, while a negative
  // loss is accepted.
  struct Case {
    void (TChannel::*set)(double);
    double in;
    double TChannel::*field;
    double want;
  } cases[] = {
      {&TChannel::SetVelocityFactor, 0.0, &TChannel::VelocityFactor, 0.01},
      {&TChannel::SetVelocityFactor, 2.0, &TChannel::VelocityFactor, 1.0},
      {&TChannel::SetVelocityFactor, 0.66, &TChannel::VelocityFactor, 0.66},
      {&TChannel::SetLossFrequency, 0.0, &TChannel::LossFrequency, 1.0},
      {&TChannel::SetLossFrequency, 5e12, &TChannel::LossFrequency, 9.99e11},
      {&TChannel::SetCoaxLoss, -3.5, &TChannel::CoaxLoss, -3.5},
  };
  f.cables.cables = {{"RG-58", 0.7, 0.5, 2e9}};
  for (const Case& k : cases) {
    // Each round selects the cable anew; otherwise only the first setter would have a selection to
    // forget.
    c.SelectCable(0);
    EXPECT_EQ(c.CableName, "RG-58");
    (c.*k.set)(k.in);
    EXPECT_EQ(c.*k.field, k.want);
    EXPECT_EQ(c.SelectedCable, -1);
    EXPECT_EQ(c.CableName, "Not Def");
  }
  // A cable outside the table keeps the present values.
  c.SelectCable(3);
  // The index is remembered even though the table has no such entry. The loss checked next comes
  // from the last case above, so that case has to stay last.
  EXPECT_EQ(c.SelectedCable, 3);
  EXPECT_EQ(c.CoaxLoss, -3.5);
}

// Changing the factor with correction off sends the trace nothing. Switching correction on counts
// as one stimulus change, a new factor as the second, and repeating 0.7 adds no third.
TEST(Channel, CableChangesReachTheTracesOnlyWhileCableCorrectionIsOn) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetVelocityFactor(0.8);
  EXPECT_EQ(f.Trace(0).Calls.stimulus, 0);
  c.SetCableCorrection(true);
  EXPECT_EQ(f.Trace(0).Calls.stimulus, 1);
  c.SetVelocityFactor(0.7);
  EXPECT_EQ(f.Trace(0).Calls.stimulus, 2);
  c.SetVelocityFactor(0.7);
  EXPECT_EQ(f.Trace(0).Calls.stimulus, 2);
}

TEST(Channel, ChangeFlagsOfTheScanRangeReachTheTracesAndTheCalibration) {
  struct Case {
    std::uint32_t flags;
    // The columns are the expected calls. A change of points or point powers clears calibration
    // data and reports a point count, and that report replaces the axis one: powers together with
    // timing give pointCount 1 and axis 0.
    int clears, pointCount, axis, hold;
  } cases[] = {
      {kChangeTiming, 0, 0, 1, 1},
      {kChangePointList, 1, 1, 0, 0},
      {kChangeSetting, 0, 0, 0, 0},
      {kChangeAveraging, 1, 0, 0, 1},
      {kChangePointPowers | kChangeTiming, 1, 1, 0, 1},
      {kChangeSimulator, 0, 0, 0, 1},
      {kChangeMeasRequests, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    // The call counters only grow, so each set of flags needs a fresh channel.
    ChannelFixture f;
    const int changed = f.window.changed;
    f.channel->ScanRange->Plan().Notify(k.flags);
    EXPECT_EQ(f.CalData().clears, k.clears) << std::hex << k.flags;
    EXPECT_EQ(f.Trace(0).Calls.pointCount, k.pointCount) << std::hex << k.flags;
    EXPECT_EQ(f.Trace(0).Calls.axis, k.axis) << std::hex << k.flags;
    EXPECT_EQ(f.Trace(0).Calls.hold, k.hold) << std::hex << k.flags;
    // The window hears of every notification once, even for flags that reach neither the traces
    // nor the calibration, such as the measurement requests.
    EXPECT_EQ(f.window.changed, changed + 1) << std::hex << k.flags;
  }
}

TEST(Channel, SweepEventsReachEveryTrace) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetTraceCount(2);
  c.SetEnabled(true);
  TScanRange& r = *c.ScanRange;
  r.Plan().SetPoints(11);
  TRawPointData rec;
  rec.ref[0] = rec.ref[1] = Complex{1, 0};
  // The arriving points wait in the range until ProcessReadyPoints passes them on. Each trace then
  // sees all 11, but the window repaints once for the batch, not once per point.
  for (int i = 0; i < 11; ++i) r.PointArrived(0, i, rec);
  const int repaints = f.window.repaints;
  r.ProcessReadyPoints();
  EXPECT_EQ(f.Trace(0).Calls.points, 11);
  EXPECT_EQ(f.Trace(1).Calls.points, 11);
  EXPECT_EQ(f.window.repaints, repaints + 1);
  r.FinishSweep();
  EXPECT_EQ(f.Trace(0).Calls.sweepEnd, 1);
  EXPECT_EQ(f.Trace(1).Calls.sweepEnd, 1);
  r.RequestOffsetAdjust();
  EXPECT_EQ(f.window.offsetAdjusts, 1);
}

TEST(Channel, StatusSummariesCountTheRelevantTraces) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  TScanRange& r = *c.ScanRange;
  r.Plan().SetPoints(5);
  c.SetTraceMeasurement(1, 1, 1, 0);  // S21
  // Both traces are S-parameters without a correction, so the state is none. Receiver correction
  // doesn't apply to such traces at all, and that is reported as irrelevant, not as none.
  EXPECT_EQ(c.GetCorrectionState(), kStatusNone);
  EXPECT_EQ(c.GetRcvCorrectionState(), kStatusIrrelevant);
  const int ports[2] = {0, 0};
  // This correction serves S11 and leaves S21 without one, which makes the summary some instead of
  // all.
  r.Corrections().SetCorrection(0, 0, std::make_unique<TCorrRange>(3, ports, r.Plan()));
  r.SetCorrectionEnabled(true);
  EXPECT_EQ(c.GetCorrectionState(), kStatusSome);
  EXPECT_EQ(c.GetCorrectionInterpolation(), 0);
  r.SetPortExtensionsEnabled(true);
  r.SetPortExtension(1, 1e-10);
  EXPECT_EQ(c.GetPortExtensionState(), kStatusSome) << "S21 has port 1 in its path, S11 hasn't";
  r.SetPortExtension(0, 1e-10);
  EXPECT_EQ(c.GetPortExtensionState(), kStatusAll);
  EXPECT_EQ(c.GetPowerCorrectionState(), kStatusNone);
  EXPECT_EQ(c.GetSimulatorState(), kStatusNone);
  // With kinds 2 and 4 no S-parameter trace is left, so the answers swap: the S-parameter
  // correction and the simulator become irrelevant, and receiver correction now applies but is
  // absent.
  c.SetTraceMeasurement(0, 2, 0, 0);
  c.SetTraceMeasurement(1, 4, 1, 0);
  EXPECT_EQ(c.GetCorrectionState(), kStatusIrrelevant);
  EXPECT_EQ(c.GetSimulatorState(), kStatusIrrelevant);
  EXPECT_EQ(c.GetRcvCorrectionState(), kStatusNone);
}

// Keys are written only for values that differ from the defaults. Loading must therefore reset
// each setting whose key is absent, or the old channel's values would survive a recall.
TEST(Channel, SavingANewChannelWritesNoKeysAndLoadingNothingGivesANewChannel) {
  ChannelFixture f;
  TFastIni store;
  f.channel->Save(store, "Channel0", kSaveState);
  for (const char* key : {"ActiveTraceIndex", "MarkersCoupled", "MarkersSearchRangeCoupled", "MarkerActiveOnly",
                          "MarkerAlign", "FunctionDomainCouple", "VelocityFactor", "CoaxLoss", "LossFrequency",
                          "CableCorrection", "SelectedCable", "TraceCount", "BalProperty"})
    EXPECT_FALSE(store.ValueExists("Channel0", key)) << key;
  EXPECT_TRUE(store.SectionExists("Channel0")) << "the scan range marks its section even at defaults";

  // These settings are moved away from their defaults first, so that the load has something to
  // undo.
  TChannel& c = *f.channel;
  c.SetTraceCount(3);
  c.SetActiveTrace(2);
  c.SetMarkersCoupled(false);
  c.SetMarkerActiveOnly(false);
  c.SetVelocityFactor(0.5);
  c.SetCableCorrection(true);
  c.SetBalProperty(true);
  c.SetFunctionDomainCouple(true);
  c.Load(store, "Channel0", kSaveState);
  ExpectTraces(c, {{1, 0, 0}});
  EXPECT_EQ(c.ActiveTraceIndex, 0);
  EXPECT_TRUE(c.MarkersCoupled);
  EXPECT_TRUE(c.MarkerActiveOnly);
  EXPECT_EQ(c.VelocityFactor, 1.0);
  EXPECT_FALSE(c.CableCorrection);
  EXPECT_FALSE(c.BalProperty);
  EXPECT_FALSE(c.FunctionDomainCouple);
}

TEST(Channel, ChannelKeysAndTraceSectionsRoundTrip) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  // Setting trace 2 on a one-trace channel also creates trace 1 as S21, which is why three traces
  // are stored.
  c.SetTraceMeasurement(2, 4, 1, 1);
  c.SetActiveTrace(1);
  c.SetMarkerAlign(1);
  c.SetMarkerSearchRangeCoupled(false);
  c.SetCoaxLoss(0.25);
  c.SetLossFrequency(3e9);
  c.SetBalProperty(true);
  // The calibration data keeps its own state, and this value shows that the channel's save and
  // load include it.
  f.CalData().rcvPowerOffset = -7;
  TFastIni store;
  c.Save(store, "Channel3", kSaveState);
  EXPECT_EQ(store.ReadInteger("Channel3", "TraceCount", 0), 3);
  // Each trace is stored in a subsection of the channel's section, separated by a backslash and
  // numbered from 0.
  EXPECT_EQ(store.ReadInteger("Channel3\\Trace2", "MeasType", 0), 4);

  ChannelFixture g;
  g.channel->Load(store, "Channel3", kSaveState);
  const TChannel& d = *g.channel;
  ExpectTraces(d, {{1, 0, 0}, {1, 1, 0}, {4, 1, 1}});
  EXPECT_EQ(d.ActiveTraceIndex, 1);
  EXPECT_EQ(d.MarkerAlign, 1);
  EXPECT_FALSE(d.MarkersSearchRangeCoupled);
  EXPECT_EQ(d.CoaxLoss, 0.25);
  EXPECT_EQ(d.LossFrequency, 3e9);
  EXPECT_TRUE(d.BalProperty);
  EXPECT_EQ(g.CalData().rcvPowerOffset, -7);
}

TEST(Channel, StoredCableIndexLoadsTheTablesValues) {
  ChannelFixture f;
  f.cables.cables = {{"A", 0.9, 0.1, 1e9}, {"B", 0.66, 1.5, 4e9}};
  TFastIni store;
  // Index 1 selects the second cable, B. Its factor 0.66 and loss 1.5 win over the stored 0.5 and
  // 9, so the order in which the keys are applied matters.
  store.WriteString("Ch", "SelectedCable", "1");
  store.WriteString("Ch", "VelocityFactor", "0.5");
  store.WriteString("Ch", "CoaxLoss", "9");
  f.channel->Load(store, "Ch", kSaveState);
  EXPECT_EQ(f.channel->SelectedCable, 1);
  EXPECT_EQ(f.channel->CableName, "B");
  EXPECT_EQ(f.channel->VelocityFactor, 0.66);
  EXPECT_EQ(f.channel->CoaxLoss, 1.5);
  EXPECT_EQ(f.channel->LossFrequency, 4e9);
}

TEST(Channel, AStoredActiveTraceBeyondTheListIsKeptInside) {
  ChannelFixture f;
  TFastIni store;
  store.WriteString("Ch", "TraceCount", "2");
  store.WriteString("Ch", "ActiveTraceIndex", "7");
  f.channel->Load(store, "Ch", kSaveState);
  // Two traces allow indices 0 and 1, so the stored 7 becomes 1 and not the default 0.
  EXPECT_EQ(f.channel->ActiveTraceIndex, 1);
}

TEST(Channel, ALoadRefusedPartWayLeavesTheChannelAsItWas) {
  ChannelFixture f;
  TChannel& c = *f.channel;
  c.SetTraceMeasurement(1, 2, 1, 0);
  c.SetCoaxLoss(0.5);
  TFastIni store;
  store.WriteString("Ch", "TraceCount", "4");
  store.WriteString("Ch", "CoaxLoss", "2");
  // The refused kind sits in the last of four traces, after a valid count and loss. Neither of
  // those may remain in the channel when the load fails.
  store.WriteString("Ch\\Trace3", "MeasType", "7");
  try {
    c.Load(store, "Ch", kSaveState);
    FAIL() << "a stored kind 7 was accepted";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 208);
  }
  ExpectTraces(c, {{1, 0, 0}, {2, 1, 0}});
  EXPECT_EQ(c.CoaxLoss, 0.5);
}

class CountingHost : public ScanRangeHost {
public:
  void AddRange(TScanRange& r) override {
    ++added;
    r.Raw().OnSweepRequest = [](TRawScanRange&, int) {};
  }
  void RemoveRange(TScanRange& r) override {
    ++removed;
    // Taking the callback away again keeps a range that has left from still calling into this
    // host.
    r.Raw().OnSweepRequest = nullptr;
  }
  int added = 0, removed = 0;
};

TEST(Channel, TheScanRangeJoinsTheSweepEngineForTheChannelsLife) {
  CountingHost host;
  test::ScopedInstall hostSeam{InstallScanRangeHost, &host};
  {
    // The inner block ends the channel's life while the host is still there to count the range's
    // departure.
    ChannelFixture f;
    EXPECT_EQ(host.added, 1);
    EXPECT_TRUE(f.channel->ScanRange->Raw().OnSweepRequest);
  }
  EXPECT_EQ(host.removed, 1);
}

// Counts the traces it makes.
class CountingParts final : public PlainChannelParts {
public:
  // Passing the call on to the base keeps the traces ordinary ones; only the count is added. The
  // override is const, so the counter has to be mutable.
  ChannelTrace& CreateTrace(TChannel& channel, int kind, int receiver, int source) const override {
    ++traces;
    return PlainChannelParts::CreateTrace(channel, kind, receiver, source);
  }
  mutable int traces = 0;
};

// A session's channel keeps the parts and the engine it was made with, whatever is installed
// then or later: its traces come from its own parts and its range leaves its own host.
TEST(Channel, AChannelOfASessionTakesItsPartsAndEngineFromTheSupply) {
  CountingHost installedHost, sessionHost;
  CountingParts installedParts, sessionParts;
  test::ScopedInstall hostSeam{InstallScanRangeHost, &installedHost};
  test::ScopedInstall partsSeam{InstallChannelParts, &installedParts};
  {
    // The constructor already makes the first trace and joins the engine, so the supply has to
    // arrive with it. Other hosts and parts are installed at this moment to show that the supply
    // goes first.
    FObjectPtr<TChannel> c = CreateFObject<TChannel>(nullptr, nullptr, ChannelSupply{&sessionParts, &sessionHost});
    EXPECT_EQ(sessionHost.added, 1);
    EXPECT_EQ(installedHost.added, 0);
    EXPECT_EQ(sessionParts.traces, 1);
    // Both installations end while the channel lives. The two traces added next, and the range's
    // departure later, can then only work through what the channel itself kept.
    hostSeam.Release();
    partsSeam.Release();
    c->SetTraceCount(3);
    EXPECT_EQ(sessionParts.traces, 3) << "the traces come from the parts the channel was made with";
    EXPECT_EQ(installedParts.traces, 0);
  }
  EXPECT_EQ(sessionHost.removed, 1) << "the range leaves the engine it joined";
  EXPECT_EQ(installedHost.removed, 0);
}

// A channel's cable entries come from its supply's table only: two sessions' channels select
// their own tables' entries; one made without a table finds no entry and keeps its values.
TEST(Channel, ACablesEntryComesFromTheTableOfItsSupply) {
  // The tables are declared before the channels, so they outlive the channels that look entries up
  // in them.
  test::FixedCables mine, theirs;
  mine.cables = {{"mine", 0.8, 0.2, 2e9}};
  theirs.cables = {{"theirs", 0.5, 1.0, 3e9}};
  // Only the table is named here; the other members of the supply keep their defaults.
  FObjectPtr<TChannel> a = CreateFObject<TChannel>(nullptr, nullptr, ChannelSupply{.cables = &mine});
  FObjectPtr<TChannel> b = CreateFObject<TChannel>(nullptr, nullptr, ChannelSupply{.cables = &theirs});
  FObjectPtr<TChannel> none = CreateFObject<TChannel>(nullptr, nullptr);
  // Read before the selection, so the final checks compare with the channel's own earlier values
  // instead of fixed numbers.
  const double factor = none->VelocityFactor, loss = none->CoaxLoss, frequency = none->LossFrequency;
  for (TChannel* c : {a.get(), b.get(), none.get()}) c->SelectCable(0);
  EXPECT_EQ(a->CableName, "mine");
  EXPECT_EQ(a->VelocityFactor, 0.8);
  EXPECT_EQ(a->CoaxLoss, 0.2);
  EXPECT_EQ(b->CableName, "theirs");
  EXPECT_EQ(b->LossFrequency, 3e9);
  // The channel without a table still remembers the index it was given, but finds no name or
  // values for it.
  EXPECT_EQ(none->SelectedCable, 0);
  EXPECT_EQ(none->CableName, "Not Def");
  EXPECT_EQ(none->VelocityFactor, factor);
  EXPECT_EQ(none->CoaxLoss, loss);
  EXPECT_EQ(none->LossFrequency, frequency);
}

}  // namespace
}  // namespace orbel
