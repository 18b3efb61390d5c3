#pragma once
// A TCP relay on a loopback port of its own, on a thread of its own, to a server's loopback
// port: each connection to it opens one to the server, and every piece of bytes that crosses
// is recorded in order (the connection's number by arrival, its direction, the bytes), so a
// client's streams can be captured whatever client it is.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/unique_fd.h"

namespace orbel::test {

class RecordingRelay {
public:
  explicit RecordingRelay(std::uint16_t serverPort);
  ~RecordingRelay();
  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  std::uint16_t Port() const { return port_; }
  struct Piece {
    int connection = 0;
    bool fromClient = false;
    std::string bytes;
  };
  std::vector<Piece> Pieces() const;

private:
  void run();

  std::uint16_t serverPort_;
  platform::UniqueFd listen_, wake_, wakeSend_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Piece> pieces_;
  std::thread thread_;
};

}  // namespace orbel::test
