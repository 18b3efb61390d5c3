#include "platform/poll_event_loop.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace orbel::platform {
namespace {

short pollEvents(IoReady what) {
  short ev = 0;
  if (hasReady(what, IoReady::Read)) ev |= POLLIN;
  if (hasReady(what, IoReady::Write)) ev |= POLLOUT;
  return ev;
}

// What a watch is told: hang-ups and errors count as the readiness it asked for.
unsigned readinessOf(short revents, IoReady what) {
  unsigned r = 0;
  if (revents & POLLIN) r |= static_cast<unsigned>(IoReady::Read);
  if (revents & POLLOUT) r |= static_cast<unsigned>(IoReady::Write);
  if (revents & (POLLHUP | POLLERR | POLLNVAL)) r |= static_cast<unsigned>(what);
  return r & static_cast<unsigned>(what);
}

}  // namespace

PollEventLoop::PollEventLoop(ClockKind clock)
    : manualClock_(clock == ClockKind::Manual), wakeFd_(makeEventFd()) {
  if (!wakeFd_) throw std::runtime_error("event loop: cannot create its wake-up descriptor");
}

PollEventLoop::~PollEventLoop() = default;

void PollEventLoop::post(std::function<void()> fn) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
  }
  const std::uint64_t one = 1;
  // A full counter (2^64 - 2 pending wake-ups) still leaves the descriptor readable.
  [[maybe_unused]] ssize_t n = ::write(wakeFd_.get(), &one, sizeof one);
}

TimerId PollEventLoop::addTimer(Duration delay, Duration period, std::function<void()> fn) {
  TimerId id = nextTimerId_++;
  Timer t{addSaturated(now(), delay), period,
          std::make_shared<std::function<void()>>(std::move(fn))};
  timerOrder_.emplace(t.due, id);
  timers_.emplace(id, std::move(t));
  return id;
}

TimerId PollEventLoop::startTimer(Duration delay, std::function<void()> fn) {
  return addTimer(delay, Duration::zero(), std::move(fn));
}

TimerId PollEventLoop::startPeriodic(Duration period, std::function<void()> fn) {
  // A period of zero or less would never let the loop rest; it runs once per pass instead.
  if (period <= Duration::zero()) period = Duration(1);
  return addTimer(period, period, std::move(fn));
}

void PollEventLoop::stopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  timerOrder_.erase({it->second.due, id});
  timers_.erase(it);
}

WatchId PollEventLoop::watchFd(int fd, IoReady what, std::function<void(IoReady)> fn) {
  WatchId id = nextWatchId_++;
  watches_.emplace(id, Watch{fd, what, std::make_shared<std::function<void(IoReady)>>(std::move(fn))});
  return id;
}

void PollEventLoop::unwatchFd(WatchId id) { watches_.erase(id); }

bool PollEventLoop::hasPosted() {
  std::lock_guard lock(postMutex_);
  return !posted_.empty();
}

bool PollEventLoop::timerDueNow() {
  return !timerOrder_.empty() && timerOrder_.begin()->first <= now();
}

void PollEventLoop::drainWakeFd() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = ::read(wakeFd_.get(), &count, sizeof count);
}

PollEventLoop::Readiness PollEventLoop::poll(TimePoint deadline) {
  Readiness r;
  r.posted = hasPosted();
  r.timerDue = timerDueNow();

  std::vector<pollfd> fds;
  std::vector<WatchId> ids;
  fds.reserve(watches_.size() + 1);
  ids.reserve(watches_.size());
  fds.push_back({wakeFd_.get(), POLLIN, 0});
  for (const auto& [id, w] : watches_) {
    fds.push_back({w.fd, pollEvents(w.what), 0});
    ids.push_back(id);
  }

  TimePoint until = deadline;
  if (!timerOrder_.empty() && timerOrder_.begin()->first < until) until = timerOrder_.begin()->first;
  timespec ts{0, 0};
  timespec* timeout = &ts;
  if (!r.posted && !r.timerDue && !manualClock_) {
    if (until == TimePoint::max()) {
      timeout = nullptr;
    } else {
      auto left = until - now();
      if (left > Duration::zero()) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
      }
    }
  }

  int n = ::ppoll(fds.data(), fds.size(), timeout, nullptr);
  if (n > 0) {
    if (fds[0].revents != 0) {
      drainWakeFd();
      r.posted = hasPosted();
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      unsigned ready = readinessOf(fds[i].revents, watches_.at(ids[i - 1]).what);
      if (ready != 0) r.ready.emplace_back(ids[i - 1], static_cast<IoReady>(ready));
    }
  }
  // n < 0 is EINTR (or a vanished descriptor); the callers simply poll again.
  if (!r.timerDue) r.timerDue = timerDueNow();

  if (manualClock_ && !r.any() && until != TimePoint::max() && until > now()) {
    manualNow_.store(until.time_since_epoch().count());
    r.timerDue = timerDueNow();
  }
  return r;
}

void PollEventLoop::dispatch(const Readiness& ready) {
  const std::uint64_t pass = ++passCount_;

  // Only the callbacks queued now: one that posts itself runs again on the next pass.
  std::size_t count;
  {
    std::lock_guard lock(postMutex_);
    count = posted_.size();
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::function<void()> fn;
    {
      std::lock_guard lock(postMutex_);
      if (posted_.empty()) break;  // a nested pass ran them
      fn = std::move(posted_.front());
      posted_.pop_front();
    }
    if (fn) fn();
  }

  // Timers due at the start of this pass, in order of due time and then of start.
  std::vector<TimerId> due;
  const TimePoint start = now();
  for (const auto& [when, id] : timerOrder_) {
    if (when > start) break;
    due.push_back(id);
  }
  for (TimerId id : due) {
    auto it = timers_.find(id);
    // Stopped, or already run by a nested pass, by a callback before it.
    if (it == timers_.end() || it->second.due > now()) continue;
    auto fn = it->second.fn;
    timerOrder_.erase({it->second.due, id});
    if (it->second.period == Duration::zero()) {
      timers_.erase(it);
    } else {
      // Keep the phase of the start; periods missed while the loop was busy run once, late.
      Timer& t = it->second;
      const auto late = now() - t.due;
      const auto periods = late / t.period + 1;
      if (periods > (TimePoint::max() - t.due) / t.period) {
        t.due = TimePoint::max();
      } else {
        t.due += t.period * periods;
      }
      timerOrder_.emplace(t.due, id);
    }
    (*fn)();
  }

  for (const auto& [id, what] : ready.ready) {
    auto it = watches_.find(id);
    if (it == watches_.end()) continue;
    IoReady now = what;
    if (passCount_ != pass) {
      // A nested pass may have consumed the readiness seen by our poll: look again.
      pollfd p{it->second.fd, pollEvents(it->second.what), 0};
      if (::poll(&p, 1, 0) <= 0) continue;
      unsigned r = readinessOf(p.revents, it->second.what);
      if (r == 0) continue;
      now = static_cast<IoReady>(r);
    }
    auto fn = it->second.fn;
    (*fn)(now);
  }
}

void PollEventLoop::processEvents(Duration maxWait) {
  const TimePoint deadline = addSaturated(now(), maxWait);
  // At least one pass even after quit(): waits during the shut-down still run their events.
  for (;;) {
    dispatch(poll(quit_.load() ? now() : deadline));
    if (now() >= deadline || quit_.load()) return;
  }
}

bool PollEventLoop::waitForEvents(Duration maxWait) {
  const TimePoint deadline = addSaturated(now(), maxWait);
  for (;;) {
    if (poll(deadline).any()) return true;
    if (now() >= deadline) return false;
  }
}

void PollEventLoop::run() {
  while (!quit_.load()) processEvents(std::chrono::hours(24));
  quit_.store(false);
}

void PollEventLoop::quit() {
  quit_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_.get(), &one, sizeof one);
}

bool PollEventLoop::quitRequested() const { return quit_.load(); }

TimePoint PollEventLoop::now() const {
  if (manualClock_) return TimePoint(Duration(manualNow_.load()));
  return Clock::now();
}

void PollEventLoop::advanceClock(Duration d) {
  if (!manualClock_ || d <= Duration::zero()) return;
  manualNow_.store(addSaturated(now(), d).time_since_epoch().count());
}

void PollEventLoop::setFinalizing() { finalizing_.store(true); }
bool PollEventLoop::finalizing() const { return finalizing_.load(); }

}  // namespace orbel::platform
