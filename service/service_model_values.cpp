/*
 * Gathers the numbers the service procedures work with from a constant table indexed by model
 * type, from the device's own limits and from the DAC helpers. A row's step count selects one of
 * four attenuator lists, and its last two numbers name factory sweep tables. ServiceModelValuesOf
 * copies the row first and then lets the extender heads overwrite it, so the two stages cannot be
 * swapped.
 */
#include "service/service_model_values.h"

#include <array>
#include <cstddef>

#include "link/device.h"
#include "model/plan/sweep_services.h"
#include "sweep/factory/power_module2.h"
#include "sweep/points/dac_types.h"

namespace orbel {
namespace {

constexpr int kSteps7[] = {0, 1, 3, 6, 10, 15, 21};
constexpr int kSteps12[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20};
constexpr int kSteps14[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 21, 24};
constexpr int kSteps19[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 20, 25, 30};

// The key is the list's length: type 2, with 7 entries, gets the settings up to 21 dB. Any other
// count, such as the 0 of types 34 and 42, gives an empty span. The lists have static storage, so
// the spans stay valid.
std::span<const int> AttenuatorStepList(int entries) {
  switch (entries) {
    case 7: return kSteps7;
    case 12: return kSteps12;
    case 14: return kSteps14;
    case 19: return kSteps19;
    default: return {};
  }
}

struct ServiceModelRow {
  int powerCalPoints, steps, first, second;
};

// By model type 0..58 (the model table's numbers); types 0, 1 and 45 have no tables.
constexpr std::array<ServiceModelRow, 59> kModelRows = {{
    {0, 0, 0, 0},     {0, 0, 0, 0},     {63, 7, 12, 13},  {63, 7, 12, 13},  {63, 7, 12, 13},   // 0-4
    {77, 12, 14, 15}, {77, 12, 14, 15}, {64, 12, 16, 16}, {64, 12, 17, 17}, {64, 12, 18, 18},  // 5-9
    {64, 12, 19, 19}, {81, 14, 20, 20}, {77, 12, 24, 25}, {90, 12, 21, 21}, {77, 12, 14, 15},  // 10-14
    {64, 12, 34, 34}, {90, 12, 21, 21}, {90, 12, 27, 27}, {81, 14, 20, 20}, {81, 14, 20, 20},  // 15-19
    {64, 12, 31, 31}, {81, 14, 20, 20}, {81, 14, 28, 28}, {81, 14, 28, 28}, {90, 12, 27, 27},  // 20-24
    {90, 12, 27, 27}, {59, 12, 29, 29}, {81, 14, 28, 28}, {90, 12, 51, 51}, {64, 12, 34, 34},  // 25-29
    {64, 12, 31, 31}, {81, 14, 20, 20}, {90, 12, 27, 27}, {90, 12, 51, 51}, {255, 0, 30, 30},  // 30-34
    {81, 14, 28, 28}, {81, 14, 28, 28}, {81, 14, 28, 28}, {64, 12, 36, 36}, {64, 12, 35, 35},  // 35-39
    {59, 12, 37, 37}, {62, 7, 33, 33},  {255, 0, 30, 30}, {62, 7, 33, 33},  {62, 7, 33, 33},   // 40-44
    {0, 0, 0, 0},     {65, 14, 38, 38}, {63, 7, 39, 40},  {77, 12, 41, 42}, {77, 12, 43, 44},  // 45-49
    {64, 12, 45, 45}, {64, 12, 46, 46}, {65, 19, 47, 47}, {65, 19, 48, 48}, {59, 12, 50, 50},  // 50-54
    {64, 7, 49, 49},  {65, 19, 48, 48}, {64, 7, 52, 52},  {64, 7, 52, 52},                     // 55-58
}};

// A row's position is its model type, so rows cannot be reordered or dropped. Types -1 and 59 give
// null, while type 45 gives a row of zeros.
const ServiceModelRow* ServiceModelRowOf(int modelType) {
  if (modelType < 0 || modelType >= static_cast<int>(kModelRows.size())) return nullptr;
  return &kModelRows[static_cast<std::size_t>(modelType)];
}

}  // namespace

// Goes by the model type alone: type 5 gives 14 or 15, type 7 gives 16 for both. The extender's
// table 32 comes only from ServiceModelValuesOf.
int FactorySweepTableOfModel(int modelType, bool second) {
  const ServiceModelRow* row = ServiceModelRowOf(modelType);
  return row ? (second ? row->second : row->first) : 0;
}

ServiceModelValues ServiceModelValuesOf(const TDevice* device) {
  ServiceModelValues v;
  // DacSlopeEstimate is the exception to the zeros: it keeps its default of -500.
  if (!device) return v;
  const TDevice& d = *device;
  v.MaxFrequency = d.MaxFrequency;
  v.MaxPower = d.MaxPower;
  v.MinPower = d.MinPower;
  v.MaxPointDelay = d.MaxPointDelay;
  v.DacSlopeEstimate = d.HasSlopeCal ? -16000 : -500;
  if (const ServiceModelRow* row = ServiceModelRowOf(d.ModelType)) {
    v.PowerCalPoints = row->powerCalPoints;
    v.AttenuatorSteps = AttenuatorStepList(row->steps);
    v.FactorySweepTable = row->first;
    v.FactorySweepTable2 = row->second;
  }
  // The VXT3267 heads bring their own power table, steps and factory sweep.
  const bool heads = d.FreqExtCapable && d.FreqExtType == kHeadTablesExtender;
  if (heads) {
    v.PowerCalPoints = d.VXT3267Version == 0 ? 33 : 32;
    v.AttenuatorSteps = kSteps19;
    v.FactorySweepTable = v.FactorySweepTable2 = 32;
    // MinDacCode receives the module's default code; the low limit goes to DacRefCode.
    v.MinDacCode = TPowerModule2::DefaultDac();
    v.DacRefCode = TPowerModule2::DacLowLimit();
    v.DacFullScale = 65535;
    v.PowerDacType = 12;
  } else {
    // Set first because the next two lookups take the DAC type; the full scale goes by the model
    // type instead.
    v.PowerDacType = DacTypeOfModelType(d.ModelType);
    v.MinDacCode = DefaultDacOfType(v.PowerDacType);
    v.DacRefCode = DacLowLimitOfType(v.PowerDacType);
    v.DacFullScale = DacFullScaleOfModelType(d.ModelType);
  }
  return v;
}

}  // namespace orbel
