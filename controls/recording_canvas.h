#pragma once
// A canvas that draws nothing and records every operation with the state it used, in the
// surface's own pixels (the origin applied), so tests
// check what a painting routine drew without pixels. Text metrics follow a fixed rule, so
// layouts do not depend on the host's fonts: with P = FontPixelHeight(font), every character
// is RecordedCharWidth = round(0.6 P) pixels wide (at least 1) and a line is
// RecordedLineHeight = round(1.2 P) pixels high (an 8-point font: P 11, characters 7, lines 13).
// It holds no pixels: ReadPixels reads black.
#include "controls/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace orbel {

int RecordedCharWidth(const TFont& font);
int RecordedLineHeight(const TFont& font);

enum class TCanvasOpKind {
  Polyline, Polygon, FillRect, Rectangle, RoundRect, Arc, Text, Picture, ReadPixels, WritePixels,
  // A layer kept (rect: where) and one copied back (rect: where; its kept operations follow it).
  KeepLayer, DrawLayer
};

struct TCanvasOp {
  TCanvasOpKind kind = TCanvasOpKind::Polyline;
  std::vector<TPoint> points;     // Polyline, Polygon; Arc: start, end; Picture, WritePixels:
                                  // the top-left corner
  TRect rect;                     // FillRect, Rectangle, RoundRect, Text, ReadPixels; Arc: box
  TPen pen;                       // the pen in use
  TBrush brush;                   // the brush in use
  TFont font;                     // Text: the font in use
  std::string text;               // Text: as passed
  TTextFormat format;             // Text
  std::vector<std::string> lines; // Text: the lines as laid out
  TPoint ellipse;                 // RoundRect: the corner ellipse
  TPicture picture;               // Picture, WritePixels
  std::optional<TRect> clip;      // the clip in force (DeviceClip)
};

class TRecordingCanvas : public TCanvas {
public:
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
  TPicture ReadPixels(const TRect& r) override;
  void WritePixels(int x, int y, const TPicture& picture) override;
  // A layer keeps the operations recorded between its begin and end; drawing it records them
  // again after a DrawLayer operation.
  void BeginLayer(TCanvasLayer& layer, const TRect& r) override;
  void EndLayer() override;
  bool DrawLayer(const TCanvasLayer& layer) override;

  const std::vector<TCanvasOp>& Ops() const { return ops_; }
  // The recorded operations of one kind, in order.
  std::vector<TCanvasOp> OpsOf(TCanvasOpKind kind) const;
  void Clear() { ops_.clear(); }

private:
  TCanvasOp& Record(TCanvasOpKind kind);
  std::vector<TPoint> Shifted(std::span<const TPoint> points) const;
  TRect Shifted(const TRect& r) const;

  std::vector<TCanvasOp> ops_;
  TCanvasLayer* layer_ = nullptr;
  std::size_t layerStart_ = 0;
};

}  // namespace orbel
