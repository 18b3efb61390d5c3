#include "controls/qt/qpainter_canvas.h"

#include "controls/qt/qt_rect.h"
#include "controls/qt/shaped_text_cache.h"
#include "controls/text_layout.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace orbel {

namespace {

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid: return Qt::SolidLine;
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    case TPenStyle::DashDot: return Qt::DashDotLine;
    case TPenStyle::Clear: return Qt::NoPen;
  }
  return Qt::SolidLine;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

QColor ToQColor(TColor c) {
  if (c == clNone) return QColor(0, 0, 0, 0);
  const TColor rgb = ColorToRGB(c);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

QFont ToQFont(const TFont& font) {
  QFont f(QString::fromStdString(font.name));
  f.setPixelSize(FontPixelHeight(font));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

QImage ToTransparentImage(const TPicture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  const TColor transparent = picture.TransparentColor();
  const auto pixels = picture.Pixels();
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = pixels[static_cast<std::size_t>(y) * picture.Width() + x];
      line[x] = c == transparent ? qRgba(0, 0, 0, 0) : qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

TQPainterCanvas::TQPainterCanvas(QPainter& painter)
    : painter_(painter), base_(painter.worldTransform()), shaped_(GuiShapedTexts()) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

// The painter goes back to its owner as the canvas last had it.
TQPainterCanvas::~TQPainterCanvas() {
  if (painter_.isActive()) ApplyGeometry();
}

void TQPainterCanvas::ApplyPen() {
  const TPen& pen = Pen();
  if (pen.style == TPenStyle::Clear || pen.color == clNone) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(ToQColor(pen.color));
  qpen.setWidth(std::clamp(pen.width, 1, 32767));  // the widest pen the painter takes
  qpen.setStyle(ToQtPenStyle(pen.style));
  painter_.setPen(qpen);
}

void TQPainterCanvas::ApplyBrush() {
  const TBrush& brush = Brush();
  if (brush.style == TBrushStyle::Clear || brush.color == clNone)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(ToQColor(brush.color));
}

void TQPainterCanvas::FillSolid(const TRect& r, TColor color) {
  ApplyGeometry();
  if (r.Empty() || color == clNone) return;
  painter_.fillRect(ToQRect(r), ToQColor(color));
}

QImage* TQPainterCanvas::PaintedImage() const {
  QPaintDevice* device = painter_.device();
  if (device && device->devType() == QInternal::Image) return static_cast<QImage*>(device);
  // A widget's painting is redirected to its window's backing store; the device transform
  // already holds the widget's place in it.
  const QPaintEngine* engine = painter_.paintEngine();
  QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
  return target && target->devType() == QInternal::Image ? static_cast<QImage*>(target) : nullptr;
}

bool TQPainterCanvas::WithinRepaint(const TRect& r) const {
  // The repaint's region of a widget's painting is the engine's system clip, in the image's
  // pixels; a painter on an image has none. One of its rectangles must hold r whole (a
  // repaint of the graph area clips each part to one of them).
  const QPaintEngine* engine = painter_.paintEngine();
  if (r.Empty() || !engine) return true;
  const QRegion region = engine->systemClip();
  if (region.isEmpty()) return true;
  return std::any_of(region.begin(), region.end(), [&r](const QRect& c) {
    return c.left() <= r.left && c.top() <= r.top && r.right <= c.right() + 1 && r.bottom <= c.bottom() + 1;
  });
}

std::optional<TQPainterCanvas::PixelTarget> TQPainterCanvas::DirectPixels() {
  // Only a plain image this painter alone draws on, moved by whole pixels, with opaque pixels
  // written as they are: then a pixel set here is the pixel the painter would set.
  QImage* image = PaintedImage();
  if (!image) return std::nullopt;
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  // A shared image would be copied by the write, away from the painter's.
  if (!image->isDetached()) return std::nullopt;
  if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver || painter_.opacity() != 1.0 ||
      painter_.testRenderHint(QPainter::Antialiasing))
    return std::nullopt;
  const QTransform& t = painter_.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
    return std::nullopt;
  const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
  // The painter's clip is the canvas's, unless the painter came with one of its own.
  TRect clip{0, 0, image->width(), image->height()};
  if (DeviceClip()) {
    const TRect c = DeviceClip()->Offset(dx - Origin().x, dy - Origin().y);
    clip = {std::max(clip.left, c.left), std::max(clip.top, c.top), std::min(clip.right, c.right),
            std::min(clip.bottom, c.bottom)};
  } else if (painter_.hasClipping()) {
    return std::nullopt;
  }
  // Pixels outside the repaint's region are not the painter's to write.
  if (!WithinRepaint(clip)) return std::nullopt;
  const std::uint32_t colour = ToQColor(Pen().color).rgba();
  if (qAlpha(colour) != 255) return std::nullopt;
  return PixelTarget{reinterpret_cast<std::uint32_t*>(image->bits()),
                     static_cast<std::ptrdiff_t>(image->bytesPerLine() / 4), clip, dx, dy, colour};
}

// In 64 bits: a curve's points may lie at the ends of the integers.
void TQPainterCanvas::PixelTarget::Dot(int x, int y) const {
  const long long px = static_cast<long long>(x) + dx, py = static_cast<long long>(y) + dy;
  if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) return;
  bits[py * stride + px] = colour;
}

void TQPainterCanvas::PixelTarget::Run(int x0, int y0, int x1, int y1) const {
  // A rectangle, both ends included, x0 <= x1 and y0 <= y1.
  const long long left = std::max<long long>(static_cast<long long>(x0) + dx, clip.left);
  const long long right = std::min<long long>(static_cast<long long>(x1) + dx, clip.right - 1);
  const long long top = std::max<long long>(static_cast<long long>(y0) + dy, clip.top);
  const long long bottom = std::min<long long>(static_cast<long long>(y1) + dy, clip.bottom - 1);
  for (long long y = top; y <= bottom && left <= right; ++y)
    std::fill(bits + y * stride + left, bits + y * stride + right + 1, colour);
}

bool TQPainterCanvas::PixelTarget::HoldsUncut(int x0, int y0, int x1, int y1) const {
  // Within the clip (its far edges included): that lies inside the image and the repaint's
  // region, and the painter cuts only lines reaching beyond those. Its fixed point holds
  // coordinates below 2^15.
  const auto inside = [this](int x, int y) {
    const long long px = static_cast<long long>(x) + dx, py = static_cast<long long>(y) + dy;
    return px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom && px < 32768 && py < 32768;
  };
  return inside(x0, y0) && inside(x1, y1);
}

void TQPainterCanvas::PixelTarget::DashedLine(int x0, int y0, int x1, int y1, const DashMask& dashes) const {
  // The painter walks the longer axis from the end with the lower coordinate, the other axis in
  // 16.16 fixed point started half a step in (its square caps), and counts the pattern from the
  // line's first point whichever end it walks from. The ends lie in the image (HoldsUncut).
  x0 += dx, x1 += dx, y0 += dy, y1 += dy;
  const bool alongX = std::abs(x1 - x0) >= std::abs(y1 - y0);
  const bool reversed = alongX ? x0 > x1 : y0 > y1;
  if (reversed) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int major0 = alongX ? x0 : y0, span = alongX ? x1 - x0 : y1 - y0;
  const int minor0 = alongX ? y0 : x0, rise = alongX ? y1 - y0 : x1 - x0;
  const int inc = static_cast<int>((static_cast<long long>(rise) * 65536) / span);  // truncated, as the painter divides
  int minor = minor0 * 65536 - (inc >> 1) + (((inc > 0 ? 64 : 32) * inc) >> 6);
  for (int k = 0; k <= span; ++k, minor += inc) {
    const int j = reversed ? span - k : k;
    if (((dashes.on >> (j % dashes.length)) & 1) == 0) continue;
    const int px = alongX ? major0 + k : minor >> 16, py = alongX ? minor >> 16 : major0 + k;
    if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom) bits[py * stride + px] = colour;
  }
}

std::optional<TQPainterCanvas::DashMask> TQPainterCanvas::DashesOf(TPenStyle style) {
  // The painter measures its pattern in 64ths of a pixel and lights a pixel whose centre falls
  // in a dash; it moves one entry on at most per pixel, so entries must be whole pixels.
  const auto build = [](TPenStyle s) {
    const QList<qreal> pattern = QPen(Qt::black, 1, ToQtPenStyle(s)).dashPattern();
    std::vector<int> ends;
    int total = 0;
    for (const qreal v : pattern) {
      const int entry = static_cast<int>(std::max(1.0, v * 64));
      if (entry % 64 != 0) return DashMask{};
      ends.push_back(total += entry);
    }
    if (pattern.size() < 2 || pattern.size() % 2 != 0 || total / 64 > 64) return DashMask{};
    DashMask mask{0, total / 64};
    for (int j = 0; j < mask.length; ++j)
      if ((std::upper_bound(ends.begin(), ends.end(), 64 * j + 32) - ends.begin()) % 2 == 0)
        mask.on |= std::uint64_t{1} << j;
    return mask;
  };
  static const DashMask dash = build(TPenStyle::Dash), dot = build(TPenStyle::Dot),
                        dashDot = build(TPenStyle::DashDot);
  const DashMask* mask = style == TPenStyle::Dash ? &dash
                         : style == TPenStyle::Dot ? &dot
                         : style == TPenStyle::DashDot ? &dashDot : nullptr;
  if (!mask || mask->length == 0) return std::nullopt;
  return *mask;
}

void TQPainterCanvas::Polyline(std::span<const TPoint> points) {
  ApplyGeometry();
  if (points.size() < 2 || Pen().style == TPenStyle::Clear || Pen().color == clNone) return;
  // A thin solid line along an axis is a run of pixels: filled, it costs a fraction of the
  // painter's line drawing and covers the same pixels. Frames are made of such lines. Such a
  // pen's runs, lines and dots go to the painter in three batches: in one opaque colour the
  // order of the segments does not change a pixel, and each call costs more than a segment.
  const bool runs = Pen().style == TPenStyle::Solid && Pen().width <= 1;
  // A thin dashed or dotted pen's lines the painter draws pixel by pixel from its pattern, each
  // line's pattern begun at its first point: on a plain image they are written the same way
  // directly (a dashed curve is thousands of them), unless the painter would cut them.
  const std::optional<DashMask> dashes = !runs && Pen().width <= 1 ? DashesOf(Pen().style) : std::nullopt;
  // On a plain image the runs and the segments of one or two pixels are written directly: the
  // painter spends some hundred instructions on each, a dense curve has hundreds of thousands.
  // A solid 2-pixel pen (traces in Black & White) covers a 2 x 2 square about a point and a
  // rectangle a pixel wider all round about a line along an axis: those are written directly.
  const bool squares = Pen().style == TPenStyle::Solid && Pen().width == 2;
  const std::optional<PixelTarget> direct = runs || dashes || squares ? DirectPixels() : std::nullopt;
  const QColor runColor = runs ? ToQColor(Pen().color) : QColor();
  bool penApplied = false;
  lines_.clear();
  dots_.clear();
  runs_.clear();
  // Each segment stops one pixel short of its end, as the canvas's line rule says; the next
  // segment starts there.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const TPoint a = points[i - 1], b = points[i];
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) continue;
    // The last pixel before b along the segment.
    const int ex = b.x - (std::abs(dx) == steps ? Sign(dx) : 0);
    const int ey = b.y - (std::abs(dy) == steps ? Sign(dy) : 0);
    if (direct && squares) {
      constexpr int kLeast = std::numeric_limits<int>::min();
      if ((steps == 1 || dx == 0 || dy == 0) && std::min(a.x, ex) > kLeast && std::min(a.y, ey) > kLeast) {
        direct->Run(std::min(a.x, ex) - 1, std::min(a.y, ey) - 1, std::max(a.x, ex), std::max(a.y, ey));
        continue;
      }
    } else if (direct && dashes) {
      if (steps == 1) {
        direct->Dot(a.x, a.y);  // the painter's point, whatever the pattern
        continue;
      }
      if (direct->HoldsUncut(a.x, a.y, ex, ey)) {
        direct->DashedLine(a.x, a.y, ex, ey, *dashes);
        continue;
      }
    } else if (direct) {
      if (dx == 0 || dy == 0) {
        direct->Run(std::min(a.x, ex), std::min(a.y, ey), std::max(a.x, ex), std::max(a.y, ey));
        continue;
      }
      if (steps <= 2) {
        // Two neighbouring pixels (or one): the line between them lights just its ends.
        direct->Dot(a.x, a.y);
        if (steps == 2) direct->Dot(ex, ey);
        continue;
      }
      lines_.emplace_back(a.x, a.y, ex, ey);
      continue;
    }
    if (runs) {
      if (dx == 0 || dy == 0) {
        runs_.emplace_back(QPoint(std::min(a.x, ex), std::min(a.y, ey)), QPoint(std::max(a.x, ex), std::max(a.y, ey)));
      } else if (steps == 1) {
        dots_.emplace_back(a.x, a.y);
      } else {
        lines_.emplace_back(a.x, a.y, ex, ey);
      }
      continue;
    }
    if (!penApplied) {
      ApplyPen();
      penApplied = true;
    }
    if (steps == 1) {
      painter_.drawPoint(a.x, a.y);
      continue;
    }
    painter_.drawLine(a.x, a.y, ex, ey);
  }
  if (runs_.size() == 1) {
    // A run alone (a gauge's or a frame's line): a pen and brush set for it would cost more
    // than its fill.
    painter_.fillRect(runs_.front(), runColor);
  } else if (!runs_.empty()) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(runColor);
    painter_.drawRects(runs_.data(), static_cast<int>(runs_.size()));
  }
  if (lines_.empty() && dots_.empty()) return;
  ApplyPen();
  if (!lines_.empty()) painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
  if (!dots_.empty()) painter_.drawPoints(dots_.data(), static_cast<int>(dots_.size()));
}

void TQPainterCanvas::Polygon(std::span<const TPoint> points) {
  ApplyGeometry();
  if (points.empty()) return;
  QPolygon polygon;
  for (const TPoint& p : points) polygon << QPoint(p.x, p.y);
  ApplyPen();
  ApplyBrush();
  painter_.drawPolygon(polygon);
}

void TQPainterCanvas::FillRect(const TRect& r) {
  if (Brush().style == TBrushStyle::Clear) return;
  FillSolid(r, Brush().color);
}

void TQPainterCanvas::Rectangle(const TRect& r) {
  ApplyGeometry();
  if (r.Empty()) return;
  const TPen& pen = Pen();
  const bool framed = pen.style != TPenStyle::Clear && pen.color != clNone;
  const int w = framed ? std::max(1, pen.width) : 0;
  if (Brush().style != TBrushStyle::Clear)
    FillSolid({r.left + w, r.top + w, r.right - w, r.bottom - w}, Brush().color);
  if (!framed) return;
  if (pen.style == TPenStyle::Solid) {
    FillSolid({r.left, r.top, r.right, r.top + w}, pen.color);
    FillSolid({r.left, r.bottom - w, r.right, r.bottom}, pen.color);
    FillSolid({r.left, r.top + w, r.left + w, r.bottom - w}, pen.color);
    FillSolid({r.right - w, r.top + w, r.right, r.bottom - w}, pen.color);
    return;
  }
  ApplyPen();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void TQPainterCanvas::RoundRect(const TRect& r, int ellipseWidth, int ellipseHeight) {
  ApplyGeometry();
  if (r.Empty()) return;
  ApplyPen();
  ApplyBrush();
  painter_.drawRoundedRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1),
                           ellipseWidth / 2.0, ellipseHeight / 2.0);
}

void TQPainterCanvas::Arc(const TRect& box, TPoint start, TPoint end) {
  ApplyGeometry();
  if (box.Empty() || Pen().style == TPenStyle::Clear || Pen().color == clNone) return;
  // The painter's ellipse covers one pixel more than its rectangle's size, as RoundRect's does.
  // (In doubles: a box may span more than an int holds.)
  const QRectF rect(box.left, box.top, double(box.right) - box.left - 1, double(box.bottom) - box.top - 1);
  const QPointF centre = rect.center();
  const double a = rect.width() / 2, b = rect.height() / 2;
  // The painter measures arcs by the ellipse's parameter, counter-clockwise on the screen; a
  // ray through p meets the ellipse at the parameter whose tangent is (dy / b) / (dx / a).
  const auto angle = [&](TPoint p) {
    return std::atan2((centre.y() - p.y) * a, (p.x - centre.x()) * b) * 180 / std::numbers::pi;
  };
  const double from = angle(start);
  double span = std::fmod(angle(end) - from, 360.0);
  if (span < 0) span += 360;
  if (span < 1e-9) span = 360;  // one ray: the whole ellipse
  QPainterPath path;
  path.arcMoveTo(rect, from);
  path.arcTo(rect, from, span);
  ApplyPen();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPath(path);
}

const QFontMetrics& TQPainterCanvas::Metrics() {
  // The colour does not change the metrics; painters change it often.
  TFont shape = Font();
  shape.color = clBlack;
  if (!metricsFont_ || *metricsFont_ != shape) {
    metricsFont_ = shape;
    if (shaped_) {
      const TShapedFont& f = shaped_->FontOf(shape);
      qfont_ = f.font;
      metrics_.emplace(f.metrics);
      lineHeight_ = f.height;
      ascent_ = f.ascent;
    } else {
      qfont_ = ToQFont(shape);
      metrics_.emplace(qfont_);
      lineHeight_ = metrics_->height();
      ascent_ = metrics_->ascent();
    }
  }
  return *metrics_;
}

int TQPainterCanvas::TextWidth(std::string_view line) {
  const QFontMetrics& metrics = Metrics();
  if (shaped_) return shaped_->Width(*metricsFont_, metrics, line);
  return metrics.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

int TQPainterCanvas::LineHeight() {
  Metrics();
  return lineHeight_;
}

void TQPainterCanvas::DrawText(const TRect& r, std::string_view text, const TTextFormat& format) {
  ApplyGeometry();
  const QFontMetrics& fm = Metrics();
  const auto lines = LayoutTextLines(text, r.Width(), format,
                                     [this](std::string_view l) { return TextWidth(l); });
  const int lineHeight = lineHeight_;
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = r.top;
  if (format.vertical == TVertAlign::Center) y = r.top + (r.Height() - total) / 2;
  if (format.vertical == TVertAlign::Bottom) y = r.bottom - total;
  painter_.save();
  painter_.setClipRect(ToQRect(r), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (format.opaque && Brush().style != TBrushStyle::Clear) painter_.fillRect(ToQRect(r), ToQColor(Brush().color));
  painter_.setFont(qfont_);
  painter_.setPen(ToQColor(Font().color));
  // The GUI thread draws the glyphs it laid out before (the same pixels as drawText's).
  TShapedTextCache* kept = shaped_;
  for (const std::string& line : lines) {
    const int width = format.align == THorzAlign::Left ? 0 : TextWidth(line);
    int x = r.left;
    if (format.align == THorzAlign::Center) x = r.left + (r.Width() - width) / 2;
    if (format.align == THorzAlign::Right) x = r.right - width;
    if (kept) painter_.drawStaticText(x, y, kept->Glyphs(*metricsFont_, qfont_, fm, line));
    else painter_.drawText(x, y + ascent_, QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    y += lineHeight;
  }
  painter_.restore();
}

// Kept until something is drawn: a control's Save, Translate, clip and Restore that draw
// nothing cost nothing then.
void TQPainterCanvas::GeometryChanged() { geometryStale_ = true; }

void TQPainterCanvas::ApplyGeometry() {
  if (!geometryStale_) return;
  geometryStale_ = false;
  // Only what changed goes to the painter (the first time both): a clip set there is
  // intersected with the repaint's region, and once set it stays in device pixels whatever the
  // transform does after.
  if (appliedOrigin_ != Origin()) {
    painter_.setTransform(QTransform::fromTranslate(Origin().x, Origin().y) * base_);
    appliedOrigin_ = Origin();
  }
  if (clipApplied_ && appliedClip_ == DeviceClip()) return;
  // A clip inside the one the painter has is intersected with that rectangle alone.
  const std::optional<TRect>& clip = DeviceClip();
  const bool inside = clip && appliedClip_ && IntersectRect(*clip, *appliedClip_) == *clip;
  if (clip)
    painter_.setClipRect(ToQRect(clip->Offset(-Origin().x, -Origin().y)), inside ? Qt::IntersectClip : Qt::ReplaceClip);
  else
    painter_.setClipping(false);
  appliedClip_ = clip;
  clipApplied_ = true;
}

void TQPainterCanvas::DrawPicture(int x, int y, const TPicture& picture) {
  ApplyGeometry();
  if (picture.Empty()) return;
  painter_.drawImage(x, y, ToTransparentImage(picture));
}

namespace {
struct TImageLayer final : TLayerContent {
  QImage image;
};
}  // namespace

void TQPainterCanvas::BeginLayer(TCanvasLayer& layer, const TRect& r) {
  layer.rect = r;
  layer_ = &layer;
}

void TQPainterCanvas::EndLayer() {
  ApplyGeometry();
  TCanvasLayer* layer = std::exchange(layer_, nullptr);
  if (!layer) return;
  // The screen's painting is kept too: from the backing store the widget paints into.
  const QImage* device = PaintedImage();
  const TRect& r = layer->rect;
  const QTransform& toDevice = painter_.deviceTransform();
  const bool whole = toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == std::floor(toDevice.dx()) &&
                     toDevice.dy() == std::floor(toDevice.dy());
  const TRect inDevice = whole ? r.Offset(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy())) : TRect{};
  // A layer read outside the repaint's region would keep pixels that were never painted.
  if (r.Empty() || !device || !whole || !WithinRepaint(inDevice)) {
    layer->Clear();
    return;
  }
  auto* kept = dynamic_cast<TImageLayer*>(layer->content.get());
  if (!kept || kept->image.size() != QSize(r.Width(), r.Height())) {
    auto fresh = std::make_unique<TImageLayer>();
    fresh->image = QImage(r.Width(), r.Height(), QImage::Format_RGB32);
    kept = fresh.get();
    layer->content = std::move(fresh);
  }
  // Read through a const image: a writable access would detach it from the painter.
  const QImage& source = *device;
  const QRect from(inDevice.left, inDevice.top, r.Width(), r.Height());
  if (!source.rect().contains(from)) kept->image.fill(Qt::black);  // beyond the device: black, as ReadPixels reads it
  QPainter copy(&kept->image);
  copy.setCompositionMode(QPainter::CompositionMode_Source);
  copy.drawImage(QPoint(0, 0), source, from);
}

bool TQPainterCanvas::DrawLayer(const TCanvasLayer& layer) {
  ApplyGeometry();
  const auto* kept = dynamic_cast<const TImageLayer*>(layer.content.get());
  if (!kept) return false;
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(layer.rect.left, layer.rect.top, kept->image);
  painter_.restore();
  return true;
}

TPicture TQPainterCanvas::ReadPixels(const TRect& r) {
  ApplyGeometry();
  if (r.Empty()) return {};
  std::vector<TColor> pixels(static_cast<std::size_t>(r.Width()) * r.Height(), clBlack);
  const QPaintDevice* device = painter_.device();
  if (device && device->devType() == QInternal::Image) {
    // Read through a const image: a writable access would detach it from the painter.
    const QImage& image = *static_cast<const QImage*>(device);
    const QTransform& toDevice = painter_.deviceTransform();
    const int dx = static_cast<int>(std::lround(toDevice.dx()));
    const int dy = static_cast<int>(std::lround(toDevice.dy()));
    const int x0 = std::max(r.left + dx, 0), x1 = std::min(r.right + dx, image.width());
    const int y0 = std::max(r.top + dy, 0), y1 = std::min(r.bottom + dy, image.height());
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        pixels[static_cast<std::size_t>(y - dy - r.top) * r.Width() + (x - dx - r.left)] =
            RGB(c.red(), c.green(), c.blue());
      }
  }
  return TPicture(r.Width(), r.Height(), std::move(pixels));
}

void TQPainterCanvas::WritePixels(int x, int y, const TPicture& picture) {
  ApplyGeometry();
  if (picture.Empty()) return;
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  const auto pixels = picture.Pixels();
  for (int row = 0; row < picture.Height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int col = 0; col < picture.Width(); ++col) {
      const TColor c = pixels[static_cast<std::size_t>(row) * picture.Width() + col];
      line[col] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  painter_.drawImage(x, y, image);
}

}  // namespace orbel
