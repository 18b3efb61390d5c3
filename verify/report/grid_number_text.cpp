#include "verify/report/grid_number_text.h"

#include <cmath>

#include "foundation/text/number_text.h"

namespace orbel {

double RoundToStep(double x, double step) { return std::floor(x / step + 0.5) * step; }

// The copy is a value: foundation's in-place RoundToStep(double&, double) would also take an
// lvalue, and a build that sees both could not choose.
std::string GridNumberText(double x, double step) { return FormatGeneral(RoundToStep(double{x}, step), 15); }

}  // namespace orbel
