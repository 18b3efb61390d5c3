#pragma once
// Keys, buttons and modifier states as the report table grid receives them from its window.
#include <cstdint>

namespace orbel {

// Key codes of the keys the grid handles (the window system's virtual key numbers).
enum class TGridKey : int {
  Other = 0,
  Enter = 13,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Delete = 46,
  C = 67,
  V = 86,
  X = 88,
};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Left = false;  // the left mouse button is held
};

// Typed characters the grid treats as control codes.
inline constexpr char32_t kBackspaceChar = 8;
inline constexpr char32_t kEscapeChar = 27;

}  // namespace orbel
