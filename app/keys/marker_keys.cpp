// The marker keys: the marker set, the searches, the analysis functions with their marker
// choices, the marker properties and the automatic scale keys. Each acts on the active trace of
// the active channel (or that channel, or the marker settings) through the model's setters;
// the synchronisation shows the new state.
#include <cmath>

#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_format.h"
#include "trace/markers/trace_markers.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace marker_keys {
namespace {

// Looks the set up afresh through the active trace on each call, so the reference belongs to the
// trace that is active at that moment. Handlers that read and then write keep it in a local, and
// both accesses then meet the same set.
TMarkers& ActiveSet(const KeyContext& ctx) { return ctx.ActiveTrace().Markers(); }
// Goes from the active trace to its marker set and on to that set's active marker. Nothing here
// checks whether that marker is enabled.
TMarker& ActiveMarker(const KeyContext& ctx) { return ActiveSet(ctx).ActiveMarker(); }

// Brings a page to the front. The choice handlers below call it after their setter, so the page
// that comes back appears once the model holds the new choice.
void OpenPage(const KeyContext& ctx, PageId page) { ctx.Main().Controllers().SoftKeys().Pages().Page(page).SetTopmost(true); }

// Lets the window settle on the new marker before its editor is placed over the readout.
void EditStimulus(const KeyContext& ctx) {
  // The hook may be unset; the key then ends with its model change alone and no editor opens.
  if (ctx.Main().EditActiveMarkerStimulus) ctx.Main().EditActiveMarkerStimulus();
}
// For handlers that have just enabled a marker. Those that only move to another marker, or reopen
// the editor, call EditStimulus directly.
void SettleAndEditStimulus(const KeyContext& ctx) {
  CheckFinalizing();
  EditStimulus(ctx);
}

// Each trace of the active channel, in trace order.
template <class F>
void ForEachTraceOfActiveChannel(const KeyContext& ctx, F f) {
  // The channel is fetched once, so the whole pass stays on it whatever f does to the active
  // selection. The trace count is read again on each turn, so the loop follows a count that
  // changes on the way.
  TChannel& channel = ctx.ActiveChannel();
  for (int i = 0; i < channel.TraceCount(); ++i) f(AsTrace(channel.Trace(i)));
}

// ---- the marker set

void btMarkerAddClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Enables the first free marker, makes it active and opens its editor: if GetFirstDisabled
  // answers 2, marker 2 is switched on, selected and edited.
  TTrace& trace = ctx.ActiveTrace();
  const int first = trace.Markers().GetFirstDisabled();
  // A negative index means that no marker is free. The active marker then stays as it is and no
  // editor opens.
  if (first < 0) return;
  SetMarkerEnabled(trace, first, true);
  // Must come before the edit, because the editing hook is given no marker and works on the active
  // one. Without this line the previous marker's stimulus would be edited.
  trace.Markers().SetActiveMarker(first);
  SettleAndEditStimulus(ctx);
}

// Takes off the last enabled marker, which need not be the active one, so repeated presses remove
// markers from the end.
void btMarkerDeleteClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& trace = ctx.ActiveTrace();
  // A negative index means that no marker is enabled, and the trace is left untouched.
  const int last = trace.Markers().GetLastEnabled();
  if (last >= 0) SetMarkerEnabled(trace, last, false);
}

// Names only marker 0 and the reference marker. What becomes of the other markers rests on
// SetMarkerEnabled.
void btMarkerDelAllClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& trace = ctx.ActiveTrace();
  SetMarkerEnabled(trace, 0, false);
  SetMarkerEnabled(trace, TMarkers::kReferenceMarker, false);
}

// A switch for the reference marker. Switching it on also selects it and opens its editor;
// switching it off returns early and leaves the choice of active marker to SetMarkerEnabled.
void btRefMarkerClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& trace = ctx.ActiveTrace();
  // Holds the new state, taken as the opposite of the present one before anything is written; the
  // early return below depends on it.
  const bool on = !trace.Markers().Marker(TMarkers::kReferenceMarker).Enabled;
  SetMarkerEnabled(trace, TMarkers::kReferenceMarker, on);
  if (!on) return;
  trace.Markers().SetActiveMarker(TMarkers::kReferenceMarker);
  SettleAndEditStimulus(ctx);
}

// One handler serves several marker keys: the key's tag, not its place on the page, is the marker
// index. A key with a wrong tag would select another marker.
void btActivateMarker1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ActiveSet(ctx).SetActiveMarker(key.Tag());
  EditStimulus(ctx);
}

void btMarkerNextClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  // With no enabled marker there is nothing to step to, so neither the selection nor the editor is
  // touched.
  if (set.GetEnabledCount() <= 0) return;
  set.SelectNextMarker();
  EditStimulus(ctx);
}

void btMarkerEditClick(const KeyContext& ctx, TKivSpeedButton&) { EditStimulus(ctx); }

// This key and the four after it hand the whole job to the active marker, which knows its own
// position and reading; no page is changed.
void btMarker2StartClick(const KeyContext& ctx, TKivSpeedButton&) { ActiveMarker(ctx).MarkerToStart(); }
void btMarker2StopClick(const KeyContext& ctx, TKivSpeedButton&) { ActiveMarker(ctx).MarkerToStop(); }
void btMarker2CenterClick(const KeyContext& ctx, TKivSpeedButton&) { ActiveMarker(ctx).MarkerToCenter(); }
void btMarker2ReferenceClick(const KeyContext& ctx, TKivSpeedButton&) { ActiveMarker(ctx).MarkerToRefLevel(); }
void btMarker2DelayClick(const KeyContext& ctx, TKivSpeedButton&) { ActiveMarker(ctx).MarkerToDelay(); }
// Moves the reference marker to the active marker's position. The active marker neither moves nor
// loses its selection, and the reference marker is not enabled here. If the reference marker is
// itself the active one, it is set to the position it already has.
void btMarker2RefMarkerClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.Marker(TMarkers::kReferenceMarker).SetPosition(set.ActiveMarker().Position);
}

// ---- searches

template <int Type>
void SearchClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The search type is a template argument, so each search key gets a plain function of the click
  // signature with its type fixed at registration. The key's tag and place play no part.
  ActiveMarker(ctx).SearchWithType(Type);
}

// Tracking belongs to the single marker, so only the active marker's flag turns over.
void btMarkerTrackingClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarker& m = ActiveMarker(ctx);
  m.SetTracking(!m.Tracking);
}

template <int Polarity>
void PeakPolarityClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The polarity goes to the active marker alone; the peak search page then replaces the choice
  // page.
  ActiveMarker(ctx).SetPeakPolarity(Polarity);
  OpenPage(ctx, PageId::bbSearchPeak);
}

// Works as the peak polarity keys do, with the same kTransition constants, but writes the target
// transition and goes back to the target search page.
template <int Transition>
void TargetTransitionClick(const KeyContext& ctx, TKivSpeedButton&) {
  ActiveMarker(ctx).SetTargetTransition(Transition);
  OpenPage(ctx, PageId::bbTargetSearch);
}

// An edit key has three functions: Get reads the model, Set writes it, and Increment changes only
// the number passed by reference. An Increment must therefore leave the model alone.
double PeakExcursionGet(const KeyContext& ctx, TKivEditButton&) { return ActiveMarker(ctx).PeakExcursion; }
void PeakExcursionSet(const KeyContext& ctx, TKivEditButton&, double v) { ActiveMarker(ctx).SetPeakExcursion(v); }
// One member of the 1-1.25-1.5-2-... series per step, however many steps the editor hands.
void PeakExcursionIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // Only the sign of rate counts: 1 and 5 both go up one member, while zero and negative rates go
  // down one.
  value = NextSeriesValue(rate > 0, kSeries13Steps, value);
}

// The target is kept per marker, so selecting another marker makes this key show and change that
// marker's value.
double TargetValueGet(const KeyContext& ctx, TKivEditButton&) { return ActiveMarker(ctx).TargetValue; }
void TargetValueSet(const KeyContext& ctx, TKivEditButton&, double v) { ActiveMarker(ctx).SetTargetValue(v); }
// Tenths of a division of the trace's current format, landing on that step's grid.
void TargetValueIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // The signed step: with a scale of 10 per division, rate 2 gives 2 and rate -1 gives -1.
  const double x = rate * 0.1 * ctx.ActiveTrace().CurrentFormat().ScaleDiv;
  // A zero rate or scale would lead to a division by zero below, and a non-finite step would spoil
  // the value. In both cases the value stays as it was.
  if (x == 0 || !std::isfinite(x)) return;
  // Adds the step, then rounds to the nearest multiple of it. With x = 2 and value 3.4, (3.4 + 2)
  // / 2 + 0.5 is 3.2, floor gives 3 and the result is 6. With x = -1 the same value gives
  // floor(-1.9) = -2 and so 2; the sign cancels out in the product.
  value = x * std::floor((value + x) / x + 0.5);
}

void btTargetLineClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarker& m = ActiveMarker(ctx);
  m.SetTargetLine(!m.TargetLine);
}

// Reaches beyond the active trace: the line is cleared for each marker index below kMarkerCount on
// the channel's traces, whether the marker is enabled or not.
void btAllTargetOFFClick(const KeyContext& ctx, TKivSpeedButton&) {
  ForEachTraceOfActiveChannel(ctx, [](TTrace& t) {
    for (int i = 0; i < TMarkers::kMarkerCount; ++i) t.Markers().Marker(i).SetTargetLine(false);
  });
}

// The range switch, its lines and its limits are kept in the marker set, so they are common to the
// markers of one trace. The switch and the lines are separate flags, and turning one leaves the
// other alone.
void btSearchRangeOnClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetSearchRange(!set.SearchRange);
}
void btSearchRangeLinesClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetSearchRangeLines(!set.SearchRangeLines);
}
// The limits go to the set as typed; no check here keeps the start below the stop.
double SearchStartGet(const KeyContext& ctx, TKivEditButton&) { return ActiveSet(ctx).SearchMin; }
void SearchStartSet(const KeyContext& ctx, TKivEditButton&, double v) { ActiveSet(ctx).SetSearchMin(v); }
double SearchStopGet(const KeyContext& ctx, TKivEditButton&) { return ActiveSet(ctx).SearchMax; }
void SearchStopSet(const KeyContext& ctx, TKivEditButton&, double v) { ActiveSet(ctx).SetSearchMax(v); }
// Shared by both limits, so start and stop step by the same rule, that of the active marker set.
void SearchIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { ActiveSet(ctx).StepStimulus(value, rate); }

// Coupling is a flag of the channel, not of a trace's marker set, so the key works the same
// whichever of the channel's traces is active.
void btSearchRangeCoupleClick(const KeyContext& ctx, TKivSpeedButton&) {
  TChannel& c = ctx.ActiveChannel();
  c.SetMarkerSearchRangeCoupled(!c.MarkersSearchRangeCoupled);
}

// ---- analysis

void btBandwidthSearchClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetBandwidthSearch(!set.BandwidthSearch);
}
// The setter turns the type after the last back into the first: band-pass and notch alternate.
void btBandwidthTypeClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  // May hand over a number one past the last type and relies on the setter to wrap it. A setter
  // that clamped instead would leave the key stuck on the last type.
  set.SetBandwidthType(set.BandwidthType + 1);
}
// The tag carries the reference choice, so the keys can be moved on their page without changing
// their meaning.
void btBandwidthSearchRef1Click(const KeyContext& ctx, TKivSpeedButton& key) { ActiveSet(ctx).SetBandwidthRef(key.Tag()); }
double BWValueGet(const KeyContext& ctx, TKivEditButton&) { return ActiveSet(ctx).BandwidthValue; }
void BWValueSet(const KeyContext& ctx, TKivEditButton&, double v) { ActiveSet(ctx).SetBandwidthValue(v); }
// The step is a tenth for each unit of rate: rate 3 gives 0.3 and rate -1 gives -0.1.
void BWValueIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { RoundToStep(value, rate * 0.1); }

void btMarkerStatisticClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetStatistics(!set.Statistics);
}
// The statistics range has its own flag; turning it does not switch the statistics themselves on
// or off here.
void btStatRangeONClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetStatRange(!set.StatRange);
}
void btFlatnessONClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetFlatness(!set.Flatness);
}
void btRFFilterStatsONClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetRFFilterStats(!set.RFFilterStats);
}

// A marker choice page: the key's tag is the marker, then the function's page comes back.
template <void (TMarkers::*Setter)(int), PageId Page>
void MarkerChoiceClick(const KeyContext& ctx, TKivSpeedButton& key) {
  (ActiveSet(ctx).*Setter)(key.Tag());
  // Setter and return page are bound together as template arguments at registration. A new pairing
  // needs only a table entry, but the page named there has to be the one that led to the choice.
  OpenPage(ctx, Page);
}

// ---- marker properties

TMarkerProperties& Properties(const KeyContext& ctx) {
  // The marker settings module can be absent. Throwing here spares the callers a null check, and
  // it means that the Get functions can throw as well as the setters.
  if (!ctx.Main().Modules().markers) throw MarkerSettingsMissing();
  return *ctx.Main().Modules().markers;
}

double StimulusPrecisionGet(const KeyContext& ctx, TKivEditButton&) { return Properties(ctx).StimulusPrecision(); }
void StimulusPrecisionSet(const KeyContext& ctx, TKivEditButton&, double v) {
  // The bounds are 5 and 13 digits. When the conversion yields no integer, the present precision
  // stays.
  if (const auto digits = TypedInteger(v, 5, 13)) Properties(ctx).SetStimulusPrecision(*digits);
}
double ResponsePrecisionGet(const KeyContext& ctx, TKivEditButton&) { return Properties(ctx).ResponsePrecision(); }
void ResponsePrecisionSet(const KeyContext& ctx, TKivEditButton&, double v) {
  // The same pattern with bounds of 3 and 8 digits; they are separate from the stimulus bounds.
  if (const auto digits = TypedInteger(v, 3, 8)) Properties(ctx).SetResponsePrecision(*digits);
}
// One digit more or fewer; the setters clamp.
void PrecisionIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate > 0 ? 1 : -1; }

// The table switch lies in the shared marker settings, so it does not depend on which trace or
// channel is active.
void btMarkerTableClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkerProperties& p = Properties(ctx);
  p.SetMarkerTable(!p.MarkerTable());
}
void btMarkerDiscreteClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetDiscrete(!set.Discrete);
}
// Written to the channel, as is the active-only flag below, whereas the discrete and memory-value
// flags belong to the active trace's set.
void btMarkerCoupleClick(const KeyContext& ctx, TKivSpeedButton&) {
  TChannel& c = ctx.ActiveChannel();
  c.SetMarkersCoupled(!c.MarkersCoupled);
}
void btMarkerActiveOnlyClick(const KeyContext& ctx, TKivSpeedButton&) {
  TChannel& c = ctx.ActiveChannel();
  c.SetMarkerActiveOnly(!c.MarkerActiveOnly);
}
void btMarkerShowMemoryClick(const KeyContext& ctx, TKivSpeedButton&) {
  TMarkers& set = ActiveSet(ctx);
  set.SetMemoryValue(!set.MemoryValue);
}
void btMarkerVertAlignClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The key's place on its page is the alignment number, so reordering that page's keys would
  // change what they set.
  ctx.ActiveChannel().SetMarkerAlign(key.Ordinal());
  OpenPage(ctx, PageId::bbMarkerProperties);
}

// The readout's place is kept as 0..1 and shown in whole percent.
double MarkerXPosGet(const KeyContext& ctx, TKivEditButton&) { return std::round(ctx.ActiveTrace().Settings().MarkerXPos * 100); }
// Turns percent back into the stored fraction: 25 becomes 0.25. Rounding happens only on reading,
// so a stored 0.256 is shown as 26 and keeps its exact value until something is set.
void MarkerXPosSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().SetMarkerXPos(v / 100); }
double MarkerYPosGet(const KeyContext& ctx, TKivEditButton&) { return std::round(ctx.ActiveTrace().Settings().MarkerYPos * 100); }
void MarkerYPosSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().SetMarkerYPos(v / 100); }
// Steps in whole percent, as many as the rate says: rate 5 makes a step of 5.
void MarkerPosIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { RoundToStep(value, rate); }

// ---- automatic scale

void btAutoScaleClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Scales().AutoScale(); }
// Unlike the key above, this one asks only for a new reference and not for a new scale.
void btAutoRefClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Scales().AutoReference(); }
void btAutoScaleAllClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Each trace is scaled on its own, so the traces may end with different scales.
  ForEachTraceOfActiveChannel(ctx, [](TTrace& t) { t.Scales().AutoScale(); });
}
void btAutoRefAllClick(const KeyContext& ctx, TKivSpeedButton&) {
  ForEachTraceOfActiveChannel(ctx, [](TTrace& t) { t.Scales().AutoReference(); });
}
void btReferenceLevelTrackClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& t = ctx.ActiveTrace();
  // The flag is read from the trace's settings but written through its scales object, which owns
  // the change.
  t.Scales().SetRefLevelTrack(!t.Settings().ReferenceLevelTrack);
}
void btRefTrackMethod1Click(const KeyContext& ctx, TKivSpeedButton& key) { ctx.ActiveTrace().Scales().SetRefTrackMethod(key.Ordinal()); }

}  // namespace
}  // namespace marker_keys

// The handlers above have internal linkage, so this function is the way they reach the rest of the
// program. A handler without an entry here is never called by a key.
void RegisterMarkerKeys(KeyActionTable& table) {
  using namespace marker_keys;
  // Opens the marker feature before the first entry; new entries belong after this call.
  table.BeginFeature(KeyFeature::marker);
  using A = KeyAction;
  // the marker set
  table.SetClick(A::btMarkerAddClick, btMarkerAddClick);
  table.SetClick(A::btMarkerDeleteClick, btMarkerDeleteClick);
  table.SetClick(A::btMarkerDelAllClick, btMarkerDelAllClick);
  table.SetClick(A::btRefMarkerClick, btRefMarkerClick);
  table.SetClick(A::btActivateMarker1Click, btActivateMarker1Click);
  table.SetClick(A::btMarkerNextClick, btMarkerNextClick);
  table.SetClick(A::btMarkerEditClick, btMarkerEditClick);
  table.SetClick(A::btMarker2StartClick, btMarker2StartClick);
  table.SetClick(A::btMarker2StopClick, btMarker2StopClick);
  table.SetClick(A::btMarker2CenterClick, btMarker2CenterClick);
  table.SetClick(A::btMarker2ReferenceClick, btMarker2ReferenceClick);
  table.SetClick(A::btMarker2DelayClick, btMarker2DelayClick);
  table.SetClick(A::btMarker2RefMarkerClick, btMarker2RefMarkerClick);
  // searches
  table.SetClick(A::btMarkerMaxClick, SearchClick<kSearchMax>);
  // The search entries differ only in the constant given to SearchClick, so a wrong constant
  // compiles and simply runs another search.
  table.SetClick(A::btMarkerMinClick, SearchClick<kSearchMin>);
  table.SetClick(A::btMaxPeakClick, SearchClick<kSearchLargestPeak>);
  table.SetClick(A::btLeftPeakClick, SearchClick<kSearchPeakLeft>);
  table.SetClick(A::btRightPeakClick, SearchClick<kSearchPeakRight>);
  table.SetClick(A::btNearPeakClick, SearchClick<kSearchPeak>);
  table.SetClick(A::btNearTargetClick, SearchClick<kSearchTarget>);
  table.SetClick(A::btLeftTargetClick, SearchClick<kSearchTargetLeft>);
  table.SetClick(A::btRightTargetClick, SearchClick<kSearchTargetRight>);
  table.SetClick(A::btMarkerTrackingClick, btMarkerTrackingClick);
  table.SetClick(A::btPeakPolPositiveClick, PeakPolarityClick<kTransitionPositive>);
  table.SetClick(A::btPeakPolNegativeClick, PeakPolarityClick<kTransitionNegative>);
  table.SetClick(A::btPeakPolBothClick, PeakPolarityClick<kTransitionBoth>);
  // The arguments go in the order get, set, increment.
  table.SetValue(A::PeakExcursion, PeakExcursionGet, PeakExcursionSet, PeakExcursionIncrement);
  table.SetClick(A::btTargetTransPositiveClick, TargetTransitionClick<kTransitionPositive>);
  table.SetClick(A::btTargetTransNegativeClick, TargetTransitionClick<kTransitionNegative>);
  table.SetClick(A::btTargetTransBothClick, TargetTransitionClick<kTransitionBoth>);
  table.SetValue(A::TargetValue, TargetValueGet, TargetValueSet, TargetValueIncrement);
  table.SetClick(A::btTargetLineClick, btTargetLineClick);
  table.SetClick(A::btAllTargetOFFClick, btAllTargetOFFClick);
  table.SetClick(A::btSearchRangeOnClick, btSearchRangeOnClick);
  table.SetClick(A::btSearchRangeLinesClick, btSearchRangeLinesClick);
  // Start and stop have their own get and set but share one increment.
  table.SetValue(A::SearchStart, SearchStartGet, SearchStartSet, SearchIncrement);
  table.SetValue(A::SearchStop, SearchStopGet, SearchStopSet, SearchIncrement);
  table.SetClick(A::btSearchRangeCoupleClick, btSearchRangeCoupleClick);
  // analysis
  table.SetClick(A::btBandwidthSearchClick, btBandwidthSearchClick);
  table.SetClick(A::btBandwidthTypeClick, btBandwidthTypeClick);
  table.SetClick(A::btBandwidthSearchRef1Click, btBandwidthSearchRef1Click);
  table.SetValue(A::BWValue, BWValueGet, BWValueSet, BWValueIncrement);
  table.SetClick(A::btMarkerStatisticClick, btMarkerStatisticClick);
  table.SetClick(A::btStatRangeONClick, btStatRangeONClick);
  // The setter and the page must belong to the same function: the statistics setters go with
  // bbStatistics, the flatness ones with bbFlatness, and the passband and stopband ones with
  // bbRFFilterStats.
  table.SetClick(A::btStatStartMarker1Click, MarkerChoiceClick<&TMarkers::SetStatStart, PageId::bbStatistics>);
  table.SetClick(A::btStatStopMarker1Click, MarkerChoiceClick<&TMarkers::SetStatStop, PageId::bbStatistics>);
  table.SetClick(A::btFlatnessONClick, btFlatnessONClick);
  table.SetClick(A::btFlatnessStartMkr1Click, MarkerChoiceClick<&TMarkers::SetFlatnessStart, PageId::bbFlatness>);
  table.SetClick(A::btFlatnessStopMkr1Click, MarkerChoiceClick<&TMarkers::SetFlatnessStop, PageId::bbFlatness>);
  table.SetClick(A::btRFFilterStatsONClick, btRFFilterStatsONClick);
  table.SetClick(A::btPassbandStartMkr1Click,
                 MarkerChoiceClick<&TMarkers::SetPassbandStart, PageId::bbRFFilterStats>);
  table.SetClick(A::btPassbandStopMkr1Click, MarkerChoiceClick<&TMarkers::SetPassbandStop, PageId::bbRFFilterStats>);
  table.SetClick(A::btStopbandStartMkr1Click,
                 MarkerChoiceClick<&TMarkers::SetStopbandStart, PageId::bbRFFilterStats>);
  table.SetClick(A::btStopbandStopMkr1Click, MarkerChoiceClick<&TMarkers::SetStopbandStop, PageId::bbRFFilterStats>);
  // marker properties
  table.SetValue(A::StimulusPrecision, StimulusPrecisionGet, StimulusPrecisionSet, PrecisionIncrement);
  table.SetValue(A::ResponsePrecision, ResponsePrecisionGet, ResponsePrecisionSet, PrecisionIncrement);
  table.SetClick(A::btMarkerTableClick, btMarkerTableClick);
  table.SetClick(A::btMarkerDiscreteClick, btMarkerDiscreteClick);
  table.SetClick(A::btMarkerCoupleClick, btMarkerCoupleClick);
  table.SetClick(A::btMarkerActiveOnlyClick, btMarkerActiveOnlyClick);
  table.SetClick(A::btMarkerShowMemoryClick, btMarkerShowMemoryClick);
  table.SetClick(A::btMarkerVertAlignClick, btMarkerVertAlignClick);
  table.SetValue(A::MarkerXPos, MarkerXPosGet, MarkerXPosSet, MarkerPosIncrement);
  table.SetValue(A::MarkerYPos, MarkerYPosGet, MarkerYPosSet, MarkerPosIncrement);
  // automatic scale
  table.SetClick(A::btAutoScaleClick, btAutoScaleClick);
  table.SetClick(A::btAutoRefClick, btAutoRefClick);
  table.SetClick(A::btAutoScaleAllClick, btAutoScaleAllClick);
  table.SetClick(A::btAutoRefAllClick, btAutoRefAllClick);
  table.SetClick(A::btReferenceLevelTrackClick, btReferenceLevelTrackClick);
  table.SetClick(A::btRefTrackMethod1Click, btRefTrackMethod1Click);
}

}  // namespace orbel
