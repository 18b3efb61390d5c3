// The QPainter canvas keeps the canvas's pixel rules on a real image.
#include "controls/qt/qpainter_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orbel {
namespace {

// A repeatable walk of numbers in [0, range).
struct Lcg {
  std::uint32_t state;
  int operator()(int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
  }
};

class QPainterCanvasTest : public testing::Test {
protected:
  QPainterCanvasTest() : image_(20, 12, QImage::Format_RGB32) { image_.fill(Qt::white); }
  TColor At(int x, int y) const {
    const QRgb p = image_.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  QImage image_;
};

TEST_F(QPainterCanvasTest, RectanglesExcludeTheirRightAndBottomEdge) {
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    canvas.SetBrush({RGB(10, 20, 30)});
    canvas.FillRect({2, 2, 6, 5});
    canvas.SetPen({RGB(200, 0, 0)});
    canvas.SetBrush({RGB(0, 200, 0)});
    canvas.Rectangle({10, 2, 15, 7});
  }
  EXPECT_EQ(At(2, 2), RGB(10, 20, 30));
  EXPECT_EQ(At(5, 4), RGB(10, 20, 30));
  EXPECT_EQ(At(6, 4), clWhite);
  EXPECT_EQ(At(5, 5), clWhite);
  EXPECT_EQ(At(10, 2), RGB(200, 0, 0));
  EXPECT_EQ(At(14, 6), RGB(200, 0, 0));
  EXPECT_EQ(At(12, 4), RGB(0, 200, 0));
  EXPECT_EQ(At(15, 4), clWhite);
}

TEST_F(QPainterCanvasTest, PolylinesLeaveOutTheirLastPoint) {
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    canvas.SetPen({clBlack});
    const TPoint points[] = {{1, 10}, {1, 1}, {8, 1}};
    canvas.Polyline(points);
    canvas.Line(3, 5, 3, 5);  // no length: nothing
  }
  EXPECT_EQ(At(1, 10), clBlack);
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(7, 1), clBlack);
  EXPECT_EQ(At(8, 1), clWhite);
  EXPECT_EQ(At(1, 11), clWhite);
  EXPECT_EQ(At(3, 5), clWhite);
}

TEST_F(QPainterCanvasTest, ThinLinesAlongAnAxisCoverThePixelsOfThePaintersLines) {
  struct Case {
    TPoint a, b;
    TPenStyle style;
    int width;
  };
  const Case cases[] = {
      {{2, 3}, {15, 3}, TPenStyle::Solid, 1},   {{15, 4}, {2, 4}, TPenStyle::Solid, 1},
      {{3, 1}, {3, 11}, TPenStyle::Solid, 1},   {{4, 11}, {4, 0}, TPenStyle::Solid, 1},
      {{5, 5}, {6, 5}, TPenStyle::Solid, 1},    {{5, 5}, {5, 4}, TPenStyle::Solid, 0},
      {{-3, 6}, {30, 6}, TPenStyle::Solid, 1},  {{2, 8}, {17, 8}, TPenStyle::Dot, 1},
      {{2, 9}, {17, 9}, TPenStyle::Solid, 3},   {{1, 1}, {9, 9}, TPenStyle::Solid, 1},
  };
  for (const Case& c : cases) {
    // Under an origin and a clip, as a control paints inside its parent.
    const auto draw = [&c](bool painters) {
      QImage image(20, 12, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      TQPainterCanvas canvas(painter);
      canvas.Translate(1, 0);
      canvas.IntersectClipRect({0, 1, 16, 11});
      const TPen pen{RGB(200, 10, 10), c.width, c.style};
      canvas.SetPen(pen);
      if (!painters) {
        const TPoint line[] = {c.a, c.b};
        canvas.Polyline(line);
        return image;
      }
      // What the painter draws for the same segment, its last point left out, under the same
      // origin and clip (the canvas hands them to the painter only when it draws itself).
      painter.setTransform(QTransform::fromTranslate(1, 0));
      painter.setClipRect(QRect(0, 1, 16, 10));
      QPen qpen(QColor(200, 10, 10));
      qpen.setWidth(std::max(1, c.width));
      qpen.setStyle(c.style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
      painter.setPen(qpen);
      const int dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, steps = std::max(std::abs(dx), std::abs(dy));
      const auto sign = [](int v) { return (v > 0) - (v < 0); };
      const int ex = c.b.x - (std::abs(dx) == steps ? sign(dx) : 0), ey = c.b.y - (std::abs(dy) == steps ? sign(dy) : 0);
      if (steps == 1) painter.drawPoint(c.a.x, c.a.y);
      else painter.drawLine(c.a.x, c.a.y, ex, ey);
      return image;
    };
    EXPECT_TRUE(draw(false) == draw(true)) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
  }
}

// A thin solid pen's segments go to the painter in batches, or straight into the image: the
// pixels stay those of each segment drawn on its own and those of the painter's own lines,
// through long, two-step and single-step diagonals, runs and repeated points, on an image of
// its own or a shared one.
TEST_F(QPainterCanvasTest, ABatchedThinPolylineLightsThePixelsOfItsSegmentsOneByOne) {
  std::vector<TPoint> points;
  Lcg next{7};
  TPoint p{30, 30};
  for (int i = 0; i < 400; ++i) {
    switch (next(4)) {
      case 0: p = {p.x + next(3) - 1, p.y + next(3) - 1}; break;      // a step (or none)
      case 1: p = {p.x, next(70) - 5}; break;                          // a run down the column
      case 2: p = {next(70) - 5, p.y}; break;                          // a run along the row
      default: p = {next(70) - 5, next(70) - 5}; break;                // a long diagonal
    }
    points.push_back(p);
  }
  // Steps of up to two pixels each way, as a noisy Smith curve makes them, over the clip's edges.
  for (int i = 0; i < 300; ++i) {
    p = {std::clamp(p.x + next(5) - 2, -3, 62), std::clamp(p.y + next(5) - 2, -3, 62)};
    points.push_back(p);
  }
  enum class Way { Batched, OneByOne, Painters, BatchedOnASharedImage };
  const auto draw = [&](Way way) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage sharer;
    QPainter painter(&image);
    // A copy shares the pixels: the canvas leaves them to the painter.
    if (way == Way::BatchedOnASharedImage) sharer = image;
    TQPainterCanvas canvas(painter);
    canvas.Translate(2, 1);
    canvas.IntersectClipRect({0, 0, 55, 50});
    canvas.SetPen({RGB(0, 0, 200), 1, TPenStyle::Solid});
    switch (way) {
      case Way::Batched:
      case Way::BatchedOnASharedImage: canvas.Polyline(points); break;
      case Way::OneByOne:
        for (std::size_t i = 1; i < points.size(); ++i) {
          const TPoint segment[] = {points[i - 1], points[i]};
          canvas.Polyline(segment);
        }
        break;
      case Way::Painters: {
        // The painter's own lines, each without its last point, under the canvas's origin and clip.
        painter.setTransform(QTransform::fromTranslate(2, 1));
        painter.setClipRect(QRect(0, 0, 55, 50));
        painter.setPen(QPen(QColor(0, 0, 200), 1));
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (std::size_t i = 1; i < points.size(); ++i) {
          const TPoint a = points[i - 1], b = points[i];
          const int dx = b.x - a.x, dy = b.y - a.y, steps = std::max(std::abs(dx), std::abs(dy));
          if (steps == 0) continue;
          const int ex = b.x - (std::abs(dx) == steps ? sign(dx) : 0), ey = b.y - (std::abs(dy) == steps ? sign(dy) : 0);
          if (steps == 1) painter.drawPoint(a.x, a.y);
          else painter.drawLine(a.x, a.y, ex, ey);
        }
        break;
      }
    }
    painter.end();
    return image;
  };
  const QImage batched = draw(Way::Batched);
  EXPECT_TRUE(batched == draw(Way::OneByOne));
  EXPECT_TRUE(batched == draw(Way::Painters));
  EXPECT_TRUE(batched == draw(Way::BatchedOnASharedImage));
}

// A thin dashed or dotted pen's lines, and a solid 2-pixel pen's points and lines along an
// axis, are written straight into a plain image: the pixels stay those the painter draws for
// the same polyline, through every octant, lengths about the
// patterns' periods, joins of long and single-step segments, lines cut by the canvas's clip
// and by the image's edges, under an origin, each segment's pattern begun where the painter
// begins it.
TEST_F(QPainterCanvasTest, DashedAndTwoPixelPolylinesLightThePixelsOfThePaintersLines) {
  struct Case {
    const char* what;
    std::vector<TPoint> points;
  };
  std::vector<Case> cases = {
      {"a star of every octant", {}},
      {"joins of long, short and repeated points", {{5, 5}, {30, 5}, {31, 6}, {31, 6}, {33, 8}, {33, 40}, {10, 41}, {9, 40}, {40, 12}}},
      {"across the clip's edges", {{-4, 20}, {70, 25}, {50, -6}, {52, 70}, {3, 55}}},
      {"beyond the image", {{-30, -20}, {90, 80}, {90, 10}, {-15, 50}}},
      {"a noisy curve", {}},
  };
  for (int angle = 0; angle < 360; angle += 7) {
    // Lengths about the patterns' periods (3, 6 and 9 pixels) and beyond, out and back.
    const int length = 2 + angle % 23;
    const double r = angle * 3.14159265358979 / 180;
    const TPoint centre{32, 30}, end{centre.x + static_cast<int>(std::lround(length * std::cos(r))),
                                     centre.y + static_cast<int>(std::lround(length * std::sin(r)))};
    cases[0].points.insert(cases[0].points.end(), {centre, end, centre});
  }
  Lcg next{11};
  TPoint p{20, 20};
  for (int i = 0; i < 600; ++i) {
    p = next(8) == 0 ? TPoint{next(70) - 5, next(70) - 5} : TPoint{p.x + 1 + next(2), std::clamp(p.y + next(7) - 3, 0, 58)};
    if (p.x > 62) p.x = 0;
    cases[4].points.push_back(p);
  }
  const struct {
    TPenStyle style;
    int width;
  } pens[] = {{TPenStyle::Dash, 1}, {TPenStyle::Dot, 1}, {TPenStyle::DashDot, 1}, {TPenStyle::Dot, 0},
              {TPenStyle::Solid, 2}};
  for (const Case& c : cases) {
    for (const auto& pen : pens) {
      const auto draw = [&](bool painters) {
        QImage image(64, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Drawn over its background rather than blended on it (the same pixels in an opaque
        // colour), a line is left to the painter.
        if (painters) painter.setCompositionMode(QPainter::CompositionMode_Source);
        TQPainterCanvas canvas(painter);
        canvas.Translate(3, 2);
        canvas.IntersectClipRect({-1, 0, 55, 50});
        canvas.SetPen({RGB(0, 0, 0), pen.width, pen.style});
        canvas.Polyline(c.points);
        painter.end();
        return image;
      };
      EXPECT_TRUE(draw(false) == draw(true)) << c.what << ", style " << static_cast<int>(pen.style) << ", width " << pen.width;
    }
  }
}

TEST_F(QPainterCanvasTest, OriginAndClipMoveAndLimitDrawing) {
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    canvas.SetBrush({clBlack});
    canvas.Translate(0, -2);
    canvas.IntersectClipRect({0, 2, 20, 4});  // rows 0 and 1 of the image
    canvas.FillRect({0, 0, 20, 12});
  }
  EXPECT_EQ(At(3, 0), clBlack);
  EXPECT_EQ(At(3, 1), clBlack);
  EXPECT_EQ(At(3, 2), clWhite);
}

// The canvas hands origin and clip to the painter only when it draws: each drawing still meets
// the clip in force at its time (a wider one restored after a narrower one too), and once the
// canvas is gone the painter has the canvas's last origin and clip.
TEST_F(QPainterCanvasTest, EachDrawingMeetsTheClipInForceAndThePainterKeepsTheLastOne) {
  QPainter painter(&image_);
  {
    TQPainterCanvas canvas(painter);
    canvas.SetBrush({clBlack});
    canvas.IntersectClipRect({0, 0, 10, 12});  // the left half
    canvas.Save();
    canvas.Translate(2, 0);
    canvas.IntersectClipRect({0, 0, 2, 12});  // columns 2 and 3
    canvas.Save();
    canvas.Translate(5, 5);
    canvas.ResetClip();
    canvas.Restore();  // nothing drawn meanwhile
    canvas.FillRect({-2, 0, 18, 1});
    canvas.Restore();
    canvas.FillRect({0, 1, 20, 2});  // the left half again
    canvas.Translate(0, 3);
    canvas.IntersectClipRect({0, 0, 5, 12});
  }
  painter.fillRect(0, 0, 20, 1, Qt::red);  // row 3, columns 0 to 4
  painter.end();
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(At(x, 0), x == 2 || x == 3 ? clBlack : clWhite) << x;
    EXPECT_EQ(At(x, 1), x < 10 ? clBlack : clWhite) << x;
    EXPECT_EQ(At(x, 2), clWhite) << x;
    EXPECT_EQ(At(x, 3), x < 5 ? RGB(255, 0, 0) : clWhite) << x;
  }
}

TEST_F(QPainterCanvasTest, PicturesLeaveTheirBottomLeftColourOut) {
  const TColor key = RGB(255, 0, 255);
  const TPicture picture(2, 2, {RGB(1, 1, 1), RGB(2, 2, 2), key, key});
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    canvas.DrawPicture(4, 4, picture);
  }
  EXPECT_EQ(At(4, 4), RGB(1, 1, 1));
  EXPECT_EQ(At(5, 4), RGB(2, 2, 2));
  EXPECT_EQ(At(4, 5), clWhite);
  EXPECT_EQ(At(5, 5), clWhite);
}

TEST_F(QPainterCanvasTest, TextIsDrawnInTheFontColourAndClippedToItsRectangle) {
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    TFont font;
    font.color = RGB(0, 0, 255);
    font.size = 9;
    canvas.SetFont(font);
    EXPECT_GT(canvas.TextWidth("WW"), canvas.TextWidth("W"));
    EXPECT_GT(canvas.LineHeight(), 8);
    canvas.DrawText({0, 0, 10, 12}, "WWWW", {});
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) (x < 10 ? inside : outside) += At(x, y) != clWhite;
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(QPainterCanvasTest, OpaqueTextFillsItsRectangleWithTheBrushFirst) {
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    TFont font;
    font.color = RGB(0, 0, 255);
    font.size = 9;
    canvas.SetFont(font);
    TTextFormat opaque;
    opaque.opaque = true;
    canvas.SetBrush({RGB(0, 200, 0)});
    canvas.DrawText({0, 0, 10, 12}, "1", opaque);
    canvas.SetBrush({RGB(0, 200, 0), TBrushStyle::Clear});
    canvas.DrawText({10, 0, 20, 12}, "1", opaque);  // a clear brush leaves the background
  }
  int text = 0, background = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 10; ++x) {
      text += At(x, y) != RGB(0, 200, 0);
      background += At(x, y) == RGB(0, 200, 0);
    }
  EXPECT_GT(text, 0);
  EXPECT_GT(background, text);
  EXPECT_EQ(At(19, 11), clWhite);
}

TEST_F(QPainterCanvasTest, ALayerKeptFromTheImageIsCopiedBackWhole) {
  TCanvasLayer layer;
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    EXPECT_FALSE(canvas.DrawLayer(layer));
    canvas.Translate(2, 1);
    canvas.BeginLayer(layer, {0, 0, 8, 6});
    canvas.SetBrush({RGB(10, 20, 30)});
    canvas.FillRect({0, 0, 8, 6});
    canvas.SetBrush({RGB(200, 0, 0)});
    canvas.FillRect({3, 2, 4, 3});
    canvas.EndLayer();
  }
  ASSERT_FALSE(layer.Empty());
  image_.fill(Qt::white);
  {
    QPainter painter(&image_);
    TQPainterCanvas canvas(painter);
    canvas.Translate(10, 4);  // drawn again elsewhere: at the same place within the origin
    EXPECT_TRUE(canvas.DrawLayer(layer));
  }
  EXPECT_EQ(At(10, 4), RGB(10, 20, 30));
  EXPECT_EQ(At(13, 6), RGB(200, 0, 0));
  EXPECT_EQ(At(17, 9), RGB(10, 20, 30));
  EXPECT_EQ(At(18, 9), clWhite);
  EXPECT_EQ(At(9, 4), clWhite);
  EXPECT_EQ(At(3, 2), clWhite) << "not at the old place";
}

}  // namespace
}  // namespace orbel
