#pragma once
// Text in a cell rectangle as the report table grid draws it: one line placed by horizontal
// and vertical alignment and clipped to the rectangle, or lines separated by ";".
#include "controls/canvas.h"

#include <string_view>

namespace orbel {

// Draws one line and answers where a caret after it belongs: (the smaller of the text's end
// + 1 and the rectangle's right edge, one pixel above the text). With `fit`, a left-aligned
// text wider than the rectangle is right-aligned so that its end shows.
TPoint DrawString(TCanvas& canvas, std::string_view str, const TRect& rc, THorzAlign ha, TVertAlign va,
                  bool fit);

// Each ";" starts a new line (a trailing ";" adds none); the block of lines is aligned as a
// whole vertically and line by line horizontally. Without ";" this is DrawString.
void DrawStringMulti(TCanvas& canvas, std::string_view str, const TRect& rc, THorzAlign ha, TVertAlign va);

}  // namespace orbel
