#pragma once
// The service settings declared once: each row names its field of ServiceAdjustments, its
// value after a reset (fixed, from the model, or kept), its clamp and how a change is told
// (the listener only, or the listener and a restart of the sweep). The service object's
// setters, its reset and the tests read this one table.
#include <span>
#include <variant>

#include "instrument/service_access.h"
#include "service/service_model_values.h"

namespace orbel {

enum class ServiceNotice { Notify, NotifyAndRestart };
// Kept: a reset leaves the value as it is (it starts from the constructor's value).
enum class ServiceReset { Kept, Fixed, MinDacCode, DacFullScale };
enum class ServiceClamp { None, Fixed, LowestBit, DacFullScale, MaxPointDelay };

struct ServiceSettingRow {
  const char* name;
  std::variant<bool ServiceAdjustments::*, int ServiceAdjustments::*, double ServiceAdjustments::*> field;
  ServiceReset reset;
  double resetValue;  // for ServiceReset::Fixed
  ServiceClamp clamp;
  double low, high;   // for ServiceClamp::Fixed; the model's bounds start at 0
  ServiceNotice notice;
};

std::span<const ServiceSettingRow> ServiceSettingRows();

// The row of a field; null for a field outside the table.
template <class T>
const ServiceSettingRow* ServiceSettingRowOf(T ServiceAdjustments::*field) {
  for (const ServiceSettingRow& row : ServiceSettingRows())
    if (const auto* f = std::get_if<T ServiceAdjustments::*>(&row.field); f && *f == field) return &row;
  return nullptr;
}

// A value as the row stores it: clamped (an int to its bounds, a double as well; a non-finite
// double is refused: false).
bool ClampServiceValue(const ServiceSettingRow& row, const ServiceModelValues& model, int& value);
bool ClampServiceValue(const ServiceSettingRow& row, const ServiceModelValues& model, double& value);
inline bool ClampServiceValue(const ServiceSettingRow&, const ServiceModelValues&, bool&) { return true; }

// Every setting with a reset value back at it (the doubles compared exactly); true when any
// of them differed.
bool ResetServiceSettings(ServiceAdjustments& settings, const ServiceModelValues& model);

}  // namespace orbel
