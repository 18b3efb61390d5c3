#pragma once
// A module procedure as one task that the main loop resumes: a coroutine whose waits are
// `co_await wait` on a `WaitWhile wait{pending}` and whose sub-procedures are tasks it awaits.
// The runner holds the outermost task, tests the present wait on a slice timer of the main loop and whenever a
// recheck is posted, and resumes the task once the wait is over, so no step pumps events and
// a remote caller can park on the runner instead of nesting a wait. At shut-down (IsFinalizing)
// the runner destroys the task unresumed: what a step would still have done is skipped.
// Two forms GCC 12 builds wrongly are kept out: a task awaited inside an if or while condition
// (the task is never resumed past it; take its result in a statement or an init-statement), and
// a WaitWhile made in the co_await expression itself (its function is destroyed twice; await a
// named one).
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/event_loop.h"

namespace orbel {

class ProcedureRunner;

// A lazily started task with a result; awaiting it runs it to its end (or its first wait,
// which suspends the whole chain up to the runner) and gives its result or rethrows.
template <class T>
class [[nodiscard]] ProcedureTask {
public:
  struct promise_type {
    std::optional<T> value;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    ProcedureRunner* runner = nullptr;

    ProcedureTask get_return_object() {
      return ProcedureTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        const std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_value(T v) { value = std::move(v); }
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  ProcedureTask() = default;
  ProcedureTask(ProcedureTask&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  ProcedureTask& operator=(ProcedureTask&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ProcedureTask(const ProcedureTask&) = delete;
  ProcedureTask& operator=(const ProcedureTask&) = delete;
  // Destroying a suspended task destroys the tasks it awaits as well.
  ~ProcedureTask() { Reset(); }

  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().runner = parent.promise().runner;
    h_.promise().continuation = parent;
    return h_;
  }
  T await_resume() {
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    return std::move(*h_.promise().value);
  }

  Handle handle() const { return h_; }

private:
  explicit ProcedureTask(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// The one wait of a step: suspended while `pending` holds (tested first, so a wait that is
// already over does not suspend).
struct WaitWhile {
  std::function<bool()> pending;
  bool await_ready() const { return !pending(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};

// The clean-up of a procedure: runs when the task leaves the guard's scope, at its end or with
// an error passing, but not when the task is destroyed at shut-down. A clean-up that raises is
// not let out of the destructor.
class ProcedureGuard {
public:
  explicit ProcedureGuard(std::function<void()> cleanUp) : cleanUp_(std::move(cleanUp)) {}
  ProcedureGuard(const ProcedureGuard&) = delete;
  ProcedureGuard& operator=(const ProcedureGuard&) = delete;
  ~ProcedureGuard();
  // Runs the clean-up now (once).
  void Run();

private:
  std::function<void()> cleanUp_;
};

// Runs one task at a time: Start runs it to its first wait; it ends with its result, with the
// error that left it (kept for Finish), or unfinished at shut-down (Finalized).
class ProcedureRunner {
public:
  using Slice = std::chrono::milliseconds;
  static constexpr Slice kDefaultSlice{10};

  explicit ProcedureRunner(Slice slice = kDefaultSlice) : slice_(slice) {}
  ~ProcedureRunner();
  ProcedureRunner(const ProcedureRunner&) = delete;
  ProcedureRunner& operator=(const ProcedureRunner&) = delete;

  // A second start while one runs is a programming error (std::logic_error); onEnd runs once
  // when the task ends by itself (not at shut-down, not from the destructor).
  void Start(ProcedureTask<bool> task, std::function<void()> onEnd = {});
  bool Running() const { return running_; }
  // The ended task's result; its error rethrown. False for a task destroyed at shut-down.
  bool Result() const;
  bool Finalized() const { return finalized_; }

  // Tests the present wait now (and the shut-down), resuming the task when it is over.
  void Recheck();
  void PostRecheck();

  // From WaitWhile: the chain suspends at h until pending no longer holds.
  void Park(std::function<bool()> pending, std::coroutine_handle<> h);

private:
  void Resume(std::coroutine_handle<> h);
  void EndIfDone();
  void Finalize();
  void StopTimer();

  Slice slice_;
  ProcedureTask<bool> task_;
  std::function<void()> onEnd_;
  std::function<bool()> pending_;
  std::coroutine_handle<> parked_;
  bool running_ = false;
  bool resuming_ = false;
  bool finalized_ = false;
  std::optional<bool> result_;
  std::exception_ptr error_;
  std::optional<platform::TimerId> timer_;
  // This runner while it lives, for callbacks posted to the loop.
  std::shared_ptr<ProcedureRunner*> self_ = std::make_shared<ProcedureRunner*>(this);
};

template <class P>
void WaitWhile::await_suspend(std::coroutine_handle<P> h) {
  h.promise().runner->Park(std::move(pending), h);
}

}  // namespace orbel
