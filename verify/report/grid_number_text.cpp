#include "verify/report/grid_number_text.h"

#include <cmath>

#include "foundation/text/number_text.h"

namespace orbel {

double RoundToStep(double x, double step) { return std::floor(x / step + 0.5) * step; }

// A copy of x: the in-place RoundToStep of foundation/numerics takes an lvalue.
std::string GridNumberText(double x, double step) { return FormatGeneral(RoundToStep(double{x}, step), 15); }

}  // namespace orbel
