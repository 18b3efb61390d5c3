#pragma once
// The test grids' number rule: a result rounded half up to the page's step q as
// floor(x / q + 0.5) * q and written as the shortest general text (15 digits, ".").
#include <string>

namespace orbel {

double RoundHalfUpToStep(double x, double step);
std::string GridNumberText(double x, double step);

}  // namespace orbel
