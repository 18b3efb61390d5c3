#pragma once
// The command-line usage text, shown for "/?".
#include <string>

namespace orbel {

inline constexpr const char* kUsageBoxCaption = "ZEL PXI Orbel application";

// The 14 lines, joined by line feeds, none after the last.
std::string UsageText();

// Prints the usage text to standard output and ends the program with exit code 0.
[[noreturn]] void ShowUsageBox();

}  // namespace orbel
