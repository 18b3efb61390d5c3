#pragma once
// The drawing surface of the controls and diagrams. Painting code draws through TCanvas only,
// so it runs headless against the recording canvas (recording_canvas.h) in tests and against
// a QPainter (qt/qpainter_canvas.h) in the program.
//
// Coordinates are pixels. Rectangles exclude their right and bottom edge; a polyline leaves
// out its final end point. Colours reach the canvas as RGB (ColorToRGB resolves system
// colours first) or clNone.
#include "controls/colors.h"
#include "controls/picture.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace orbel {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  TRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Whether two rectangles share a pixel (an empty one meets nothing), and whether a rectangle
// holds a point.
inline bool RectsMeet(const TRect& a, const TRect& b) {
  return !a.Empty() && !b.Empty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline bool RectHolds(const TRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

enum class TPenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class TBrushStyle { Solid, Clear };

struct TPen {
  TColor color = clBlack;
  int width = 1;
  TPenStyle style = TPenStyle::Solid;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor color = clWhite;
  TBrushStyle style = TBrushStyle::Solid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
  std::string name = "DejaVu Sans";
  int size = 8;  // points at 96 pixels per inch (FontPixelHeight)
  TColor color = clWindowText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const TFont&, const TFont&) = default;
};

// The font's character height in pixels: its point size at 96 pixels per inch, at least 1.
int FontPixelHeight(const TFont& font);

enum class THorzAlign { Left, Center, Right };
enum class TVertAlign { Top, Center, Bottom };

// How DrawText lays a text out in its rectangle.
struct TTextFormat {
  THorzAlign align = THorzAlign::Left;
  TVertAlign vertical = TVertAlign::Top;
  bool wordBreak = false;   // wrap at blanks to the rectangle's width (long words are not split)
  bool singleLine = false;  // line breaks in the text are shown as nothing, no wrapping
  bool noPrefix = false;    // "&" is shown; otherwise "&x" marks x as accelerator, "&&" is "&"
  bool opaque = false;      // the rectangle filled with the brush first (reverse-video names)
  friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

// What a canvas keeps of a layer, in its own form: an image for the QPainter canvas, the
// drawing operations for the recording canvas.
class TLayerContent {
public:
  virtual ~TLayerContent() = default;
};

// An off-screen layer: part of a drawing kept by its painter and copied back whole on later
// paints (a diagram's background). Empty until a canvas kept something in it.
struct TCanvasLayer {
  TRect rect;  // in the coordinates of the painting that kept it
  std::unique_ptr<TLayerContent> content;
  bool Empty() const { return content == nullptr; }
  void Clear() { content.reset(); }
};

class TCanvas {
public:
  virtual ~TCanvas() = default;

  // Drawing state, used by the operations below.
  void SetPen(const TPen& pen) { pen_ = pen; }
  void SetBrush(const TBrush& brush) { brush_ = brush; }
  void SetFont(const TFont& font) { font_ = font; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }

  // Lines from point to point with the pen, the last end point left out.
  virtual void Polyline(std::span<const TPoint> points) = 0;
  void Line(int x1, int y1, int x2, int y2);
  // A closed shape filled with the brush and outlined with the pen.
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // The rectangle filled with the brush, no outline.
  virtual void FillRect(const TRect& r) = 0;
  // The rectangle filled with the brush and framed inside its edges with the pen.
  virtual void Rectangle(const TRect& r) = 0;
  // The same with corners rounded by an ellipse of the given size.
  virtual void RoundRect(const TRect& r, int ellipseWidth, int ellipseHeight) = 0;
  // Part of the outline of the ellipse inside `box` (right and bottom edge excluded) with the
  // pen, counter-clockwise from the ray out of the centre through `start` to the ray through
  // `end`; the whole ellipse when both rays are the same.
  virtual void Arc(const TRect& box, TPoint start, TPoint end) = 0;

  // Width of one line of text in the current font (no line breaks, no prefix processing).
  virtual int TextWidth(std::string_view line) = 0;
  // Height of one line of text in the current font.
  virtual int LineHeight() = 0;
  // Width and height that DrawText with this format would fill for a rectangle `width` wide.
  TPoint MeasureText(std::string_view text, int width, const TTextFormat& format);
  // The text in the font's colour, clipped to the rectangle: on a transparent background, or
  // on the brush's (the rectangle filled, unless the brush is clear) with the opaque format.
  virtual void DrawText(const TRect& r, std::string_view text, const TTextFormat& format) = 0;

  // Layers: what is drawn from BeginLayer to EndLayer reaches the surface and is kept in the
  // layer too (r in the present coordinates; the layer's memory is reused). DrawLayer copies a
  // kept layer back whole at the rectangle it was kept from; false, drawing nothing, when the
  // layer holds nothing this kind of canvas kept.
  virtual void BeginLayer(TCanvasLayer& layer, const TRect& r) = 0;
  virtual void EndLayer() = 0;
  virtual bool DrawLayer(const TCanvasLayer& layer) = 0;

  // Geometry: coordinates are relative to the origin; the clip limits later drawing.
  // Rectangles given here are in the present coordinates; Save and Restore bracket changes of
  // pen, brush, font, origin and clip.
  void Translate(int dx, int dy);
  void SetClipRect(const TRect& r);
  void IntersectClipRect(const TRect& r);
  void ResetClip();
  void Save();
  void Restore();  // nothing without a matching Save
  TPoint Origin() const { return origin_; }
  // The clip in the surface's own pixels (origin applied), none when drawing is unlimited.
  const std::optional<TRect>& DeviceClip() const { return clip_; }

  // The picture with its top-left corner at (x, y); pixels of its transparent colour (the
  // bottom-left pixel's) are left out.
  virtual void DrawPicture(int x, int y, const TPicture& picture) = 0;

  // Pixel access, for painting that works on what was drawn (smoothing, see-through bitmaps).
  // The surface's pixels in r, as they are now; pixels beyond the surface read as black.
  virtual TPicture ReadPixels(const TRect& r) = 0;
  // The picture's pixels, every one of them (none is transparent), with its top-left corner at
  // (x, y), within the clip.
  virtual void WritePixels(int x, int y, const TPicture& picture) = 0;

protected:
  // Called after the origin or the clip changed.
  virtual void GeometryChanged() {}

private:
  struct State {
    TPen pen;
    TBrush brush;
    TFont font;
    TPoint origin;
    std::optional<TRect> clip;
  };
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint origin_;
  std::optional<TRect> clip_;
  std::vector<State> saved_;
};

// The overlap of two rectangles; an empty rectangle at a's corner when they do not meet.
TRect IntersectRect(const TRect& a, const TRect& b);

}  // namespace orbel
