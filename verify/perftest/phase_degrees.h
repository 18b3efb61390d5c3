#pragma once
// Angles of the phase tests, in degrees.
#include <optional>

namespace orbel {

// x folded into -180..180 by whole turns: above 180 into (-180, 180], below -180 into
// [-180, 180) (180 and -180 stay, 540 gives 180). In constant time; none for a value that
// is not finite.
std::optional<double> WrapDegrees(double x);
// The mean of two angles along the shorter arc: WrapDegrees(a + WrapDegrees(b - a) / 2).
std::optional<double> MeanDegrees(double a, double b);

}  // namespace orbel
