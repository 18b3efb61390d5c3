// The response settings of a trace (TraceResponse): electrical delay, phase offset, conversion,
// smoothing and hold, and their text forms.
#include <algorithm>
#include <cmath>

#include "foundation/text/ascii_case.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "model/channel/channel.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/setting_store.h"
#include "trace/time_domain/time_axis.h"
#include "trace/trace.h"
#include "trace/trace_response.h"

namespace orbel {

namespace {
constexpr double kInchesPerMeter = 39.3701;
}  // namespace

void TraceResponse::SetElectricalDelay(double seconds) {
  // A false result from StoreDouble ends the call here, without a recalculation or a change
  // notice. The other setters use the store functions the same way.
  if (!StoreDouble(trace_.ElectricalDelay, seconds, -10, 10)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

// Turns the distance into meters, then into the time a signal needs at the speed of light times
// the velocity factor. One meter at factor 0.5 gives about 6.671282 ns, and that delay is what
// gets stored.
void TraceResponse::SetElectricalDistance(double distance) {
  double meters = distance;
  if (trace_.EDDistUnits == kDistFeet) meters = distance / kFeetPerMeter;
  else if (trace_.EDDistUnits == kDistInches) meters = distance / kInchesPerMeter;
  SetElectricalDelay(RoundToSignificant(7, meters / kSpeedOfLight / trace_.EDVelocityFactor));
}

// The inverse of SetElectricalDistance. It rounds to six digits, one fewer than the stored delay
// has, so an entered distance reads back clean: 6.671282 ns at factor 0.5 gives 1 m again.
double TraceResponse::GetElectricalDistance() const {
  // A unit code outside the three gives a distance of 0; SetEDDistUnits refuses such codes.
  const double u = trace_.EDDistUnits == kDistMeters   ? 1.0
                   : trace_.EDDistUnits == kDistFeet   ? kFeetPerMeter
                   : trace_.EDDistUnits == kDistInches ? kInchesPerMeter
                                                       : 0.0;
  return RoundToSignificant(6, trace_.ElectricalDelay * kSpeedOfLight * trace_.EDVelocityFactor * u);
}

void TraceResponse::SetVelocityFactor(double factor) {
  // The delay in seconds stays as it is, so nothing is recalculated. The distance read back does
  // change: halving the factor halves it.
  if (StoreDouble(trace_.EDVelocityFactor, factor, 1e-6, 1)) trace_.Changed();
}

void TraceResponse::SetEDCutoff(double hz) {
  if (!StoreDouble(trace_.EDCutoff, hz, 0, 1e19)) return;
  // The cutoff matters to the values just for a nonzero delay in a waveguide; otherwise it is
  // stored for later use.
  if (trace_.ElectricalDelay != 0 && trace_.EDMedia == kMediaWaveguide) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetEDDistUnits(int units) {
  if (units < kDistMeters || units > kDistInches) return;
  // The units enter the distance conversions alone, so the trace's values stay valid.
  if (StoreInt(trace_.EDDistUnits, units)) trace_.Changed();
}

void TraceResponse::SetEDMedia(int media) {
  if (media != kMediaCoaxial && media != kMediaWaveguide) return;
  if (!StoreInt(trace_.EDMedia, media)) return;
  // Without a delay the media has no effect on the values, so the recalculation is skipped.
  if (trace_.ElectricalDelay != 0) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetPhaseOffset(double degrees) {
  if (!StoreDouble(trace_.PhaseOffset, degrees, -360, 360)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetConvFunction(int function) {
  if (function < 0 || function > 7) return;
  if (!StoreInt(trace_.ConvFunction, function)) return;
  // The function is kept while conversion is off and takes effect when SetConversion turns it on,
  // which recalculates.
  if (trace_.Conversion) trace_.RecalculateAll();
  trace_.Changed();
}

// Unknown text throws and leaves the setting alone; a known token passes through the numeric
// setter, so both ways share its checks and recalculation. The other text setters here follow the
// same pattern.
void TraceResponse::SetConvFunctionText(const std::string& text) {
  const auto v = TokenCode(text, kConvFunctionTokens);
  if (!v) throw InvalidConversionSpecifier();
  SetConvFunction(*v);
}

std::string TraceResponse::GetConvFunctionText() const { return TokenText(trace_.ConvFunction, kConvFunctionTokens); }

void TraceResponse::SetConversion(bool on) {
  if (!StoreSwitch(trace_.Conversion, on)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetHoldType(int type) {
  if (type < 0 || type > 2) return;
  if (!StoreInt(trace_.HoldType, type)) return;
  // Set before Recalculate, so that this very recalculation already sees the request to restart
  // the hold.
  trace_.HoldRestartPending = true;
  trace_.Recalculate();
  trace_.Changed();
}

void TraceResponse::SetSmoothing(bool on) {
  if (!StoreSwitch(trace_.Smoothing, on)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetSmoothAperture(double percent) {
  // The aperture is a percentage, with 0.01 and 20 handed to StoreDouble as its limits.
  if (!StoreDouble(trace_.SmoAperture, percent, 0.01, 20)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceResponse::SetHoldTypeText(const std::string& text) {
  const auto v = TokenCode(text, kHoldTypeTokens);
  if (!v) throw InvalidHoldTypeSpecifier();
  SetHoldType(*v);
}

std::string TraceResponse::GetHoldTypeText() const { return TokenText(trace_.HoldType, kHoldTypeTokens); }

void TraceResponse::SetEDMediaText(const std::string& text) {
  const auto v = TokenCode(text, kEDMediaTokens);
  if (!v) throw InvalidMediaTypeSpecifier();
  SetEDMedia(*v);
}

std::string TraceResponse::GetEDMediaText() const { return TokenText(trace_.EDMedia, kEDMediaTokens); }

void TraceResponse::SetEDDistUnitsText(const std::string& text) {
  const auto v = TokenCode(text, kEDDistUnitsTokens);
  if (!v) throw InvalidDistanceUnitSpecifier();
  SetEDDistUnits(*v);
}

std::string TraceResponse::GetEDDistUnitsText() const { return TokenText(trace_.EDDistUnits, kEDDistUnitsTokens); }

}  // namespace orbel
