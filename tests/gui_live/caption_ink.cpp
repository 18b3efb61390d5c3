#include "gui_live/caption_ink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "gui_live/analyzer_screen.h"

namespace orbel::live {
namespace {

// The pixel sizes a key's text is drawn in: the least size's (6 points) up to well above the
// largest soft-key font.
constexpr int kLeastPixels = 8, kMostPixels = 32;

// The first character counts of a UTF-8 text: the byte lengths of its cut forms, shortest first.
std::vector<std::size_t> CutLengths(const std::string& text) {
  std::vector<std::size_t> lengths;
  for (std::size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) lengths.push_back(i);
  return lengths;
}

}  // namespace

ScreenRect CaptionInk(const ScreenImage& image, ScreenRect key) {
  // Inside the bevel, whose corners hold a dark pixel or two.
  key = {key.x + 3, key.y + 3, key.width - 6, key.height - 6};
  if (key.Empty() || !image.Contains(key.x, key.y) || !image.Contains(key.Right() - 1, key.Bottom() - 1)) return {};
  // The face: the key's commonest colour (the select or focus colour as well as the plain one).
  std::map<std::uint32_t, int> colours;
  for (int y = key.y; y < key.Bottom(); ++y)
    for (int x = key.x; x < key.Right(); ++x) ++colours[image.At(x, y)];
  std::uint32_t faceColour = 0;
  int most = 0;
  for (const auto& [colour, n] : colours)
    if (n > most) {
      most = n;
      faceColour = colour;
    }
  const int face = Luminance(faceColour);
  const auto ink = [&](int x, int y) { return std::abs(Luminance(image.At(x, y)) - face) >= kCaptionInkContrast; };
  // Lines across the key (its bevel's dark edge, the panel beside it) are no text: columns and
  // rows that are ink over most of the key are left out.
  std::vector<bool> column(static_cast<std::size_t>(key.width), true), row(static_cast<std::size_t>(key.height), true);
  for (int x = 0; x < key.width; ++x) {
    int n = 0;
    for (int y = 0; y < key.height; ++y) n += ink(key.x + x, key.y + y) ? 1 : 0;
    column[static_cast<std::size_t>(x)] = n * 2 < key.height;
  }
  for (int y = 0; y < key.height; ++y) {
    int n = 0;
    for (int x = 0; x < key.width; ++x) n += ink(key.x + x, key.y + y) ? 1 : 0;
    row[static_cast<std::size_t>(y)] = n * 2 < key.width;
  }
  // The first run of rows holding ink, from the top: the caption (a row without ink ends it).
  int left = key.Right(), right = key.x - 1, top = -1, bottom = -1;
  for (int y = 0; y < key.height; ++y) {
    bool any = false;
    if (row[static_cast<std::size_t>(y)])
      for (int x = 0; x < key.width; ++x)
        if (column[static_cast<std::size_t>(x)] && ink(key.x + x, key.y + y)) {
          any = true;
          left = std::min(left, key.x + x);
          right = std::max(right, key.x + x);
        }
    if (any) {
      if (top < 0) top = key.y + y;
      bottom = key.y + y;
    } else if (top >= 0) {
      break;
    }
  }
  if (top < 0) return {};
  return {left, top, right + 1 - left, bottom + 1 - top};
}

std::string CaptionReading(ScreenRect ink, const std::string& caption) {
  std::string best;
  int bestScore = std::numeric_limits<int>::max();
  for (std::size_t length : CutLengths(caption)) {
    const std::string text = caption.substr(0, length);
    for (int size = kLeastPixels; size <= kMostPixels; ++size) {
      const ScreenRect drawn = DrawnTextInk(text, size);
      // A pixel of height weighs twice a pixel of width: the size shows in both, the cut only in
      // the width.
      const int score = std::abs(drawn.width - ink.width) + 2 * std::abs(drawn.height - ink.height);
      if (score < bestScore || (score == bestScore && text.size() > best.size())) {
        bestScore = score;
        best = text;
      }
    }
  }
  return best;
}

}  // namespace orbel::live
