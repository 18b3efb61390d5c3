#include "model/scan_range.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/abort.h"
#include "model/model_numeric.h"

namespace orbel {

namespace {
SystemZ0Getter gSystemZ0 = nullptr;
[[noreturn]] void InvalidPort() { throw EAbort("Invalid port index", 221); }
void CheckPort(int p) {
  if (p < 0 || p > 1) InvalidPort();
}
void AppendWithBlank(std::string& s, const std::string& t) {
  if (!s.empty()) s += ' ';
  s += t;
}
}  // namespace

double GetSystemZ0(int port) {
  CheckPort(port);
  return gSystemZ0 ? gSystemZ0(port) : 50.0;
}
void InstallSystemZ0(SystemZ0Getter getter) { gSystemZ0 = getter; }

TScanRange::TScanRange() {
  const ModelLimits m = CurrentModelLimits();
  AutoExtUserStart = m.minFrequency;
  AutoExtUserStop = m.maxFrequency;
  FinishConstruction();
  ClearReadyPoints();
}

TScanRange::~TScanRange() = default;

void TScanRange::ResetPointStorage(int n) {
  pointStore_.clear();
  pointStore_.reserve(static_cast<size_t>(std::max(n, 0)));
}

TRawScanPoint* TScanRange::CreatePoint(const double portFrequencies[2], double stimulus) {
  // Growing past the room made would move the points the list holds.
  if (pointStore_.size() == pointStore_.capacity()) throw std::logic_error("point storage full");
  pointStore_.emplace_back(portFrequencies, stimulus);
  return &pointStore_.back();
}

// ---- raw waves

Complex TScanRange::GetRefWave(int r, int s, int i) {
  CheckPort(r);
  CheckPort(s);
  Complex w = RawPoint(i)->RefWave[r][s];
  if (IsRcvCorrActive(2, r))
    if (const TRcvCorrRange* c = GetInterpolatedRefRcvCorrection(r)) w = w * (1.0 / c->Points[static_cast<size_t>(i)].Factor);
  return w;
}

Complex TScanRange::GetTestWave(int r, int s, int i) {
  CheckPort(r);
  CheckPort(s);
  Complex w = RawPoint(i)->TestWave[r][s];
  if (IsRcvCorrActive(4, r))
    if (const TRcvCorrRange* c = GetInterpolatedTestRcvCorrection(r)) w = w * (1.0 / c->Points[static_cast<size_t>(i)].Factor);
  return w;
}

// ---- switches

void TScanRange::SetCorrectionEnabled(bool on) {
  if (on == CorrectionEnabled) return;
  CorrectionEnabled = on;
  Notify(kChangeSetting);
}

void TScanRange::SetSimulatorEnabled(bool on) {
  if (on == Simulator) return;
  Simulator = on;
  Notify(kChangeSimulator);
}

bool TScanRange::GetPowerCorrEnabled(int port) const {
  CheckPort(port);
  return PowerCorrEnabled[port];
}

void TScanRange::SetPowerCorrEnabled(int port, bool on) {
  CheckPort(port);
  if (on == PowerCorrEnabled[port]) return;
  PowerCorrEnabled[port] = on;
  PointPowersChanged(true);
}

bool TScanRange::GetRcvCorrEnabled(int port) const {
  CheckPort(port);
  return RcvCorrEnabled[port];
}

void TScanRange::SetRcvCorrEnabled(int port, bool on) {
  CheckPort(port);
  if (on == RcvCorrEnabled[port]) return;
  RcvCorrEnabled[port] = on;
  Notify(kChangeSetting);
}

// ---- what is applied

bool TScanRange::IsSystemCorrectionActive(int r, int s) const {
  return CorrectionEnabled && !FomState && CorrTables[r][s] != nullptr;
}
bool TScanRange::IsFomCorrectionActive(int r, int s) const {
  return CorrectionEnabled && FomState && OffsetType == kOffsetPort && FomTables[r][s] != nullptr;
}
bool TScanRange::IsCorrectionActive(int r, int s) const {
  return FomState && OffsetType == kOffsetPort ? IsFomCorrectionActive(r, s) : IsSystemCorrectionActive(r, s);
}
// An unusable table corrects nothing, so it counts as not installed.
bool TScanRange::IsRcvCorrActive(int kind, int port) const {
  if (kind != 2 && kind != 4) return false;
  CheckPort(port);
  const auto& t = kind == 4 ? TestRcvTables[port] : RefRcvTables[port];
  return RcvCorrEnabled[port] && t && t->IsUsable();
}
bool TScanRange::IsPowerCorrActive(int port) const {
  CheckPort(port);
  return PowerCorrEnabled[port] && PowerTables[port] && PowerTables[port]->IsUsable();
}
bool TScanRange::IsPortExtensionActive(int port) const {
  CheckPort(port);
  return PortExtensionsEnabled && (PortExtensionStage::HasDelay(Extension[port]) || IsExtLossActive(port));
}
bool TScanRange::IsExtLossActive(int port) const {
  CheckPort(port);
  return orbel::IsExtLossActive(ExtLoss[port]);
}
bool TScanRange::HasPortReflectionCal(int port) const {
  CheckPort(port);
  const TCorrRange* t = CorrTables[port][port].get();
  if (!CorrectionEnabled || FomState || !t || !t->IsUsable()) return false;
  return t->HasReflectionTerms();
}
bool TScanRange::IsFullSoltCorrection(int r, int s) const {
  CheckPort(r);
  CheckPort(s);
  const TCorrRange* t = CorrTables[r][s].get();
  if (!CorrectionEnabled || FomState || !t || !t->IsUsable()) return false;
  return t->IsMultiPortSet();
}
bool TScanRange::IsPathNeeded(int r, int s) const {
  CheckPort(r);
  CheckPort(s);
  return paths_.measured[r][s];
}
bool TScanRange::IsZConvActiveOnPort(int port) const {
  CheckPort(port);
  if (!Simulator || !ZConvEnabled) return false;
  return !IsSameDouble(ZConvValue[port].re, GetSystemZ0(port)) || !IsSameDouble(ZConvValue[port].im, 0.0);
}
bool TScanRange::IsDmbActiveOnPort(int port) const {
  CheckPort(port);
  return Simulator && DmbEnabled && DmbEnabledPort[port] && DmbNetwork[port].IsLoaded();
}
bool TScanRange::IsEmbActiveOnPort(int port) const {
  CheckPort(port);
  return Simulator && EmbEnabled && EmbEnabledPort[port] && EmbNetwork[port].IsLoaded();
}

// ---- interpolation states

int TScanRange::GetCorrectionState(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  if (FomState) {
    if (OffsetType != kOffsetPort || !FomTables[r][s]) return 0;
    const TFOMCorrRange* c = GetInterpolatedFomCorrection(r, s);
    return c ? c->InterpolationState : 0;
  }
  const TCorrRange* c = GetInterpolatedCorrection(r, s);
  return c ? c->InterpolationState : 0;
}

int TScanRange::GetRcvCorrState(int kind, int port) {
  if (kind != 2 && kind != 4) return 0;
  const TRcvCorrRange* c = kind == 4 ? GetInterpolatedTestRcvCorrection(port) : GetInterpolatedRefRcvCorrection(port);
  return c ? c->InterpolationState : 0;
}

int TScanRange::GetPowerCorrState(int port) const {
  CheckPort(port);
  return PowerTables[port] ? PowerTables[port]->InterpolationState : 0;
}

std::string TScanRange::GetPowerCorrStatusText(int port) const {
  if (!IsPowerCorrActive(port)) return "NONE";
  switch (GetPowerCorrState(port)) {
    case kOnPoints: return "PC";
    case kInterpolated: return "PC?";
    case kExtrapolated: return "PC!";
    default: return "NONE";
  }
}

// ---- power correction lookups

double TScanRange::GetPointPowerCorrection(int port, int i) {
  if (port < 0 || port > 1 || !IsPowerCorrActive(port)) return 0.0;
  TPowerCorrRange& table = *PowerTables[port];
  const TRawScanPoint* p = RawPoint(i);
  double x = table.FrequencyFlag ? p->PortFrequency[OffsetType == kOffsetSrcR ? 0 : port] : p->SourcePower[port];
  double c = 0.0;  // preset: an active table is usable, so the lookup always writes
  table.InterpolateAt(x, c);
  PowerCorrMargin = std::floor(std::max(PowerCorrMargin, c) + 0.5);
  table.InterpolationState |= GradeFraction(x);
  return c;
}

double TScanRange::GetPowerCorrection(int port, double frequency) const {
  if (!IsPowerCorrActive(port) || !PowerTables[port]->FrequencyFlag) return 0.0;
  double c = 0.0;
  PowerTables[port]->InterpolateAt(frequency, c);
  return c;
}

void TScanRange::ResetPowerCorrectionState() {
  PowerCorrMargin = 0;
  for (auto& t : PowerTables)
    if (t) t->InterpolationState = 0;
}

double TScanRange::GetPowerMin() const { return CurrentModelLimits().minPower - PowerCorrMargin; }
double TScanRange::GetPowerMax() const { return CurrentModelLimits().maxPower; }

void TScanRange::RequestOffsetAdjust() {
  if (OnOffsetAdjustRequest) OnOffsetAdjustRequest();
}

// ---- port extension settings

double TScanRange::GetPortExtension(int port) const {
  CheckPort(port);
  return Extension[port];
}

void TScanRange::SetPortExtension(int port, double delay) {
  CheckPort(port);
  if (IsSameDouble(delay, Extension[port])) return;
  Extension[port] = delay;
  Notify(kChangeSetting);
}

void TScanRange::SetPortExtensionsEnabled(bool on) {
  if (on == PortExtensionsEnabled) return;
  PortExtensionsEnabled = on;
  Notify(kChangeSetting);
}

void TScanRange::SetExtSelectPort(int port) {
  CheckPort(port);
  if (port == ExtSelectPort) return;
  ExtSelectPort = port;
  Notify(kChangeSetting);
}

#define ORBEL_EXT_SETTER(name, field, type, same)      \
  void TScanRange::name(type v) {                      \
    auto& x = ExtLoss[ExtSelectPort].field;            \
    if (same) return;                                  \
    x = v;                                             \
    Notify(kChangeSetting);                            \
  }
ORBEL_EXT_SETTER(SetExtLoss1Enabled, loss1Enabled, bool, v == x)
ORBEL_EXT_SETTER(SetExtLoss1, loss1, double, IsSameDouble(v, x))
ORBEL_EXT_SETTER(SetExtFreq1, freq1, double, IsSameDouble(v, x))
ORBEL_EXT_SETTER(SetExtLoss2Enabled, loss2Enabled, bool, v == x)
ORBEL_EXT_SETTER(SetExtLoss2, loss2, double, IsSameDouble(v, x))
ORBEL_EXT_SETTER(SetExtFreq2, freq2, double, IsSameDouble(v, x))
ORBEL_EXT_SETTER(SetExtLossAtDC, lossAtDC, double, IsSameDouble(v, x))
#undef ORBEL_EXT_SETTER

bool TScanRange::GetAutoExtPort(int port) const {
  CheckPort(port);
  return AutoExtPort[port];
}

void TScanRange::SetAutoExtPort(int port, bool on) {
  CheckPort(port);
  if (on == AutoExtPort[port]) return;
  AutoExtPort[port] = on;
  Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtMethod(int method) {
  if (method == AutoExtMethod) return;
  AutoExtMethod = method;
  Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtMethodText(const std::string& text) {
  if (StartsWithNoCase(text, "CSPN")) SetAutoExtMethod(kAutoExtCurrentSpan);
  else if (StartsWithNoCase(text, "AMKR")) SetAutoExtMethod(kAutoExtActiveMarker);
  else if (StartsWithNoCase(text, "USPN")) SetAutoExtMethod(kAutoExtUserSpan);
  else throw EAbort("Illegal parameter value", 224);
}

std::string TScanRange::GetAutoExtMethodText() const {
  static const char* t[] = {"CSPN", "AMKR", "USPN"};
  return AutoExtMethod >= kAutoExtCurrentSpan && AutoExtMethod <= kAutoExtUserSpan ? t[AutoExtMethod] : "";
}

void TScanRange::SetAutoExtUserStart(double hz) {
  const double r = CurrentModelLimits().frequencyStep;
  hz = ClampFrequency(r * std::floor(hz / r + 0.5));
  if (std::fabs(hz - AutoExtUserStart) <= r / 2) return;
  AutoExtUserStart = hz;
  Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtUserStop(double hz) {
  const double r = CurrentModelLimits().frequencyStep;
  hz = ClampFrequency(r * std::floor(hz / r + 0.5));
  if (std::fabs(hz - AutoExtUserStop) <= r / 2) return;
  AutoExtUserStop = hz;
  Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtIncludeLoss(bool on) {
  if (on == AutoExtIncludeLoss) return;
  AutoExtIncludeLoss = on;
  Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtAdjustMismatch(bool on) {
  if (on == AutoExtAdjustMismatch) return;
  AutoExtAdjustMismatch = on;
  Notify(kChangeAutoExtension);
}

bool TScanRange::GetExtLossFactor(int port, int i, double& factor) const {
  CheckPort(port);
  const double f = RawPoint(i)->PortFrequency[OffsetType == kOffsetSrcR && FomState ? 0 : port];
  const auto k = ExtLossFactor(ExtLoss[port], f);
  if (!k) return false;
  factor = *k;
  return true;
}

// The offset arrivals' form, path by path, with the stage's one factor.
void TScanRange::ApplyPortExtension(int r, int s, Complex (&block)[2][2], int i) const {
  block[r][s] = block[r][s] * PortExtensionStage::PointFactor(*this, s, i) * PortExtensionStage::PointFactor(*this, r, i);
}

// ---- ready points and events

const std::vector<int>& TScanRange::GetReadyPoints(int kind, int r, int s) const {
  switch (kind) {
    case kMeasSParameter: CheckPort(r); CheckPort(s); return SParamReady[r][s].Items();
    case kMeasRefWave: case kMeasTestWave: CheckPort(r); CheckPort(s); return WaveReady[r][s].Items();
    case kMeasPowerSensor: CheckPort(s); return SensorReady[s].Items();
    case kMeasVoltmeter1: case kMeasVoltmeter2: CheckPort(s); return VoltReady[s].Items();
    default: return emptyList_;
  }
}

void TScanRange::ClearReadyPoints() {
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      SParamReady[r][s].Clear();
      WaveReady[r][s].Clear();
    }
    SensorReady[r].Clear();
    VoltReady[r].Clear();
  }
}

void TScanRange::ProcessReadyPoints() {
  PointsProcessed = false;
  if (OnPointsReady) OnPointsReady(PointsProcessed);
  ClearReadyPoints();
  if (OnRepaintRequest) OnRepaintRequest(*this);
}

void TScanRange::FinishSweep() {
  FinishRange();
  bool changed = false;
  if (OnSweepEnd) OnSweepEnd(changed);
  if (changed && OnRepaintRequest) OnRepaintRequest(*this);
}

void TScanRange::SetPowerSensorReading(int port, int i, double watts) {
  CheckPort(port);
  ScanPoint(i)->PowerSensorReading[port] = watts;
  SensorReady[port].Append(i);
}

double TScanRange::GetPowerSensorValue(int port, int i) const {
  CheckPort(port);
  return std::sqrt(std::fabs(ScanPoint(i)->PowerSensorReading[port] * 1000));
}

void TScanRange::SetFixedPoint(int port, int i) {
  if (FixedPointMode && FixedPointPort == port && FixedPointIndex == i) return;
  FixedPointMode = true;
  FixedPointPort = port;
  FixedPointIndex = i;
  if (OnChange) OnChange(*this);
}

void TScanRange::ClearFixedPoint() {
  if (!FixedPointMode) return;
  FixedPointMode = false;
  Notify(kChangeSetting);
}

// ---- labels

std::string TScanRange::GetCorrectionLabel(int kind, int r, int s) const {
  std::string l;
  CheckPort(s);
  if (kind == 1 || kind == 2 || kind == 4) CheckPort(r);
  if (kind == 1) {
    if (FomState && OffsetType == kOffsetPort) {
      if (IsFomCorrectionActive(r, s)) l = "SMC";
    } else if (IsSystemCorrectionActive(r, s)) {
      l = CorrTables[r][s]->GetTypeLabel();
    }
  }
  if ((kind == 4 || kind == 2) && IsRcvCorrActive(kind, r)) AppendWithBlank(l, TranslateText("RC"));
  if (IsPowerCorrActive(s)) AppendWithBlank(l, TranslateText("PC"));
  if (kind == 1) {
    if (ZConvActive) AppendWithBlank(l, "Z0");
    if (DmbActive) AppendWithBlank(l, TranslateText("Dmb"));
    if (EmbActive) AppendWithBlank(l, TranslateText("Emb"));
    if (IsPortExtensionActive(s) || IsPortExtensionActive(r)) AppendWithBlank(l, TranslateText("Pxt"));
    if (MatrixConvActive) AppendWithBlank(l, TranslateText("Conv"));
  }
  return l;
}

std::string TScanRange::GetMatrixParamName(int r, int s) const {
  static const char* letters[] = {"Z", "Y", "T", "H"};
  if (MatrixConvType <= 3) return std::string(letters[MatrixConvType]) + std::to_string(r + 1) + std::to_string(s + 1);
  if (MatrixConvType == 4) {
    static const char* abcd[2][2] = {{"A", "B"}, {"C", "D"}};
    if (r >= 0 && r <= 1 && s >= 0 && s <= 1) return abcd[r][s];
  }
  return "";
}

}  // namespace orbel
