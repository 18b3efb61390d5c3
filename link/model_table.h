#pragma once
// The built-in table of the analyzer models: identifiers, firmware names, limits and timing of
// every model type 0..58, in model-type order. Constant data of the program.
#include <cstdint>
#include <string>
#include <string_view>

namespace orbel {

struct TUsbIds {
  std::uint16_t Vendor = 0;
  std::uint16_t Product = 0;
  std::uint16_t Revision = 0;
  bool operator==(const TUsbIds&) const = default;
};

struct TModelRow {
  TUsbIds BootIds;
  TUsbIds RunIds;
  std::string_view EzFirmwareName;
  std::string_view DspFirmwareName;
  int HardwareFamily = 0;
  double IfFrequency = 0;
  double MinFrequency = 0;
  double MaxFrequency = 0;
  double MinPower = 0;
  double MaxPower = 0;
  double DefaultPower = 0;
  double MinIfBandwidth = 0;
  double MaxIfBandwidth = 0;
  double DefaultIfBandwidth = 0;
  int MaxPoints = 0;
  int MemorySize = 0;
  double FrequencyStep = 0;
  double FrequencyTolerance = 0;
  double PowerStep = 0;
  int PortCount = 0;
  double DelayStep = 0;
  double TriggerTimeQuantum = 0;
  double MaxPointDelay = 0;
  std::string_view TimingId;
};

inline constexpr int kModelCount = 59;

// The row of a model type; a type outside 0..58 gets the row of type 0.
const TModelRow& ModelRow(int modelType);
bool IsValidModelType(int modelType);

// The model designator; types 5, 6 and 12 depend on the instrument's serial number.
std::string ModelDesignator(int modelType, std::string_view serialNumber = {});
// The hardware revision of a model type (0 outside 2..58).
int HardwareRevisionOf(int modelType);

}  // namespace orbel
