// The calibration verification dialog's form on the offscreen platform, as the program's
// presenter shows it over a started main window: the keyboard starts on the verified
// calibration's pages, and its arrows switch the logic's page; "Calibrate..." hides the form and
// shows the return window, whose "Return" brings the form back; Escape closes the form as its
// close button does (the calibration page to the front) and frees it.
#include "verify/calver/qt/cal_ver3_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/waiting_for.h"
#include "support/app/keyed_main_window.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/cal_ver_curves.h"
#include "verify/calver/qt/cal_and_ver_dates_form.h"

namespace orbel {
namespace {

void PressKey(QWidget& target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
  QApplication::processEvents();
}

QPushButton& ButtonOf(QWidget& parent, const QString& text) {
  for (QPushButton* b : parent.findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return *b;
  throw std::runtime_error("no visible button " + text.toStdString());
}

class CalVer3FormTest : public test::KeyedMainWindow {};

TEST_F(CalVer3FormTest, KeyboardReturnWindowAndEscape) {
  TWaitingFor waiting(loop);
  auto dialog = std::make_unique<TCalVer3>(*main, waiting, std::make_unique<CalVerCurveList>());
  TCalVer3& logic = *dialog;
  QtVerifyFormPresenter presenter;
  presenter.ShowCalVer3(std::move(dialog));
  QApplication::processEvents();

  QPointer<TCalVer3Form> form;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TCalVer3Form*>(w)) form = f;
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->isVisible());
  form->activateWindow();
  QApplication::processEvents();

  // The verified calibration's pages hold the keyboard; an arrow takes the logic's next page.
  // (A page control's keyboard is its tab bar.)
  QWidget* focus = form->focusWidget();
  ASSERT_NE(focus, nullptr);
  auto* pages = qobject_cast<QTabWidget*>(focus->parentWidget());
  ASSERT_NE(pages, nullptr) << "the keyboard starts on a page control, not on " << focus->metaObject()->className();
  EXPECT_EQ(logic.VerPage(), kCalPageFile);
  PressKey(*focus, Qt::Key_Right);
  EXPECT_EQ(logic.VerPage(), kCalPageAuto);
  EXPECT_EQ(logic.RefPage(), kCalPageFile) << "the reference's pages stay";
  PressKey(*focus, Qt::Key_Right);
  ASSERT_EQ(logic.VerPage(), kCalPageMech);

  // "Calibrate..." hands over to the main window's calibration keys; "Return" comes back.
  ButtonOf(*pages, "Calibrate...").click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  ASSERT_TRUE(form->Stub().isVisible());
  EXPECT_TRUE(Page(PageId::bbCalibration).Topmost());
  form->Stub().Button1().click();
  QApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->Stub().isVisible());

  // Escape closes it as the close button does, and the form frees itself (and its logic).
  Page(PageId::bbStimulus).SetTopmost(true);
  PressKey(*form, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(Page(PageId::bbCalibration).Topmost()) << "closing shows the calibration page";
}

}  // namespace
}  // namespace orbel
