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
#include "foundation/numerics/numeric.h"
#include "foundation/waits.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_format.h"
#include "trace/markers/trace_markers.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace marker_keys {
namespace {

TTrace& ActiveTrace() { return GetActiveTraceOfActiveChannel(); }
TMarkers& ActiveSet() { return ActiveTrace().Markers(); }
TMarker& ActiveMarker() { return ActiveSet().ActiveMarker(); }

void OpenPage(TMain& main, PageId page) { main.SoftKeyPages().Page(page).SetTopmost(true); }

// Lets the window settle on the new marker before its editor is placed over the readout.
void EditStimulus(TMain& main) {
  if (main.EditActiveMarkerStimulus) main.EditActiveMarkerStimulus();
}
void SettleAndEditStimulus(TMain& main) {
  CheckFinalizing();
  EditStimulus(main);
}

// Each trace of the active channel, in trace order.
template <class F>
void ForEachTraceOfActiveChannel(F f) {
  TChannel& channel = GetActiveChannel();
  for (int i = 0; i < channel.TraceCount(); ++i) f(AsTrace(channel.Trace(i)));
}

// ---- the marker set

void btMarkerAddClick(TMain& main, TKivSpeedButton&) {
  TTrace& trace = ActiveTrace();
  const int first = trace.Markers().GetFirstDisabled();
  if (first < 0) return;
  SetMarkerEnabled(trace, first, true);
  trace.Markers().SetActiveMarker(first);
  SettleAndEditStimulus(main);
}

void btMarkerDeleteClick(TMain&, TKivSpeedButton&) {
  TTrace& trace = ActiveTrace();
  const int last = trace.Markers().GetLastEnabled();
  if (last >= 0) SetMarkerEnabled(trace, last, false);
}

void btMarkerDelAllClick(TMain&, TKivSpeedButton&) {
  TTrace& trace = ActiveTrace();
  SetMarkerEnabled(trace, 0, false);
  SetMarkerEnabled(trace, TMarkers::kReferenceMarker, false);
}

void btRefMarkerClick(TMain& main, TKivSpeedButton&) {
  TTrace& trace = ActiveTrace();
  const bool on = !trace.Markers().Marker(TMarkers::kReferenceMarker).Enabled;
  SetMarkerEnabled(trace, TMarkers::kReferenceMarker, on);
  if (!on) return;
  trace.Markers().SetActiveMarker(TMarkers::kReferenceMarker);
  SettleAndEditStimulus(main);
}

void btActivateMarker1Click(TMain& main, TKivSpeedButton& key) {
  ActiveSet().SetActiveMarker(key.Tag());
  EditStimulus(main);
}

void btMarkerNextClick(TMain& main, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  if (set.GetEnabledCount() <= 0) return;
  set.SelectNextMarker();
  EditStimulus(main);
}

void btMarkerEditClick(TMain& main, TKivSpeedButton&) { EditStimulus(main); }

void btMarker2StartClick(TMain&, TKivSpeedButton&) { ActiveMarker().MarkerToStart(); }
void btMarker2StopClick(TMain&, TKivSpeedButton&) { ActiveMarker().MarkerToStop(); }
void btMarker2CenterClick(TMain&, TKivSpeedButton&) { ActiveMarker().MarkerToCenter(); }
void btMarker2ReferenceClick(TMain&, TKivSpeedButton&) { ActiveMarker().MarkerToRefLevel(); }
void btMarker2DelayClick(TMain&, TKivSpeedButton&) { ActiveMarker().MarkerToDelay(); }
void btMarker2RefMarkerClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.Marker(TMarkers::kReferenceMarker).SetPosition(set.ActiveMarker().Position);
}

// ---- searches

template <int Type>
void SearchClick(TMain&, TKivSpeedButton&) {
  ActiveMarker().SearchWithType(Type);
}

void btMarkerTrackingClick(TMain&, TKivSpeedButton&) {
  TMarker& m = ActiveMarker();
  m.SetTracking(!m.Tracking);
}

template <int Polarity>
void PeakPolarityClick(TMain& main, TKivSpeedButton&) {
  ActiveMarker().SetPeakPolarity(Polarity);
  OpenPage(main, PageId::bbSearchPeak);
}

template <int Transition>
void TargetTransitionClick(TMain& main, TKivSpeedButton&) {
  ActiveMarker().SetTargetTransition(Transition);
  OpenPage(main, PageId::bbTargetSearch);
}

double PeakExcursionGet(TMain&, TKivEditButton&) { return ActiveMarker().PeakExcursion; }
void PeakExcursionSet(TMain&, TKivEditButton&, double v) { ActiveMarker().SetPeakExcursion(v); }
// One member of the 1-1.25-1.5-2-... series per step, however many steps the editor hands.
void PeakExcursionIncrement(TMain&, TKivEditButton&, double& value, int rate) {
  value = NextSeriesValue(rate > 0, kSeries13Steps, value);
}

double TargetValueGet(TMain&, TKivEditButton&) { return ActiveMarker().TargetValue; }
void TargetValueSet(TMain&, TKivEditButton&, double v) { ActiveMarker().SetTargetValue(v); }
// Tenths of a division of the trace's current format, landing on that step's grid.
void TargetValueIncrement(TMain&, TKivEditButton&, double& value, int rate) {
  const double x = rate * 0.1 * ActiveTrace().CurrentFormat().ScaleDiv;
  if (x == 0 || !std::isfinite(x)) return;
  value = x * std::floor((value + x) / x + 0.5);
}

void btTargetLineClick(TMain&, TKivSpeedButton&) {
  TMarker& m = ActiveMarker();
  m.SetTargetLine(!m.TargetLine);
}

void btAllTargetOFFClick(TMain&, TKivSpeedButton&) {
  ForEachTraceOfActiveChannel([](TTrace& t) {
    for (int i = 0; i < TMarkers::kMarkerCount; ++i) t.Markers().Marker(i).SetTargetLine(false);
  });
}

void btSearchRangeOnClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetSearchRange(!set.SearchRange);
}
void btSearchRangeLinesClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetSearchRangeLines(!set.SearchRangeLines);
}
double SearchStartGet(TMain&, TKivEditButton&) { return ActiveSet().SearchMin; }
void SearchStartSet(TMain&, TKivEditButton&, double v) { ActiveSet().SetSearchMin(v); }
double SearchStopGet(TMain&, TKivEditButton&) { return ActiveSet().SearchMax; }
void SearchStopSet(TMain&, TKivEditButton&, double v) { ActiveSet().SetSearchMax(v); }
void SearchIncrement(TMain&, TKivEditButton&, double& value, int rate) { ActiveSet().StepStimulus(value, rate); }

void btSearchRangeCoupleClick(TMain&, TKivSpeedButton&) {
  TChannel& c = GetActiveChannel();
  c.SetMarkerSearchRangeCoupled(!c.MarkersSearchRangeCoupled);
}

// ---- analysis

void btBandwidthSearchClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetBandwidthSearch(!set.BandwidthSearch);
}
// The setter turns the type after the last back into the first: band-pass and notch alternate.
void btBandwidthTypeClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetBandwidthType(set.BandwidthType + 1);
}
void btBandwidthSearchRef1Click(TMain&, TKivSpeedButton& key) { ActiveSet().SetBandwidthRef(key.Tag()); }
double BWValueGet(TMain&, TKivEditButton&) { return ActiveSet().BandwidthValue; }
void BWValueSet(TMain&, TKivEditButton&, double v) { ActiveSet().SetBandwidthValue(v); }
void BWValueIncrement(TMain&, TKivEditButton&, double& value, int rate) { RoundToStep(value, rate * 0.1); }

void btMarkerStatisticClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetStatistics(!set.Statistics);
}
void btStatRangeONClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetStatRange(!set.StatRange);
}
void btFlatnessONClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetFlatness(!set.Flatness);
}
void btRFFilterStatsONClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetRFFilterStats(!set.RFFilterStats);
}

// A marker choice page: the key's tag is the marker, then the function's page comes back.
template <void (TMarkers::*Setter)(int), PageId Page>
void MarkerChoiceClick(TMain& main, TKivSpeedButton& key) {
  (ActiveSet().*Setter)(key.Tag());
  OpenPage(main, Page);
}

// ---- marker properties

TMarkerProperties& Properties(TMain& main) {
  if (!main.Markers()) throw EAbort("No marker settings");
  return *main.Markers();
}

double StimulusPrecisionGet(TMain& main, TKivEditButton&) { return Properties(main).StimulusPrecision(); }
void StimulusPrecisionSet(TMain& main, TKivEditButton&, double v) {
  if (const auto digits = TypedInteger(v, 5, 13)) Properties(main).SetStimulusPrecision(*digits);
}
double ResponsePrecisionGet(TMain& main, TKivEditButton&) { return Properties(main).ResponsePrecision(); }
void ResponsePrecisionSet(TMain& main, TKivEditButton&, double v) {
  if (const auto digits = TypedInteger(v, 3, 8)) Properties(main).SetResponsePrecision(*digits);
}
// One digit more or fewer; the setters clamp.
void PrecisionIncrement(TMain&, TKivEditButton&, double& value, int rate) { value += rate > 0 ? 1 : -1; }

void btMarkerTableClick(TMain& main, TKivSpeedButton&) {
  TMarkerProperties& p = Properties(main);
  p.SetMarkerTable(!p.MarkerTable());
}
void btMarkerDiscreteClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetDiscrete(!set.Discrete);
}
void btMarkerCoupleClick(TMain&, TKivSpeedButton&) {
  TChannel& c = GetActiveChannel();
  c.SetMarkersCoupled(!c.MarkersCoupled);
}
void btMarkerActiveOnlyClick(TMain&, TKivSpeedButton&) {
  TChannel& c = GetActiveChannel();
  c.SetMarkerActiveOnly(!c.MarkerActiveOnly);
}
void btMarkerShowMemoryClick(TMain&, TKivSpeedButton&) {
  TMarkers& set = ActiveSet();
  set.SetMemoryValue(!set.MemoryValue);
}
void btMarkerVertAlignClick(TMain& main, TKivSpeedButton& key) {
  GetActiveChannel().SetMarkerAlign(key.Ordinal());
  OpenPage(main, PageId::bbMarkerProperties);
}

// The readout's place is kept as 0..1 and shown in whole percent.
double MarkerXPosGet(TMain&, TKivEditButton&) { return std::round(ActiveTrace().Settings().MarkerXPos * 100); }
void MarkerXPosSet(TMain&, TKivEditButton&, double v) { ActiveTrace().SetMarkerXPos(v / 100); }
double MarkerYPosGet(TMain&, TKivEditButton&) { return std::round(ActiveTrace().Settings().MarkerYPos * 100); }
void MarkerYPosSet(TMain&, TKivEditButton&, double v) { ActiveTrace().SetMarkerYPos(v / 100); }
void MarkerPosIncrement(TMain&, TKivEditButton&, double& value, int rate) { RoundToStep(value, rate); }

// ---- automatic scale

void btAutoScaleClick(TMain&, TKivSpeedButton&) { ActiveTrace().Scales().AutoScale(); }
void btAutoRefClick(TMain&, TKivSpeedButton&) { ActiveTrace().Scales().AutoReference(); }
void btAutoScaleAllClick(TMain&, TKivSpeedButton&) {
  ForEachTraceOfActiveChannel([](TTrace& t) { t.Scales().AutoScale(); });
}
void btAutoRefAllClick(TMain&, TKivSpeedButton&) {
  ForEachTraceOfActiveChannel([](TTrace& t) { t.Scales().AutoReference(); });
}
void btReferenceLevelTrackClick(TMain&, TKivSpeedButton&) {
  TTrace& t = ActiveTrace();
  t.Scales().SetRefLevelTrack(!t.Settings().ReferenceLevelTrack);
}
void btRefTrackMethod1Click(TMain&, TKivSpeedButton& key) { ActiveTrace().Scales().SetRefTrackMethod(key.Ordinal()); }

}  // namespace
}  // namespace marker_keys

void RegisterMarkerKeys(KeyActionTable& table) {
  using namespace marker_keys;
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
  table.SetValue(A::PeakExcursion, PeakExcursionGet, PeakExcursionSet, PeakExcursionIncrement);
  table.SetClick(A::btTargetTransPositiveClick, TargetTransitionClick<kTransitionPositive>);
  table.SetClick(A::btTargetTransNegativeClick, TargetTransitionClick<kTransitionNegative>);
  table.SetClick(A::btTargetTransBothClick, TargetTransitionClick<kTransitionBoth>);
  table.SetValue(A::TargetValue, TargetValueGet, TargetValueSet, TargetValueIncrement);
  table.SetClick(A::btTargetLineClick, btTargetLineClick);
  table.SetClick(A::btAllTargetOFFClick, btAllTargetOFFClick);
  table.SetClick(A::btSearchRangeOnClick, btSearchRangeOnClick);
  table.SetClick(A::btSearchRangeLinesClick, btSearchRangeLinesClick);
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
