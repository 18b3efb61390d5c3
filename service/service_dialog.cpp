/*
 * Runs one service procedure from a timer tick inside a modal loop and carries its outcome back to
 * the caller. RunServiceDialog resets the dialog, arms the start timer and hands control to the
 * presenter, whose loop delivers the tick that calls the handler. The handler and the user both
 * end the showing through Close, and an exception waits in error_ until that loop has been left.
 */
#include "service/service_dialog.h"

#include <algorithm>

#include "foundation/waits/waits.h"

namespace orbel {

// The timer callbacks capture this, so neither timer may outlive the object.
TServiceDialog::~TServiceDialog() { StopTimers(); }

void TServiceDialog::Changed() const {
  if (view_) view_();
}

void TServiceDialog::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

void TServiceDialog::SetMessage(std::string message) {
  message_ = std::move(message);
  Changed();
}

void TServiceDialog::StepProgress() {
  progress_ += kProgressStep;
  // 100 itself is shown: 95 steps to 100, and the next step, 105, wraps to 0.
  if (progress_ > kProgressMax) progress_ = 0;
  Changed();
}

void TServiceDialog::SetProgress(int position) {
  progress_ = std::clamp(position, 0, kProgressMax);
  Changed();
}

void TServiceDialog::Close(ModalResult result) {
  if (result_) return;
  result_ = result;
  Changed();
}

void TServiceDialog::Open() {
  result_.reset();
  progress_ = 0;
  error_ = nullptr;
  Changed();
}

namespace {

// A periodic main-loop timer switched on or off (id 0: off).
void SwitchDialogTimer(platform::TimerId& id, bool on, platform::Duration period, std::function<void()> tick) {
  // A repeated request changes nothing: a running timer is not started twice, and id 0 is never
  // passed to stopTimer.
  if (on == (id != 0)) return;
  platform::EventLoop& loop = platform::mainLoop();
  if (on)
    id = loop.startPeriodic(period, std::move(tick));
  else
    loop.stopTimer(std::exchange(id, 0));
}

}  // namespace

void TServiceDialog::SetStartTimerEnabled(bool on) {
  SwitchDialogTimer(startTimer_, on, kStartInterval, [this] { StartTick(); });
}

void TServiceDialog::StartTick() {
  SetStartTimerEnabled(false);
  if (!startHandler_ || handlerRunning_) return;
  handlerRunning_ = true;
  // Nothing the handler raises may cross the loop that runs the timer (Qt's among them): it is
  // kept, the dialog closes, and the launcher raises it once the showing has ended.
  try {
    startHandler_();
  } catch (...) {
    error_ = std::current_exception();
    // Without effect if the handler had already closed the dialog; the kept error still reaches
    // the caller, because RunServiceDialog checks it before the result.
    Close(ModalResult::Cancel);
  }
  handlerRunning_ = false;
}

void TServiceDialog::SetProgressBarTimerEnabled(bool on) {
  SwitchDialogTimer(progressTimer_, on, kProgressInterval, [this] { StepProgress(); });
}

void TServiceDialog::StopTimers() {
  SetStartTimerEnabled(false);
  SetProgressBarTimerEnabled(false);
}

void RunUntilHandled(TServiceDialog& dialog) {
  while (!dialog.Closed() && dialog.StartTimerEnabled()) PumpMessagesWait(1000);
}

void WindowlessServiceDialog::ShowModal(TServiceDialog& dialog) {
  RunUntilHandled(dialog);
  dialog.Close(ModalResult::Cancel);
}

bool RunServiceDialog(TServiceDialog& dialog, ServiceDialogPresenter* presenter, std::string caption,
                      std::function<void()> handler) {
  static WindowlessServiceDialog windowless;
  dialog.Open();
  dialog.SetCaption(std::move(caption));
  dialog.SetStartTimerHandler(std::move(handler));
  // Runs on a normal return and on a throw alike; dropping the handler also keeps its captures
  // from lasting until the next showing.
  struct Stop {
    TServiceDialog& dialog;
    ~Stop() {
      dialog.StopTimers();
      dialog.SetStartTimerHandler(nullptr);
    }
  } stop{dialog};
  dialog.SetStartTimerEnabled(true);
  (presenter ? *presenter : windowless).ShowModal(dialog);
  if (std::exception_ptr error = dialog.TakeError()) std::rethrow_exception(error);
  return dialog.Result() == ModalResult::Ok;
}

}  // namespace orbel
