// Framed cells, lamps, gauges, path labels and the titled grid shown by the windowless host
// and rendered offscreen; the scroll box's switch against real keyboard focus moves.
#include "controls/border.h"
#include "controls/lamp.h"
#include "controls/path_label.h"
#include "controls/progress_gauge.h"
#include "controls/qt/offscreen_paint.h"
#include "controls/qt/qt_text_width.h"
#include "controls/qt/scroll_box_widget.h"
#include "controls/qt/windowless_host.h"
#include "controls/titled_string_grid.h"
#include "support/qt/image_pixel.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using ::orbel::test::PixelColor;

TEST(StatusControlsRender, HostedControlsPaintTheirPixels) {
  const TColor background = RGB(10, 20, 30);
  TBorder border;
  border.SetBounds(0, 0, 60, 20);
  border.SetColor(RGB(100, 100, 100));
  TLED lamp;
  lamp.SetBounds(70, 0, 12, 13);
  lamp.SetLit(true);
  lamp.SetLampColor(TLEDColor::lcGreen);
  TimGauge gauge;
  gauge.SetBounds(0, 30, 100, 25);
  gauge.SetColor(RGB(200, 200, 200));
  gauge.SetPercent(80);
  TEmiStringGrid grid;
  grid.SetBounds(0, 60, 200, 80);
  grid.SetColCount(3);
  grid.SetRowCount(3);
  grid.SetCellsColor(RGB(0, 0, 250));

  // The paint lambdas hold the controls by reference. The controls are declared before the host,
  // so they outlive it.
  TWindowlessHost host;
  host.resize(220, 150);
  host.SetBackground(background);
  host.AddControl(border, [&](TCanvas& c) { border.Paint(c); });
  host.AddControl(lamp, [&](TCanvas& c) { lamp.Paint(c); });
  host.AddControl(gauge, [&](TCanvas& c) { gauge.Paint(c); });
  host.AddControl(grid, [&](TCanvas& c) { grid.Paint(c); });
  QImage image = host.grab().toImage();

  // The frame's shades are shares of the border's colour 100: 150 % gives 150 and 125 % gives 125.
  // The pixel at x = 30 lies well inside the frame and keeps the plain colour.
  EXPECT_EQ(PixelColor(image, 0, 10), RGB(150, 150, 150)) << "raised frame, outer line";
  EXPECT_EQ(PixelColor(image, 1, 10), RGB(125, 125, 125));
  EXPECT_EQ(PixelColor(image, 59, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelColor(image, 30, 10), RGB(100, 100, 100));

  const TLEDBitmap& pics = *TLEDBitmap::Current();
  EXPECT_EQ(PixelColor(image, 70, 0), background) << "the lamp's corner shows the parent";
  // The sheet holds pictures of 12 x 13 pixels, the lamp's own size. The lit green one is in the
  // second column and second row, so the lamp's pixel (5, 6) is the sheet's (17, 19).
  EXPECT_EQ(PixelColor(image, 70 + 5, 6), pics.LED_Pics().Pixel(12 + 5, 13 + 6));

  // At 80 % of a 100-pixel gauge the band ends just before x = 80. Its head at 78 has 60 % of 200,
  // which is 120, and the tail at 29 has faded back to 200.
  EXPECT_EQ(PixelColor(image, 29, 40), RGB(200, 200, 200)) << "the band's tail is the gauge colour";
  EXPECT_EQ(PixelColor(image, 78, 40), RGB(120, 120, 120)) << "its head is 60 % of it";
  EXPECT_EQ(PixelColor(image, 80, 40), RGB(200, 200, 200));
  EXPECT_EQ(PixelColor(image, 0, 30), clBlack);

  // A press on the host reaches the grid: row 2's cells then paint in the row colour.
  EXPECT_EQ(PixelColor(image, 100, 60 + 55), RGB(0, 0, 250));
  // The point is in the host's coordinates. The grid starts at y = 60, so it sees (140, 55), which
  // is in column 2 of row 2.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(140, 60 + 55), QPointF(140, 60 + 55), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &press);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 2);
  // The earlier image is a copy and does not change with the grid, so the host is grabbed again.
  // The pixel at x = 100 is in the pressed row but outside the selected cell.
  image = host.grab().toImage();
  EXPECT_EQ(PixelColor(image, 100, 60 + 55), kCurrentRowColor);
  EXPECT_EQ(PixelColor(image, 140, 60 + 55), kSelectedCellColor);
}

TEST(StatusControlsRender, AFramePaintedRoundItsInsideEqualsTheWholeFrameOnceTheInsideIsCovered) {
  // The inside is given by its edges, not by a size: {6, 5, 50, 20} in a 60 x 30 panel leaves 6
  // pixels on the left, 5 above, and 10 on the right and below.
  struct Case {
    TBorderDirection direction;
    int depth;
    bool outline, warning;
    int width, height;
    TRect inside;
  };
  const Case cases[] = {
      {TBorderDirection::bdUp, 1, false, false, 60, 30, {2, 2, 58, 28}},    // a channel window's frame
      {TBorderDirection::bdDown, 1, false, true, 60, 30, {2, 2, 58, 28}},
      {TBorderDirection::bdUp, 0, true, false, 60, 30, {2, 2, 58, 28}},     // laid out flat for printing
      {TBorderDirection::bdUp, 0, false, false, 60, 30, {2, 2, 58, 28}},
      {TBorderDirection::bdUp, 3, true, false, 60, 30, {6, 5, 50, 20}},     // an inside off the centre
      {TBorderDirection::bdDown, 2, false, false, 60, 30, {1, 1, 59, 29}},  // lines reach into the inside
      {TBorderDirection::bdUp, 1, false, false, 3, 3, {2, 2, 1, 1}},        // no inside left
      {TBorderDirection::bdUp, 1, false, false, 60, 30, {-5, -5, 70, 40}},  // an inside past the panel
  };
  const TColor cover = RGB(1, 2, 3);
  for (const Case& c : cases) {
    TBorder b;
    b.SetBounds(0, 0, c.width, c.height);
    b.SetColor(RGB(100, 120, 140));
    b.SetWarningColor(RGB(200, 50, 50));
    b.SetBorderDirection(c.direction);
    b.SetBorderwidthNew(c.depth);
    b.SetShowFrame(c.outline);
    b.SetWarning(c.warning);
    // Both pictures start from the cover colour and end with the inside filled with it, so what
    // was painted there does not count. A frame pixel outside the inside that the partial paint
    // misses keeps the cover colour and differs from the whole frame.
    const auto paint = [&](bool round) {
      return PaintOffscreen(c.width, c.height, clWhite, [&](TCanvas& canvas) {
        canvas.SetBrush({cover});
        canvas.FillRect({0, 0, c.width, c.height});  // what was there before
        if (round) b.Paint(canvas, c.inside);
        else b.Paint(canvas);
        canvas.SetBrush({cover});
        canvas.FillRect(c.inside);  // the children
      });
    };
    EXPECT_TRUE(paint(true) == paint(false)) << "depth " << c.depth << " outline " << c.outline << " size "
                                             << c.width << "x" << c.height;
  }
}

TEST(StatusControlsRender, APathLabelFitsItsCaptionWithTheFontsOwnWidths) {
  TFileLabel label;
  const auto width = QtTextWidth(label.Font());
  // The measuring function is set before the file name, so the caption is fitted with the real
  // font's widths from the start.
  label.SetTextWidth(width);
  label.SetFileName("C:\\Measurements\\Calibrations\\Port1\\Through.cal");
  for (int w : {400, 200, 120, 60}) {
    // The file name is not set again, so each narrower width has to refit the caption by itself.
    // The bare file name is the shortest form and may stay wider than the label, hence the second
    // half of the condition below.
    label.SetWidth(w);
    const std::string& caption = label.Caption();
    EXPECT_TRUE(width(caption) <= w || caption == "Through.cal") << w << ": " << caption;
    EXPECT_TRUE(caption.ends_with("Through.cal")) << caption;
  }
}

// A scroll box 100 pixels high over a page with two edits, the second far below.
struct ScrollPage {
  TScrollBox2Widget box;
  // The members are initialised in this order, and the edits need the page as their parent. The
  // page in turn is handed to the box by setWidget, so nothing is deleted here.
  QWidget* page = new QWidget;
  QLineEdit* top = new QLineEdit(page);
  QLineEdit* bottom = new QLineEdit(page);
  ScrollPage() {
    page->resize(150, 1000);
    top->move(0, 0);
    bottom->move(0, 900);
    box.setWidget(page);
    box.resize(180, 100);
    box.show();
    // An edit gets the keyboard focus only in the active window. Without this step focusWidget()
    // could be null when Tab() sends its key there.
    QApplication::setActiveWindow(&box);
    top->setFocus();
    QApplication::processEvents();
  }
  // The key goes to the widget that has the focus, as a real one would, and Qt then moves the
  // focus to the next edit. Pending events are run so that the scroll position has settled before
  // it is read.
  void Tab() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::processEvents();
  }
};

TEST(StatusControlsRender, TabbingScrollsTheFocusIntoViewOnlyWhileTheSwitchIsOn) {
  {
    // The block destroys this page before the second one is shown, so the two never compete for
    // the active window and the focus.
    ScrollPage on;
    on.Tab();
    ASSERT_EQ(QApplication::focusWidget(), on.bottom);
    // The bar starts at 0 with the top edit in view. The second edit is at y = 900 and the box is
    // 100 high, so it can't be seen without scrolling.
    EXPECT_GT(on.box.verticalScrollBar()->value(), 0);
  }
  ScrollPage off;
  off.box.Box().SetAutoScrollInViewEnabled(false);
  off.Tab();
  // This has to hold before the bar is checked: had the focus stayed on the top edit, a value of 0
  // would prove nothing about the switch.
  ASSERT_EQ(QApplication::focusWidget(), off.bottom) << "the focus still moves";
  EXPECT_EQ(off.box.verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace orbel
