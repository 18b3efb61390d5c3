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

// The set's keys in the order they are written, each loaded through its setter; each default
// is the value's initialiser but the search range's, which is the analyzer model's range at the
// moment. A range's switch is applied after its markers (its setter checks the range), though
// its key comes first; the bandwidth level after its type and reference, as entered.
const SettingsTable<TraceMarkerSetSettings, TMarkers>& MarkerSetKeyTable() {
  using K = TraceMarkerSetSettings;
  using O = TMarkers;
  static const SettingsTable<K, O> table =
      SettingsTable<K, O>()
          .AddVia("BandwidthSearch", &K::BandwidthSearch, &O::SetBandwidthSearch)
          .Add("BandwidthValue", &K::BandwidthValue)
          .AddVia("BandwidthType", &K::BandwidthType, &O::SetBandwidthType)
          .AddVia("BandwidthRef", &K::BandwidthRef, &O::SetBandwidthRef)
          .ApplyVia(&K::BandwidthValue, &O::SetBandwidthValue)
          .AddVia("SearchRange", &K::SearchRange, &O::SetSearchRange)
          .AddVia("SearchRangeLines", &K::SearchRangeLines, &O::SetSearchRangeLines)
          .AddVia("Statistics", &K::Statistics, &O::SetStatistics)
          .Add("StatRange", &K::StatRange)
          .AddVia("StatStart", &K::StatStart, &O::SetStatStart)
          .AddVia("StatStop", &K::StatStop, &O::SetStatStop)
          .ApplyVia(&K::StatRange, &O::SetStatRange)
          .Add("Flatness", &K::Flatness)
          .AddVia("FlatnessStart", &K::FlatnessStart, &O::SetFlatnessStart)
          .AddVia("FlatnessStop", &K::FlatnessStop, &O::SetFlatnessStop)
          .ApplyVia(&K::Flatness, &O::SetFlatness)
          .Add("RFFilterStats", &K::RFFilterStats)
          .AddVia("PassbandStart", &K::PassbandStart, &O::SetPassbandStart)
          .AddVia("PassbandStop", &K::PassbandStop, &O::SetPassbandStop)
          .AddVia("StopbandStart", &K::StopbandStart, &O::SetStopbandStart)
          .AddVia("StopbandStop", &K::StopbandStop, &O::SetStopbandStop)
          .ApplyVia(&K::RFFilterStats, &O::SetRFFilterStats)
          .AddWithDefaultVia<double>("SearchMin", &K::SearchMin, [] { return CurrentModelLimits().minFrequency; },
                                     &O::SetSearchMin)
          .AddWithDefaultVia<double>("SearchMax", &K::SearchMax, [] { return CurrentModelLimits().maxFrequency; },
                                     &O::SetSearchMax)
          .AddVia("ActiveMarkerIndex", &K::ActiveMarkerIndex, &O::SetActiveMarker)
          .AddVia("Discrete", &K::Discrete, &O::SetDiscrete)
          .AddVia("MemoryValue", &K::MemoryValue, &O::SetMemoryValue);
  return table;
}

// One marker's keys in the order they are written, each loaded through its setter. The search
// type is stored without a notice of its own, before tracking, though its key comes after.
const SettingsTable<TraceMarkerSettings, TMarker>& MarkerKeyTable() {
  using K = TraceMarkerSettings;
  using O = TMarker;
  static const SettingsTable<K, O> table =
      SettingsTable<K, O>()
          .AddVia("Enabled", &K::Enabled, &O::SetEnabled)
          .AddVia("Position", &K::Position, &O::SetPosition)
          .ApplyVia(&K::MarkerSearch, [](O& marker, int type) { marker.MarkerSearch = type; })
          .AddVia("Tracking", &K::Tracking, &O::SetTracking)
          .AddVia("TargetLine", &K::TargetLine, &O::SetTargetLine)
          .Add("MarkerSearch", &K::MarkerSearch)
          .AddVia("TargetValue", &K::TargetValue, &O::SetTargetValue)
          .AddVia("TargetTrans", &K::TargetTrans, &O::SetTargetTransition)
          .AddVia("PeakPolarity", &K::PeakPolarity, &O::SetPeakPolarity)
          .AddVia("PeakExcursion", &K::PeakExcursion, &O::SetPeakExcursion);
  return table;
}

}  // namespace

std::string TMarkers::MarkerSection(const std::string& section, int index) {
  return section + "\\Marker" + std::to_string(index);
}

void TMarker::Save(TFastIni& store, const std::string& section) const {
  MarkerKeyTable().Save(store, section, *this);
}

void TMarker::Load(const TFastIni& store, const std::string& section) {
  MarkerKeyTable().LoadInto(store, section, *this);
}

void TMarkers::Save(TFastIni& store, const std::string& section) const {
  MarkerSetKeyTable().Save(store, section, *this);
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).Save(store, MarkerSection(section, i));
}

void TMarkers::Load(const TFastIni& store, const std::string& section) {
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).Load(store, MarkerSection(section, i));
  MarkerSetKeyTable().LoadInto(store, section, *this);
}

}  // namespace orbel
