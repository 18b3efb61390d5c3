#pragma once
// Colours as remote control exchanges them: three components red, green, blue (0..255), and
// the trace colour tables addressed by a trace number 1..kDisplayColors. Every front end
// converts its values and calls these, so the counts, the range and the errors are one rule.
#include <array>
#include <cstdint>
#include <span>

#include "controls/colors.h"

namespace orbel {

// Exactly three finite components, else EAbort 220 "Parameter error"; each rounded and
// clamped to 0..255 (MakeRGB).
TColor ColorOfComponents(std::span<const double> components);
// Red, green and blue of any colour (a system colour resolved first).
std::array<int, 3> ComponentsOf(TColor color);
// The table index of trace colour `number` (1..kDisplayColors); another number raises 114
// "Header suffix out of range" before any table is read.
int DisplayColorIndex(std::int64_t number);

}  // namespace orbel
