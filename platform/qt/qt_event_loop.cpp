#include "platform/qt/qt_event_loop.h"

#include "platform/main_thread_ledger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace orbel::platform {
namespace {

// The event that runs the posted callbacks; one type for the process.
QEvent::Type WakeEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// A Qt timer interval: rounded up, so that a timer never runs before its time.
int IntervalMs(Duration d) {
  if (d <= Duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

}  // namespace

QtEventLoop::QtEventLoop() = default;

QtEventLoop::~QtEventLoop() {
  watches_.clear();
  timers_.clear();
  stopped_.clear();
}

void QtEventLoop::post(std::function<void()> fn) {
  bool wakeNow = false;
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
    wakeNow = !wakePending_;
    wakePending_ = true;
  }
  if (wakeNow) wake();
}

void QtEventLoop::wake() { QCoreApplication::postEvent(this, new QEvent(WakeEventType())); }

bool QtEventLoop::event(QEvent* e) {
  if (e->type() != WakeEventType()) return QObject::event(e);
  runPosted();
  return true;
}

void QtEventLoop::runPosted() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(postMutex_);
    batch.swap(posted_);
    wakePending_ = false;
  }
  // Callbacks posted meanwhile wait for the next pass, so a self-posting one starves nothing.
  while (!batch.empty()) {
    std::function<void()> fn = std::move(batch.front());
    batch.pop_front();
    bool threw = false;
    guarded([&] {
      try {
        fn();
      } catch (...) {
        threw = true;
        throw;
      }
    });
    if (!threw) continue;
    // The rest keep their place ahead of later posts and run on the next pass.
    bool wakeNow = false;
    {
      std::lock_guard lock(postMutex_);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) posted_.push_front(std::move(*it));
      wakeNow = !posted_.empty() && !wakePending_;
      if (wakeNow) wakePending_ = true;
    }
    if (wakeNow) wake();
    return;
  }
}

template <class Fn>
void QtEventLoop::guarded(Fn&& fn) {
  ++running_;
  try {
    fn();
  } catch (...) {
    if (!pending_) pending_ = std::current_exception();
  }
  --running_;
  ++dispatched_;
}

void QtEventLoop::rethrowPending() {
  if (!pending_) return;
  std::exception_ptr e = std::move(pending_);
  pending_ = nullptr;
  std::rethrow_exception(e);
}

void QtEventLoop::buryWhenIdle() {
  if (depth_ == 0 && running_ == 0) stopped_.clear();
}

TimerId QtEventLoop::addTimer(Duration delay, bool periodic, std::function<void()> fn) {
  const TimerId id = nextTimerId_++;
  auto timer = std::make_unique<QTimer>();
  timer->setTimerType(Qt::PreciseTimer);
  timer->setSingleShot(!periodic);
  auto shared = std::make_shared<std::function<void()>>(std::move(fn));
  QObject::connect(timer.get(), &QTimer::timeout, this, [this, id, periodic, shared] {
    if (!periodic) {
      // Finished before it runs, so that its callback may start timers and stop it in vain.
      auto it = timers_.find(id);
      if (it == timers_.end()) return;
      stopped_.push_back(std::move(it->second));
      timers_.erase(it);
    } else if (!timers_.contains(id)) {
      return;
    }
    guarded([&] {
      MainThreadWorkScope work(MainThreadWork::Timers);
      (*shared)();
    });
  });
  timer->start(IntervalMs(delay));
  timers_.emplace(id, std::move(timer));
  return id;
}

TimerId QtEventLoop::startTimer(Duration delay, std::function<void()> fn) { return addTimer(delay, false, std::move(fn)); }

TimerId QtEventLoop::startPeriodic(Duration period, std::function<void()> fn) {
  return addTimer(period, true, std::move(fn));
}

void QtEventLoop::stopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // Its callback may be the one running: it is destroyed once the loop is idle.
  stopped_.push_back(std::move(it->second));
  timers_.erase(it);
}

WatchId QtEventLoop::watchFd(int fd, IoReady what, std::function<void(IoReady)> fn) {
  const WatchId id = nextWatchId_++;
  Watch w;
  w.fn = std::make_shared<std::function<void(IoReady)>>(std::move(fn));
  auto notifier = [&](QSocketNotifier::Type type, IoReady ready) {
    auto n = std::make_unique<QSocketNotifier>(fd, type);
    QObject::connect(n.get(), &QSocketNotifier::activated, this, [this, id, ready, f = w.fn] {
      if (!watches_.contains(id)) return;
      guarded([&] { (*f)(ready); });
    });
    return n;
  };
  if (hasReady(what, IoReady::Read)) w.read = notifier(QSocketNotifier::Read, IoReady::Read);
  if (hasReady(what, IoReady::Write)) w.write = notifier(QSocketNotifier::Write, IoReady::Write);
  watches_.emplace(id, std::move(w));
  return id;
}

void QtEventLoop::unwatchFd(WatchId id) {
  auto it = watches_.find(id);
  if (it == watches_.end()) return;
  for (std::unique_ptr<QSocketNotifier>* n : {&it->second.read, &it->second.write}) {
    if (!*n) continue;
    (*n)->setEnabled(false);  // the descriptor may be closed right after this
    stopped_.push_back(std::move(*n));
  }
  watches_.erase(it);
}

void QtEventLoop::processEvents(Duration maxWait) {
  if (windowSystemLost_.load()) {
    runPosted();
    rethrowPending();
    return;
  }
  buryWhenIdle();
  const TimePoint deadline = addSaturated(now(), maxWait);
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // No exec() runs Qt's loop, so objects left to deleteLater() outside any event go here.
  if (depth_ == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  rethrowPending();
  // A wake-up at the deadline bounds the blocking passes; an endless wait needs none. One for
  // the whole wait: a timer made per pass would cost each wake-up its set-up and removal.
  std::unique_ptr<QTimer> wakeUp;
  if (deadline != TimePoint::max() && now() < deadline) {
    wakeUp = std::make_unique<QTimer>();
    wakeUp->setTimerType(Qt::PreciseTimer);
    wakeUp->setSingleShot(true);
    wakeUp->start(IntervalMs(deadline - now()));
  }
  while (!quit_.load() && now() < deadline) {
    // Should Qt's timer have come a little early, it is set again for the rest.
    if (wakeUp && !wakeUp->isActive()) wakeUp->start(IntervalMs(deadline - now()));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // run() stays in this loop for the program's life: bury here too, or every finished
    // single-shot timer (the link's pacing timer, 200 a second while sweeping) is kept.
    if (depth_ == 1 && running_ == 0) {
      stopped_.clear();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    rethrowPending();
  }
}

std::size_t QtEventLoop::awaitingDestruction() const { return stopped_.size(); }

bool QtEventLoop::waitForEvents(Duration maxWait) {
  if (windowSystemLost_.load()) {
    std::lock_guard lock(postMutex_);
    return !posted_.empty();
  }
  const TimePoint deadline = addSaturated(now(), maxWait);
  const std::uint64_t before = dispatched_;
  for (;;) {
    {
      std::lock_guard lock(postMutex_);
      if (!posted_.empty()) return true;
    }
    // Qt cannot wait without dispatching: what ran meanwhile was the awaited event.
    if (dispatched_ != before) return true;
    if (quit_.load() || now() >= deadline) return false;
    QTimer wakeUp;
    wakeUp.setTimerType(Qt::PreciseTimer);
    wakeUp.setSingleShot(true);
    wakeUp.start(IntervalMs(deadline - now()));
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    rethrowPending();
  }
}

void QtEventLoop::run() {
  while (!quit_.load()) processEvents(Duration::max());
  quit_.store(false);
}

void QtEventLoop::quit() {
  quit_.store(true);
  wake();  // a blocking pass returns
}

bool QtEventLoop::quitRequested() const { return quit_.load(); }

TimePoint QtEventLoop::now() const { return Clock::now(); }

void QtEventLoop::setFinalizing() { finalizing_.store(true); }

bool QtEventLoop::finalizing() const { return finalizing_.load(); }

}  // namespace orbel::platform
