// The QPainter canvas on a widget paints into its window's backing store: a layer is kept from
// there, and pixels are written straight into it, but only inside the repaint's region.
#include "controls/qt/qpainter_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace orbel {
namespace {

// A child widget, away from its window's corner, that paints through the canvas what a test
// says, and hands the test the backing store's image as it was before and after.
class CanvasWidget : public QWidget {
public:
  using Paint = std::function<void(TQPainterCanvas&)>;
  using Look = std::function<void(const QImage& before, const QImage& after, const QPoint& offset)>;
  explicit CanvasWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  // In CompositionMode_Source (the same pixels in an opaque colour) the canvas leaves its lines
  // to the painter.
  void PaintOnce(const QRegion& region, Paint paint, Look look,
                 QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    paint_ = std::move(paint);
    look_ = std::move(look);
    mode_ = mode;
    repaint(region);
    paint_ = {};
    look_ = {};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!paint_) {
      painter.fillRect(rect(), Qt::white);
      return;
    }
    const auto* image = static_cast<const QImage*>(painter.paintEngine()->paintDevice());
    const QImage before = image->copy();
    const QPoint offset(static_cast<int>(painter.deviceTransform().dx()), static_cast<int>(painter.deviceTransform().dy()));
    painter.setCompositionMode(mode_);
    {
      TQPainterCanvas canvas(painter);
      paint_(canvas);
    }
    if (look_) look_(before, *image, offset);
  }

private:
  Paint paint_;
  Look look_;
  QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
};

class QPainterCanvasWidgetTest : public testing::Test {
protected:
  QPainterCanvasWidgetTest() : widget_(new CanvasWidget(&window_)) {
    window_.resize(60, 40);
    widget_->setGeometry(7, 5, 40, 30);
    window_.show();
    QApplication::processEvents();
  }
  void Clear() {
    widget_->PaintOnce(QRegion(0, 0, 40, 30), [](TQPainterCanvas& canvas) {
      canvas.SetBrush({RGB(255, 255, 255)});
      canvas.FillRect({0, 0, 40, 30});
    }, {});
  }
  QWidget window_;
  CanvasWidget* widget_;
};

TEST_F(QPainterCanvasWidgetTest, ALayerIsKeptOnlyWhenTheRepaintsRegionHoldsItWhole) {
  struct Case {
    QRegion region;
    bool kept;
  };
  const Case cases[] = {
      {QRegion(0, 0, 40, 30), true},
      {QRegion(2, 3, 20, 12), true},  // just the layer's rectangle
      {QRegion(2, 3, 20, 11), false},
      {QRegion(2, 3, 10, 12) + QRegion(12, 3, 10, 12), true},  // Qt joins them into one
      {QRegion(0, 0, 12, 30), false},
  };
  for (const Case& c : cases) {
    TCanvasLayer layer;
    Clear();
    widget_->PaintOnce(c.region, [&layer](TQPainterCanvas& canvas) {
      canvas.Translate(2, 3);
      canvas.BeginLayer(layer, {0, 0, 20, 12});
      canvas.SetBrush({RGB(10, 20, 30)});
      canvas.FillRect({0, 0, 20, 12});
      canvas.EndLayer();
    }, {});
    EXPECT_EQ(!layer.Empty(), c.kept) << c.region.boundingRect().width() << " x " << c.region.boundingRect().height();
    if (!c.kept) continue;
    // Drawn again elsewhere, it shows what was painted.
    widget_->PaintOnce(QRegion(0, 0, 40, 30), [&layer](TQPainterCanvas& canvas) {
      canvas.Translate(10, 15);
      EXPECT_TRUE(canvas.DrawLayer(layer));
    }, [](const QImage&, const QImage& after, const QPoint& offset) {
      EXPECT_EQ(after.pixel(offset + QPoint(10, 15)), qRgb(10, 20, 30));
      EXPECT_EQ(after.pixel(offset + QPoint(29, 26)), qRgb(10, 20, 30));
    });
  }
}

TEST_F(QPainterCanvasWidgetTest, AThinCurveChangesNoPixelOutsideTheRepaintsRegion) {
  // The graph area clips each part to one of the region's rectangles; a clip of the canvas's
  // own that reaches beyond the region must not let the curve out either.
  struct Case {
    QRegion region;
    TRect clip;
  };
  const Case cases[] = {
      {QRegion(0, 0, 40, 30), {0, 0, 40, 30}},
      {QRegion(5, 0, 10, 30), {5, 0, 15, 30}},
      {QRegion(5, 0, 10, 30), {0, 0, 40, 30}},
      {QRegion(0, 4, 40, 6) + QRegion(20, 20, 8, 8), {0, 4, 40, 10}},
      {QRegion(0, 4, 40, 6) + QRegion(20, 20, 8, 8), {0, 0, 40, 30}},
  };
  for (const Case& c : cases) {
    Clear();
    int changedInside = 0;
    widget_->PaintOnce(c.region, [&c](TQPainterCanvas& canvas) {
      canvas.IntersectClipRect(c.clip);
      canvas.SetPen({RGB(255, 0, 0), 1});
      const TPoint points[] = {{0, 0}, {39, 29}, {39, 0}, {0, 29}, {0, 5}, {39, 5}, {25, 25}};
      canvas.Polyline(points);
    }, [&](const QImage& before, const QImage& after, const QPoint& offset) {
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const bool changed = before.pixel(offset + QPoint(x, y)) != after.pixel(offset + QPoint(x, y));
          if (c.region.contains(QPoint(x, y))) changedInside += changed ? 1 : 0;
          else EXPECT_FALSE(changed) << x << ", " << y;
        }
    });
    EXPECT_GT(changedInside, 0);
  }
}

// A dotted, dashed or 2-pixel curve written into the backing store lights the pixels the
// painter's own lines light there, inside the repaint's region only, its lines reaching past the
// region, the canvas's clip and the widget.
TEST_F(QPainterCanvasWidgetTest, ADashedOrTwoPixelCurveLightsThePaintersPixelsInsideTheRepaintsRegion) {
  struct Case {
    QRegion region;
    TRect clip;
    TPenStyle style;
    int width;
  };
  const Case cases[] = {
      {QRegion(0, 0, 40, 30), {0, 0, 40, 30}, TPenStyle::Dash, 1},
      {QRegion(5, 0, 10, 30), {5, 0, 15, 30}, TPenStyle::Dot, 1},
      {QRegion(0, 4, 40, 6) + QRegion(20, 20, 8, 8), {0, 0, 40, 30}, TPenStyle::DashDot, 1},
      {QRegion(3, 2, 30, 25), {2, 1, 36, 28}, TPenStyle::Dash, 1},
      {QRegion(0, 4, 40, 6) + QRegion(20, 20, 8, 8), {0, 0, 40, 30}, TPenStyle::Solid, 2},
  };
  for (const Case& c : cases) {
    const auto paint = [&c](TQPainterCanvas& canvas) {
      canvas.IntersectClipRect(c.clip);
      canvas.SetPen({RGB(255, 0, 0), c.width, c.style});
      const TPoint points[] = {{-6, -3}, {45, 29}, {39, 0}, {6, 26}, {7, 27}, {8, 27}, {3, 5}, {36, 6}, {25, 25}, {25, 3}};
      canvas.Polyline(points);
    };
    QImage written, painters;
    for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Source}) {
      Clear();
      widget_->PaintOnce(c.region, paint, [&](const QImage&, const QImage& after, const QPoint& at) {
        (mode == QPainter::CompositionMode_Source ? painters : written) = after.copy(QRect(at, QSize(40, 30)));
      }, mode);
    }
    EXPECT_TRUE(written == painters) << c.region.boundingRect().width() << " x " << c.region.boundingRect().height();
  }
}

}  // namespace
}  // namespace orbel
