/*
 * Splits a path at its separator and builds a caption fitted to the label's width, replacing
 * left-out folders with an ellipsis. Changes to the file name or separator split again and then
 * refit; a new direction, measure, font or size only refits, because the parts stay the same.
 * Paint draws the stored caption without measuring.
 */
#include "controls/path_label.h"

namespace orbel {

// A trailing separator leaves an empty last part. An empty separator keeps the path whole, since
// searching for it would match at the same place without end.
std::vector<std::string> SplitPathParts(const std::string& path, const std::string& separator) {
  std::vector<std::string> parts;
  if (separator.empty()) return {path};
  std::size_t from = 0;
  for (std::size_t at; (at = path.find(separator, from)) != std::string::npos; from = at + separator.size())
    parts.push_back(path.substr(from, at - from));
  parts.push_back(path.substr(from));
  return parts;
}

std::string ShortenPath(const std::string& path, const std::vector<std::string>& parts, bool firstPartIsDrive,
                        const std::string& separator, TDirection direction, int width, const TTextWidthFn& textWidth) {
  if (path.empty() || parts.empty() || textWidth(path) <= width) return path;
  const std::string ellipsis = "..." + separator;
  const std::string& last = parts.back();
  const int lastWidth = textWidth(last) + textWidth(ellipsis);
  // The file name comes back whole even when it is wider than the label.
  if (lastWidth >= width) return last;
  std::string start;
  std::size_t first = 0;
  if (firstPartIsDrive) {
    start = parts.front() + separator;
    first = 1;
  }
  const int used = lastWidth + textWidth(start);
  if (used >= width) return ellipsis + last;
  std::string middle;
  const std::size_t folders = parts.size() - 1;  // the parts before the file name
  if (direction == TDirection::drFromLeft) {
    // Tests before decrementing, so the unsigned index cannot wrap below zero. Stopping at the
    // first misfit keeps the shown folders adjacent.
    for (std::size_t j = folders; j-- > first;) {
      std::string candidate = parts[j] + separator + middle;
      if (used + textWidth(candidate) > width) break;
      middle = std::move(candidate);
    }
    return start + ellipsis + middle + last;
  }
  for (std::size_t j = first; j < folders; ++j) {
    std::string candidate = middle + parts[j] + separator;
    if (used + textWidth(candidate) > width) break;
    middle = std::move(candidate);
  }
  return start + middle + ellipsis + last;
}

TFileLabel::TFileLabel() { SetBounds(0, 0, 65, 13); }

void TFileLabel::SetFileName(const std::string& path) {
  if (path == fileName_) return;
  fileName_ = path;
  FillParts();
  AdjustCaption();
}

void TFileLabel::SetSeparator(const std::string& separator) {
  if (separator == separator_) return;
  separator_ = separator;
  FillParts();
  AdjustCaption();
}

void TFileLabel::SetDirection(TDirection d) {
  if (d == direction_) return;
  direction_ = d;
  AdjustCaption();
}

void TFileLabel::SetTextWidth(TTextWidthFn fn) {
  textWidth_ = std::move(fn);
  AdjustCaption();
}

int FixedPitchTextWidth(std::string_view text) {
  int chars = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return 7 * chars;
}

int TFileLabel::TextWidth(std::string_view text) const {
  return textWidth_ ? textWidth_(text) : FixedPitchTextWidth(text);
}

void TFileLabel::FillParts() {
  parts_ = SplitPathParts(fileName_, separator_);
  // front() is valid because the split returns at least one part, even for an empty path.
  const std::string& f = parts_.front();
  firstPartIsDrive_ = f.size() > 1 && f.back() == ':';
}

void TFileLabel::AdjustCaption() {
  std::string caption = ShortenPath(fileName_, parts_, firstPartIsDrive_, separator_, direction_, Width(),
                                    [this](std::string_view t) { return TextWidth(t); });
  Store(caption_, caption);
}

void TFileLabel::Paint(TCanvas& canvas) const {
  canvas.SetBrush({ColorToRGB(Color()), TBrushStyle::Solid});
  canvas.FillRect({0, 0, Width(), Height()});
  canvas.SetFont(Font());
  TTextFormat format;
  format.singleLine = true;
  format.noPrefix = true;
  canvas.DrawText({0, 0, Width(), Height()}, caption_, format);
}

}  // namespace orbel
