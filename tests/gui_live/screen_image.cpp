/*
 * Cuts out, counts, compares and saves parts of a captured image. The methods that take a part
 * clip it first, because At does not check its indices; a part without overlap becomes empty and
 * its loops do not run. Coordinates remain those of the screen throughout, also in a cropped
 * image.
 */
#include "gui_live/screen_image.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace orbel::live {
namespace {

// A part at x -5 of width 20, clipped to an area from 0 to 100, becomes x 0 and width 15. Without
// overlap the size is held at zero instead of going negative.
ScreenRect Clip(ScreenRect part, const ScreenRect& area) {
  const int x0 = std::max(part.x, area.x), y0 = std::max(part.y, area.y);
  const int x1 = std::min(part.Right(), area.Right()), y1 = std::min(part.Bottom(), area.Bottom());
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

ScreenImage ScreenImage::Crop(ScreenRect part) const {
  part = Clip(part, area_);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(std::max(part.height, 0)));
  for (int y = part.y; y < part.Bottom(); ++y)
    for (int x = part.x; x < part.Right(); ++x) pixels.push_back(At(x, y));
  return {part, std::move(pixels)};
}

int ScreenImage::Count(ScreenRect part, const std::function<bool(std::uint32_t)>& test) const {
  part = Clip(part, area_);
  int n = 0;
  for (int y = part.y; y < part.Bottom(); ++y)
    for (int x = part.x; x < part.Right(); ++x) n += test(At(x, y)) ? 1 : 0;
  return n;
}

// Stops at the first pixel that brings the set to enough, so a colourful part is not read to its
// end.
int ScreenImage::DistinctColours(ScreenRect part, int enough) const {
  part = Clip(part, area_);
  std::unordered_set<std::uint32_t> seen;
  for (int y = part.y; y < part.Bottom(); ++y)
    for (int x = part.x; x < part.Right(); ++x) {
      seen.insert(At(x, y));
      if (static_cast<int>(seen.size()) >= enough) return enough;
    }
  return static_cast<int>(seen.size());
}

bool ScreenImage::Differs(const ScreenImage& other, ScreenRect part) const {
  // Clipped to both images, since both are read at the same coordinates. Pixels that only one of
  // them holds are not compared, and with no common part the answer is false.
  part = Clip(Clip(part, area_), other.area_);
  for (int y = part.y; y < part.Bottom(); ++y)
    for (int x = part.x; x < part.Right(); ++x)
      if (At(x, y) != other.At(x, y)) return true;
  return false;
}

bool ScreenImage::SavePng(const std::string& path) const {
  if (pixels_.empty()) return false;
  // Rows of filter byte 0 and RGB, deflated whole: the least PNG a viewer reads.
  std::string raw;
  // Each row takes one filter byte and three bytes a pixel: 2 by 2 pixels make 14 bytes.
  raw.reserve(static_cast<std::size_t>(area_.height) * (1 + 3 * static_cast<std::size_t>(area_.width)));
  for (int y = 0; y < area_.height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < area_.width; ++x) {
      const std::uint32_t p = At(area_.x + x, area_.y + y);
      raw.push_back(static_cast<char>(Red(p)));
      raw.push_back(static_cast<char>(Green(p)));
      raw.push_back(static_cast<char>(Blue(p)));
    }
  }
  // compress takes the room available in packedSize and puts the real length there. The string is
  // then cut to it, or the unused tail would go into the file.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
               static_cast<uLong>(raw.size())) != Z_OK)
    return false;
  packed.resize(packedSize);
  // PNG stores its numbers with the highest byte first: 640 becomes 00 00 02 80.
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length counts the data alone, while the checksum covers the type and the data.
  auto chunk = [&](const char* type, const std::string& data) {
    const std::string body = std::string(type, 4) + data;
    png += be32(static_cast<std::uint32_t>(data.size())) + body +
           be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  // Eight bits a channel and colour type 2, plain RGB, which the rows above must match; the zeros
  // are compression, filter method and no interlacing.
  chunk("IHDR", be32(static_cast<std::uint32_t>(area_.width)) + be32(static_cast<std::uint32_t>(area_.height)) +
                    std::string{8, 2, 0, 0, 0});
  chunk("IDAT", packed);
  chunk("IEND", "");
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace orbel::live
