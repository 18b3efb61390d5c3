#pragma once
// The reader of a calibration module's thermal measurement file (its layout:
// vovizor/thermo_data_file.h), a plain function: the file's bytes and the module type in, the
// records or nothing out. Blocks 14..17 that the type's file does not hold are made as n values
// 1 + 0j at the temperature of the record's block 0.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/thermo_data_file.h"

namespace orbel {

struct ThermoBlock {
  double temperature = 0;  // degrees Celsius
  std::vector<Complex> values;
};

// One measurement of the module at one temperature: the blocks in the file's order.
struct ThermoRecord {
  std::array<ThermoBlock, kThermoBlockCount> blocks;
  double Temperature() const { return blocks[0].temperature; }
};

struct ThermoMeasurement {
  double start = 0, stop = 0;  // Hz
  double valueA = 0, valueB = 0;
  int points = 0;  // values in every block; 0 when the file holds no record
  std::vector<ThermoRecord> records;
};

// Nothing for a damaged file: short anywhere, a count outside 1..kThermoMaxPoints, counts that
// differ between blocks, a record count that the file's size cannot hold (checked before any
// record is made), or a value or temperature that is not finite.
std::optional<ThermoMeasurement> ReadThermoMeasurementFile(std::span<const std::uint8_t> bytes, int moduleType);

}  // namespace orbel
