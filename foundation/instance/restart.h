#pragma once
// Restarting the program with its own command line (after a change of language or of the
// analyzer model). The new program replaces this one only once this one has finished: its
// shut-down routine has set the finalizing flag and the process is exiting. So the new
// instance never finds this one's running mutexes, files or servers still in use.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orbel {

// Ends the main loop and arms the restart: at the program's exit, if the shut-down routine
// ran (the finalizing flag is set), the program starts again with the same arguments,
// environment and current folder. Arms at most once.
void RestartApplication();

// The thread that waits for the end of the program and then starts the new one.
class TRestartThread {
public:
  // finalizing tells whether the shut-down ran; start starts the new program.
  TRestartThread(std::function<bool()> finalizing, std::function<void()> start);
  ~TRestartThread();
  TRestartThread(const TRestartThread&) = delete;
  TRestartThread& operator=(const TRestartThread&) = delete;

  // The program is exiting: the thread starts the new program if the shut-down ran, then
  // ends. Returns once the thread has ended.
  void ProcessExiting();

private:
  void Execute();

  std::function<bool()> finalizing_;
  std::function<void()> start_;
  std::mutex mutex_;
  std::condition_variable exiting_;
  bool exitingSet_ = false;
  std::thread thread_;
};

}  // namespace orbel
