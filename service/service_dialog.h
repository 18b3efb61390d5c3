#pragma once
// The service object's progress dialog as logic: its caption, the message line (lbMessage), the
// progress bar (ProgressBar1, step 5), Cancel (btStop) and how it ended. Every service procedure
// runs inside it: the launcher points StartTimer at the body and shows the dialog modally, the
// body runs once from that timer inside the modal loop, and the measuring steps stop as soon as
// the dialog has a result (the user's Cancel, or a body closing it with OK). Both timers are
// event-loop timers of the main loop, stopped when the dialog goes.
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/alerts/modal_result.h"
#include "platform/event_loop.h"

namespace orbel {

class TServiceDialog {
public:
  static constexpr std::chrono::milliseconds kStartInterval{50};
  static constexpr std::chrono::milliseconds kProgressInterval{550};
  static constexpr int kProgressStep = 5;
  static constexpr int kProgressMax = 100;

  TServiceDialog() = default;
  ~TServiceDialog();
  TServiceDialog(const TServiceDialog&) = delete;
  TServiceDialog& operator=(const TServiceDialog&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // lbMessage.
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message);
  // ProgressBar1's position, 0..100; a step past the end starts again at 0.
  int Progress() const { return progress_; }
  void StepProgress();
  // The bar at a position, held to 0..100.
  void SetProgress(int position);

  // Empty while the dialog is open.
  const std::optional<ModalResult>& Result() const { return result_; }
  bool Closed() const { return result_.has_value(); }
  // The first result stays: a body's OK after the user's Cancel does not turn it into OK.
  void Close(ModalResult result);
  // btStop.
  void Cancel() { Close(ModalResult::Cancel); }
  // Opened again for the next procedure: no result, the bar at 0, no error kept.
  void Open();

  // StartTimer: once enabled, its handler runs from the main loop after 50 ms. The tick turns
  // the timer off before the handler runs, so a handler that pumps messages runs once.
  void SetStartTimerHandler(std::function<void()> handler) { startHandler_ = std::move(handler); }
  void SetStartTimerEnabled(bool on);
  bool StartTimerEnabled() const { return startTimer_ != 0; }
  // True while the handler runs.
  bool HandlerRunning() const { return handlerRunning_; }
  // What the handler raised (the dialog then closed with Cancel); the launcher raises it again
  // once the showing has ended, outside the presenter's loop.
  std::exception_ptr TakeError() { return std::exchange(error_, nullptr); }

  // ProgressBarTimer: every 550 ms while enabled the bar steps once.
  void SetProgressBarTimerEnabled(bool on);
  bool ProgressBarTimerEnabled() const { return progressTimer_ != 0; }
  // Both timers off (the end of every showing).
  void StopTimers();

  // Runs whenever the caption, the message, the bar or the result changes: the widget's
  // refresh. Empty: none.
  void SetView(std::function<void()> view) { view_ = std::move(view); }

private:
  void Changed() const;
  void StartTick();

  std::string caption_ = "Service";
  std::string message_;
  int progress_ = 0;
  std::optional<ModalResult> result_;
  std::function<void()> startHandler_;
  std::function<void()> view_;
  platform::TimerId startTimer_ = 0;
  platform::TimerId progressTimer_ = 0;
  bool handlerRunning_ = false;
  std::exception_ptr error_;
};

// Shows the dialog modally until it has a result. The program gives the Qt one (through
// ProgramFrontEnd::serviceDialog), a test its scripted one.
class ServiceDialogPresenter {
public:
  virtual ~ServiceDialogPresenter() = default;
  virtual void ShowModal(TServiceDialog& dialog) = 0;
};

// Runs the main loop until the dialog has a result or its StartTimer handler has run (a handler
// left waiting for the user).
void RunUntilHandled(TServiceDialog& dialog);

// Without a window: the main loop runs until the handler has run; a dialog it left open, which
// no user can then cancel, ends with Cancel.
class WindowlessServiceDialog final : public ServiceDialogPresenter {
public:
  void ShowModal(TServiceDialog& dialog) override;
};

// One showing: the caption set, the handler run from StartTimer inside the presenter's modal
// loop (the windowless one when none is given), the timers stopped however it ends; true when
// the dialog closed with OK. An error of the handler is raised again here.
bool RunServiceDialog(TServiceDialog& dialog, ServiceDialogPresenter* presenter, std::string caption,
                      std::function<void()> handler);

}  // namespace orbel
