// The main form's key filter: a key of the form reaches the main window's keyboard first, as
// the controls' key code and modifiers, once per press, and the window may swallow it.
#include "app/qt/main_window_form.h"

#include "controls/key_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

struct Press {
  int key;
  TShiftState shift;
};

// Counts the keys that reach it past the filter.
class KeySink final : public QWidget {
public:
  using QWidget::QWidget;
  int received = 0;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++received;
    event->ignore();
  }
};

TEST(MainFormKeys, TheWindowSeesEachKeyFirstAndMaySwallowIt) {
  std::vector<Press> seen;
  TMainForm::Hooks hooks;
  hooks.keyDown = [&](int key, TShiftState shift) {
    seen.push_back({key, shift});
    return key == 'D';
  };
  TMainForm form(std::move(hooks));
  auto* sink = new KeySink(&form);
  ASSERT_EQ(QApplication::focusWidget(), nullptr);

  QKeyEvent ctrlAltD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(QApplication::sendEvent(&form, &ctrlAltD)) << "swallowed";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, 'D');
  EXPECT_TRUE(seen[0].shift.ctrl && seen[0].shift.alt && !seen[0].shift.shift);

  QKeyEvent altF5(QEvent::KeyPress, Qt::Key_F5, Qt::AltModifier);
  QApplication::sendEvent(&form, &altF5);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].key, kKeyF1 + 4);

  // The focused control: the window sees the key once (not again when the control passes it
  // on to its parents), and a swallowed key never reaches the control.
  sink->setFocusPolicy(Qt::StrongFocus);
  form.show();
  form.activateWindow();
  sink->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != sink) GTEST_SKIP() << "the platform gives no window the focus";
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
  QApplication::sendEvent(sink, &x);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(sink->received, 1);
  QKeyEvent d(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier);
  QApplication::sendEvent(sink, &d);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(sink->received, 1);
}

}  // namespace
}  // namespace orbel
