#pragma once
// Reals as text for the analyzer, locale-free, in the VISA client's formatted output (a client
// under a comma locale still sends "1.5E+09").
#include <cmath>
#include <string>

namespace orbel::zelna {

// Appends v as the lists' one real conversion, "%+.9E", as the VISA client's formatted output
// gives it; written straight into out, since lists run to hundreds of thousands of values.
void AppendListReal(std::string& out, double v);

// Equal within the double's epsilon (the attribute replies compared with listed numbers).
inline bool RealEquals(double a, double b) { return std::fabs(a - b) < 2.220446049250313e-16; }

}  // namespace orbel::zelna
