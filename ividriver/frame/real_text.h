#pragma once
// Reals as text for the analyzer, locale-free, in the VISA client's formatted output (a client
// under a comma locale still sends "1.5E+09").
#include <cmath>
#include <string>

namespace orbel::zelna {

// Appends v in the format of one real conversion ("%+.9E").
void AppendReal(std::string& out, const char* format, double v);

// Equal within the double's epsilon (the attribute replies compared with listed numbers).
inline bool RealEquals(double a, double b) { return std::fabs(a - b) < 2.220446049250313e-16; }

}  // namespace orbel::zelna
