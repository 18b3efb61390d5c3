#pragma once
// Servers on the poll loop with a manual clock, installed as the main loop; clients on the
// test's thread run a pass of that loop whenever they would wait.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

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

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
};

}  // namespace orbel::test
