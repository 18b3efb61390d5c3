#pragma once
// The two transports of the built-in VISA client. HiSLIP (synchronized mode): both channels
// opened and paired, the server's maximum message size asked for when the session opens,
// program messages split into Data messages no larger than that and a DataEnd, responses read
// through their DataEnd, Error and FatalError read away, device clear over both channels.
// SOCKET: bytes as they are, every message ending with LF. Every wait has a deadline; a peer
// that goes away gives VI_ERROR_CONN_LOST. Descriptors are close-on-exec and sends never raise
// SIGPIPE (platform/tcp_socket.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"
#include "platform/visa/visa.h"
#include "platform/visa/visa_resource.h"

namespace orbel::platform::visa {

// When a wait gives up; nothing for never.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;
// VI_TMO_INFINITE gives no deadline.
Deadline DeadlineAfter(ViUInt32 timeoutMs);

// How a HiSLIP connection waits and what it tells of its wire, for a client that runs its own
// loop while it waits (a test on its server's thread) and keeps what went each way.
struct WireHooks {
  // Waits until fd may be read (or written); false ends the wait as a time-out. None: poll(2)
  // until the deadline.
  std::function<bool(int fd, bool forWrite, const Deadline& deadline)> wait;
  // The bytes as they went out and came in, in order, by channel.
  std::function<void(bool async, bool sent, std::string_view bytes)> tap;
};

class Connection {
public:
  virtual ~Connection() = default;
  // One program message, whole.
  virtual ViStatus WriteMessage(std::string_view bytes, const Deadline& deadline) = 0;
  // Appends at most `max` (> 0) bytes of the current response to `out`, at least one unless the
  // response ends; `ended` tells that its end has been appended (HiSLIP; a SOCKET reply ends at
  // its LF, which the reader sees).
  virtual ViStatus ReadResponse(std::string& out, std::size_t max, bool& ended, const Deadline& deadline) = 0;
  // From here on, responses to earlier messages are read away unseen (a query's own answer).
  virtual void SkipEarlierResponses() {}
  // What has arrived and nobody asked for yet is dropped.
  virtual void DropArrived() {}
  virtual ViStatus DeviceClear(const Deadline& deadline) = 0;
  virtual bool SetNoDelay(bool on) = 0;
  // Closes the transport; later calls give VI_ERROR_CONN_LOST.
  virtual void Close() = 0;
  virtual bool RepliesEndAtLineFeed() const = 0;
  // The descriptor of a channel (HiSLIP's asynchronous one, or else the synchronous one or the
  // socket), -1 once closed: for a client that also speaks the protocol's other messages.
  virtual int ChannelFd(bool async) const = 0;
};

// Transports on channels already open: HiSLIP's synchronous and asynchronous channels, paired,
// whose server takes messages of at most serverMaximum bytes; a SOCKET's one. For readers of a
// byte stream that no server of ours sends (the fuzz target), and for a client that paired the
// channels itself.
std::unique_ptr<Connection> HislipConnectionOn(UniqueFd sync, UniqueFd async, std::uint64_t serverMaximum,
                                               WireHooks hooks = {});
std::unique_ptr<Connection> SocketConnectionOn(UniqueFd fd);

// Opens the resource's transport; on failure the status (VI_ERROR_RSRC_NFOUND for a refused or
// failed connection, VI_ERROR_TMO when the deadline passed).
ViStatus OpenConnection(const VisaResource& resource, const Deadline& deadline, std::unique_ptr<Connection>& out);


}  // namespace orbel::platform::visa
