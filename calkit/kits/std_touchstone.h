#pragma once
// A data-based standard's Touchstone import: the model's one- and two-port reader, with the
// reference impedance that the standard takes as its offset impedance.
#include "foundation/numerics/complex.h"

#include <optional>
#include <string>
#include <vector>

namespace orbel {

// What a file gives a standard: frequencies in Hz, S11 (and for two ports S21, S12, S22, all
// of the frequencies' length) and the reference impedance of the option line.
struct TStdTouchstoneTable {
  std::vector<double> Frequencies;
  std::vector<Complex> S11, S21, S12, S22;
  double ReferenceZ0 = 50;
};

// Reads the file at path as a one-port (ports 1) or two-port (ports 2) Touchstone file;
// nothing when the file is missing, cannot be opened or holds no row of that port count.
std::optional<TStdTouchstoneTable> ReadStdTouchstone(const std::string& path, int ports);

}  // namespace orbel
