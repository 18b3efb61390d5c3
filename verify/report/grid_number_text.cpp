#include "verify/report/grid_number_text.h"

#include <cmath>

#include "foundation/text/number_text.h"

namespace orbel {

double RoundHalfUpToStep(double x, double step) { return std::floor(x / step + 0.5) * step; }

std::string GridNumberText(double x, double step) { return FormatGeneral(RoundHalfUpToStep(x, step), 15); }

}  // namespace orbel
