#pragma once
// Colours of the controls: 32-bit numbers $BBGGRR (red in the lowest byte). A number whose top
// byte is $FF names a system colour, resolved through one fixed table (the same on every
// machine, so a key looks the same everywhere); clNone means no colour.
#include <cstdint>

namespace orbel {

using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor RGB(int red, int green, int blue) {
  return static_cast<TColor>(red & 0xFF) | static_cast<TColor>(green & 0xFF) << 8 |
         static_cast<TColor>(blue & 0xFF) << 16;
}
inline constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(TColor c) { return static_cast<int>(c >> 8 & 0xFF); }
inline constexpr int BlueOf(TColor c) { return static_cast<int>(c >> 16 & 0xFF); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;

// System colours: $FF in the top byte, the colour's index below.
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clBtnHighlight = 0xFF000014;

inline constexpr bool IsSystemColor(TColor c) { return (c >> 24) == 0xFF; }

// The plain RGB value of a colour: system colours through the fixed table (an index the table
// lacks gives black), other colours with their top byte dropped. clNone has no RGB value;
// callers test for it first.
TColor ColorToRGB(TColor c);

}  // namespace orbel
