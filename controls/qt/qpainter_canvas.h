#pragma once
// The canvas over a QPainter, with the pixel rules of TCanvas: rectangles exclude their right
// and bottom edge, polylines their last end point, no antialiasing. Text is laid out by the
// shared line breaker (text_layout.h) with Qt's font metrics.
#include "controls/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace orbel {

class TShapedTextCache;

// The QColor of a canvas colour (system colours resolved; clNone is transparent).
QColor ToQColor(TColor c);

// The QFont of a canvas font: its family, pixel height FontPixelHeight, weight and style.
QFont ToQFont(const TFont& font);

// A picture as an image whose transparent pixels have alpha 0.
QImage ToTransparentImage(const TPicture& picture);

class TQPainterCanvas : public TCanvas {
public:
  // The painter stays the caller's and must outlive the canvas.
  explicit TQPainterCanvas(QPainter& painter);
  ~TQPainterCanvas() override;
  TQPainterCanvas(const TQPainterCanvas&) = delete;
  TQPainterCanvas& operator=(const TQPainterCanvas&) = delete;

  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void FillRect(const TRect& r) override;
  void Rectangle(const TRect& r) override;
  void RoundRect(const TRect& r, int ellipseWidth, int ellipseHeight) override;
  void Arc(const TRect& box, TPoint start, TPoint end) override;
  int TextWidth(std::string_view line) override;
  int LineHeight() override;
  void DrawText(const TRect& r, std::string_view text, const TTextFormat& format) override;
  void DrawPicture(int x, int y, const TPicture& picture) override;
  // Pixels can be read back from an image only; on other devices they all read black.
  TPicture ReadPixels(const TRect& r) override;
  void WritePixels(int x, int y, const TPicture& picture) override;
  // A layer is an image of its rectangle, copied from the device image at its end (on other
  // devices nothing is kept and every DrawLayer answers false).
  void BeginLayer(TCanvasLayer& layer, const TRect& r) override;
  void EndLayer() override;
  bool DrawLayer(const TCanvasLayer& layer) override;

protected:
  void GeometryChanged() override;

private:
  const QFontMetrics& Metrics();
  void ApplyPen();
  void ApplyBrush();
  // Gives the painter the canvas's origin and clip where they changed since it last had them.
  void ApplyGeometry();
  // Fills r with a colour, keeping the painter's pen and brush.
  void FillSolid(const TRect& r, TColor color);
  // Which pixels of a 1-pixel dashed or dotted line the pen lights, counted from the line's
  // first pixel: the pattern repeats every `length` pixels.
  struct DashMask {
    std::uint64_t on = 0;
    int length = 0;
  };
  // The device image's pixels, for writing the pen's opaque colour straight into them.
  struct PixelTarget {
    std::uint32_t* bits;
    std::ptrdiff_t stride;  // pixels a row
    TRect clip;             // in the image's pixels
    int dx, dy;             // canvas coordinates to the image's
    std::uint32_t colour;
    void Dot(int x, int y) const;
    void Run(int x0, int y0, int x1, int y1) const;
    // Whether the painter would draw a line between these canvas points without shortening it
    // first (it cuts lines at the edges of its device, which moves their dash pattern).
    bool HoldsUncut(int x0, int y0, int x1, int y1) const;
    // The painter's dashed line from (x0, y0) to (x1, y1), both ends included, its pattern
    // begun afresh at (x0, y0): the pixels of the painter's own dashed 1-pixel line.
    void DashedLine(int x0, int y0, int x1, int y1, const DashMask& dashes) const;
  };
  // The pattern of a dashed or dotted pen's 1-pixel lines; none for other pens, or for a
  // pattern the painter does not step through whole pixels at a time.
  static std::optional<DashMask> DashesOf(TPenStyle style);
  // The image the painter's engine writes: its device, or for a widget the backing store its
  // painting is redirected to; null on other devices.
  QImage* PaintedImage() const;
  // Whether a rectangle of that image's pixels lies inside the repaint's region (the engine's
  // system clip; on an image, everywhere).
  bool WithinRepaint(const TRect& r) const;
  // None unless the painter draws plainly on an image of 32-bit pixels of its own.
  std::optional<PixelTarget> DirectPixels();

  QPainter& painter_;
  // The painter's own transform when the canvas took it (a form that paints below its menu bar
  // hands it translated): the canvas's origin applies within it.
  QTransform base_;
  // The GUI thread's fonts and texts as Qt resolved and shaped them (null on other threads).
  TShapedTextCache* shaped_;
  std::optional<TFont> metricsFont_;
  std::optional<QFontMetrics> metrics_;
  QFont qfont_;
  int lineHeight_ = 0, ascent_ = 0;
  TCanvasLayer* layer_ = nullptr;
  // The origin and clip last given to the painter; none before the canvas first changes them.
  std::optional<TPoint> appliedOrigin_;
  std::optional<TRect> appliedClip_;
  bool clipApplied_ = false;
  bool geometryStale_ = false;
  // The polyline being drawn: its diagonal segments, single-step dots and runs along an axis.
  std::vector<QLine> lines_;
  std::vector<QPoint> dots_;
  std::vector<QRect> runs_;
};

}  // namespace orbel
