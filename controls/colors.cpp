/*
 * Resolves a colour number to plain RGB by a linear search of a small fixed table.
 */
#include "controls/colors.h"

#include <array>

namespace orbel {

namespace {

struct SystemColor {
  TColor name;
  TColor rgb;
};

// The one table of system colours (a light desktop theme).
constexpr std::array<SystemColor, 9> kSystemColors{{
    {clWindow, RGB(255, 255, 255)},
    {clWindowText, RGB(0, 0, 0)},
    {clHighlight, RGB(0, 120, 215)},
    {clHighlightText, RGB(255, 255, 255)},
    {clBtnFace, RGB(240, 240, 240)},
    {clBtnShadow, RGB(160, 160, 160)},
    {clGrayText, RGB(109, 109, 109)},
    {clBtnText, RGB(0, 0, 0)},
    {clBtnHighlight, RGB(255, 255, 255)},
}};

}  // namespace

TColor ColorToRGB(TColor c) {
  // clNone has 0x1F as its top byte, not 0xFF, so it would leave here as 0xFFFFFF, which is white.
  if (!IsSystemColor(c)) return c & 0xFFFFFF;
  for (const SystemColor& s : kSystemColors)
    if (s.name == c) return s.rgb;
  return clBlack;
}

}  // namespace orbel
