#pragma once
// The check state's stored elements for the confidence check: for the listed analyzer ports,
// the blocks of the selected characterization between the module ports they are cabled to,
// compensated for the module's temperature where asked and possible.
#include <array>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/records/characterization_records.h"

namespace orbel {

struct ErrorKind;

struct CheckStateRequest {
  int characterization = 0;
  bool thermoCompensation = true;
  ModulePortTable orientation{0, 1};  // checked for these ports by the caller
  std::vector<int> ports;             // the measured analyzer ports, ascending
  double firstFrequency = 0, lastFrequency = 0;  // the channel's range
};

struct CheckStateData {
  std::vector<double> frequencies;  // the characterization's
  // [m][n]: S(n+1, m+1) of the check state, driving module port m, receiving n.
  std::array<std::array<std::vector<Complex>, 4>, 4> matrix;
};

// Nothing when read; else 236 (unreadable, no check block, cancelled), 235 (a range outside
// the characterization) or 231 (two ports on one module port).
const ErrorKind* ReadCheckStateData(const ModuleRecords& at, const CheckStateRequest& request, CheckStateData& out);

}  // namespace orbel
