#pragma once
// The seam through which a data-based standard imports a Touchstone file. The one- and
// two-port readers with their reference impedance belong to the trace processing, which
// installs them here; until then no reader is installed and an import fails with its error.
#include "foundation/complex.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

// What a reader gives for a file: frequencies in Hz, S11 (and for two ports S21, S12, S22, all
// of the frequencies' length) and the reference impedance of the option line.
struct TStdTouchstoneTable {
  std::vector<double> Frequencies;
  std::vector<Complex> S11, S21, S12, S22;
  double ReferenceZ0 = 50;
};

// Reads the file at path as a one-port (ports 1) or two-port (ports 2) Touchstone file;
// nothing when the file is missing or cannot be read.
using StdTouchstoneReader = std::function<std::optional<TStdTouchstoneTable>(const std::string& path, int ports)>;

// Installs the reader; an empty function removes it.
void InstallStdTouchstoneReader(StdTouchstoneReader reader);
const StdTouchstoneReader& GetStdTouchstoneReader();

}  // namespace orbel
