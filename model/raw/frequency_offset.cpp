// Frequency-offset settings of the raw scan range: the mapping of each port's (or the source's
// and the receiver's) frequency from the sweep frequency, its setting by a port's start or
// stop, and the offset adjustment value with its repeat timer.
#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "model/raw/raw_scan_range.h"

namespace orbel {

namespace {
// The grid for offsets and port frequencies, read from the model at each call. Without a positive
// step it is 1 Hz, since RoundToResolution divides by it.
double Resolution() {
  const double res = CurrentModelLimits().frequencyStep;
  return res > 0 ? res : 1.0;
}
double RoundToResolution(double x, double res) { return std::floor(x / res + 0.5) * res; }
}  // namespace

// Converts a real number to a divider: 2.9 gives 2, and NaN is refused because it has no integer
// counterpart. The permitted range is applied later, by SetFomDivider.
int FomDividerOf(double value) {
  if (std::isnan(value)) throw ParameterError();
  return TruncSaturated<int>(value);
}

// Guards the two-element settings arrays; the methods that index them by a caller's number call it
// before the access.
void TRawScanRange::CheckIndex(int index) const {
  if (index < 0 || index > 1) throw InvalidPortIndex();
}

double TRawScanRange::ClampToModel(double f) const {
  const ModelLimits m = CurrentModelLimits();
  return std::clamp(f, m.minFrequency, m.maxFrequency);
}

void TRawScanRange::SetFomState(bool on) {
  if (on == FomState) return;
  FomState = on;
  plan_.PlanChanged(true);
  // IsFomAdjApplicable depends on FomState, so the repeat timer is restarted whenever the state
  // flips.
  RestartFomAdjTimer();
}

void TRawScanRange::SetOffsetType(int type) {
  if (type == OffsetType) return;
  OffsetType = type;
  FomPlanChanged();
}

void TRawScanRange::SetOffsetTypeText(const std::string& text) {
  // Only the first four characters count, in either case, so "PORT1" is read as "port". A shorter
  // text is compared whole and refused.
  const std::string head = AsciiLowerCopy(std::string_view(text).substr(0, 4));
  if (head == "port") SetOffsetType(kOffsetPort);
  else if (head == "srcr") SetOffsetType(kOffsetSrcR);
  else throw IllegalParameterValue();
}

std::string TRawScanRange::GetOffsetTypeText() const {
  return OffsetType == kOffsetPort ? "PORT" : OffsetType == kOffsetSrcR ? "SRCR" : "";
}

void TRawScanRange::SetFomOffset(int index, double hz) {
  CheckIndex(index);
  const double res = Resolution();
  // A value that is not finite is ignored without an error, but a bad index has already thrown by
  // then.
  if (!std::isfinite(hz)) return;
  hz = RoundToResolution(hz, res);
  if (std::fabs(hz - FomOffset[index]) < res / 2) return;
  FomOffset[index] = hz;
  FomPlanChanged();
}

void TRawScanRange::SetFomMultiplier(int index, double value) {
  CheckIndex(index);
  // NaN must be turned away before the clamp: std::clamp would pass it through, and it would never
  // compare equal to the stored multiplier.
  if (std::isnan(value)) return;
  value = std::clamp(value, -kMaxFomMultiplier, kMaxFomMultiplier);
  if (value == FomMultiplier[index]) return;
  FomMultiplier[index] = value;
  FomPlanChanged();
}

void TRawScanRange::SetFomDivider(int index, int value) {
  CheckIndex(index);
  // The lower bound of 1 keeps the divisions by FomDivider defined.
  value = std::clamp(value, 1, kMaxFomDivider);
  if (value == FomDivider[index]) return;
  FomDivider[index] = value;
  FomPlanChanged();
}

// The port's stop stays where it is and its start moves to x (zero span: only the offset).
void TRawScanRange::SetFomPortStart(int index, double x) { SetFomPortEnd(index, x, true); }
// The mirror image: the start stays, the stop moves.
void TRawScanRange::SetFomPortStop(int index, double x) { SetFomPortEnd(index, x, false); }

// Solves port = f * multiplier / divider + offset for the multiplier and offset, keeping the
// divider. With a sweep of 100 to 200, multiplier and divider 1 and offset 0, moving the start to
// 50 gives multiplier (200 - 50) / (200 - 100) = 1.5 and offset 50 - 100 * 1.5 = -100, so the stop
// still maps to 200.
void TRawScanRange::SetFomPortEnd(int index, double x, bool start) {
  CheckIndex(index);
  const double res = Resolution();
  if (!std::isfinite(x)) return;
  x = ClampToModel(RoundToResolution(x, res));
  const double f1 = plan_.GetFirstFrequency(), f2 = plan_.GetLastFrequency();
  const double moved = start ? f1 : f2, kept = start ? f2 : f1;
  if (std::fabs(x - GetFomPortFrequency(index, moved)) < res / 2) return;
  // Must be read before the multiplier changes, as it is the port frequency to be preserved.
  const double keptPort = GetFomPortFrequency(index, kept);
  // With zero span kept - moved would be zero, so the multiplier is left alone and the offset by
  // itself brings the port to x.
  if (!IsSameDouble(f2, f1)) FomMultiplier[index] = FomDivider[index] * (keptPort - x) / (kept - moved);
  // Uses the multiplier just stored, so this line has to come second.
  FomOffset[index] = x - moved * FomMultiplier[index] / FomDivider[index];
  FomPlanChanged();
}

void TRawScanRange::SetFomAdjEnable(bool on) {
  if (on == FomAdjEnabled) return;
  FomAdjEnabled = on;
  FomPlanChanged();
  RestartFomAdjTimer();
}

void TRawScanRange::SetFomAdjValue(double hz) {
  const double res = Resolution();
  if (!std::isfinite(hz)) return;
  hz = std::clamp(RoundToResolution(hz, res), -kMaxFomAdjValue, kMaxFomAdjValue);
  // Less than half a step from the stored value counts as no change, so the plan is not touched.
  if (std::fabs(hz - FomAdjValue) < res / 2) return;
  FomAdjValue = hz;
  FomAdjPlanChanged();
}

// After a change exactly one of the two flags is on: switching one port off switches the other on,
// and switching one on switches the other off.
void TRawScanRange::SetFomAdjPort(int index, bool on) {
  CheckIndex(index);
  if (on == FomAdjPorts[index]) return;
  FomAdjPorts[index] = on;
  bool& other = FomAdjPorts[1 - index];
  if (!FomAdjPorts[0] && !FomAdjPorts[1]) other = true;
  else if (FomAdjPorts[0] && FomAdjPorts[1]) other = false;
  FomAdjPlanChanged();
}

void TRawScanRange::SelectFomAdjPort(const std::vector<double>& numbers) {
  if (numbers.size() != 1) throw ParameterError();
  // Port numbers start at 1 here and are truncated, so 1.9 selects port 1, stored at index 0.
  const std::int64_t number = TruncSaturated<std::int64_t>(numbers[0]);
  if (number != 1 && number != 2) throw ParameterError();
  const int port = static_cast<int>(number - 1);
  SetFomAdjPort(port, true);
  // Matters when the chosen port was already on: the first call then returns early and leaves the
  // other flag as it was.
  SetFomAdjPort(1 - port, false);
}

int TRawScanRange::SelectedFomAdjPort() const { return FomAdjPorts[0] ? 1 : 2; }

void TRawScanRange::SetFomAdjRcvSrcSelector(int selector) {
  if (selector == FomAdjRcvSrcSelector) return;
  FomAdjRcvSrcSelector = selector;
  FomAdjPlanChanged();
}

void TRawScanRange::SetFomAdjPath(int path) {
  path = std::clamp(path, 0, kMaxFomAdjPath);
  if (path == FomAdjPath) return;
  FomAdjPath = path;
  // The path only counts as a setting: listeners are notified, but the plan is not marked as
  // changed.
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SetFomAdjPeriod(int seconds) {
  seconds = std::clamp(seconds, 0, kMaxFomAdjPeriod);
  // A positive period below the minimum is raised to it, while 0 stays, because CheckFomAdjTimer
  // takes it as no repeat.
  if (seconds > 0 && seconds < kMinFomAdjPeriod) seconds = kMinFomAdjPeriod;
  if (seconds == FomAdjPeriod) return;
  FomAdjPeriod = seconds;
  plan_.Notify(kChangeSetting);
  RestartFomAdjTimer();
}

double TRawScanRange::GetFomOffset(int index) const {
  CheckIndex(index);
  return FomOffset[index];
}
double TRawScanRange::GetFomMultiplier(int index) const {
  CheckIndex(index);
  return FomMultiplier[index];
}
int TRawScanRange::GetFomDivider(int index) const {
  CheckIndex(index);
  return FomDivider[index];
}
bool TRawScanRange::GetFomAdjPort(int index) const {
  CheckIndex(index);
  return FomAdjPorts[index];
}

double TRawScanRange::GetFomPortFrequency(int index, double f) const {
  CheckIndex(index);
  // The product is formed before the division, in long double, which limits rounding loss where
  // that type is wider than double. 3 GHz with multiplier 1, divider 3 and offset 5 MHz gives
  // 1.005 GHz. The result is not clamped, so callers can still tell when it leaves the model's
  // range.
  const long double x = static_cast<long double>(f) * FomMultiplier[index] / FomDivider[index] + FomOffset[index];
  return static_cast<double>(x);
}

// Gives 0 when the adjustment is off or meant for the other index, so callers can add the result
// unconditionally. Port offsets go by the port flags, other types by the selector.
double TRawScanRange::GetFomAdjValueFor(int index) const {
  CheckIndex(index);
  if (!FomAdjEnabled) return 0;
  const bool applies = OffsetType == kOffsetPort ? FomAdjPorts[index] : index == FomAdjRcvSrcSelector;
  return applies ? FomAdjValue : 0;
}

double TRawScanRange::AdjustedPortFrequency(int index, double f) const {
  return GetFomPortFrequency(index, f) + GetFomAdjValueFor(index);
}
bool TRawScanRange::IsInModelRange(double x) const {
  const ModelLimits m = CurrentModelLimits();
  return x >= m.minFrequency && x <= m.maxFrequency;
}

double TRawScanRange::GetFomPointFrequency(int index, int i) const {
  return ClampToModel(GetFomPortFrequency(index, plan_.GetPointFrequency(i)));
}
double TRawScanRange::GetFomPointFrequencyAdjusted(int index, int i) const {
  return ClampToModel(AdjustedPortFrequency(index, plan_.GetPointFrequency(i)));
}
double TRawScanRange::GetFomPortStart(int index) const { return ClampToModel(GetFomPortFrequency(index, plan_.GetFirstFrequency())); }
double TRawScanRange::GetFomPortStartAdjusted(int index) const {
  return ClampToModel(AdjustedPortFrequency(index, plan_.GetFirstFrequency()));
}
// Tests the frequency before clamping; the value from GetFomPortStartAdjusted is already clamped
// and would hide an overrun.
bool TRawScanRange::IsFomPortStartValid(int index) const {
  return IsInModelRange(AdjustedPortFrequency(index, plan_.GetFirstFrequency()));
}
double TRawScanRange::GetFomPortStop(int index) const { return ClampToModel(GetFomPortFrequency(index, plan_.GetLastFrequency())); }
double TRawScanRange::GetFomPortStopAdjusted(int index) const {
  return ClampToModel(AdjustedPortFrequency(index, plan_.GetLastFrequency()));
}
bool TRawScanRange::IsFomPortStopValid(int index) const {
  return IsInModelRange(AdjustedPortFrequency(index, plan_.GetLastFrequency()));
}

bool TRawScanRange::IsFomAdjApplicable() const {
  if (!FomState || !FomAdjEnabled) return false;
  // With port offsets exactly one port must carry the adjustment; for other types the two switches
  // suffice.
  return OffsetType != kOffsetPort || FomAdjPorts[0] != FomAdjPorts[1];
}

// The time since the last adjustment, taken modulo 2^32, so a tick count below the period and
// the wrap of the tick both leave the period running.
void TRawScanRange::CheckFomAdjTimer() {
  if (FomAdjPeriod == 0 || !IsFomAdjApplicable()) return;
  const std::uint32_t now = MillisecondTick ? MillisecondTick() : 0;
  const std::uint32_t period = static_cast<std::uint32_t>(FomAdjPeriod) * 1000u;
  // Unsigned subtraction survives the wrap: last adjustment at 4294967000 and now 704 give 1000 ms
  // elapsed.
  if (static_cast<std::uint32_t>(now - FomAdjTime) < period) return;
  host_.RequestOffsetAdjust();
  RestartFomAdjTimer();
}

}  // namespace orbel

namespace orbel {

// Switching on keeps a period that is already set. Switching off stores 0, so the former period is
// lost and switching on again starts from the minimum.
void TRawScanRange::SetFomAdjContinuous(bool on) {
  if (!on) SetFomAdjPeriod(0);
  else if (FomAdjPeriod == 0) SetFomAdjPeriod(kMinFomAdjPeriod);
}

std::vector<double> TRawScanRange::GetFomPortFrequencies(int index) const {
  // In this mode list 0 is returned whatever the index, which is not even checked.
  if (OffsetType == kOffsetSrcR) return GetFomListFrequencies(0);
  CheckIndex(index);
  return GetFomListFrequencies(index);
}

// Reads the frequencies stored in the raw points instead of applying the mapping again, one entry
// per plan point in point order.
std::vector<double> TRawScanRange::GetFomListFrequencies(int list) const {
  CheckIndex(list);
  std::vector<double> out(static_cast<std::size_t>(plan_.Count()));
  for (int i = 0; i < plan_.Count(); ++i) out[static_cast<std::size_t>(i)] = RawPoint(i)->PortFrequency[list];
  return out;
}

}  // namespace orbel
