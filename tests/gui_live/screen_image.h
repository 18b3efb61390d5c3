#pragma once
// What the X server shows in a rectangle of the screen, read back from the server itself: the
// pixels as 0xRRGGBB, row by row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbel::live {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }    // one past the last column
  int Bottom() const { return y + height; }  // one past the last row
  bool Empty() const { return width <= 0 || height <= 0; }
};

class ScreenImage {
public:
  ScreenImage() = default;
  ScreenImage(ScreenRect area, std::vector<std::uint32_t> pixels) : area_(area), pixels_(std::move(pixels)) {}

  const ScreenRect& Area() const { return area_; }
  bool Empty() const { return pixels_.empty(); }
  // The pixel at screen coordinates inside Area().
  std::uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y - area_.y) * static_cast<std::size_t>(area_.width) +
                   static_cast<std::size_t>(x - area_.x)];
  }
  bool Contains(int x, int y) const { return x >= area_.x && y >= area_.y && x < area_.Right() && y < area_.Bottom(); }

  // The pixels of `part` (screen coordinates, clipped to the image).
  ScreenImage Crop(ScreenRect part) const;
  // How many pixels of `part` satisfy `test`.
  int Count(ScreenRect part, const std::function<bool(std::uint32_t)>& test) const;
  // How many distinct colours `part` holds, up to `enough`.
  int DistinctColours(ScreenRect part, int enough = 64) const;
  // Whether `part` differs between this image and `other` (both must hold it).
  bool Differs(const ScreenImage& other, ScreenRect part) const;

  // Writes the image as PNG; false when it could not be written.
  bool SavePng(const std::string& path) const;

private:
  ScreenRect area_;
  std::vector<std::uint32_t> pixels_;
};

inline int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
inline int Luminance(std::uint32_t p) { return (Red(p) * 30 + Green(p) * 59 + Blue(p) * 11) / 100; }

}  // namespace orbel::live
