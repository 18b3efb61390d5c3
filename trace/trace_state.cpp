// The trace's section of a state file: its settings, the per-format scales and, for the save
// types that carry data, its memories as raw complex lines.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/abort.h"
#include "foundation/fast_ini.h"
#include "foundation/numeric.h"
#include "foundation/settings_table.h"
#include "foundation/text_format.h"
#include "foundation/write_ini.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The trace's plain-valued keys, written in this order (the parameter keys come before them,
// the format scales after).
struct TraceStateKeys {
  int DataMath = 4;
  double PhaseOffset = 0, ElectricalDelay = 0, EDVelocityFactor = 1, EDCutoff = 0;
  int EDDistUnits = 0, EDMedia = 0;
  bool Conversion = false;
  int ConvFunction = 0, FormatType = 0;
  bool Transform = false, Gating = false;
  int RefTrackMethod = 0;
  bool ReferenceLevelTrack = false, Smoothing = false;
  double SmoAperture = 1;
  int TraceDisplay = 0;
  double TransformStart = -1e-8, TransformStop = 1e-8, TransformKiser = 6;
  int TransformType = 0;
  bool ExtrapolateDC = true;
  double DCValue = 1, GatingStart = -1e-8, GatingStop = 1e-8;
  int GatingType = 0, GatingShape = 1;
  bool LimitTest = false, BandLimitTest = false, RippleLimitTest = false, PeakLimitsTest = false;
  double MarkerXPos = 0, MarkerYPos = 0;
  int TransformUnit = 0, ReflectionType = 0;
  bool Balun = false;
  int HoldType = 0;
  bool StackMemory = false;
  int ActiveMemory = 0;
  int BalMeas[4] = {0, 0, 0, 0};
};

const SettingsTable<TraceStateKeys>& TraceKeyTable() {
  using S = TraceStateKeys;
  static const SettingsTable<S> table = [] {
    SettingsTable<S> t;
    t.Add("DataMath", &S::DataMath, 4)
        .Add("PhaseOffset", &S::PhaseOffset, 0.0)
        .Add("ElectricalDelay", &S::ElectricalDelay, 0.0)
        .Add("EDVelocityFactor", &S::EDVelocityFactor, 1.0)
        .Add("EDCutoff", &S::EDCutoff, 0.0)
        .Add("EDDistUnits", &S::EDDistUnits, 0)
        .Add("EDMedia", &S::EDMedia, 0)
        .Add("Conversion", &S::Conversion, false)
        .Add("ConvFunction", &S::ConvFunction, 0)
        .Add("FormatType", &S::FormatType, 0)
        .Add("Transform", &S::Transform, false)
        .Add("Gating", &S::Gating, false)
        .Add("RefTrackMethod", &S::RefTrackMethod, 0)
        .Add("ReferenceLevelTrack", &S::ReferenceLevelTrack, false)
        .Add("Smoothing", &S::Smoothing, false)
        .Add("SmoAperture", &S::SmoAperture, 1.0)
        .Add("TraceDisplay", &S::TraceDisplay, 0)
        .Add("TransformStart", &S::TransformStart, -1e-8)
        .Add("TransformStop", &S::TransformStop, 1e-8)
        .Add("TransformKiser", &S::TransformKiser, 6.0)
        .Add("TransformType", &S::TransformType, 0)
        .Add("ExtrapolateDC", &S::ExtrapolateDC, true)
        .Add("DCValue", &S::DCValue, 1.0)
        .Add("GatingStart", &S::GatingStart, -1e-8)
        .Add("GatingStop", &S::GatingStop, 1e-8)
        .Add("GatingType", &S::GatingType, 0)
        .Add("GatingShape", &S::GatingShape, 1)
        .Add("LimitTest", &S::LimitTest, false)
        .Add("BandLimitTest", &S::BandLimitTest, false)
        .Add("RippleLimitTest", &S::RippleLimitTest, false)
        .Add("PeakLimitsTest", &S::PeakLimitsTest, false)
        .Add("MarkerXPos", &S::MarkerXPos, 0.0)
        .Add("MarkerYPos", &S::MarkerYPos, 0.0)
        .Add("TransformUnit", &S::TransformUnit, 0)
        .Add("ReflectionType", &S::ReflectionType, 0)
        .Add("Balun", &S::Balun, false)
        .Add("HoldType", &S::HoldType, 0)
        .Add("StackMemory", &S::StackMemory, false)
        .Add("ActiveMemory", &S::ActiveMemory, 0);
    for (size_t i = 0; i < 4; ++i) t.AddElement("BalMeas", &S::BalMeas, i, 0);
    return t;
  }();
  return table;
}

bool CarriesMemories(int saveType) {
  return saveType == kSaveDataState || saveType == kSaveCalDataState || saveType == kSaveCalMemState;
}

std::string MemorySection(const std::string& section, int k) {
  return k == 0 ? section + "\\Memory" : section + "\\Memory\\" + std::to_string(k);
}

// The parameter a section names: the older "Parameter" key alone when present, else the
// three parameter keys over the trace's preset.
TraceParameter StoredParameter(const TFastIni& store, const std::string& section, const TraceParameter& preset) {
  if (store.ValueExists(section, "Parameter")) {
    const int p = store.ReadInteger(section, "Parameter", -1);
    if (p >= 0 && p <= 3) return {kMeasSParameter, p % 2, p / 2};
    const int source = store.ReadInteger(section, "SPort", preset.source);
    if (p == 256 || p == 257) return {kMeasRefWave, p - 256, source};
    if (p == 258 || p == 259) return {kMeasTestWave, p - 258, source};
    return {-1, -1, -1};
  }
  return {store.ReadInteger(section, "MeasType", preset.kind), store.ReadInteger(section, "RPort", preset.receiver),
          store.ReadInteger(section, "SPort", preset.source)};
}

bool IsTwoPortParameter(const TraceParameter& p) {
  return IsMeasurementKind(p.kind) && p.receiver >= 0 && p.receiver <= 1 && p.source >= 0 && p.source <= 1;
}

}  // namespace

void TTrace::SaveState(TFastIni& store, const std::string& section, int saveType) const {
  WriteIniInteger(store, section, "MeasType", MeasTypeDefault, MeasType);
  WriteIniInteger(store, section, "RPort", RPortDefault, RPort);
  WriteIniInteger(store, section, "SPort", SPortDefault, SPort);
  TraceStateKeys k;
  k.DataMath = DataMath;
  k.PhaseOffset = PhaseOffset;
  k.ElectricalDelay = ElectricalDelay;
  k.EDVelocityFactor = EDVelocityFactor;
  k.EDCutoff = EDCutoff;
  k.EDDistUnits = EDDistUnits;
  k.EDMedia = EDMedia;
  k.Conversion = Conversion;
  k.ConvFunction = ConvFunction;
  k.FormatType = FormatType;
  k.Transform = Transform;
  k.Gating = Gating;
  k.RefTrackMethod = RefTrackMethod;
  k.ReferenceLevelTrack = ReferenceLevelTrack;
  k.Smoothing = Smoothing;
  k.SmoAperture = SmoAperture;
  k.TraceDisplay = TraceDisplay;
  k.TransformStart = TransformStart;
  k.TransformStop = TransformStop;
  k.TransformKiser = TransformKiser;
  k.TransformType = TransformType;
  k.ExtrapolateDC = ExtrapolateDC;
  k.DCValue = DCValue;
  k.GatingStart = GatingStart;
  k.GatingStop = GatingStop;
  k.GatingType = GatingType;
  k.GatingShape = GatingShape;
  k.LimitTest = LimitTest;
  k.BandLimitTest = BandLimitTest;
  k.RippleLimitTest = RippleLimitTest;
  k.PeakLimitsTest = PeakLimitsTest;
  k.MarkerXPos = MarkerXPos;
  k.MarkerYPos = MarkerYPos;
  k.TransformUnit = TransformUnit;
  k.ReflectionType = ReflectionType;
  k.Balun = Balun;
  k.HoldType = HoldType;
  k.StackMemory = StackMemory;
  k.ActiveMemory = ActiveMemory;
  std::copy(std::begin(BalMeas), std::end(BalMeas), std::begin(k.BalMeas));
  TraceKeyTable().Save(store, section, k);
  for (int i = 0; i < kFormatCount; ++i) {
    const TraceFormatRow& row = TraceFormatTable[static_cast<size_t>(i)];
    const TFormat& f = Format(i);
    WriteIniDouble(store, section, IndexedKey("ScaleDiv", i), row.scaleDiv, f.ScaleDiv);
    WriteIniDouble(store, section, IndexedKey("ReferenceValue", i), row.referenceValue, f.ReferenceValue);
    WriteIniInteger(store, section, IndexedKey("ReferencePosition", i), row.referencePosition, f.ReferencePosition);
  }
  markers_.SaveState(store, section);
  LimitLine.SaveToIni(store, section);
  BandLimit.SaveToIni(store, section);
  RippleLimit.SaveToIni(store, section);
  PeakLimits.SaveToIni(store, section);
  if (!CarriesMemories(saveType)) return;
  std::string line;
  for (size_t k = 0; k < RawMemories.size(); ++k) {
    const std::string name = MemorySection(section, static_cast<int>(k));
    for (const Complex& z : RawMemories[k]) {
      line.clear();
      AppendSignedExpNumber(line, z.re);
      AppendSignedExpNumber(line, z.im);  // after a blank
      store.AddLine(name, line);
    }
  }
}

int TTrace::LoadMemories(TFastIni& store, const std::string& section) {
  const size_t n = static_cast<size_t>(PointCount());
  std::vector<std::string> lines;
  int read = 0;
  for (int k = 0; k < kMaxMemories; ++k) {
    const std::string name = MemorySection(section, k);
    if (!store.SectionExists(name)) break;
    RawMemories.emplace_back(n, Complex{0, 0});
    FormattedMemories.emplace_back(n);
    store.ReadSectionValues(name, lines);
    std::vector<Complex>& memory = RawMemories.back();
    for (size_t p = 0; p < n && p < lines.size(); ++p) {
      const std::vector<double> v = ParseDoubleList(lines[p]);
      if (v.size() != 2) break;
      memory[p] = Complex{v[0], v[1]};
    }
    ++read;
  }
  return read;
}

void TTrace::CheckState(const TFastIni& store, const std::string& section) const {
  const TraceParameter parameter = StoredParameter(store, section, {MeasTypeDefault, RPortDefault, SPortDefault});
  if (!IsTwoPortParameter(parameter)) throw EAbort("Invalid measurement parameter specifier", 208);
}

void TTrace::LoadState(TFastIni& store, const std::string& section, int saveType) {
  // A parameter this trace refuses fails the load before anything of the trace is replaced,
  // so its memories survive a refused file whatever the save type.
  CheckState(store, section);
  const TraceParameter parameter = StoredParameter(store, section, {MeasTypeDefault, RPortDefault, SPortDefault});
  const TraceStateKeys k = TraceKeyTable().Load(store, section);

  EraseMemoryAll();
  const int memories = CarriesMemories(saveType) ? LoadMemories(store, section) : 0;
  SetStackMemory(memories >= 2 ? true : k.StackMemory);
  SetActiveMemory(k.ActiveMemory);
  if (memories > 0) {
    RecalculateAll();
    Changed();
  }
  SetRefLevelTrack(k.ReferenceLevelTrack);
  SetRefTrackMethod(k.RefTrackMethod);

  // Stored scales take the setters' limits: a scale per division within 1e-17..1e20, a
  // reference position within the window's divisions.
  for (int i = 0; i < kFormatCount; ++i) {
    const TraceFormatRow& row = TraceFormatTable[static_cast<size_t>(i)];
    TFormat& f = Format(i);
    const double scale = store.ReadFloat(section, IndexedKey("ScaleDiv", i), row.scaleDiv);
    if (!std::isnan(scale) && !IsSameDouble(std::clamp(scale, 1e-17, 1e20), f.ScaleDiv)) {
      f.ScaleDiv = std::clamp(scale, 1e-17, 1e20);
      Changed();
    }
    const double value = store.ReadFloat(section, IndexedKey("ReferenceValue", i), row.referenceValue);
    if (!IsSameDouble(value, f.ReferenceValue)) {
      f.ReferenceValue = value;
      Changed();
    }
    const int position =
        std::clamp(store.ReadInteger(section, IndexedKey("ReferencePosition", i), row.referencePosition), 0, DivisionCount());
    if (position != f.ReferencePosition) {
      f.ReferencePosition = position;
      Changed();
    }
  }

  SetMeasParameter(parameter.kind, parameter.receiver, parameter.source);
  SetDataMath(k.DataMath);
  SetPhaseOffset(k.PhaseOffset);
  SetElectricalDelay(k.ElectricalDelay);
  SetVelocityFactor(k.EDVelocityFactor);
  SetEDCutoff(k.EDCutoff);
  SetEDDistUnits(k.EDDistUnits);
  SetEDMedia(k.EDMedia);
  SetConversion(k.Conversion);
  SetConvFunction(k.ConvFunction);
  SetFormat(k.FormatType);
  SetSmoothAperture(k.SmoAperture);
  SetSmoothing(k.Smoothing);
  SetTraceDisplay(k.TraceDisplay);
  SetTransformUnit(k.TransformUnit);
  SetReflectionType(k.ReflectionType);
  SetTransformStart(k.TransformStart);
  SetTransformStop(k.TransformStop);
  SetKaiserBeta(k.TransformKiser);
  SetTransformType(k.TransformType);
  SetExtrapolateDC(k.ExtrapolateDC);
  SetDCValue(k.DCValue);
  SetTransform(k.Transform);
  SetGatingStart(k.GatingStart);
  SetGatingStop(k.GatingStop);
  SetGatingType(k.GatingType);
  SetGatingShape(k.GatingShape);
  SetGating(k.Gating);
  SetLimitTest(k.LimitTest);
  SetBandLimitTest(k.BandLimitTest);
  SetRippleLimitTest(k.RippleLimitTest);
  SetPeakLimitsTest(k.PeakLimitsTest);
  SetMarkerXPos(k.MarkerXPos);
  SetMarkerYPos(k.MarkerYPos);
  // A balanced selection outside its topology's list keeps the present one.
  for (int t = 0; t < 4; ++t)
    if (k.BalMeas[t] >= 0 && k.BalMeas[t] < BalancedParameterCount(t)) BalMeas[t] = k.BalMeas[t];
  SetHoldType(k.HoldType);
  markers_.LoadState(store, section);
  LimitLine.LoadFromIni(store, section);
  BandLimit.LoadFromIni(store, section);
  RippleLimit.LoadFromIni(store, section);
  PeakLimits.LoadFromIni(store, section);
}

}  // namespace orbel
