// The service dialog's window on the offscreen platform over the program's Qt loop: it shows the
// caption, the body's line and the stepping bar while the body waits, "Cancel" ends the showing
// with Cancel, and a body's OK closes it.
#include "service/qt/service_dialog_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "foundation/waits/waits.h"
#include "platform/qt/qt_event_loop.h"

namespace orbel {
namespace {

class ServiceDialogForm : public ::testing::Test {
protected:
  ServiceDialogForm() { platform::installMainLoop(&loop); }
  ~ServiceDialogForm() override { platform::installMainLoop(nullptr); }
  static TServiceForm* ShownForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TServiceForm*>(w); form && form->isVisible()) return form;
    return nullptr;
  }

  platform::QtEventLoop loop;
  TServiceDialog dialog;
  QtServiceDialogPresenter presenter;
};

TEST_F(ServiceDialogForm, ShowsTheBodysLineAndTheBarUntilCancel) {
  struct Seen {
    QString title, message, button;
    int bar = 0;
  } seen;
  const bool ok = RunServiceDialog(dialog, &presenter, "Port 1 T-Receiver Compression", [&] {
    dialog.SetProgressBarTimerEnabled(true);
    dialog.SetMessage("T-Rcv Compress at Test Level");
    // The user reads the line once the bar has stepped, then presses Cancel.
    while (dialog.Progress() < 10) PumpMessagesWait(1000);
    TServiceForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    seen = {form->windowTitle(), form->lbMessage().text(), form->btStop().text(), form->ProgressBar1().value()};
    form->btStop().click();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(seen.title.toStdString(), "Port 1 T-Receiver Compression");
  EXPECT_EQ(seen.message.toStdString(), "T-Rcv Compress at Test Level");
  EXPECT_EQ(seen.button.toStdString(), "Cancel");
  EXPECT_EQ(seen.bar, 10);
  EXPECT_EQ(dialog.Result(), ModalResult::Cancel);
  EXPECT_FALSE(dialog.ProgressBarTimerEnabled());
  EXPECT_EQ(ShownForm(), nullptr) << "closed with the showing";
}

TEST_F(ServiceDialogForm, ABodysOkClosesTheWindow) {
  EXPECT_TRUE(RunServiceDialog(dialog, &presenter, "Port 2 Power Minimum", [&] {
    ASSERT_NE(ShownForm(), nullptr) << "the body runs inside the showing";
    dialog.Close(ModalResult::Ok);
  }));
  EXPECT_EQ(ShownForm(), nullptr);
}

}  // namespace
}  // namespace orbel
