#pragma once
// Sockets on the event loop. The watch is level-triggered and follows the interest the owner
// sets: read only while it can take input, write only while output is pending, so no ready
// descriptor spins the loop. The watch always ends before the descriptor closes.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/event_loop.h"
#include "platform/unique_fd.h"

namespace orbel::platform {

class WatchedSocket {
public:
  WatchedSocket(EventLoop& loop, UniqueFd fd, std::function<void(IoReady)> onReady);
  ~WatchedSocket() { close(); }
  WatchedSocket(const WatchedSocket&) = delete;
  WatchedSocket& operator=(const WatchedSocket&) = delete;

  void setInterest(bool read, bool write);
  void close();
  bool isOpen() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  EventLoop& loop() const { return loop_; }

private:
  EventLoop& loop_;
  UniqueFd fd_;
  std::function<void(IoReady)> onReady_;
  WatchId watch_ = 0;
  bool read_ = false, write_ = false;
};

// A listening socket that hands each accepted connection on. When hasRoom says no, the
// connection is accepted and closed at once, so the backlog never keeps the listener ready;
// when the process runs out of descriptors the listener rests for a moment.
class TcpListener {
public:
  TcpListener(EventLoop& loop, std::function<bool()> hasRoom, std::function<void(UniqueFd)> onConnection);
  ~TcpListener() { close(); }
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  bool open(const std::string& address, std::uint16_t port);
  void close();
  bool isOpen() const { return socket_ != nullptr; }
  std::uint16_t port() const { return port_; }

private:
  void acceptPending();

  EventLoop& loop_;
  std::function<bool()> hasRoom_;
  std::function<void(UniqueFd)> onConnection_;
  std::unique_ptr<WatchedSocket> socket_;
  TimerId restTimer_ = 0;
  std::uint16_t port_ = 0;
};

}  // namespace orbel::platform
