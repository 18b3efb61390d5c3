// The bar's widgets on the offscreen platform: the title window takes every key, keys answer
// the mouse at their bounds, and bringing a bar to the front raises its widget.
#include "controls/qt/flat_button_widget.h"
#include "controls/qt/soft_key_bar_widget.h"

#include "controls/key_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace orbel {
namespace {

// The press goes straight to w, whether or not it has the focus, and sendEvent handles it before
// returning, so the caller can check the outcome on the next line.
void SendKey(QWidget& w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
}

// The point p is in w's own coordinates. sendEvent does no hit testing, so w gets the press even
// if a child lies at p. The release lists no held buttons, since the left one has just gone up.
void Click(QWidget& w, QPoint p) {
  QMouseEvent press(QEvent::MouseButtonPress, p, w.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, w.mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

class BarWidgetTest : public testing::Test {
protected:
  // Bars are held by pointer, so a reference returned earlier stays valid when bars_ grows. A
  // key's index is just its first top: once laid out, key 1 of three sits at 46.
  TKivButtonBar& MakeBar(int keys) {
    auto bar = std::make_unique<TKivButtonBar>();
    bar->SetParent(&panel_);
    for (int i = 0; i < keys; ++i) bar->CreateButton().SetTop(i);
    bar->Loaded();
    bars_.push_back(std::move(bar));
    return *bars_.back();
  }
  // Members are destroyed in reverse order: the window first, then the bars, and last the panel
  // that is their parent.
  TControlContainer panel_;
  std::vector<std::unique_ptr<TKivButtonBar>> bars_;
  QWidget window_;
};

TEST_F(BarWidgetTest, TitleWindowPassesEveryKeyToTheBar) {
  TKivButtonBar& root = MakeBar(2);
  TKivButtonBar& menu = MakeBar(10);
  menu.TopButton().SetLink(&root);
  TKivButtonBarWidget rootWidget(root, &window_);
  TKivButtonBarWidget widget(menu, &window_);
  widget.setGeometry(0, 0, 100, 6 * 23 - 1);
  rootWidget.setGeometry(0, 0, 100, 200);
  window_.show();
  EXPECT_EQ(menu.ScrollFit(), 3) << "the widget's size lays the bar out";
  EXPECT_EQ(widget.Title().geometry(), QRect(0, 0, 100, 23));

  SendKey(widget.Title(), Qt::Key_Down);
  SendKey(widget.Title(), Qt::Key_Down);
  EXPECT_EQ(menu.GetSelectedNumber(), 1);
  // With the menu on top first, the Tab has something to change: the root, linked to the menu's
  // top button, must take over. QWidget itself treats Tab as a focus move before keyPressEvent is
  // called.
  menu.SetTopmost(true);
  SendKey(widget.Title(), Qt::Key_Tab);
  EXPECT_TRUE(root.Topmost()) << "Tab reaches the bar instead of moving the focus";
}

TEST_F(BarWidgetTest, KeysAnswerTheMouseAtTheirBounds) {
  TKivButtonBar& bar = MakeBar(3);
  int clicks = 0;
  bar.GetButton(1)->OnClick = [&](TControl&) { ++clicks; };
  TKivButtonBarWidget widget(bar, &window_);
  widget.setGeometry(0, 0, 100, 200);
  window_.show();
  // The title and key 0 take 23 pixels each, so a click at y = 50 falls four pixels into key 1.
  ASSERT_EQ(bar.GetButton(1)->Top(), 46);
  Click(widget, QPoint(50, 50));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(bar.GetButton(1)->Selected());
  Click(widget, QPoint(50, 190));  // below the keys: the bar's own area
  EXPECT_EQ(clicks, 1);

  const QImage image = widget.grab().toImage();
  const QRgb p = image.pixel(50, 47);  // inner top edge of key 1: a bevel shade, not the panel
  EXPECT_NE(RGB(qRed(p), qGreen(p), qBlue(p)), ColorToRGB(bar.Color()));
}

// Qt moves a raised widget to the end of its parent's children, so back() is the frontmost. wb is
// created last and starts there, which makes raising a first a real change.
TEST_F(BarWidgetTest, BringingABarToTheFrontRaisesItsWidget) {
  TKivButtonBar& a = MakeBar(1);
  TKivButtonBar& b = MakeBar(1);
  TKivButtonBarWidget wa(a, &window_);
  TKivButtonBarWidget wb(b, &window_);
  window_.show();
  a.SetTopmost(true);
  EXPECT_EQ(window_.children().back(), &wa);
  b.SetTopmost(true);
  EXPECT_EQ(window_.children().back(), &wb);
}

TEST(FlatButtonWidgetTest, SitsAtTheButtonsBoundsAndClicks) {
  QWidget parent;
  TLbSpeedButton button;
  button.SetBounds(30, 5, 17, 20);
  button.SetGlyph(TPicture::FromResource("UpDownTriangles2"));
  button.SetNumGlyphs(1);
  int clicks = 0;
  button.OnClick = [&](TControl&) { ++clicks; };
  // Declared last, the widget is destroyed first and leaves the parent's children before the
  // parent deletes those it still has.
  TLbSpeedButtonWidget widget(button, clWhite, &parent);
  parent.show();
  EXPECT_EQ(widget.geometry(), QRect(30, 5, 17, 20));
  Click(widget, QPoint(8, 10));
  EXPECT_EQ(clicks, 1);
  button.SetLeft(2);
  EXPECT_EQ(widget.geometry(), QRect(2, 5, 17, 20));
  const QImage image = widget.grab().toImage();
  int black = 0;  // the triangles of the glyph
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 17; ++x) black += qGray(image.pixel(x, y)) == 0;
  EXPECT_GT(black, 10);
}

}  // namespace
}  // namespace orbel
