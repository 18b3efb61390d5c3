#pragma once
// How an in-place editor widens while its text grows (it never shrinks) and stays inside
// its parent.
namespace orbel {

enum TExpDirection { edNone = 0, edLeft = 1, edRight = 2, edCenter = 3 };

struct TEditorSpan {
  int left = 0;
  int width = 0;
  int buttonLeft = 0;  // the spin button's left, when there is one
  friend bool operator==(const TEditorSpan&, const TEditorSpan&) = default;
};

// textWidth: the text followed by one "0" in the label's font. edLeft keeps the left edge,
// edRight the right edge, edCenter moves left by half the growth (rounded up); then the
// editor (and its spin button, buttonWidth wide, when hasButton) is moved left to end
// inside the parent's width. edNone changes nothing.
TEditorSpan WidenEditor(TExpDirection direction, TEditorSpan span, int textWidth, int parentWidth,
                        bool hasButton, int buttonWidth);

}  // namespace orbel
