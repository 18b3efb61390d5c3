// The trace's section of a state file: its settings, the per-format scales and, for the save
// types that carry data, its memories as raw complex lines.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/text_format.h"
#include "model/measurement_kind.h"
#include "model/scan_range_settings.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The trace's plain-valued keys in the order they are written (the parameter keys come
// before them, the format scales after); each default is the value's initialiser.
const SettingsTable<TraceSettings>& TraceKeyTable() {
  using S = TraceSettings;
  // The table is built once, on the first call, and the same object serves TTrace::Save and
  // TTrace::Load, so a key added here is both written and parsed. The parsed value still reaches
  // the trace only if TTrace::Load hands it on.
  static const SettingsTable<S> table = [] {
    SettingsTable<S> t;
    t.Add("DataMath", &S::DataMath)
        .Add("PhaseOffset", &S::PhaseOffset)
        .Add("ElectricalDelay", &S::ElectricalDelay)
        .Add("EDVelocityFactor", &S::EDVelocityFactor)
        .Add("EDCutoff", &S::EDCutoff)
        .Add("EDDistUnits", &S::EDDistUnits)
        .Add("EDMedia", &S::EDMedia)
        .Add("Conversion", &S::Conversion)
        .Add("ConvFunction", &S::ConvFunction)
        .Add("FormatType", &S::FormatType)
        .Add("Transform", &S::Transform)
        .Add("Gating", &S::Gating)
        .Add("RefTrackMethod", &S::RefTrackMethod)
        .Add("ReferenceLevelTrack", &S::ReferenceLevelTrack)
        .Add("Smoothing", &S::Smoothing)
        .Add("SmoAperture", &S::SmoAperture)
        .Add("TraceDisplay", &S::TraceDisplay)
        .Add("TransformStart", &S::TransformStart)
        .Add("TransformStop", &S::TransformStop)
        .Add("TransformKiser", &S::TransformKiser)
        .Add("TransformType", &S::TransformType)
        .Add("ExtrapolateDC", &S::ExtrapolateDC)
        .Add("DCValue", &S::DCValue)
        .Add("GatingStart", &S::GatingStart)
        .Add("GatingStop", &S::GatingStop)
        .Add("GatingType", &S::GatingType)
        .Add("GatingShape", &S::GatingShape)
        .Add("LimitTest", &S::LimitTest)
        .Add("BandLimitTest", &S::BandLimitTest)
        .Add("RippleLimitTest", &S::RippleLimitTest)
        .Add("PeakLimitsTest", &S::PeakLimitsTest)
        .Add("MarkerXPos", &S::MarkerXPos)
        .Add("MarkerYPos", &S::MarkerYPos)
        .Add("TransformUnit", &S::TransformUnit)
        .Add("ReflectionType", &S::ReflectionType)
        .Add("Balun", &S::Balun)
        .Add("HoldType", &S::HoldType)
        .Add("StackMemory", &S::StackMemory)
        .Add("ActiveMemory", &S::ActiveMemory);
    // BalMeas is an array, so each of its four elements is registered on its own by index, after
    // the scalar keys.
    for (size_t i = 0; i < 4; ++i) t.AddElement("BalMeas", &S::BalMeas, i);
    return t;
  }();
  return table;
}

// Save and Load both ask this, so memory sections are read for just the save types that write
// them. With other types Load still erases the present memories and ends with none.
bool CarriesMemories(int saveType) {
  return saveType == kSaveDataState || saveType == kSaveCalDataState || saveType == kSaveCalMemState;
}

// The first memory has no number in its section name: for section "T" the names run "T\Memory",
// "T\Memory\1", "T\Memory\2". Save and LoadMemories both build names here, so they agree.
std::string MemorySection(const std::string& section, int k) {
  return k == 0 ? section + "\\Memory" : section + "\\Memory\\" + std::to_string(k);
}

// The parameter a section names: the older "Parameter" key alone when present, else the
// three parameter keys over the trace's preset.
TraceParameter StoredParameter(const TFastIni& store, const std::string& section, const TraceParameter& preset) {
  // The presence of the older key decides, not its value: once it exists, MeasType and RPort are
  // not looked at, and SPort counts for the wave codes alone.
  if (store.ValueExists(section, "Parameter")) {
    const int p = store.ReadInteger(section, "Parameter", -1);
    // Codes 0..3 pack both zero-based ports, the receiver in the low bit and the source above it:
    // 1 gives receiver 1 and source 0, 2 gives receiver 0 and source 1.
    if (p >= 0 && p <= 3) return {kMeasSParameter, p % 2, p / 2};
    const int source = store.ReadInteger(section, "SPort", preset.source);
    // The wave codes carry the receiver alone, 256 or 258 for receiver 0 and 257 or 259 for
    // receiver 1, so the source comes from SPort or, without that key, from the preset.
    if (p == 256 || p == 257) return {kMeasRefWave, p - 256, source};
    if (p == 258 || p == 259) return {kMeasTestWave, p - 258, source};
    // Other codes give a parameter with ports of -1, which IsTwoPortParameter refuses, so
    // CheckState throws instead of a wrong parameter being loaded.
    return {-1, -1, -1};
  }
  return {store.ReadInteger(section, "MeasType", preset.kind), store.ReadInteger(section, "RPort", preset.receiver),
          store.ReadInteger(section, "SPort", preset.source)};
}

// Ports are zero-based here, so 0 and 1 are the two that pass for receiver and source alike.
bool IsTwoPortParameter(const TraceParameter& p) {
  return IsMeasurementKind(p.kind) && p.receiver >= 0 && p.receiver <= 1 && p.source >= 0 && p.source <= 1;
}

}  // namespace

// The defaults passed with the parameter and the format scales are the same ones Load falls back
// on when a key is absent. Both sides must keep taking them from the same place, or a file would
// read back differently from what was saved.
void TTrace::Save(TFastIni& store, const std::string& section, int saveType) const {
  WriteIniInteger(store, section, "MeasType", MeasTypeDefault, MeasType);
  WriteIniInteger(store, section, "RPort", RPortDefault, RPort);
  WriteIniInteger(store, section, "SPort", SPortDefault, SPort);
  TraceKeyTable().Save(store, section, Settings());
  for (int i = 0; i < kFormatCount; ++i) {
    const TraceFormatRow& row = TraceFormatTable[static_cast<size_t>(i)];
    const TFormat& f = Format(i);
    WriteIniDouble(store, section, IndexedKey("ScaleDiv", i), row.scaleDiv, f.ScaleDiv);
    WriteIniDouble(store, section, IndexedKey("ReferenceValue", i), row.referenceValue, f.ReferenceValue);
    WriteIniInteger(store, section, IndexedKey("ReferencePosition", i), row.referencePosition, f.ReferencePosition);
  }
  markers_.Save(store, section);
  limits_.GetLimitLine().Save(store, section);
  limits_.GetBandLimit().Save(store, section);
  limits_.GetRippleLimit().Save(store, section);
  limits_.GetPeakLimits().Save(store, section);
  // The memories come last and only their raw values are stored; the formatted ones are left out,
  // and Load recalculates after reading.
  if (!CarriesMemories(saveType)) return;
  std::string line;
  for (size_t k = 0; k < RawMemories.size(); ++k) {
    const std::string name = MemorySection(section, static_cast<int>(k));
    for (const Complex& z : RawMemories[k]) {
      // The number helper appends, so the buffer is emptied for each point; otherwise a line would
      // also hold the points before it.
      line.clear();
      AppendSignedExpNumber(line, z.re);
      AppendSignedExpNumber(line, z.im);  // after a blank
      store.AddLine(name, line);
    }
  }
}

// Appends the stored memories to the trace and returns how many sections it found. The caller must
// have erased the old ones, and the channel's point count must already be the one the file was
// saved with, since it sets the length of each memory. RawMemories and FormattedMemories grow
// together, so one index fits both.
int TTrace::LoadMemories(const TFastIni& store, const std::string& section) {
  const size_t n = static_cast<size_t>(PointCount());
  std::vector<std::string> lines;
  int read = 0;
  for (int k = 0; k < kMaxMemories; ++k) {
    const std::string name = MemorySection(section, k);
    // Memories are numbered without gaps, so the first missing section ends the search: with
    // "Memory" and "Memory\2" but no "Memory\1", one memory is loaded. The loop also stops after
    // kMaxMemories.
    if (!store.SectionExists(name)) break;
    // The memory starts as zeros at full length, so a section with too few lines leaves its
    // remaining points at zero, and surplus lines are ignored.
    RawMemories.emplace_back(n, Complex{0, 0});
    FormattedMemories.emplace_back(n);
    store.ReadSectionValues(name, lines);
    std::vector<Complex>& memory = RawMemories.back();
    for (size_t p = 0; p < n && p < lines.size(); ++p) {
      const std::vector<double> v = ParseDoubleList(lines[p]);
      // A line that does not give exactly two numbers ends this memory, not the load. With 201
      // points and a bad line at index 100, points 0..99 keep their values, 100..200 stay zero,
      // and the memory still counts as read.
      if (v.size() != 2) break;
      memory[p] = Complex{v[0], v[1]};
    }
    ++read;
  }
  return read;
}

// Changes nothing in the trace, so a caller can test a section before any load starts. Absent keys
// take the trace's defaults, as they do in Load.
void TTrace::CheckState(const TFastIni& store, const std::string& section) const {
  const TraceParameter parameter = StoredParameter(store, section, {MeasTypeDefault, RPortDefault, SPortDefault});
  if (!IsTwoPortParameter(parameter)) throw InvalidMeasurementParameterSpecifier();
}

namespace {

// Everything Load writes: the parameter, the settings, the formats' scales, the markers,
// the four test tables and the memories.
struct TraceKept : ChannelTrace::KeptState {
  int kind = 0, receiver = 0, source = 0;
  TraceSettings settings;
  struct Scale {
    double scaleDiv, referenceValue;
    int referencePosition;
  };
  // Holds one entry per format, pushed in format order; PutBackState indexes it by format number.
  std::vector<Scale> scales;
  TraceMarkerSetSettings markerSet;
  std::vector<std::pair<TraceMarkerSettings, bool>> markers;  // with each one's Found
  // The tables are optional so that the struct can be created before they are copied in. KeepState
  // fills all four, and PutBackState dereferences them without a check.
  std::optional<TLimitLine> limitLine;
  std::optional<TBandLimit> bandLimit;
  std::optional<TRippleLimit> rippleLimit;
  std::optional<TPeakLimits> peakLimits;
  std::deque<std::vector<Complex>> rawMemories;
  std::deque<std::vector<ValuePair>> formattedMemories;
};

}  // namespace

// The memories move out (the load erases them first in any case); the rest is small and
// copied.
std::unique_ptr<ChannelTrace::KeptState> TTrace::KeepState() {
  auto k = std::make_unique<TraceKept>();
  k->kind = MeasType;
  k->receiver = RPort;
  k->source = SPort;
  k->settings = Settings();
  for (int i = 0; i < kFormatCount; ++i) {
    const TFormat& f = Format(i);
    k->scales.push_back({f.ScaleDiv, f.ReferenceValue, f.ReferencePosition});
  }
  // Only the TraceMarkerSetSettings part of markers_ is copied here, and below only the
  // TraceMarkerSettings part of each marker. Found lies outside that part, so it is kept beside
  // it.
  k->markerSet = markers_;
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    const TMarker& m = markers_.Marker(i);
    k->markers.emplace_back(m, m.Found);
  }
  k->limitLine.emplace(limits_.GetLimitLine());
  k->bandLimit.emplace(limits_.GetBandLimit());
  k->rippleLimit.emplace(limits_.GetRippleLimit());
  k->peakLimits.emplace(limits_.GetPeakLimits());
  k->rawMemories = std::move(RawMemories);
  k->formattedMemories = std::move(FormattedMemories);
  // A moved-from deque is valid but its contents are unspecified, so both are cleared to make sure
  // that the trace really holds no memories.
  RawMemories.clear();
  FormattedMemories.clear();
  return k;
}

// Called after the channel's range is back, so the point count matches the memories again.
void TTrace::PutBackState(KeptState& kept) {
  // The cast is unchecked, so kept must come from KeepState of this class. It is used up here: the
  // tables and memories are moved out, so the same state cannot be put back twice.
  auto& k = static_cast<TraceKept&>(kept);
  MeasType = k.kind;
  RPort = k.receiver;
  SPort = k.source;
  // The settings are assigned as one block, past the setters, because they were in force before
  // and need no limiting again. Nothing is recalculated at this point.
  static_cast<TraceSettings&>(*this) = k.settings;
  for (int i = 0; i < kFormatCount; ++i) {
    TFormat& f = Format(i);
    const TraceKept::Scale& scale = k.scales[static_cast<size_t>(i)];
    f.ScaleDiv = scale.scaleDiv;
    f.ReferenceValue = scale.referenceValue;
    f.ReferencePosition = scale.referencePosition;
  }
  static_cast<TraceMarkerSetSettings&>(markers_) = k.markerSet;
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    TMarker& m = markers_.Marker(i);
    static_cast<TraceMarkerSettings&>(m) = k.markers[static_cast<size_t>(i)].first;
    m.Found = k.markers[static_cast<size_t>(i)].second;
  }
  limits_.GetLimitLine() = std::move(*k.limitLine);
  limits_.GetBandLimit() = std::move(*k.bandLimit);
  limits_.GetRippleLimit() = std::move(*k.rippleLimit);
  limits_.GetPeakLimits() = std::move(*k.peakLimits);
  RawMemories = std::move(k.rawMemories);
  FormattedMemories = std::move(k.formattedMemories);
  // As no setter ran, the work that setters would trigger is done once here: the arrays first,
  // then the axis, then the data, and the change notice when all is consistent.
  ResizeArrays();
  UpdateXAxis();
  RecalculateAll();
  Changed();
}

void TTrace::Load(const TFastIni& store, const std::string& section, int saveType) {
  // A parameter this trace refuses fails the load before anything of the trace is replaced,
  // so its memories survive a refused file whatever the save type.
  CheckState(store, section);
  const TraceParameter parameter = StoredParameter(store, section, {MeasTypeDefault, RPortDefault, SPortDefault});
  // All plain settings are parsed into a local value first and then applied one by one through the
  // setters, so that limits and side effects hold as for a change made by hand.
  const TraceSettings k = TraceKeyTable().Load(store, section);

  // LoadMemories appends, so the old memories must go first.
  memories_.EraseMemoryAll();
  const int memories = CarriesMemories(saveType) ? LoadMemories(store, section) : 0;
  // Several memories need stacking on whatever the stored switch says: a file with three memories
  // and StackMemory off loads with it on. With none or one, the stored switch counts.
  memories_.SetStackMemory(memories >= 2 ? true : k.StackMemory);
  memories_.SetActiveMemory(k.ActiveMemory);
  // LoadMemories fills the raw values and adds blank formatted ones, so a recalculation is needed
  // as soon as one memory was read.
  if (memories > 0) {
    RecalculateAll();
    Changed();
  }
  scales_.SetRefLevelTrack(k.ReferenceLevelTrack);
  scales_.SetRefTrackMethod(k.RefTrackMethod);

  // Stored scales take the setters' limits: a scale per division within 1e-17..1e20, a
  // reference position within the window's divisions.
  for (int i = 0; i < kFormatCount; ++i) {
    const TraceFormatRow& row = TraceFormatTable[static_cast<size_t>(i)];
    TFormat& f = Format(i);
    const double scale = store.ReadFloat(section, IndexedKey("ScaleDiv", i), row.scaleDiv);
    // The limits are applied here because the field is written directly. A stored 0 becomes 1e-17
    // and 1e25 becomes 1e20; NaN would pass through std::clamp unchanged, so it is skipped and the
    // present scale stays.
    if (!std::isnan(scale) && !IsSameDouble(std::clamp(scale, 1e-17, 1e20), f.ScaleDiv)) {
      f.ScaleDiv = std::clamp(scale, 1e-17, 1e20);
      Changed();
    }
    const double value = store.ReadFloat(section, IndexedKey("ReferenceValue", i), row.referenceValue);
    if (!IsSameDouble(value, f.ReferenceValue)) {
      f.ReferenceValue = value;
      Changed();
    }
    // Both ends are allowed: with 10 divisions a stored 12 becomes 10 and -1 becomes 0.
    const int position =
        std::clamp(store.ReadInteger(section, IndexedKey("ReferencePosition", i), row.referencePosition), 0, DivisionCount());
    if (position != f.ReferencePosition) {
      f.ReferencePosition = position;
      Changed();
    }
  }

  // CheckState has already accepted this parameter at the top of the load.
  SetMeasParameter(parameter.kind, parameter.receiver, parameter.source);
  memories_.SetDataMath(k.DataMath);
  response_.SetPhaseOffset(k.PhaseOffset);
  response_.SetElectricalDelay(k.ElectricalDelay);
  response_.SetVelocityFactor(k.EDVelocityFactor);
  response_.SetEDCutoff(k.EDCutoff);
  response_.SetEDDistUnits(k.EDDistUnits);
  response_.SetEDMedia(k.EDMedia);
  response_.SetConversion(k.Conversion);
  response_.SetConvFunction(k.ConvFunction);
  scales_.SetFormat(k.FormatType);
  response_.SetSmoothAperture(k.SmoAperture);
  response_.SetSmoothing(k.Smoothing);
  SetTraceDisplay(k.TraceDisplay);
  // The unit goes in before the windows. TTrace::SetTransformUnit converts the present window
  // values to the new unit, while the file's values are already in the stored unit; set later, it
  // would convert them a second time. The reflection type also precedes them, since changing it
  // clamps the windows.
  timeDomain_.SetTransformUnit(k.TransformUnit);
  timeDomain_.SetReflectionType(k.ReflectionType);
  // Setting one end moves the other if they would cross, and start followed by stop still reaches
  // the stored pair. From -10..10 to 20..30, start 20 pushes stop to 20, then stop 30 leaves start
  // at 20.
  timeDomain_.SetTransformStart(k.TransformStart);
  timeDomain_.SetTransformStop(k.TransformStop);
  timeDomain_.SetKaiserBeta(k.TransformKiser);
  timeDomain_.SetTransformType(k.TransformType);
  timeDomain_.SetExtrapolateDC(k.ExtrapolateDC);
  timeDomain_.SetDCValue(k.DCValue);
  // The switch follows its window, type and DC settings: while transform and gating are both off,
  // those setters store without recalculating. Gating is switched on after its own settings for
  // the same reason.
  timeDomain_.SetTransform(k.Transform);
  timeDomain_.SetGatingStart(k.GatingStart);
  timeDomain_.SetGatingStop(k.GatingStop);
  timeDomain_.SetGatingType(k.GatingType);
  timeDomain_.SetGatingShape(k.GatingShape);
  timeDomain_.SetGating(k.Gating);
  limits_.SetLimitTest(k.LimitTest);
  limits_.SetBandLimitTest(k.BandLimitTest);
  limits_.SetRippleLimitTest(k.RippleLimitTest);
  limits_.SetPeakLimitsTest(k.PeakLimitsTest);
  SetMarkerXPos(k.MarkerXPos);
  SetMarkerYPos(k.MarkerYPos);
  // A balanced selection outside its topology's list keeps the present one.
  for (int t = 0; t < 4; ++t)
    if (k.BalMeas[t] >= 0 && k.BalMeas[t] < BalancedParameterCount(t)) BalMeas[t] = k.BalMeas[t];
  response_.SetHoldType(k.HoldType);
  // The markers and the four test tables read their own keys from the same section, in the order
  // Save writes them.
  markers_.Load(store, section);
  limits_.GetLimitLine().Load(store, section);
  limits_.GetBandLimit().Load(store, section);
  limits_.GetRippleLimit().Load(store, section);
  limits_.GetPeakLimits().Load(store, section);
}

}  // namespace orbel
