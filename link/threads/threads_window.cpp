/*
 * Turns notices from the transfer threads into callbacks posted to the main loop; each callback
 * shares ownership of the handlers, so one that runs after the window is destroyed still finds
 * valid state, sees the cleared flag and does nothing.
 */
#include "link/threads/threads_window.h"

#include "platform/event_loop.h"

#include <stdexcept>

namespace orbel {

TThreadsWindow::TThreadsWindow(TPoster poster, THandlers handlers)
    : poster_(std::move(poster)), shared_(std::make_shared<TShared>()) {
  // Refused here, because calling an empty poster would otherwise throw at the first notice.
  if (!poster_) throw std::invalid_argument("the threads window needs a poster");
  shared_->handlers = std::move(handlers);
}

TThreadsWindow::~TThreadsWindow() { shared_->attached = false; }

void TThreadsWindow::PostFailure(int wParam) const {
  poster_([shared = shared_, wParam] {
    if (shared->attached && shared->handlers.OnFailure) shared->handlers.OnFailure(wParam);
  });
}

void TThreadsWindow::NotifyData() const {
  poster_([shared = shared_] {
    if (shared->attached && shared->handlers.OnData) shared->handlers.OnData();
  });
}

TThreadsWindow::TPoster TThreadsWindow::MainLoopPoster() {
  return [](std::function<void()> fn) { platform::mainLoop().post(std::move(fn)); };
}

}  // namespace orbel
