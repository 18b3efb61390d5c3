// The marker set in a state file: the set's keys in the trace's own section, then one
// sub-section per marker ("<section>\Marker<i>"). Loading reads the markers first and applies
// everything through the setters, the range markers before the switches that depend on them
// and the active marker last, so every rule holds for what was read.
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "model/plan/model_limits.h"
#include "trace/markers/trace_markers.h"

namespace orbel {

namespace {

// The set's keys in the order they are written; each default is the value's initialiser but
// the search range's, which is the analyzer model's range at the moment.
const SettingsTable<TraceMarkerSetSettings>& MarkerSetKeyTable() {
  using K = TraceMarkerSetSettings;
  static const SettingsTable<K> table =
      SettingsTable<K>()
          .Add("BandwidthSearch", &K::BandwidthSearch)
          .Add("BandwidthValue", &K::BandwidthValue)
          .Add("BandwidthType", &K::BandwidthType)
          .Add("BandwidthRef", &K::BandwidthRef)
          .Add("SearchRange", &K::SearchRange)
          .Add("SearchRangeLines", &K::SearchRangeLines)
          .Add("Statistics", &K::Statistics)
          .Add("StatRange", &K::StatRange)
          .Add("StatStart", &K::StatStart)
          .Add("StatStop", &K::StatStop)
          .Add("Flatness", &K::Flatness)
          .Add("FlatnessStart", &K::FlatnessStart)
          .Add("FlatnessStop", &K::FlatnessStop)
          .Add("RFFilterStats", &K::RFFilterStats)
          .Add("PassbandStart", &K::PassbandStart)
          .Add("PassbandStop", &K::PassbandStop)
          .Add("StopbandStart", &K::StopbandStart)
          .Add("StopbandStop", &K::StopbandStop)
          .AddWithDefault<double>("SearchMin", &K::SearchMin, [] { return CurrentModelLimits().minFrequency; })
          .AddWithDefault<double>("SearchMax", &K::SearchMax, [] { return CurrentModelLimits().maxFrequency; })
          .Add("ActiveMarkerIndex", &K::ActiveMarkerIndex)
          .Add("Discrete", &K::Discrete)
          .Add("MemoryValue", &K::MemoryValue);
  return table;
}

// One marker's keys in the order they are written.
const SettingsTable<TraceMarkerSettings>& MarkerKeyTable() {
  using K = TraceMarkerSettings;
  static const SettingsTable<K> table =
      SettingsTable<K>()
          .Add("Enabled", &K::Enabled)
          .Add("Position", &K::Position)
          .Add("Tracking", &K::Tracking)
          .Add("TargetLine", &K::TargetLine)
          .Add("MarkerSearch", &K::MarkerSearch)
          .Add("TargetValue", &K::TargetValue)
          .Add("TargetTrans", &K::TargetTrans)
          .Add("PeakPolarity", &K::PeakPolarity)
          .Add("PeakExcursion", &K::PeakExcursion);
  return table;
}

}  // namespace

std::string TMarkers::MarkerSection(const std::string& section, int index) {
  return section + "\\Marker" + std::to_string(index);
}

void TMarker::Save(TFastIni& store, const std::string& section) const {
  MarkerKeyTable().Save(store, section, *this);
}

// By hand: the search type is set before tracking, and without a notice, unlike its key's place.
void TMarker::Load(const TFastIni& store, const std::string& section) {
  const TraceMarkerSettings k = MarkerKeyTable().Load(store, section);
  SetEnabled(k.Enabled);
  SetPosition(k.Position);
  MarkerSearch = k.MarkerSearch;  // stored without a notice of its own
  SetTracking(k.Tracking);
  SetTargetLine(k.TargetLine);
  SetTargetValue(k.TargetValue);
  SetTargetTransition(k.TargetTrans);
  SetPeakPolarity(k.PeakPolarity);
  SetPeakExcursion(k.PeakExcursion);
}

void TMarkers::Save(TFastIni& store, const std::string& section) const {
  MarkerSetKeyTable().Save(store, section, *this);
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).Save(store, MarkerSection(section, i));
}

// By hand: each range switch follows its range markers, which its key precedes.
void TMarkers::Load(const TFastIni& store, const std::string& section) {
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).Load(store, MarkerSection(section, i));
  const TraceMarkerSetSettings k = MarkerSetKeyTable().Load(store, section);
  SetBandwidthSearch(k.BandwidthSearch);
  SetBandwidthType(k.BandwidthType);
  SetBandwidthRef(k.BandwidthRef);
  SetBandwidthValue(k.BandwidthValue);
  SetSearchRange(k.SearchRange);
  SetSearchRangeLines(k.SearchRangeLines);
  SetStatistics(k.Statistics);
  SetStatStart(k.StatStart);
  SetStatStop(k.StatStop);
  SetStatRange(k.StatRange);
  SetFlatnessStart(k.FlatnessStart);
  SetFlatnessStop(k.FlatnessStop);
  SetFlatness(k.Flatness);
  SetPassbandStart(k.PassbandStart);
  SetPassbandStop(k.PassbandStop);
  SetStopbandStart(k.StopbandStart);
  SetStopbandStop(k.StopbandStop);
  SetRFFilterStats(k.RFFilterStats);
  SetSearchMin(k.SearchMin);
  SetSearchMax(k.SearchMax);
  SetActiveMarker(k.ActiveMarkerIndex);
  SetDiscrete(k.Discrete);
  SetMemoryValue(k.MemoryValue);
}

}  // namespace orbel
