#pragma once
// HislipDataOut: the one Data or DataEnd message of a response going out on a session's
// synchronous channel. Its header is built here and its payload stays where the response lies
// (the parser's buffer): both leave together, one gathered send at a time, without a copy.
// Before the parser rewrites its buffer for the next message, Detach copies the part not yet
// sent (bounded by the session's backlog) into storage of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"
#include "platform/visa/hislip_messages.h"

namespace orbel {

class HislipDataOut {
public:
  // Starts a message of the given type and message id over payload, which must stay valid
  // until the message has gone out or Detach was called.
  void Begin(HislipType type, std::uint32_t messageId, std::string_view payload);
  bool Pending() const { return pending_; }
  // The first byte is out: the message goes out whole, whatever follows.
  bool Started() const { return pending_ && sent_ > 0; }
  HislipType Type() const { return type_; }
  // Bytes of header and payload still to send.
  std::size_t Unsent() const { return pending_ ? kHislipHeaderBytes + payload_.size() - sent_ : 0; }
  // Bytes this holds of the payload besides the response itself (a detached rest).
  std::size_t HeldBytes() const { return detached_.capacity(); }
  // A message not yet started is dropped.
  void DropUnstarted() {
    if (pending_ && sent_ == 0) End();
  }
  // The unsent rest of the payload copied into storage of its own, so the response's buffer
  // may be rewritten.
  void Detach();
  // Sends what the socket takes now; Done with bytes 0 when nothing is pending. Once the last
  // byte is out, Pending() is false and Type() tells what went.
  platform::IoResult Send(int fd);

private:
  void End();

  std::array<char, kHislipHeaderBytes> header_{};
  std::string_view payload_;
  std::string detached_;  // the payload's rest once detached
  HislipType type_ = HislipType::Data;
  std::size_t sent_ = 0;  // of header and payload
  bool pending_ = false;
  bool detachedNow_ = false;  // payload_ lies in detached_
};

}  // namespace orbel
