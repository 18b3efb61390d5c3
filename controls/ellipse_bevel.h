#pragma once
// The bevel with curved corners (TEllipseBevel): a lowered or raised frame with corners of
// quarter ellipses, optionally smoothed. It is painted in a bitmap of its own whose fill colour
// is see-through, so only the frame covers what lies behind it.
#include "controls/control.h"

#include <array>
#include <cstdint>
#include <span>

namespace orbel {

enum class TBevelStyle { bsLowered = 0, bsRaised = 1 };

// The colour's red, green and blue each moved by `amount` (either sign) and limited to 0..254,
// so that a light shade never takes the value of a white bitmap's see-through colour.
TColor BevelShade(TColor color, int amount);

// The measures of the painting for a control `width` x `height` (64-bit: the settings may be as
// large as an int holds). o: the frame's inset, Rt and Bt: its right and bottom line, X and Y:
// the right and bottom edge of the corner ellipses' boxes, R: the radius, k: the part of the
// corner arcs painted over in the control's colour, A: how far the straight lines reach into the
// corners, s: the side of the smoothed corner squares.
struct TEllipseBevelTerms {
  std::int64_t o = 0, R = 0, Rt = 0, Bt = 0, X = 0, Y = 0, k = 0, A = 0, s = 0;
};
TEllipseBevelTerms EllipseBevelTerms(int width, int height, int bevelWidth, int cornerRadius,
                                     int borderWidth);

// The four corner squares of side `side` (top-left, top-right, bottom-right, bottom-left, the
// order they are smoothed in), each clipped to the width x height bitmap.
std::array<TRect, 4> SmoothedCorners(int width, int height, std::int64_t side);

// Smooths `square` of a width x height bitmap in place, row by row from the top and each row
// from the left, so the row above and the pixel to the left are already smoothed: each colour
// byte becomes (12 centre + 3 (up + down + left + right) + 2 (the diagonal neighbours)) / 32.
// Neighbours outside the bitmap are its nearest edge pixel.
void SmoothSquare(std::span<TColor> pixels, int width, int height, const TRect& square);

class TEllipseBevel : public TControl {
public:
  TEllipseBevel();

  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style) { Store(style_, style); }
  // The pen width of the frame, 0 or more.
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);
  // 1 or more.
  int CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(int radius);
  // The inset of the frame from the control's edge, 0 or more.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int inset);
  bool AntiAliased() const { return antiAliased_; }
  void SetAntiAliased(bool on) { Store(antiAliased_, on); }

  // The frame in (0, 0, Width, Height); where the control's colour is left, the canvas keeps
  // what it held.
  void Paint(TCanvas& canvas) const;

private:
  // The arcs and lines in the shades of `color`.
  void DrawFrame(TCanvas& canvas, const TEllipseBevelTerms& terms, TColor color) const;

  TBevelStyle style_ = TBevelStyle::bsLowered;
  int bevelWidth_ = 1;
  int cornerRadius_ = 8;
  int borderWidth_ = 0;
  bool antiAliased_ = false;
};

}  // namespace orbel
