#pragma once
// The connection's hidden window: how the transfer threads reach the main thread. A thread
// posts a failure (wParam 0 from the in thread, 3 from the out thread) or a data notice; the
// messages run as callbacks on the main loop. Once the connection detaches, late messages are
// dropped.
#include <atomic>
#include <functional>
#include <memory>

namespace orbel {

class TThreadsWindow {
public:
  // Hands a callback to the main thread (platform::mainLoop().post in the program).
  using TPoster = std::function<void(std::function<void()>)>;

  struct THandlers {
    std::function<void(int wParam)> OnFailure;  // WM_USER+1
    std::function<void()> OnData;               // WM_USER+2
  };

  TThreadsWindow(TPoster poster, THandlers handlers);
  ~TThreadsWindow();
  TThreadsWindow(const TThreadsWindow&) = delete;
  TThreadsWindow& operator=(const TThreadsWindow&) = delete;

  // Any thread.
  void PostFailure(int wParam) const;
  void NotifyData() const;

  // The main loop's poster.
  static TPoster MainLoopPoster();

private:
  struct TShared {
    std::atomic<bool> attached{true};
    THandlers handlers;
  };
  TPoster poster_;
  std::shared_ptr<TShared> shared_;
};

inline constexpr int kInThreadFailure = 0;
inline constexpr int kOutThreadFailure = 3;

}  // namespace orbel
