// A report table rendered offscreen by the grid widget.
#include "controls/qt/table_grid_widget.h"
#include "support/qt/image_pixel.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using ::orbel::test::PixelColor;

bool HasInk(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (PixelColor(image, x, y) != clWhite) return true;
    }
  }
  return false;
}

TEST(TableGridWidget, RendersAReportTableWithAMergedTwoLineHeader) {
  TTableGridWidget widget;
  widget.resize(400, 160);
  TTableGrid& grid = widget.Grid();
  grid.BeginUpdate();
  grid.SetHeaderLine(2);
  grid.SetColCount(3);
  grid.SetRowCount(4);
  grid.Column(0).SetTitle("Port 1\\S11");
  grid.Column(1).SetTitle("Port 1\\S21");
  grid.Column(2).SetTitle("Limit");
  grid.SetCell(0, 0, "-20.5");
  grid.Columns()[0].MutableFormat() = {"", "_"};
  grid.MergeCells(1, 2, 2, 3, "merged");
  grid.SetRow(-1);
  grid.SetCol(-1);
  grid.EndUpdate();
  widget.show();
  QApplication::processEvents();
  const QImage image = widget.viewport()->grab().toImage();
  ASSERT_EQ(image.width(), 400);

  ASSERT_EQ(ColorToRGB(clWindow), clWhite);
  // "Port 1" spans columns 0 and 1 in line 0: no border between them there, one in line 1.
  EXPECT_EQ(PixelColor(image, 80, 1), clWhite);
  EXPECT_EQ(PixelColor(image, 80, 27), clBlack);
  EXPECT_EQ(PixelColor(image, 40, 18), clBlack);
  // "Limit" spans both lines: no line between them.
  EXPECT_EQ(PixelColor(image, 236, 18), clWhite);
  EXPECT_EQ(PixelColor(image, 236, 36), clBlack);
  EXPECT_TRUE(HasInk(image, QRect(5, 3, 70, 12)));   // "Port 1"
  EXPECT_TRUE(HasInk(image, QRect(5, 39, 70, 12)));  // "-20.5"
  // Row 1 of column 0 is marked "_": its bottom line shows, row 0 has none.
  EXPECT_EQ(PixelColor(image, 40, 72), clBlack);
  EXPECT_EQ(PixelColor(image, 40, 54), clWhite);
  // The merged range: one frame around columns 1 and 2, rows 2 and 3, its caption inside.
  EXPECT_EQ(PixelColor(image, 160, 80), clWhite);
  EXPECT_EQ(PixelColor(image, 80, 80), clBlack);
  EXPECT_TRUE(HasInk(image, QRect(130, 85, 60, 14)));
  // Nothing below the last row.
  EXPECT_FALSE(HasInk(image, QRect(0, 112, 399, 47)));
}

TEST(TableGridWidget, TypingRedrawsTheCellInTheShownImage) {
  TTableGridWidget widget;
  widget.resize(300, 120);
  widget.Grid().SetColCount(2);
  widget.show();
  QApplication::processEvents();
  auto key = [&](int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
  };
  key(Qt::Key_8, "8");
  key(Qt::Key_8, "8");
  QApplication::processEvents();
  EXPECT_EQ(widget.Grid().GetCell(0, 0), "88");
  const QImage image = widget.viewport()->grab().toImage();
  EXPECT_TRUE(HasInk(image, QRect(4, 21, 60, 12)));
  // Enter ends the entry and moves down; Escape after typing restores the old text.
  key(Qt::Key_Return, "\r");
  EXPECT_EQ(widget.Grid().Row(), 1);
  key(Qt::Key_1, "1");
  key(Qt::Key_Escape, QString(QChar(27)));
  EXPECT_EQ(widget.Grid().GetCell(0, 1), "");
  EXPECT_FALSE(widget.Grid().Editing());
}

}  // namespace
}  // namespace orbel
