#pragma once
// A small picture of the controls (marks, bullets, triangles, glyphs): its pixels as colours,
// decoded once from a PNG resource. Copies share the pixels. Pictures are drawn transparently:
// the colour of the bottom-left pixel is the transparent colour.
#include "controls/colors.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TPicture {
public:
  TPicture() = default;  // empty: 0 x 0, draws nothing

  // Pixels row by row from the top, width * height of them (fewer make an empty picture).
  TPicture(int width, int height, std::vector<TColor> pixels, std::string name = {});

  // Decodes a PNG of 8-bit RGB or RGBA pixels without interlacing (what the resource generator
  // writes; alpha is dropped, transparency comes from the bottom-left pixel). Anything else,
  // and a picture over 4096 pixels on a side, gives an empty picture.
  static TPicture FromPng(std::span<const unsigned char> png, std::string name = {});

  // The named PNG resource of the program; empty when it is missing or does not decode.
  static TPicture FromResource(std::string_view name);

  bool Empty() const { return !data_; }
  int Width() const { return data_ ? data_->width : 0; }
  int Height() const { return data_ ? data_->height : 0; }
  std::string_view Name() const { return data_ ? std::string_view(data_->name) : std::string_view(); }
  // The pixel at (x, y); black outside the picture.
  TColor Pixel(int x, int y) const;
  std::span<const TColor> Pixels() const;
  // The bottom-left pixel's colour (black for an empty picture).
  TColor TransparentColor() const { return Pixel(0, Height() - 1); }

  friend bool operator==(const TPicture& a, const TPicture& b) { return a.data_ == b.data_; }

private:
  struct Data {
    int width = 0;
    int height = 0;
    std::vector<TColor> pixels;
    std::string name;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace orbel
