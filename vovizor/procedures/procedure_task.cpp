/*
 * Drives one coroutine at a time from the main loop. Start resumes the task, a WaitWhile parks its
 * handle and condition, and Recheck resumes that handle once the condition is false. After each
 * resume EndIfDone looks whether the outermost task is done, and if so keeps its outcome and calls
 * onEnd.
 */
#include "vovizor/procedures/procedure_task.h"

#include <stdexcept>
#include <utility>

#include "foundation/waits/waits.h"

namespace orbel {

ProcedureGuard::~ProcedureGuard() {
  if (IsFinalizing()) return;
  try {
    Run();
  } catch (...) {
    // Nothing may leave a destructor; the clean-up's steps record their own failures.
  }
}

void ProcedureGuard::Run() {
  // Emptied before the call, so a second Run, or the destructor after Run, does nothing even if
  // the clean-up raised.
  if (auto cleanUp = std::exchange(cleanUp_, nullptr)) cleanUp();
}

ProcedureRunner::~ProcedureRunner() {
  StopTimer();
  // A task still running is destroyed unresumed; its onEnd does not run.
  onEnd_ = nullptr;
  // Destroying the task destroys its locals, so a ProcedureGuard in it still runs its clean-up
  // here unless IsFinalizing holds.
  task_ = {};
}

void ProcedureRunner::Start(ProcedureTask<bool> task, std::function<void()> onEnd) {
  if (running_) throw std::logic_error("a second procedure while one runs");
  task_ = std::move(task);
  task_.handle().promise().runner = this;
  onEnd_ = std::move(onEnd);
  result_.reset();
  error_ = nullptr;
  finalized_ = false;
  running_ = true;
  if (platform::hasMainLoop()) timer_ = platform::mainLoop().startPeriodic(slice_, [this] { Recheck(); });
  Resume(task_.handle());
}

bool ProcedureRunner::Result() const {
  if (error_) std::rethrow_exception(error_);
  return result_.value_or(false);
}

void ProcedureRunner::Park(std::function<bool()> pending, std::coroutine_handle<> h) {
  pending_ = std::move(pending);
  parked_ = h;
}

void ProcedureRunner::PostRecheck() {
  if (!running_ || !platform::hasMainLoop()) return;
  // The runner may be gone when the loop gets to this callback; the weak pointer then no longer
  // locks.
  platform::mainLoop().post([self = std::weak_ptr<ProcedureRunner*>(self_)] {
    if (auto runner = self.lock()) (*runner)->Recheck();
  });
}

void ProcedureRunner::Recheck() {
  // While resuming_ is set the coroutine is already running, and resuming it again would be
  // undefined.
  if (!running_ || resuming_ || !parked_) return;
  if (IsFinalizing()) {
    Finalize();
    return;
  }
  if (pending_()) return;
  // Cleared before the resume, because the task may park its next wait during it.
  const std::coroutine_handle<> h = std::exchange(parked_, {});
  pending_ = nullptr;
  Resume(h);
}

void ProcedureRunner::Resume(std::coroutine_handle<> h) {
  resuming_ = true;
  h.resume();  // runs to the next wait or to the end of the outermost task
  resuming_ = false;
  EndIfDone();
}

void ProcedureRunner::EndIfDone() {
  const auto h = task_.handle();
  if (!h || !h.done()) return;
  StopTimer();
  // Error and value live in the promise, so they are taken before the task is destroyed.
  error_ = h.promise().error;
  result_ = h.promise().value;
  running_ = false;
  parked_ = {};
  pending_ = nullptr;
  task_ = {};
  // Called last, with running_ already false, so onEnd may start the next procedure.
  if (auto end = std::exchange(onEnd_, nullptr)) end();
}

void ProcedureRunner::Finalize() {
  StopTimer();
  parked_ = {};
  pending_ = nullptr;
  onEnd_ = nullptr;
  running_ = false;
  finalized_ = true;
  result_ = false;
  task_ = {};  // destroyed where it waits: nothing after the wait runs
}

void ProcedureRunner::StopTimer() {
  if (timer_ && platform::hasMainLoop()) platform::mainLoop().stopTimer(*timer_);
  timer_.reset();
}

}  // namespace orbel
