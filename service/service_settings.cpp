/*
 * Holds the table of service settings and the code that applies it, so clamps and resets follow
 * one row per setting instead of separate code. A clamp takes the row, turns its rule and the
 * model's values into bounds, and changes the caller's value in place without storing it. A reset
 * walks the same rows, picks each value from the row or the model and writes it through the member
 * pointer, then handles two settings that are not in the table. Nothing here sends the notices;
 * the rows only carry them.
 */
#include "service/service_settings.h"

#include <algorithm>
#include <cmath>

namespace orbel {
namespace {

using A = ServiceAdjustments;
using N = ServiceNotice;
using R = ServiceReset;
using C = ServiceClamp;

// Columns follow ServiceSettingRow: name, field, reset rule and value, clamp rule, low and high,
// notice. A number counts only under the Fixed rule beside it; elsewhere its 0 is a filler.
// RfPowerAtten, for example, resets to 10, and a request for 300 is clamped to 255.
constexpr ServiceSettingRow kRows[] = {
    {"PowerTuningPort", &A::PowerTuningPort, R::Kept, 0, C::LowestBit, 0, 0, N::Notify},
    {"TReceiverPort", &A::TReceiverPort, R::Kept, 0, C::LowestBit, 0, 0, N::Notify},
    {"RfPowerControlState", &A::RfPowerControlState, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"RfPowerAtten", &A::RfPowerAtten, R::Fixed, 10, C::Fixed, 0, 255, N::NotifyAndRestart},
    {"RfPowerAtten2", &A::RfPowerAtten2, R::Fixed, 20, C::Fixed, 0, 255, N::NotifyAndRestart},
    {"RfPowerAttenMeander", &A::RfPowerAttenMeander, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"RfPowerAttenRamp", &A::RfPowerAttenRamp, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"RfPowerDac", &A::RfPowerDac, R::MinDacCode, 0, C::DacFullScale, 0, 0, N::NotifyAndRestart},
    {"RfPowerDac2", &A::RfPowerDac2, R::DacFullScale, 0, C::DacFullScale, 0, 0, N::NotifyAndRestart},
    {"RfPowerDacMeander", &A::RfPowerDacMeander, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"RfPowerDacRamp", &A::RfPowerDacRamp, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"FltDacState", &A::FltDacState, R::Fixed, 0, C::None, 0, 0, N::Notify},
    {"FltDacValue", &A::FltDacValue, R::Fixed, 0, C::None, 0, 0, N::Notify},
    {"DdsSweep", &A::DdsSweep, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"DdsMinFreq", &A::DdsMinFreq, R::Fixed, 80e6, C::None, 0, 0, N::NotifyAndRestart},
    {"DdsMaxFreq", &A::DdsMaxFreq, R::Fixed, 90e6, C::None, 0, 0, N::NotifyAndRestart},
    {"TestPowerLevel", &A::TestPowerLevel, R::Kept, 0, C::None, 0, 0, N::Notify},
    {"AdapterDelay", &A::AdapterDelay, R::Kept, 0, C::None, 0, 0, N::Notify},
    {"LoDacControl", &A::LoDacControl, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"LoDacRamp", &A::LoDacRamp, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"LoDacMeander", &A::LoDacMeander, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"LoDacValue", &A::LoDacValue, R::Fixed, 0, C::Fixed, 0, 65535, N::NotifyAndRestart},
    {"LoDacRampAmplitude", &A::LoDacRampAmplitude, R::Fixed, 0, C::Fixed, -65536, 65535, N::NotifyAndRestart},
    {"SynthDelayState", &A::SynthDelayState, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
    {"SynthDelayValue", &A::SynthDelayValue, R::Fixed, 0, C::MaxPointDelay, 0, 0, N::NotifyAndRestart},
    {"TermSourcePort", &A::TermSourcePort, R::Kept, 0, C::Fixed, 1, 2, N::Notify},
    {"TermReceiverPort", &A::TermReceiverPort, R::Kept, 0, C::Fixed, 1, 2, N::Notify},
    {"ReceiverGainMeander", &A::ReceiverGainMeander, R::Fixed, 0, C::None, 0, 0, N::Notify},
    {"VxtLoControl", &A::VxtLoControl, R::Fixed, 0, C::None, 0, 0, N::NotifyAndRestart},
};

double ResetValue(const ServiceSettingRow& row, const ServiceModelValues& model) {
  switch (row.reset) {
    case R::MinDacCode: return model.MinDacCode;
    case R::DacFullScale: return model.DacFullScale;
    // Kept would land here too and give the filler 0, so callers must skip Kept rows first.
    default: return row.resetValue;
  }
}

// The row's bounds; false for a row without a clamp.
bool Bounds(const ServiceSettingRow& row, const ServiceModelValues& model, double& low, double& high) {
  switch (row.clamp) {
    case C::Fixed: low = row.low, high = row.high; return true;
    case C::DacFullScale: low = 0, high = model.DacFullScale; return true;
    case C::MaxPointDelay: low = 0, high = model.MaxPointDelay; return true;
    default: return false;
  }
}

template <class T>
bool ResetField(ServiceAdjustments& settings, T ServiceAdjustments::*field, double value) {
  // Converted to the field's own type before the comparison, so a bool or int field is compared
  // with what it would really store.
  const T reset = static_cast<T>(value);
  if (settings.*field == reset) return false;
  settings.*field = reset;
  return true;
}

}  // namespace

std::span<const ServiceSettingRow> ServiceSettingRows() { return kRows; }

bool ClampServiceValue(const ServiceSettingRow& row, const ServiceModelValues& model, int& value) {
  // The lowest bit is taken, not the nearest bound: 2 becomes 0 and 3 becomes 1, where a clamp to
  // 0..1 would give 1 for both.
  if (row.clamp == C::LowestBit) {
    value &= 1;
    return true;
  }
  double low = 0, high = 0;
  // The bounds lose any fraction on the way to int. std::clamp needs low <= high, so the model's
  // full scale and maximum delay must not be negative.
  if (Bounds(row, model, low, high)) value = std::clamp(value, static_cast<int>(low), static_cast<int>(high));
  return true;
}

bool ClampServiceValue(const ServiceSettingRow& row, const ServiceModelValues& model, double& value) {
  // Tested before the bounds, and for rows without a clamp as well: std::clamp would let a NaN
  // through. On refusal the caller's value is left untouched.
  if (!std::isfinite(value)) return false;
  double low = 0, high = 0;
  if (Bounds(row, model, low, high)) value = std::clamp(value, low, high);
  return true;
}

bool ResetServiceSettings(ServiceAdjustments& settings, const ServiceModelValues& model) {
  bool changed = false;
  for (const ServiceSettingRow& row : kRows) {
    if (row.reset == R::Kept) continue;
    const double value = ResetValue(row, model);
    // The visit stands left of the || on purpose: with changed first, short-circuiting would skip
    // every reset after the first difference.
    changed = std::visit([&](auto field) { return ResetField(settings, field, value); }, row.field) || changed;
  }
  // The per-receiver and per-port switches are arrays beside the table's scalars.
  const ServiceAdjustments defaults;
  if (settings.ReceiverGainHigh != defaults.ReceiverGainHigh || settings.VxtPortLo != defaults.VxtPortLo) {
    settings.ReceiverGainHigh = defaults.ReceiverGainHigh;
    settings.VxtPortLo = defaults.VxtPortLo;
    changed = true;
  }
  return changed;
}

}  // namespace orbel
