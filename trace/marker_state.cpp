// The marker set in a state file: the set's keys in the trace's own section, then one
// sub-section per marker ("<section>\Marker<i>"). Loading reads the markers first and applies
// everything through the setters, the range markers before the switches that depend on them
// and the active marker last, so every rule holds for what was read.
#include <cstdint>

#include "foundation/fast_ini.h"
#include "foundation/settings_table.h"
#include "model/model_limits.h"
#include "trace/trace_markers.h"

namespace orbel {

namespace {

// The stored keys of the set, in the order they are written.
struct MarkerSetKeys {
  // A plain copy of the set's settings that carries them between the members and the key table. A
  // new setting has to be added here, in the table, in SaveState and in LoadState. The
  // initialisers repeat the table's defaults, so change both together.
  bool BandwidthSearch = false;
  double BandwidthValue = -3.0;
  std::int32_t BandwidthType = kBandwidthBandPass, BandwidthRef = kBandwidthRefMax;
  bool SearchRange = false, SearchRangeLines = false, Statistics = false, StatRange = false;
  // Marker indices count from 0, so the default pair is the set's first two markers.
  std::int32_t StatStart = 0, StatStop = 1;
  bool Flatness = false;
  std::int32_t FlatnessStart = 0, FlatnessStop = 1;
  bool RFFilterStats = false;
  // The default pairs do not overlap: markers 0 and 1 bound the passband, 2 and 3 the stopband.
  std::int32_t PassbandStart = 0, PassbandStop = 1, StopbandStart = 2, StopbandStop = 3;
  // Unlike the other members, these zeros are not the defaults for loading; the table takes those
  // from the model's frequency limits.
  double SearchMin = 0, SearchMax = 0;
  std::int32_t ActiveMarkerIndex = 0;
  bool Discrete = false, MemoryValue = false;
};

const SettingsTable<MarkerSetKeys>& MarkerSetKeyTable() {
  using K = MarkerSetKeys;
  // Built on the first call and then shared by all traces. The search limits are given as
  // functions for that reason: a plain value would fix the model's limits as they stood when the
  // table was built.
  static const SettingsTable<K> table =
      SettingsTable<K>()
          .Add("BandwidthSearch", &K::BandwidthSearch, false)
          .Add("BandwidthValue", &K::BandwidthValue, -3.0)
          .Add("BandwidthType", &K::BandwidthType, kBandwidthBandPass)
          .Add("BandwidthRef", &K::BandwidthRef, kBandwidthRefMax)
          .Add("SearchRange", &K::SearchRange, false)
          .Add("SearchRangeLines", &K::SearchRangeLines, false)
          .Add("Statistics", &K::Statistics, false)
          .Add("StatRange", &K::StatRange, false)
          .Add("StatStart", &K::StatStart, 0)
          .Add("StatStop", &K::StatStop, 1)
          .Add("Flatness", &K::Flatness, false)
          .Add("FlatnessStart", &K::FlatnessStart, 0)
          .Add("FlatnessStop", &K::FlatnessStop, 1)
          .Add("RFFilterStats", &K::RFFilterStats, false)
          .Add("PassbandStart", &K::PassbandStart, 0)
          .Add("PassbandStop", &K::PassbandStop, 1)
          .Add("StopbandStart", &K::StopbandStart, 2)
          .Add("StopbandStop", &K::StopbandStop, 3)
          .AddWithDefault<double>("SearchMin", &K::SearchMin, [] { return CurrentModelLimits().minFrequency; })
          .AddWithDefault<double>("SearchMax", &K::SearchMax, [] { return CurrentModelLimits().maxFrequency; })
          .Add("ActiveMarkerIndex", &K::ActiveMarkerIndex, 0)
          .Add("Discrete", &K::Discrete, false)
          .Add("MemoryValue", &K::MemoryValue, false);
  return table;
}

// The stored keys of one marker, in the order they are written.
struct MarkerKeys {
  // One marker's counterpart of the set's keys, with the same duty to keep initialisers and table
  // defaults equal.
  bool Enabled = false;
  double Position = 0.5;
  bool Tracking = false, TargetLine = false;
  std::int32_t MarkerSearch = kSearchMax;
  double TargetValue = 0;
  std::int32_t TargetTrans = kTransitionBoth, PeakPolarity = kTransitionPositive;
  double PeakExcursion = 1;
};

const SettingsTable<MarkerKeys>& MarkerKeyTable() {
  using K = MarkerKeys;
  // One table serves all markers, because the key names carry no index; the section passed to Save
  // and Load tells the markers apart.
  static const SettingsTable<K> table = SettingsTable<K>()
                                            .Add("Enabled", &K::Enabled, false)
                                            .Add("Position", &K::Position, 0.5)
                                            .Add("Tracking", &K::Tracking, false)
                                            .Add("TargetLine", &K::TargetLine, false)
                                            .Add("MarkerSearch", &K::MarkerSearch, kSearchMax)
                                            .Add("TargetValue", &K::TargetValue, 0.0)
                                            .Add("TargetTrans", &K::TargetTrans, kTransitionBoth)
                                            .Add("PeakPolarity", &K::PeakPolarity, kTransitionPositive)
                                            .Add("PeakExcursion", &K::PeakExcursion, 1.0);
  return table;
}

}  // namespace

std::string TMarkers::MarkerSection(const std::string& section, int index) {
  // The escaped pair is a single backslash: section "Tr1" with index 0 gives "Tr1\Marker0". The
  // index counts from 0, and saving and loading both build the name here, so they cannot drift
  // apart.
  return section + "\\Marker" + std::to_string(index);
}

void TMarker::SaveState(TFastIni& store, const std::string& section) const {
  // The members are copied one by one, so a key left out here would be written with its
  // initialiser instead of the marker's setting.
  MarkerKeys k;
  k.Enabled = Enabled;
  k.Position = Position;
  k.Tracking = Tracking;
  k.TargetLine = TargetLine;
  k.MarkerSearch = MarkerSearch;
  k.TargetValue = TargetValue;
  k.TargetTrans = TargetTrans;
  k.PeakPolarity = PeakPolarity;
  k.PeakExcursion = PeakExcursion;
  MarkerKeyTable().Save(store, section, k);
}

void TMarker::LoadState(TFastIni& store, const std::string& section) {
  const MarkerKeys k = MarkerKeyTable().Load(store, section);
  SetEnabled(k.Enabled);
  SetPosition(k.Position);
  // The code goes in just as read, which is why readers such as GetSearchLabel check its bounds
  // before they index a table.
  MarkerSearch = k.MarkerSearch;  // stored without a notice of its own
  SetTracking(k.Tracking);
  SetTargetLine(k.TargetLine);
  SetTargetValue(k.TargetValue);
  SetTargetTransition(k.TargetTrans);
  SetPeakPolarity(k.PeakPolarity);
  SetPeakExcursion(k.PeakExcursion);
}

void TMarkers::SaveState(TFastIni& store, const std::string& section) const {
  MarkerSetKeys k;
  k.BandwidthSearch = BandwidthSearch;
  k.BandwidthValue = BandwidthValue;
  k.BandwidthType = BandwidthType;
  k.BandwidthRef = BandwidthRef;
  k.SearchRange = SearchRange;
  k.SearchRangeLines = SearchRangeLines;
  k.Statistics = Statistics;
  k.StatRange = StatRange;
  k.StatStart = StatStart;
  k.StatStop = StatStop;
  k.Flatness = Flatness;
  k.FlatnessStart = FlatnessStart;
  k.FlatnessStop = FlatnessStop;
  k.RFFilterStats = RFFilterStats;
  k.PassbandStart = PassbandStart;
  k.PassbandStop = PassbandStop;
  k.StopbandStart = StopbandStart;
  k.StopbandStop = StopbandStop;
  k.SearchMin = SearchMin;
  k.SearchMax = SearchMax;
  // The active marker is stored as an index; loading hands it to SetActiveMarker instead of
  // writing the member.
  k.ActiveMarkerIndex = activeMarkerIndex_;
  k.Discrete = Discrete;
  k.MemoryValue = MemoryValue;
  MarkerSetKeyTable().Save(store, section, k);
  // Each marker writes to its own sub-section, whether it is on or off, so a marker that is off
  // keeps its position and search settings.
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).SaveState(store, MarkerSection(section, i));
}

void TMarkers::LoadState(TFastIni& store, const std::string& section) {
  // All markers are in place before a set key is applied, so the setters below meet the loaded
  // markers and not those left from before.
  for (int i = 0; i < kMarkerCount; ++i) Marker(i).LoadState(store, MarkerSection(section, i));
  const MarkerSetKeys k = MarkerSetKeyTable().Load(store, section);
  SetBandwidthSearch(k.BandwidthSearch);
  SetBandwidthType(k.BandwidthType);
  SetBandwidthRef(k.BandwidthRef);
  SetBandwidthValue(k.BandwidthValue);
  SetSearchRange(k.SearchRange);
  SetSearchRangeLines(k.SearchRangeLines);
  // Statistics need not wait for its marker pair, since without a valid range the figures cover
  // the whole x-axis. Flatness and the RF filter have no such fallback, so their switches follow
  // their markers.
  SetStatistics(k.Statistics);
  SetStatStart(k.StatStart);
  SetStatStop(k.StatStop);
  // In the file StatRange stands before StatStart and StatStop, but it is applied after them, so
  // the switch is set with the loaded pair in place. Do not reorder these calls to match the key
  // table.
  SetStatRange(k.StatRange);
  SetFlatnessStart(k.FlatnessStart);
  SetFlatnessStop(k.FlatnessStop);
  SetFlatness(k.Flatness);
  SetPassbandStart(k.PassbandStart);
  SetPassbandStop(k.PassbandStop);
  SetStopbandStart(k.StopbandStart);
  SetStopbandStop(k.StopbandStop);
  // Comes after all four band markers, for the same reason as the statistics range.
  SetRFFilterStats(k.RFFilterStats);
  SetSearchMin(k.SearchMin);
  SetSearchMax(k.SearchMax);
  // The enabled states of all markers are already loaded here, so the choice is made among the
  // markers as stored.
  SetActiveMarker(k.ActiveMarkerIndex);
  SetDiscrete(k.Discrete);
  SetMemoryValue(k.MemoryValue);
}

}  // namespace orbel
