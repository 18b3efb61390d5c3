#pragma once
// What the table editors of the lower panel share: the editor a frame asks its widget to open
// over a cell, which typed keys open one, the second-click rule and the focus colours.
#include <optional>
#include <string>

#include "controls/editors/inplaced_edit.h"

namespace orbel {

// An editor to open over a cell: numeric with its binding, or a text editor with its text and
// commit; with the character that opened it, handed to the new editor (TInplacedEdit::KeyPress).
struct TCellEditRequest {
  TRect rect;
  TNumericBinding binding;
  bool text = false;
  std::string initialText;
  TOnSetText onSetText;
  std::optional<char32_t> firstChar;
};

// Enter, a digit, "-", "." or "," open the editor: the result says whether, and which
// character the new editor gets ("." and "," both as its decimal separator).
struct TEditKey {
  bool opens = false;
  std::optional<char32_t> firstChar;
};
TEditKey EditKeyOf(char32_t key);

// A click opens the editor when it lands on the cell clicked last time.
class TSecondClick {
public:
  // Remembers the cell; true when it is the one remembered before.
  bool Click(int col, int row);

private:
  int col_ = -1, row_ = -1;
};

inline constexpr TColor kFocusedFrameColor = RGB(216, 212, 200);
inline constexpr TColor kUnfocusedFrameColor = RGB(130, 127, 120);
// Default row height = this margin + the font's character height.
inline constexpr int kGridRowMargin = 4;

}  // namespace orbel
