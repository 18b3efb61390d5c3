/*
 * Turns each drawing call into an entry of one growing list instead of pixels. An entry starts as
 * a snapshot of the pen, brush and clip; the drawing method then adds its own fields, with
 * positions moved by the origin into surface pixels. A layer is a stretch of that same list: its
 * start is remembered as an index, its end copies the stretch into the layer, and drawing the
 * layer appends the copies again, moved by however far the origin has shifted in between.
 */
#include "controls/recording_canvas.h"

#include "controls/text_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace orbel {

int RecordedCharWidth(const TFont& font) {
  // The floor keeps a character from measuring nothing: a pixel height of 0 would round to a width
  // of 0.
  return std::max(1, static_cast<int>(std::lround(0.6 * FontPixelHeight(font))));
}

int RecordedLineHeight(const TFont& font) {
  return static_cast<int>(std::lround(1.2 * FontPixelHeight(font)));
}

// The reference points into ops_ and dies with the next append, so callers fill in their fields
// before anything else is recorded.
TCanvasOp& TRecordingCanvas::Record(TCanvasOpKind kind) {
  TCanvasOp& op = ops_.emplace_back();
  op.kind = kind;
  op.pen = Pen();
  op.brush = Brush();
  op.clip = DeviceClip();
  return op;
}

std::vector<TPoint> TRecordingCanvas::Shifted(std::span<const TPoint> points) const {
  std::vector<TPoint> out;
  for (const TPoint& p : points) out.push_back({p.x + Origin().x, p.y + Origin().y});
  return out;
}

TRect TRecordingCanvas::Shifted(const TRect& r) const { return r.Offset(Origin().x, Origin().y); }

void TRecordingCanvas::Polyline(std::span<const TPoint> points) {
  Record(TCanvasOpKind::Polyline).points = Shifted(points);
}

void TRecordingCanvas::Polygon(std::span<const TPoint> points) {
  Record(TCanvasOpKind::Polygon).points = Shifted(points);
}

void TRecordingCanvas::FillRect(const TRect& r) {
  Record(TCanvasOpKind::FillRect).rect = Shifted(r);
}

void TRecordingCanvas::Rectangle(const TRect& r) {
  Record(TCanvasOpKind::Rectangle).rect = Shifted(r);
}

void TRecordingCanvas::RoundRect(const TRect& r, int ellipseWidth, int ellipseHeight) {
  TCanvasOp& op = Record(TCanvasOpKind::RoundRect);
  op.rect = Shifted(r);
  op.ellipse = {ellipseWidth, ellipseHeight};
}

void TRecordingCanvas::Arc(const TRect& box, TPoint start, TPoint end) {
  TCanvasOp& op = Record(TCanvasOpKind::Arc);
  op.rect = Shifted(box);
  const TPoint ends[] = {start, end};
  op.points = Shifted(ends);
}

int TRecordingCanvas::TextWidth(std::string_view line) {
  return CharacterCount(line) * RecordedCharWidth(Font());
}

int TRecordingCanvas::LineHeight() { return RecordedLineHeight(Font()); }

void TRecordingCanvas::DrawText(const TRect& r, std::string_view text, const TTextFormat& format) {
  TCanvasOp& op = Record(TCanvasOpKind::Text);
  op.rect = Shifted(r);
  op.font = Font();
  op.text = std::string(text);
  op.format = format;
  // Measuring goes through TextWidth, which records nothing, so `op` stays valid during the
  // layout. The lines are laid out with the font in use now, the one stored in the entry.
  op.lines = LayoutTextLines(text, r.Width(), format,
                             [this](std::string_view l) { return TextWidth(l); });
}

void TRecordingCanvas::DrawPicture(int x, int y, const TPicture& picture) {
  TCanvasOp& op = Record(TCanvasOpKind::Picture);
  op.points = {{x + Origin().x, y + Origin().y}};
  op.picture = picture;
}

TPicture TRecordingCanvas::ReadPixels(const TRect& r) {
  Record(TCanvasOpKind::ReadPixels).rect = Shifted(r);
  // An empty rectangle is still recorded, but returns before its sides are multiplied into a pixel
  // count. A 3 by 2 rectangle gives 6 black pixels.
  if (r.Empty()) return {};
  return TPicture(r.Width(), r.Height(),
                  std::vector<TColor>(static_cast<std::size_t>(r.Width()) * r.Height(), clBlack));
}

void TRecordingCanvas::WritePixels(int x, int y, const TPicture& picture) {
  TCanvasOp& op = Record(TCanvasOpKind::WritePixels);
  op.points = {{x + Origin().x, y + Origin().y}};
  op.picture = picture;
}

namespace {
struct TRecordedLayer final : TLayerContent {
  std::vector<TCanvasOp> ops;
  TPoint origin;  // the canvas's origin when they were recorded
};
}  // namespace

// Keeps a pointer to the layer, which must stay alive until EndLayer. One layer can be open at a
// time, as a second begin replaces the first. The list must not be cleared in between, because
// layerStart_ is an index into it.
void TRecordingCanvas::BeginLayer(TCanvasLayer& layer, const TRect& r) {
  layer.rect = r;
  layer_ = &layer;
  layerStart_ = ops_.size();
}

void TRecordingCanvas::EndLayer() {
  if (!layer_) return;
  auto content = std::make_unique<TRecordedLayer>();
  // A copy: the operations also stay in the canvas's own list, where they were drawn.
  content->ops.assign(ops_.begin() + static_cast<std::ptrdiff_t>(layerStart_), ops_.end());
  content->origin = Origin();
  layer_->content = std::move(content);
  // Recorded after the copy, so the layer does not contain its own KeepLayer entry.
  Record(TCanvasOpKind::KeepLayer).rect = Shifted(layer_->rect);
  layer_ = nullptr;
}

bool TRecordingCanvas::DrawLayer(const TCanvasLayer& layer) {
  // The cast gives null for a layer without content or with content of another kind; the caller
  // then gets false and nothing is recorded.
  const auto* recorded = dynamic_cast<const TRecordedLayer*>(layer.content.get());
  if (!recorded) return false;
  Record(TCanvasOpKind::DrawLayer).rect = Shifted(layer.rect);
  // Recorded in surface pixels: moved with the origin since.
  const int dx = Origin().x - recorded->origin.x, dy = Origin().y - recorded->origin.y;
  // Each operation is taken by value, so the layer keeps its own unmoved and can be drawn again
  // from another origin.
  for (TCanvasOp op : recorded->ops) {
    for (TPoint& p : op.points) p = {p.x + dx, p.y + dy};
    op.rect = op.rect.Offset(dx, dy);
    ops_.push_back(std::move(op));
  }
  return true;
}

std::vector<TCanvasOp> TRecordingCanvas::OpsOf(TCanvasOpKind kind) const {
  std::vector<TCanvasOp> out;
  std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(out),
               [kind](const TCanvasOp& op) { return op.kind == kind; });
  return out;
}

}  // namespace orbel
