// The Qt side of the in-place editor and list: placement in the parent, keys reaching the
// editor, focus given back, and the widgets gone once the editor is freed.
#include "controls/editors/short_lived.h"
#include "controls/qt/edit_key_host.h"
#include "controls/qt/inplaced_edit_widget.h"
#include "platform/poll_event_loop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

// Drives the in-place editors through real Qt widgets in a shown parent window. Key events are
// sent straight to the edit box or list, the editor passes values on through its callbacks, and
// the tests read back both the widgets and the applied values. Closing an editor does not free it
// at once: it lives on until Pump runs the main loop, so checks that the widgets have gone come
// after that call. QPointer members and locals turn null when their widget is deleted, which makes
// this visible.
class InplacedEditWidgetTest : public testing::Test {
protected:
  InplacedEditWidgetTest() {
    // Installed before any test body runs, since closed editors are freed through this loop.
    platform::installMainLoop(&loop);
    parent.resize(400, 200);
    previous = new QLineEdit(&parent);
    parent.show();
    // Gives the editor a focused window to hand the focus back to when it closes.
    previous->setFocus();
  }
  ~InplacedEditWidgetTest() override { platform::installMainLoop(nullptr); }

  // The events are delivered synchronously. The release goes to the same widget as the press even
  // if the press closed the editor, which works because the widgets are freed only later, in Pump.
  void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
  }
  // A zero duration runs the work that is already due without moving the manual clock on.
  void Pump() { loop.processEvents(platform::Duration::zero()); }

  // Declared first and therefore destroyed last, after the parent window and its child widgets.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  QWidget parent;
  QPointer<QLineEdit> previous;
};

TEST_F(InplacedEditWidgetTest, TypedKeysReachTheEditorAndItsWidgetsGoWithIt) {
  std::vector<double> applied;
  double value = 1.5e9;
  TNumericBinding b;
  b.OnGetValue = [&] { return value; };
  b.OnSetValue = [&](double v) { applied.push_back(value = v); };
  b.OnIncrement = [](double& v, int rate) { v += rate * 1e6; };
  auto view = std::make_unique<TInplacedEditWidget>(&parent);
  // Taken before the view is moved away. Moving the unique_ptr changes the owner but not the
  // object's address, so the reference stays good while the editor lives.
  TInplacedEditWidget& widgets = *view;
  TShortLived<TInplacedEdit> holder;
  holder.Hold(TInplacedEdit::NumericWithLabel(std::move(view), 100, 20, 80, 18, clWhite, "Start", edNone, b));
  QPointer<QLineEdit> box = widgets.EditBox();
  QPointer<QWidget> spin = widgets.SpinButton();
  QPointer<QLabel> label = widgets.Label();
  EXPECT_EQ(box->text(), "1.5G");
  EXPECT_EQ(box->geometry(), QRect(100, 20, 80, 18));
  // The spin button starts where the box ends, at 100 + 80 = 180, and is a square of the box's
  // height.
  EXPECT_EQ(spin->geometry(), QRect(180, 20, 18, 18));
  EXPECT_EQ(label->text(), "Start");
  EXPECT_EQ(label->geometry().right(), 99);

  Key(box, Qt::Key_Up);
  EXPECT_EQ(box->text(), "1.501G");
  // An arrow key applies its value at once, with no closing key needed.
  EXPECT_EQ(applied, std::vector<double>{1.501e9});
  // Three deletions take "1.501G" back to "1.5", and the 3 then makes it "1.53".
  Key(box, Qt::Key_Backspace);
  Key(box, Qt::Key_Backspace);
  Key(box, Qt::Key_Backspace);
  Key(box, Qt::Key_3, "3");
  EXPECT_EQ(box->text(), "1.53");
  // A unit letter multiplies and commits in one stroke: 1.53 with k applies 1530 and closes the
  // editor.
  Key(box, Qt::Key_K, "k");
  EXPECT_EQ(applied, (std::vector<double>{1.501e9, 1530}));
  EXPECT_TRUE(holder.get()->Closed());
  Pump();
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_TRUE(box.isNull());
  EXPECT_TRUE(spin.isNull());
  EXPECT_TRUE(label.isNull());
}

TEST_F(InplacedEditWidgetTest, TheSpinButtonShowsItsFaceAndTheTriangleOfTheHalfUnderThePointer) {
  TNumericBinding b;
  b.OnGetValue = [] { return 1.0; };
  b.OnIncrement = [](double& v, int rate) { v += rate; };
  auto view = std::make_unique<TInplacedEditWidget>(&parent);
  TInplacedEditWidget& widgets = *view;
  auto editor = TInplacedEdit::NumericWithLabel(std::move(view), 100, 20, 80, 18, clWhite, "", edNone, b);
  QPointer<QWidget> spin = widgets.SpinButton();
  ASSERT_FALSE(spin.isNull());
  const auto differentPixels = [&] {
    const QImage up = spin->grab().toImage();
    int face = 0, other = 0;
    // The outer two pixels are skipped so that the button's border is counted neither as face nor
    // as triangle.
    for (int y = 2; y < up.height() - 2; ++y)
      for (int x = 2; x < up.width() - 2; ++x)
        (RGB(qRed(up.pixel(x, y)), qGreen(up.pixel(x, y)), qBlue(up.pixel(x, y))) == 0xC8D4D8 ? face : other)++;
    return std::pair{face, other};
  };
  const auto [face, both] = differentPixels();
  EXPECT_GT(face, 0);
  EXPECT_GT(both, 0);  // the two triangles
  editor->ScrollButton().PlatformMouseEnter();
  // The button is 18 pixels high, so y = 2 falls in its upper half and only the up triangle
  // remains.
  editor->ScrollButton().PlatformMouseMove({}, 9, 2);
  EXPECT_EQ(editor->SpinPicture(), "UpOnlyTriangle3");
  const auto [faceUp, upOnly] = differentPixels();
  EXPECT_GT(faceUp, face);  // one triangle fewer
  EXPECT_GT(upOnly, 0);
}

TEST_F(InplacedEditWidgetTest, AWindowThatHasGoneIsNotFocusedAndTheEditorStillCloses) {
  std::string applied;
  TShortLived<TInplacedEdit> holder;
  auto view = std::make_unique<TInplacedEditWidget>(&parent);
  QPointer<QLineEdit> box = view->EditBox();
  holder.Hold(TInplacedEdit::TextInRect(std::move(view), {10, 10, 110, 30}, "abc",
                                        [&](const std::string& v) { applied = v; }));
  // Deletes the window that had the focus before the editor opened, so there is nothing left to
  // give it back to.
  delete previous.data();
  Key(box, Qt::Key_Return);
  EXPECT_EQ(applied, "abc");
  Pump();
  EXPECT_TRUE(box.isNull());
}

TEST_F(InplacedEditWidgetTest, AParentResizeClosesTheEditorWithCommit) {
  std::vector<double> applied;
  TNumericBinding b;
  b.OnSetValue = [&](double v) { applied.push_back(v); };
  TShortLived<TInplacedEdit> holder;
  auto view = std::make_unique<TInplacedEditWidget>(&parent);
  QPointer<QLineEdit> box = view->EditBox();
  holder.Hold(TInplacedEdit::CompactNumeric(std::move(view), 10, 10, 80, 16, b));
  // Typing a digit alone applies nothing; the 4 waits in the box until the resize commits it.
  Key(box, Qt::Key_4, "4");
  parent.resize(300, 200);
  // Lets Qt deliver events still waiting in its queue before the result is checked.
  QApplication::processEvents();
  EXPECT_EQ(applied, std::vector<double>{4});
}

TEST_F(InplacedEditWidgetTest, TheListShowsItsItemsAndReportsTheChoice) {
  std::vector<int> chosen;
  TShortLived<TInplacedListBox> holder;
  auto view = std::make_unique<TInplacedListBoxWidget>(&parent);
  QPointer<QListWidget> widget = view->List();
  TInplacedListBox& list =
      holder.Hold(std::make_unique<TInplacedListBox>(std::move(view), 20, 30, 60, 0, clWhite, clBlack,
                                                     [&](int i) { chosen.push_back(i); }));
  for (const char* item : {"Off", "On", "Auto"}) list.AddString(item);
  EXPECT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->geometry().topLeft(), QPoint(20, 30));
  // The list was created with height 0, so its real height comes from the list itself and the
  // widget has to follow as items are added.
  EXPECT_EQ(widget->height(), list.Height());
  Key(widget, Qt::Key_Down);
  Key(widget, Qt::Key_Down);
  // The first Down selects row 0 and the second row 1, so nothing was selected at the start.
  EXPECT_EQ(widget->currentRow(), 1);
  Key(widget, Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{1});
  Pump();
  EXPECT_TRUE(widget.isNull());
}

TEST_F(InplacedEditWidgetTest, AnEditKeyOpensItsEditBoxOverItsSecondLineInTheBarWidget) {
  TEditKeyQtHost host(&parent);
  TKivEditButton key;
  key.SetBounds(10, 40, 140, 40);
  key.SetCaption("Center");
  key.SetSubCaption("2.4 GHz");
  key.SetEditorHost(&host);
  double value = 2.4e9;
  key.OnGetValue = [&] { return value; };
  key.OnSetValue = [&](double v) { value = v; };
  // A press and a release inside the key make the click that opens the editor.
  key.PlatformMouseDown(TMouseButton::Left, {}, 3, 3);
  key.PlatformMouseUp(TMouseButton::Left, {}, 3, 3);
  ASSERT_NE(key.InplacedEdit(), nullptr);
  const TRect sub = key.SubCaptRect();
  ASSERT_GT(sub.Width(), 0);
  const QList<QLineEdit*> boxes = parent.findChildren<QLineEdit*>();
  ASSERT_EQ(boxes.size(), 2);  // the previous focus window and the editor
  // Picks the box that is not the earlier focus window, so the test does not depend on the order
  // of the children.
  QLineEdit* box = boxes[0] == previous ? boxes[1] : boxes[0];
  // The subcaption's rectangle is relative to the key, so the key's position (10, 40) is added.
  // The box grows by 2 pixels to the left and upwards only; its right and bottom edges stay on
  // those of the rectangle.
  EXPECT_EQ(box->geometry(), QRect(10 + sub.left - 2, 40 + sub.top - 2, sub.Width() + 2, sub.Height() + 2));
  EXPECT_EQ(box->text(), "2.4G");
  Key(box, Qt::Key_5, "5");
  Key(box, Qt::Key_M, "M");
  // The typed 5 replaced the whole "2.4G" instead of being added to it, and M then committed 5
  // million.
  EXPECT_EQ(value, 5e6);
  Pump();
  EXPECT_EQ(key.InplacedEdit(), nullptr);
  EXPECT_EQ(parent.findChildren<QLineEdit*>().size(), 1);
}

}  // namespace
}  // namespace orbel
