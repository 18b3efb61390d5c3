#pragma once
// Servers on the poll loop with a manual clock, installed as the main loop; clients on the
// test's thread run a pass of that loop whenever they would wait, and a blocking client (the
// driver library's VISA client) runs on a thread of its own while this one runs the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/client_wait.h"

namespace orbel::test {

class ServerFixture : public ::testing::Test {
protected:
  ServerFixture() { platform::installMainLoop(&loop); }
  ~ServerFixture() override { platform::installMainLoop(nullptr); }

  ClientIdle Idle() {
    return [this](int, bool) { loop.processEvents(std::chrono::nanoseconds(0)); };
  }
  void Pump(int passes = 50) {
    for (int i = 0; i < passes; ++i) loop.processEvents(std::chrono::nanoseconds(0));
  }
  // Runs client on a thread of its own and the loop here until it has returned.
  void RunBesideLoop(const std::function<void()>& client) {
    std::atomic<bool> done{false};
    std::thread t([&] {
      client();
      done = true;
    });
    while (!done) loop.processEvents(std::chrono::milliseconds(1));
    t.join();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
};

}  // namespace orbel::test
