#pragma once
// Splitting a text into the lines that DrawText shows, shared by every canvas so that the
// recording canvas and the QPainter canvas break lines alike; only the widths differ.
#include "controls/canvas.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// The text as shown: accelerator marks processed unless format.noPrefix ("&&" gives "&",
// another "&" is dropped).
std::string StripPrefix(std::string_view text, const TTextFormat& format);

// The lines of the (prefix-processed) text for a rectangle `width` wide. Line breaks (LF, CR
// LF, CR) end lines unless singleLine; with wordBreak a line is broken at its last blank that
// keeps it within the width (a word wider than the width stands on a line of its own). An
// empty text is one empty line.
std::vector<std::string> LayoutTextLines(std::string_view text, int width,
                                         const TTextFormat& format,
                                         const std::function<int(std::string_view)>& lineWidth);

// Removes the last character (a whole UTF-8 sequence) of a non-empty text.
void DropLastCharacter(std::string& text);

// Number of characters (UTF-8 sequences) in a text.
int CharacterCount(std::string_view text);

}  // namespace orbel
