#pragma once
// The IF switching calibration's arithmetic on plain values: the ratio table from the mean waves
// of the open-ports and thru steps and the high-range alignment sweeps, and the memory block
// (header, then the table) the engine's loader reads at every link opening.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/numerics/complex.h"
#include "service/factory_table_writers.h"

namespace orbel {

inline constexpr int kIfswSensitivities = 2, kIfswPaths = 4, kIfswSteps = 3;

// Mean waves [sensitivity 0 norm, 1 high][IF path 0..3][receive port][source port].
using IfswWaveArray = std::array<std::array<std::array<std::array<Complex, 2>, 2>, kIfswPaths>, kIfswSensitivities>;
struct IfswWaves {
  IfswWaveArray test{}, reference{};
  // The high-range alignment: T(2,1) and T(1,2) with the test receivers high, on path 1 and on
  // paths 2..4.
  Complex a1, b1;
  std::array<Complex, kIfswSteps> a{}, b{};
};

struct IfswRatio {
  Complex test{1, 0}, reference{1, 0};
};
// [sensitivity][step][port]: step s relates path s + 2 to path 1.
using IfswCalTable = std::array<std::array<std::array<IfswRatio, 2>, kIfswSteps>, kIfswSensitivities>;

// The quotient, (NaN, NaN) for a zero or non-finite divisor.
Complex IfswDivided(Complex a, Complex b);

// The ratio table with both phase alignments; none when any entry is not finite.
std::optional<IfswCalTable> IfswRatioTable(const IfswWaves& waves);

// The block's header (28 bytes: tag "IF", version 1, date, time, temperature) and table (384
// bytes, doubles, entry sensitivity x 6 + step x 2 + port).
std::vector<std::uint8_t> IfswHeaderBytes(const TableStamp& stamp);
std::vector<std::uint8_t> IfswTableBytes(const IfswCalTable& table);

}  // namespace orbel
