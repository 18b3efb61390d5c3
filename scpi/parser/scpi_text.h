#pragma once
// Character classes of SCPI program text.

namespace orbel {

// Bytes 1..32: white space between headers, parameters and units.
constexpr bool IsScpiBlank(char c) {
  return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
}
constexpr bool IsScpiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsScpiLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace orbel
