/*
 * Holds the marker display settings, reports real changes through OnChange, and saves and loads
 * them through one shared table. Each setter stores a value and notifies only if it differs from
 * the present one. BindReadoutDigits hooks into that notification to keep a separate digits
 * structure in step.
 */
#include "display/marker_properties.h"

#include "foundation/settings/settings_table.h"

#include <algorithm>

namespace orbel {
namespace {

const SettingsTable<MarkerSettings, TMarkerProperties>& MarkerSettingsTable() {
  using S = MarkerSettings;
  using O = TMarkerProperties;
  static const SettingsTable<S, O> table = SettingsTable<S, O>()
                                               .AddVia("StimulusPrecision", &S::StimulusPrecision, &O::SetStimulusPrecision)
                                               .AddVia("ResponsePrecision", &S::ResponsePrecision, &O::SetResponsePrecision)
                                               .AddVia("MarkerTable", &S::MarkerTable, &O::SetMarkerTable);
  return table;
}

}  // namespace

void TMarkerProperties::Changed() {
  if (OnChange) OnChange(*this);
}

void TMarkerProperties::SetStimulusPrecision(int digits) {
  // Clamping comes before the comparison, so asking for 20 while 13 is set changes nothing and
  // raises no notification.
  digits = std::clamp(digits, 5, 13);
  if (digits == settings_.StimulusPrecision) return;
  settings_.StimulusPrecision = digits;
  Changed();
}

void TMarkerProperties::SetResponsePrecision(int digits) {
  digits = std::clamp(digits, 3, 8);
  if (digits == settings_.ResponsePrecision) return;
  settings_.ResponsePrecision = digits;
  Changed();
}

void TMarkerProperties::SetMarkerTable(bool on) {
  if (on == settings_.MarkerTable) return;
  settings_.MarkerTable = on;
  Changed();
}

void BindReadoutDigits(TMarkerProperties& properties, MarkerReadoutDigits& digits) {
  auto fill = [&digits](const TMarkerProperties& p) {
    digits.StimulusPrecision = p.StimulusPrecision();
    digits.ResponsePrecision = p.ResponsePrecision();
  };
  // Copies the present values at once, as the handler runs only on later changes.
  fill(properties);
  // The earlier handler is moved into the new one and runs first, so binding adds to it instead of
  // replacing it. `digits` is held by reference and must outlive this handler.
  properties.OnChange = [fill, before = std::move(properties.OnChange)](TMarkerProperties& p) {
    if (before) before(p);
    fill(p);
  };
}

void TMarkerProperties::Save(TFastIni& store, std::string_view section) const {
  MarkerSettingsTable().Save(store, section, settings_);
}

void TMarkerProperties::Load(const TFastIni& store, std::string_view section) {
  MarkerSettingsTable().LoadInto(store, section, *this);
}

}  // namespace orbel
