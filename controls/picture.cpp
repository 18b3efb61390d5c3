/*
 * Decodes a narrow range of PNG data into shared, immutable colour pixels. FromResource looks a
 * name up in a process-wide cache and on a miss passes the file's bytes to FromPng, which gathers
 * the chunks, inflates them, undoes the row filters and hands the colours to the constructor. Data
 * rejected at one of these stages yields an empty picture, which the accessors treat as having no
 * pixels.
 */
#include "controls/picture.h"

#include "foundation/files/resource_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace orbel {

namespace {

// Bounds the buffers: 4096 x 4096 at 4 bytes a pixel is 64 MiB, plus one filter byte a row.
constexpr int kMaxSide = 4096;

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b = 20, c = 10
// the target is 20, so b wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; false on an unknown filter type.
bool Unfilter(std::vector<unsigned char>& raw, int width, int height, int bpp) {
  const std::size_t stride = static_cast<std::size_t>(width) * bpp;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = raw.data() + y * (stride + 1);
    // Points past the filter byte of the row above, which is already unfiltered; rows must
    // therefore run top to bottom.
    const unsigned char* prior = y > 0 ? row - (stride + 1) + 1 : nullptr;
    const unsigned char filter = row[0];
    unsigned char* px = row + 1;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(bpp) ? px[i - bpp] : 0;
      const int b = prior ? prior[i] : 0;
      const int c = prior && i >= static_cast<std::size_t>(bpp) ? prior[i - bpp] : 0;
      int add = 0;
      switch (filter) {
        case 0: break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = Paeth(a, b, c); break;
        default: return false;
      }
      // Wraps modulo 256 as the filters require: 250 + 10 gives 4.
      px[i] = static_cast<unsigned char>(px[i] + add);
    }
  }
  return true;
}

}  // namespace

TPicture::TPicture(int width, int height, std::vector<TColor> pixels, std::string name) {
  // Returning here leaves data_ null, which is the empty picture; surplus pixels are cut below.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      pixels.size() < static_cast<std::size_t>(width) * height)
    return;
  pixels.resize(static_cast<std::size_t>(width) * height);
  data_ = std::make_shared<const Data>(Data{width, height, std::move(pixels), std::move(name)});
}

TPicture TPicture::FromPng(std::span<const unsigned char> png, std::string name) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) return {};
  int width = 0, height = 0, bpp = 0;
  std::vector<unsigned char> compressed;
  std::size_t at = 8;
  bool header = false;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian32(&png[at]);
    // The 12 bytes are length, type and checksum. The loop condition keeps this subtraction from
    // wrapping, and the check keeps the body inside the data.
    if (length > png.size() - at - 12) return {};
    const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const unsigned char* body = &png[at + 8];
    if (type == "IHDR" && length >= 13) {
      const std::uint32_t w = BigEndian32(body), h = BigEndian32(body + 4);
      const int depth = body[8], colourType = body[9], interlace = body[12];
      if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || depth != 8 || interlace != 0 ||
          (colourType != 2 && colourType != 6))
        return {};
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      bpp = colourType == 2 ? 3 : 4;
      header = true;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so they are joined before
      // inflating.
      compressed.insert(compressed.end(), body, body + length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!header) return {};
  std::vector<unsigned char> raw(static_cast<std::size_t>(height) * (width * bpp + 1));
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK ||
      rawSize != raw.size() || !Unfilter(raw, width, height, bpp))
    return {};
  std::vector<TColor> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* px = raw.data() + y * (static_cast<std::size_t>(width) * bpp + 1) + 1;
    for (int x = 0; x < width; ++x, px += bpp) pixels.push_back(RGB(px[0], px[1], px[2]));
  }
  return TPicture(width, height, std::move(pixels), std::move(name));
}

// Decoded once per name in a process: the resources never change, and a picture's pixels are
// shared and never written.
TPicture TPicture::FromResource(std::string_view name) {
  static std::mutex lock;
  static std::map<std::string, TPicture, std::less<>> decoded;
  // Held through the decoding, so two threads asking for the same name cannot both decode it.
  // Missing or bad resources are cached as empty pictures too.
  const std::lock_guard<std::mutex> hold(lock);
  if (auto at = decoded.find(name); at != decoded.end()) return at->second;
  const TResourceFile file(name);
  TPicture picture = file.Exists() ? FromPng({file.Data(), file.Size()}, std::string(name)) : TPicture();
  decoded.emplace(std::string(name), picture);
  return picture;
}

TColor TPicture::Pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return clBlack;
  return data_->pixels[static_cast<std::size_t>(y) * data_->width + x];
}

std::span<const TColor> TPicture::Pixels() const {
  return data_ ? std::span<const TColor>(data_->pixels) : std::span<const TColor>();
}

}  // namespace orbel
