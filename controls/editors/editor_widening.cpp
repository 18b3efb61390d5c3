/*
 * Works out the new bounds from the old ones and the text width alone, keeping no state between
 * calls.
 */
#include "controls/editors/editor_widening.h"

#include <algorithm>

namespace orbel {

TEditorSpan WidenEditor(TExpDirection direction, TEditorSpan span, int textWidth, int parentWidth,
                        bool hasButton, int buttonWidth) {
  if (direction == edNone) return span;
  const int width = std::max(textWidth, span.width);
  const int growth = width - span.width;
  if (growth != 0) {
    if (direction == edRight) span.left -= growth;
    // Growing from 40 to 45 is a growth of 5: the left edge moves 3 pixels left and the right edge
    // 2 right.
    if (direction == edCenter) span.left -= (growth + 1) / 2;
  }
  span.width = width;
  if (hasButton) {
    span.left = std::min(span.left, parentWidth - width - buttonWidth);
    span.buttonLeft = span.left + width;
  } else {
    span.left = std::min(span.left, parentWidth - width);
  }
  return span;
}

}  // namespace orbel
