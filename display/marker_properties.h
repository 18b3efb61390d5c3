#pragma once
// The marker presentation settings: the precision of marker readouts and whether the marker
// table is shown. They travel in the state files (section "NWA State"), not in "Interface.dat".
#include "foundation/settings/fast_ini.h"
#include "trace/markers/marker_readout_digits.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace orbel {

struct MarkerSettings {
  std::int32_t StimulusPrecision = 8;  // significant digits, 5..13
  std::int32_t ResponsePrecision = 5;  // significant digits, 3..8
  bool MarkerTable = false;
  bool operator==(const MarkerSettings&) const = default;
};

class TMarkerProperties {
public:
  using ChangeEvent = std::function<void(TMarkerProperties& sender)>;

  const MarkerSettings& Settings() const { return settings_; }
  std::int32_t StimulusPrecision() const { return settings_.StimulusPrecision; }
  std::int32_t ResponsePrecision() const { return settings_.ResponsePrecision; }
  bool MarkerTable() const { return settings_.MarkerTable; }

  // Each clamps, ignores an unchanged value, stores and raises OnChange.
  void SetStimulusPrecision(int digits);
  void SetResponsePrecision(int digits);
  void SetMarkerTable(bool on);

  // Writes the keys that differ from their defaults; reads every key through its setter.
  void Save(TFastIni& store, std::string_view section) const;
  void Load(const TFastIni& store, std::string_view section);

  ChangeEvent OnChange;

private:
  void Changed();

  MarkerSettings settings_;
};

// Fills the digits the traces read from these settings, now and after every change (a handler
// already set keeps running first).
void BindReadoutDigits(TMarkerProperties& properties, MarkerReadoutDigits& digits);

}  // namespace orbel
