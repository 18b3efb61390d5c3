// The step size form over its logic, shown through the presenter on the offscreen platform.
#include "display/qt/step_size_form.h"

#include "controls/qt/inplaced_edit_widget.h"
#include "platform/poll_event_loop.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace orbel {
namespace step_size_form_test {

// Gives each test a main loop for the form. The loop member exists before the constructor's body
// installs it, and the destructor's body uninstalls it before the member goes, so the installed
// pointer doesn't outlive its loop.
class StepSizeFormTest : public testing::Test {
protected:
  StepSizeFormTest() { platform::installMainLoop(&loop); }
  ~StepSizeFormTest() override { platform::installMainLoop(nullptr); }
  // A line edit inserts the text an event carries, not its key code. Digits and letters therefore
  // need text, while arrows and Backspace work without it.
  static void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
  }
  // Sends the pair straight to the target, whatever lies over it. The release reports no held
  // button, as Qt does once the last one is up.
  static void Click(QWidget* target) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
};

TEST_F(StepSizeFormTest, TheFormShowsTheEntryAndOkTakesWhatWasClicked) {
  TStepSizeDM dm;
  auto presenter = std::make_unique<QtStepSizePresenter>();
  // The dialog's owner takes the presenter over, so this reference is kept for queueing answers
  // and is valid while dm holds the presenter.
  QtStepSizePresenter& queue = *presenter;
  dm.SetPresenter(std::move(presenter));
  const int key = StepKey(kStepSweep, 0);

  // The function is stored here and runs when ShowStepSizeDialog opens the form. It returns a
  // ModalResult, so it can't use ASSERT macros, which need a void function; hence the plain test
  // of box below.
  queue.QueueAnswer([&](TStepSizeForm& form) {
    EXPECT_EQ(form.GroupBox1().title(), "Frequency Step");
    EXPECT_TRUE(form.rbFreqStepAuto().isChecked());
    EXPECT_FALSE(form.lbStepSize().isEnabled());
    EXPECT_FALSE(form.cbStepRound().isEnabled());
    Click(&form.lbStepSize());
    EXPECT_EQ(form.StepEditor(), nullptr) << "no editor while the step is automatic";
    form.rbFreqStepFixed().click();
    EXPECT_TRUE(form.lbStepSize().isEnabled());
    EXPECT_EQ(form.lbStepSize().text(), "1 MHz");
    form.cbStepRound().click();
    // The editor over the step panel: an arrow steps in the 1-2-5 series, a typed value is taken.
    Click(&form.lbStepSize());
    TInplacedEdit* editor = form.StepEditor();
    EXPECT_NE(editor, nullptr);
    QLineEdit* box = form.findChild<QLineEdit*>();
    EXPECT_NE(box, nullptr);
    if (box) {
      Key(box, Qt::Key_Up);
      EXPECT_EQ(form.lbStepSize().text(), "2 MHz");
      EXPECT_EQ(box->text(), "2M");
      // The box holds "2M", so two Backspaces empty it before the new number is typed.
      Key(box, Qt::Key_Backspace);
      Key(box, Qt::Key_Backspace);
      // Qt's key codes for digits equal their character codes, so the code also supplies the text.
      // With the G that follows, the entry reads 200 GHz and is cut to 99 GHz.
      for (const int k : {Qt::Key_2, Qt::Key_0, Qt::Key_0}) Key(box, k, QString(QChar(k)));
      Key(box, Qt::Key_G, "G");  // a prefix key takes the value
      EXPECT_EQ(form.lbStepSize().text(), "99 GHz") << "never above 99e9";
    }
    return ModalResult::Ok;
  });
  dm.ShowStepSizeDialog(key);
  const StepSizeEntry& e = *dm.Find(key);
  // All three settings reach the entry once the form has returned Ok.
  EXPECT_FALSE(e.automatic);
  EXPECT_TRUE(e.round);
  EXPECT_EQ(e.step, 99e9);

  // Cancel keeps the entry though the radio buttons changed; no answer queued: cancelled.
  queue.QueueAnswer([](TStepSizeForm& form) {
    form.rbFreqStepAuto().click();
    return ModalResult::Cancel;
  });
  // The first call uses up the queued Cancel and the second finds the queue empty; the entry must
  // survive both.
  dm.ShowStepSizeDialog(key);
  dm.ShowStepSizeDialog(key);
  EXPECT_FALSE(dm.Find(key)->automatic);
  EXPECT_EQ(dm.Find(key)->step, 99e9);
}

}  // namespace step_size_form_test
}  // namespace orbel
