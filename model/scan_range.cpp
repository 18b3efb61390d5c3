/*
 * Joins the sweep plan, the raw data, the error correction and the fixture simulation of one range
 * into a single object. Setters check the port, ignore an unchanged value, store the new one and
 * report through plan_, which is how the other parts learn of it. Points are created in storage
 * owned here, while their values lie in arrays beside it, one stretch per path. Arriving points
 * are collected in ready lists, which ProcessReadyPoints offers to its listener and then empties;
 * FinishSweep closes the sweep.
 */
#include "model/scan_range.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/errors.h"
#include "model/plan/model_numeric.h"

namespace orbel {

namespace {
// One getter serves all ranges; while it is null, both ports read 50 ohms.
SystemZ0Getter gSystemZ0 = nullptr;
// Ports count from 0. The check comes before the number is used as an array index, so a bad port
// throws and changes nothing.
void CheckPort(int p) {
  if (p < 0 || p > 1) throw InvalidPortIndex();
}
// The blank goes in only between two parts, so a label never starts with one.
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

// raw_ and plan_ each take a reference to the other, so one of them receives its partner before
// that partner is constructed and may only keep the reference. Work that needs both waits for
// FinishConstruction in the body, when every member exists.
TScanRange::TScanRange()
    : raw_(plan_, static_cast<RawRangeHost&>(*this)),
      plan_(static_cast<PlanHost&>(raw_)),
      correction_(*this),
      simulator_(*this) {
  const ModelLimits m = CurrentModelLimits();
  // Until the user sets a span, automatic port extension covers the model's whole frequency range.
  AutoExtUserStart = m.minFrequency;
  AutoExtUserStop = m.maxFrequency;
  plan_.FinishConstruction();
  ClearReadyPoints();
}

// The tag only selects this overload. It differs from the default constructor in deferring the
// plan's construction instead of finishing it.
TScanRange::TScanRange(LoadedLater)
    : raw_(plan_, static_cast<RawRangeHost&>(*this)),
      plan_(static_cast<PlanHost&>(raw_)),
      correction_(*this),
      simulator_(*this) {
  const ModelLimits m = CurrentModelLimits();
  AutoExtUserStart = m.minFrequency;
  AutoExtUserStop = m.maxFrequency;
  plan_.DeferConstruction();
  ClearReadyPoints();
}

TScanRange::~TScanRange() = default;

void TScanRange::ResetPointStorage(int n) {
  // A negative count is treated as an empty range, since the cast to size_t would turn it into a
  // huge one.
  const size_t room = static_cast<size_t>(std::max(n, 0));
  pointStore_.clear();  // first: the points refer to the values
  // Four paths with one value per point each; assigning also clears what the last set of points
  // left behind.
  values_.assign(4 * room, Complex{});
  work_.assign(4 * room, Complex{});
  valueStride_ = room;
  // Reserving the full room keeps the points at fixed addresses while CreatePoint adds them, and
  // the point list depends on those addresses.
  pointStore_.reserve(room);
}

TRawScanPoint* TScanRange::CreatePoint(const double portFrequencies[2], double stimulus) {
  // Growing past the room made would move the points the list holds, and put their values
  // outside the arrays (the store may hold more room than was asked for).
  const size_t i = pointStore_.size();
  // With room for 3 points, indices 0 to 2 pass and a fourth call throws before anything is added.
  if (i >= valueStride_ || i == pointStore_.capacity()) throw std::logic_error("point storage full");
  pointStore_.emplace_back(portFrequencies, stimulus, raw_.columns_, i, ValuesOf(static_cast<int>(i)),
                           WorkOf(static_cast<int>(i)));
  return &pointStore_.back();
}

// The path's values lie one after another, valueStride_ of them. With 201 points, path (1, 0)
// starts at 2 * 201 = 402. The pointer holds only until the next ResetPointStorage.
const Complex* TScanRange::PathValues(int r, int s) const {
  CheckPort(r);
  CheckPort(s);
  return values_.data() + static_cast<size_t>(2 * r + s) * valueStride_;
}

// ---- raw waves

Complex TScanRange::GetRefWave(int r, int s, int i) {
  CheckPort(r);
  CheckPort(s);
  // The 2 stands for a reference wave, as 4 does for a test wave below; GetCorrectionLabel uses
  // the same numbers. Only the ports are checked, so the caller must pass a valid point index.
  return correction_.CorrectReceiverWave(2, r, i, raw_.RawPoint(i)->RefWave[r][s]);
}

Complex TScanRange::GetTestWave(int r, int s, int i) {
  CheckPort(r);
  CheckPort(s);
  return correction_.CorrectReceiverWave(4, r, i, raw_.RawPoint(i)->TestWave[r][s]);
}

// ---- switches

void TScanRange::SetCorrectionEnabled(bool on) {
  if (on == switches_.CorrectionEnabled) return;
  switches_.CorrectionEnabled = on;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetSimulatorEnabled(bool on) {
  if (on == fixture_.Simulator) return;
  fixture_.Simulator = on;
  plan_.Notify(kChangeSimulator);
}

bool TScanRange::GetPowerCorrEnabled(int port) const {
  CheckPort(port);
  return switches_.PowerCorrEnabled[port];
}

void TScanRange::SetPowerCorrEnabled(int port, bool on) {
  CheckPort(port);
  if (on == switches_.PowerCorrEnabled[port]) return;
  switches_.PowerCorrEnabled[port] = on;
  // Power correction is part of the programmed power of every point, so the powers have to be
  // worked out again; a plain setting notification would not do that.
  plan_.PointPowersChanged(true);
}

bool TScanRange::GetRcvCorrEnabled(int port) const {
  CheckPort(port);
  return switches_.RcvCorrEnabled[port];
}

void TScanRange::SetRcvCorrEnabled(int port, bool on) {
  CheckPort(port);
  if (on == switches_.RcvCorrEnabled[port]) return;
  switches_.RcvCorrEnabled[port] = on;
  // Receiver correction is applied when a wave is read, so the programmed powers stay as they are.
  plan_.Notify(kChangeSetting);
}

// ---- what is applied

bool TScanRange::IsPortExtensionActive(int port) const {
  CheckPort(port);
  // The common switch alone is not enough: the port also needs a delay or an active loss.
  return switches_.PortExtensionsEnabled && (PortExtensionStage::HasDelay(switches_.Extension[port]) || IsExtLossActive(port));
}
bool TScanRange::IsExtLossActive(int port) const {
  CheckPort(port);
  // The qualifier is needed: without it the name finds this member, which takes a port number and
  // not a loss setting.
  return orbel::IsExtLossActive(switches_.ExtLoss[port]);
}
bool TScanRange::IsPathNeeded(int r, int s) const {
  CheckPort(r);
  CheckPort(s);
  return paths_.measured[r][s];
}
bool TScanRange::IsZConvActiveOnPort(int port) const {
  CheckPort(port);
  if (!fixture_.Simulator || !fixture_.ZConvEnabled) return false;
  // Converting to the impedance already in use counts as inactive. With a system value of 50, a
  // target of 50 + 0j gives false, while 75 + 0j and 50 + 5j give true.
  return !IsSameDouble(fixture_.ZConvValue[port].re, GetSystemZ0(port)) || !IsSameDouble(fixture_.ZConvValue[port].im, 0.0);
}
bool TScanRange::IsDmbActiveOnPort(int port) const {
  CheckPort(port);
  // An enabled port with no network loaded stays inactive; embedding below follows the same rule.
  return fixture_.Simulator && fixture_.DmbEnabled && fixture_.DmbEnabledPort[port] && DmbNetwork[port].IsLoaded();
}
bool TScanRange::IsEmbActiveOnPort(int port) const {
  CheckPort(port);
  return fixture_.Simulator && fixture_.EmbEnabled && fixture_.EmbEnabledPort[port] && EmbNetwork[port].IsLoaded();
}

// ---- power limits and the offset adjustment

double TScanRange::PowerMin() const { return CurrentModelLimits().minPower - correction_.PowerCorrMargin(); }
// The correction margin widens only the lower limit: a minimum of -60 with a margin of 10 becomes
// -70, while the maximum stays the model's.
double TScanRange::PowerMax() const { return CurrentModelLimits().maxPower; }

void TScanRange::RequestOffsetAdjust() {
  // Without a handler the request is dropped.
  if (OnOffsetAdjustRequest) OnOffsetAdjustRequest();
}

// ---- port extension settings

double TScanRange::GetPortExtension(int port) const {
  CheckPort(port);
  return switches_.Extension[port];
}

void TScanRange::SetPortExtension(int port, double delay) {
  CheckPort(port);
  if (IsSameDouble(delay, switches_.Extension[port])) return;
  switches_.Extension[port] = delay;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetPortExtensionsEnabled(bool on) {
  if (on == switches_.PortExtensionsEnabled) return;
  switches_.PortExtensionsEnabled = on;
  plan_.Notify(kChangeSetting);
}

// Chooses the port that the loss setters below write to, so it has to be set before they are
// called.
void TScanRange::SetExtSelectPort(int port) {
  CheckPort(port);
  if (port == fixture_.ExtSelectPort) return;
  fixture_.ExtSelectPort = port;
  plan_.Notify(kChangeSetting);
}

// Each setter works on the port held in ExtSelectPort. The argument "same" is an expression pasted
// into the body, where x is the stored field and v the new value, so those two names must stay as
// they are.
#define ORBEL_EXT_SETTER(name, field, type, same)              \
  void TScanRange::name(type v) {                              \
    auto& x = switches_.ExtLoss[fixture_.ExtSelectPort].field; \
    if (same) return;                                          \
    x = v;                                                     \
    plan_.Notify(kChangeSetting);                              \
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
  plan_.Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtMethod(int method) {
  if (method == AutoExtMethod) return;
  AutoExtMethod = method;
  plan_.Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtMethodText(const std::string& text) {
  // Only the beginning of the text is compared, in either case. Text that matches no method throws
  // and leaves the current one in place.
  if (StartsWithNoCase(text, "CSPN")) SetAutoExtMethod(kAutoExtCurrentSpan);
  else if (StartsWithNoCase(text, "AMKR")) SetAutoExtMethod(kAutoExtActiveMarker);
  else if (StartsWithNoCase(text, "USPN")) SetAutoExtMethod(kAutoExtUserSpan);
  else throw IllegalParameterValue();
}

std::string TScanRange::GetAutoExtMethodText() const {
  static const char* t[] = {"CSPN", "AMKR", "USPN"};
  // The order of the texts must follow the method constants; a method outside them reads as empty
  // text.
  return AutoExtMethod >= kAutoExtCurrentSpan && AutoExtMethod <= kAutoExtUserSpan ? t[AutoExtMethod] : "";
}

void TScanRange::SetAutoExtUserStart(double hz) {
  const double r = CurrentModelLimits().frequencyStep;
  // Rounds to the nearest step and then clamps, so the limits win even where they are not a
  // multiple of the step. With a step of 10 and a stored 1000, a request of 1004 rounds to 1000
  // and is ignored, while 1006 becomes 1010 and is stored.
  hz = plan_.ClampFrequency(r * std::floor(hz / r + 0.5));
  // Half a step of tolerance keeps floating-point residue from counting as a change.
  if (std::fabs(hz - AutoExtUserStart) <= r / 2) return;
  AutoExtUserStart = hz;
  plan_.Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtUserStop(double hz) {
  const double r = CurrentModelLimits().frequencyStep;
  hz = plan_.ClampFrequency(r * std::floor(hz / r + 0.5));
  if (std::fabs(hz - AutoExtUserStop) <= r / 2) return;
  AutoExtUserStop = hz;
  plan_.Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtIncludeLoss(bool on) {
  if (on == AutoExtIncludeLoss) return;
  AutoExtIncludeLoss = on;
  plan_.Notify(kChangeAutoExtension);
}

void TScanRange::SetAutoExtAdjustMismatch(bool on) {
  if (on == AutoExtAdjustMismatch) return;
  AutoExtAdjustMismatch = on;
  plan_.Notify(kChangeAutoExtension);
}

bool TScanRange::GetExtLossFactor(int port, int i, double& factor) const {
  CheckPort(port);
  // With a source and receiver offset in use, index 0 holds the source frequency and serves both
  // ports; otherwise each port takes its own.
  const double f = raw_.RawPoint(i)->PortFrequency[raw_.OffsetType == kOffsetSrcR && raw_.FomState ? 0 : port];
  const auto k = ExtLossFactor(switches_.ExtLoss[port], f);
  // On false the caller's factor is left untouched.
  if (!k) return false;
  factor = *k;
  return true;
}

// The offset arrivals' form, path by path, with the stage's one factor.
void TScanRange::ApplyPortExtension(int r, int s, Complex (&block)[2][2], int i) const {
  // The signal passes both the source and the receiver port, so both factors apply; for a
  // reflection the same port's factor enters twice. Only this one path of the block changes.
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
    // The outer index doubles as the port number for the lists that have no receiver.
    SensorReady[r].Clear();
    VoltReady[r].Clear();
  }
}

void TScanRange::ProcessReadyPoints() {
  PointsProcessed = false;
  // The listener must run before the lists are cleared, as it reads them. A point appended while
  // it runs is cleared with the rest.
  if (OnPointsReady) OnPointsReady(PointsProcessed);
  ClearReadyPoints();
  if (OnRepaintRequest) OnRepaintRequest(*this);
}

void TScanRange::FinishSweep() {
  // The raw range closes the sweep first, so the end handler sees it completed.
  raw_.SweepCompleted();
  bool changed = false;
  if (OnSweepEnd) OnSweepEnd(changed);
  // A repaint follows only if the handler reported a change through its argument, whereas
  // ProcessReadyPoints asks for one each time.
  if (changed && OnRepaintRequest) OnRepaintRequest(*this);
}

void TScanRange::SetPowerSensorReading(int port, int i, double watts) {
  CheckPort(port);
  ScanPoint(i)->PowerSensorReading[port] = watts;
  // Listed only after the reading is stored, so whoever follows the list finds the value.
  SensorReady[port].Append(i);
}

double TScanRange::GetPowerSensorValue(int port, int i) const {
  CheckPort(port);
  // Turns watts into the root of milliwatts, so that 20 log10 of the result is dBm: 0.1 W gives
  // sqrt(100) = 10, which is 20 dBm. The absolute value keeps the root real when a reading falls
  // below zero.
  return std::sqrt(std::fabs(ScanPoint(i)->PowerSensorReading[port] * 1000));
}

void TScanRange::SetFixedPoint(int port, int i) {
  CheckPort(port);
  // The engine's next programme measures that point of the plan.
  if (i < 0 || i >= plan_.Count()) throw DataOutOfRange();
  // Asking again for the same point does not disturb the sweep.
  if (FixedPointMode && FixedPointPort == port && FixedPointIndex == i) return;
  FixedPointMode = true;
  FixedPointPort = port;
  FixedPointIndex = i;
  // Calls the plan's listener directly, with no change flag, whereas ClearFixedPoint goes through
  // Notify.
  if (plan_.OnChange) plan_.OnChange(plan_);
}

void TScanRange::ClearFixedPoint() {
  if (!FixedPointMode) return;
  // Only the mode is cleared; the port and index keep their last values and count again once
  // SetFixedPoint turns the mode on.
  FixedPointMode = false;
  plan_.Notify(kChangeSetting);
}

void TScanRange::DropAllResampled() {
  correction_.DropAllResampled();
  for (int r = 0; r < 2; ++r) DropFixtureRanges(r);
  ClearDmcNetwork(0);
  ClearDmcNetwork(1);
}

// ---- labels

std::string TScanRange::GetCorrectionLabel(int kind, int r, int s) const {
  std::string l;
  CheckPort(s);
  if (kind == 1 || kind == 2 || kind == 4) CheckPort(r);
  if (kind == 1) {
    // With each port at its own offset frequency only the offset correction can be named; the
    // ordinary system correction is not asked.
    if (raw_.FomState && raw_.OffsetType == kOffsetPort) {
      if (correction_.IsFomCorrectionActive(r, s)) l = "SMC";
    } else if (correction_.IsSystemCorrectionActive(r, s)) {
      l = correction_.GetCorrRange(r, s)->GetTypeLabel();
    }
  }
  if ((kind == 4 || kind == 2) && correction_.IsRcvCorrActive(kind, r)) AppendWithBlank(l, TranslateText("RC"));
  // Power correction belongs to the source port and is shown for every kind.
  if (correction_.IsPowerCorrActive(s)) AppendWithBlank(l, TranslateText("PC"));
  if (kind == 1) {
    if (ZConvActive) AppendWithBlank(l, "Z0");
    if (DmbActive) AppendWithBlank(l, TranslateText("Dmb"));
    if (EmbActive) AppendWithBlank(l, TranslateText("Emb"));
    // An extension on either end of the path is enough.
    if (IsPortExtensionActive(s) || IsPortExtensionActive(r)) AppendWithBlank(l, TranslateText("Pxt"));
    if (MatrixConvActive) AppendWithBlank(l, TranslateText("Conv"));
  }
  return l;
}

// Ports are shown counting from 1: type 0 with r = 1 and s = 0 gives "Z21". Type 4 has single
// letters instead, so the same path reads "C", and larger types give an empty name.
std::string TScanRange::GetMatrixParamName(int r, int s) const {
  static const char* letters[] = {"Z", "Y", "T", "H"};
  if (fixture_.MatrixConvType <= 3) return std::string(letters[fixture_.MatrixConvType]) + std::to_string(r + 1) + std::to_string(s + 1);
  if (fixture_.MatrixConvType == 4) {
    static const char* abcd[2][2] = {{"A", "B"}, {"C", "D"}};
    if (r >= 0 && r <= 1 && s >= 0 && s <= 1) return abcd[r][s];
  }
  return "";
}

}  // namespace orbel
