#pragma once
// Reals as text for the analyzer, locale-free, in the VISA client's formatted output (a client
// under a comma locale still sends "1.5E+09").
#include <string>

namespace orbel::zelna {

// Appends v in the format of one real conversion ("%+.9E").
void AppendReal(std::string& out, const char* format, double v);

}  // namespace orbel::zelna
