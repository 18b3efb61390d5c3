#include "platform/visa/visa_connection.h"

#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"
#include "platform/visa/hislip_messages.h"
#include "platform/visa/visa_status.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace orbel::platform::visa {

namespace {

using Clock = std::chrono::steady_clock;

// What this client asks a server to accept at most, and assumes until the server answers.
constexpr std::uint64_t kClientMaximumMessage = 1u << 20;
constexpr std::uint64_t kAssumedServerMaximum = 256;
constexpr std::uint32_t kFirstMessageId = 0xFFFFFF00u;
// Payloads that this client reads away are taken in pieces of this size.
constexpr std::size_t kScratchBytes = 65536;
// A payload this client keeps whole (control answers, error texts) may be at most this long.
constexpr std::uint64_t kControlPayloadLimit = 4096;

int remainingMs(const Deadline& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// One channel's descriptor as the helpers below use it: how they wait and whom they tell.
struct Wire {
  int fd = -1;
  const WireHooks* hooks = nullptr;
  bool async = false;
  void tell(bool sent, std::string_view bytes) const {
    if (hooks && hooks->tap) hooks->tap(async, sent, bytes);
  }
};

// Waits until fd can be read or written; false at the deadline (or a failed poll).
bool waitFor(const Wire& w, bool forWrite, const Deadline& deadline) {
  if (w.hooks && w.hooks->wait) return w.hooks->wait(w.fd, forWrite, deadline);
  const int fd = w.fd;
  while (true) {
    pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    const int ms = remainingMs(deadline);
    const int r = ::poll(&p, 1, ms);
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

ViStatus sendAll(const Wire& w, std::string_view bytes, const Deadline& deadline) {
  while (!bytes.empty()) {
    if (w.fd < 0) return VI_ERROR_CONN_LOST;
    const IoResult r = sendSome(w.fd, bytes.data(), bytes.size());
    if (r.kind == IoResult::Kind::Done) {
      w.tell(true, bytes.substr(0, r.bytes));
      bytes.remove_prefix(r.bytes);
    } else if (r.kind == IoResult::Kind::WouldBlock) {
      if (!waitFor(w, true, deadline)) return VI_ERROR_TMO;
    } else return VI_ERROR_CONN_LOST;
  }
  return VI_SUCCESS;
}

// Reads at most max bytes (at least one) into data.
ViStatus receiveAny(const Wire& w, char* data, std::size_t max, std::size_t& got, const Deadline& deadline) {
  while (true) {
    if (w.fd < 0) return VI_ERROR_CONN_LOST;
    const IoResult r = receiveSome(w.fd, data, max);
    if (r.kind == IoResult::Kind::Done && r.bytes > 0) {
      got = r.bytes;
      w.tell(false, std::string_view(data, got));
      return VI_SUCCESS;
    }
    if (r.kind == IoResult::Kind::WouldBlock) {
      if (!waitFor(w, false, deadline)) return VI_ERROR_TMO;
      continue;
    }
    return VI_ERROR_CONN_LOST;
  }
}

ViStatus receiveExact(const Wire& w, char* data, std::size_t count, const Deadline& deadline) {
  while (count > 0) {
    std::size_t got = 0;
    if (const ViStatus s = receiveAny(w, data, count, got, deadline); s != VI_SUCCESS) return s;
    data += got;
    count -= got;
  }
  return VI_SUCCESS;
}

// Throws away what the socket holds now, without waiting.
void drainNow(int fd) {
  char scratch[4096];
  while (fd >= 0) {
    const IoResult r = receiveSome(fd, scratch, sizeof scratch);
    if (r.kind != IoResult::Kind::Done || r.bytes == 0) return;
  }
}

ViStatus connectWithin(const std::string& host, std::uint16_t port, const Deadline& deadline, UniqueFd& out) {
  UniqueFd fd = connectTcp(host, port, true);
  if (!fd) return VI_ERROR_RSRC_NFOUND;
  if (!waitFor(Wire{fd.get()}, true, deadline)) return VI_ERROR_TMO;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return VI_ERROR_RSRC_NFOUND;
  out = std::move(fd);
  return VI_SUCCESS;
}

class SocketConnection final : public Connection {
public:
  explicit SocketConnection(UniqueFd fd) : fd_(std::move(fd)) {}

  ViStatus WriteMessage(std::string_view bytes, const Deadline& deadline) override {
    if (!fd_) return VI_ERROR_CONN_LOST;
    if (const ViStatus s = sendAll(Wire{fd_.get()}, bytes, deadline); s != VI_SUCCESS) return s;
    if (bytes.empty() || bytes.back() != '\n') return sendAll(Wire{fd_.get()}, "\n", deadline);
    return VI_SUCCESS;
  }

  ViStatus ReadResponse(std::string& out, std::size_t max, bool& ended, const Deadline& deadline) override {
    ended = false;
    const std::size_t at = out.size();
    const std::size_t want = std::min(max, kScratchBytes);
    out.resize(at + want);
    std::size_t got = 0;
    const ViStatus s = receiveAny(Wire{fd_.get()}, out.data() + at, want, got, deadline);
    out.resize(at + got);
    return s;
  }

  void DropArrived() override { drainNow(fd_.get()); }
  ViStatus DeviceClear(const Deadline&) override {
    drainNow(fd_.get());
    return fd_ ? VI_SUCCESS : VI_ERROR_CONN_LOST;
  }
  bool SetNoDelay(bool on) override { return fd_ && (!on || setNoDelay(fd_.get())); }
  void Close() override { fd_.reset(); }
  bool RepliesEndAtLineFeed() const override { return true; }
  int ChannelFd(bool) const override { return fd_.get(); }

private:
  UniqueFd fd_;
};

class HislipConnection final : public Connection {
public:
  HislipConnection() = default;
  HislipConnection(UniqueFd sync, UniqueFd async, std::uint64_t serverMaximum, WireHooks hooks)
      : hooks_(std::move(hooks)), sync_(std::move(sync)), async_(std::move(async)),
        serverMaximum_(std::max<std::uint64_t>(serverMaximum, kHislipHeaderBytes + 1)) {}

  ViStatus Open(const VisaResource& r, const Deadline& deadline) {
    if (const ViStatus s = connectWithin(r.host, r.port, deadline, sync_); s != VI_SUCCESS) return s;
    // Protocol 1.0, vendor "ZL"; the sub-address names the server's only device.
    if (const ViStatus s = send(sync_, HislipType::Initialize, 0, 0x01005A4Cu, "hislip0", deadline); s != VI_SUCCESS)
      return s;
    HislipHeader reply;
    std::string payload;
    if (const ViStatus s = readControl(sync_, reply, payload, deadline); s != VI_SUCCESS) return s;
    if (reply.type != static_cast<std::uint8_t>(HislipType::InitializeResponse)) return VI_ERROR_RSRC_NFOUND;
    const std::uint32_t pairing = (std::uint32_t{reply.parameter[2]} << 8) | reply.parameter[3];
    if (const ViStatus s = connectWithin(r.host, r.port, deadline, async_); s != VI_SUCCESS) return s;
    if (const ViStatus s = send(async_, HislipType::AsyncInitialize, 0, pairing, {}, deadline); s != VI_SUCCESS)
      return s;
    if (const ViStatus s = readControl(async_, reply, payload, deadline); s != VI_SUCCESS) return s;
    if (reply.type != static_cast<std::uint8_t>(HislipType::AsyncInitializeResponse)) return VI_ERROR_RSRC_NFOUND;
    if (const ViStatus s = send(async_, HislipType::AsyncMaximumMessageSize, 0, 0, HislipSize64(kClientMaximumMessage),
                                deadline);
        s != VI_SUCCESS)
      return s;
    if (const ViStatus s = readControl(async_, reply, payload, deadline); s != VI_SUCCESS) return s;
    if (reply.type != static_cast<std::uint8_t>(HislipType::AsyncMaximumMessageSizeResponse) || payload.size() != 8)
      return VI_ERROR_RSRC_NFOUND;
    serverMaximum_ = std::max<std::uint64_t>(HislipSize64Value(payload), kHislipHeaderBytes + 1);
    return VI_SUCCESS;
  }

  ViStatus WriteMessage(std::string_view bytes, const Deadline& deadline) override {
    if (!sync_) return VI_ERROR_CONN_LOST;
    messageId_ += 2;
    skipEarlier_ = false;
    const std::uint8_t rmt = responseWhole_ ? 1 : 0;
    responseWhole_ = false;
    const std::uint64_t room = serverMaximum_ - kHislipHeaderBytes;
    std::string frame;
    do {
      const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), room));
      const bool last = chunk == bytes.size();
      frame = EncodeHislipMessage(last ? HislipType::DataEnd : HislipType::Data, rmt, messageId_, bytes.substr(0, chunk));
      if (const ViStatus s = sendAll(wire(sync_), frame, deadline); s != VI_SUCCESS) return lost(s);
      bytes.remove_prefix(chunk);
    } while (!bytes.empty());
    return VI_SUCCESS;
  }

  ViStatus ReadResponse(std::string& out, std::size_t max, bool& ended, const Deadline& deadline) override {
    ended = false;
    while (true) {
      if (!sync_) return VI_ERROR_CONN_LOST;
      if (remaining_ > 0) {
        const std::size_t at = out.size();
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>({remaining_, max, kScratchBytes}));
        out.resize(at + want);
        std::size_t got = 0;
        const ViStatus s = receiveAny(wire(sync_), out.data() + at, want, got, deadline);
        out.resize(at + got);
        if (s != VI_SUCCESS) return lost(s);
        remaining_ -= got;
        if (remaining_ == 0 && inDataEnd_) {
          inDataEnd_ = false;
          ended = true;
          responseWhole_ = true;
        }
        return VI_SUCCESS;
      }
      HislipHeader h;
      if (const ViStatus s = readHeader(sync_, h, deadline); s != VI_SUCCESS) return lost(s);
      const auto type = static_cast<HislipType>(h.type);
      if (type == HislipType::Data || type == HislipType::DataEnd) {
        const bool stale = skipEarlier_ && HislipParameter(h.parameter) != messageId_;
        if (stale) {
          if (const ViStatus s = discard(sync_, h.payloadLength, deadline); s != VI_SUCCESS) return lost(s);
          continue;
        }
        remaining_ = h.payloadLength;
        inDataEnd_ = type == HislipType::DataEnd;
        if (remaining_ == 0 && inDataEnd_) {
          inDataEnd_ = false;
          ended = true;
          responseWhole_ = true;
          return VI_SUCCESS;
        }
        continue;
      }
      if (const ViStatus s = discard(sync_, h.payloadLength, deadline); s != VI_SUCCESS) return lost(s);
      if (type == HislipType::FatalError) {
        Close();
        return VI_ERROR_IO;
      }
      // Error, Interrupted and whatever else the server says between responses: read away.
    }
  }

  void SkipEarlierResponses() override { skipEarlier_ = true; }

  // What has arrived of a response nobody reads is left for the stale-response rule; bytes
  // of a message begun are read away through its end here.
  void DropArrived() override {}

  ViStatus DeviceClear(const Deadline& deadline) override {
    if (!sync_ || !async_) return VI_ERROR_CONN_LOST;
    if (const ViStatus s = send(async_, HislipType::AsyncDeviceClear, 0, 0, {}, deadline); s != VI_SUCCESS) return s;
    HislipHeader h;
    std::string payload;
    do {
      if (const ViStatus s = readControl(async_, h, payload, deadline); s != VI_SUCCESS) return lost(s);
    } while (h.type != static_cast<std::uint8_t>(HislipType::AsyncDeviceClearAcknowledge));
    const std::uint8_t feature = h.control;
    // What the synchronous channel still carries is read away up to the acknowledgement.
    if (remaining_ > 0) {
      if (const ViStatus s = discard(sync_, remaining_, deadline); s != VI_SUCCESS) return lost(s);
    }
    remaining_ = 0;
    inDataEnd_ = false;
    if (const ViStatus s = send(sync_, HislipType::DeviceClearComplete, feature, 0, {}, deadline); s != VI_SUCCESS)
      return s;
    do {
      if (const ViStatus s = readHeader(sync_, h, deadline); s != VI_SUCCESS) return lost(s);
      if (const ViStatus s = discard(sync_, h.payloadLength, deadline); s != VI_SUCCESS) return lost(s);
    } while (h.type != static_cast<std::uint8_t>(HislipType::DeviceClearAcknowledge));
    messageId_ = kFirstMessageId - 2;
    responseWhole_ = false;
    skipEarlier_ = false;
    return VI_SUCCESS;
  }

  bool SetNoDelay(bool on) override {
    return sync_ && async_ && (!on || (setNoDelay(sync_.get()) && setNoDelay(async_.get())));
  }
  void Close() override {
    sync_.reset();
    async_.reset();
  }
  bool RepliesEndAtLineFeed() const override { return false; }
  int ChannelFd(bool async) const override { return async ? async_.get() : sync_.get(); }

private:
  Wire wire(const UniqueFd& fd) const { return Wire{fd.get(), &hooks_, &fd == &async_}; }

  ViStatus lost(ViStatus s) {
    if (s == VI_ERROR_CONN_LOST) Close();
    return s;
  }

  ViStatus send(UniqueFd& fd, HislipType type, std::uint8_t control, std::uint32_t parameter,
                std::string_view payload, const Deadline& deadline) {
    return sendAll(wire(fd), EncodeHislipMessage(type, control, parameter, payload), deadline);
  }

  ViStatus readHeader(UniqueFd& fd, HislipHeader& out, const Deadline& deadline) {
    char bytes[kHislipHeaderBytes];
    if (const ViStatus s = receiveExact(wire(fd), bytes, sizeof bytes, deadline); s != VI_SUCCESS) return s;
    const auto h = DecodeHislipHeader(bytes);
    if (!h) return VI_ERROR_IO;
    out = *h;
    return VI_SUCCESS;
  }

  // A control message whose payload this client keeps (bounded).
  ViStatus readControl(UniqueFd& fd, HislipHeader& out, std::string& payload, const Deadline& deadline) {
    if (const ViStatus s = readHeader(fd, out, deadline); s != VI_SUCCESS) return s;
    if (out.payloadLength > kControlPayloadLimit) return VI_ERROR_IO;
    payload.assign(static_cast<std::size_t>(out.payloadLength), '\0');
    if (const ViStatus s = receiveExact(wire(fd), payload.data(), payload.size(), deadline); s != VI_SUCCESS) return s;
    if (out.type == static_cast<std::uint8_t>(HislipType::FatalError)) return VI_ERROR_IO;
    return VI_SUCCESS;
  }

  ViStatus discard(UniqueFd& fd, std::uint64_t count, const Deadline& deadline) {
    char scratch[kScratchBytes];
    while (count > 0) {
      std::size_t got = 0;
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof scratch));
      if (const ViStatus s = receiveAny(wire(fd), scratch, want, got, deadline); s != VI_SUCCESS) return s;
      count -= got;
    }
    return VI_SUCCESS;
  }

  WireHooks hooks_;
  UniqueFd sync_, async_;
  std::uint64_t serverMaximum_ = kAssumedServerMaximum;
  std::uint32_t messageId_ = kFirstMessageId - 2;
  bool responseWhole_ = false;
  bool skipEarlier_ = false;
  std::uint64_t remaining_ = 0;
  bool inDataEnd_ = false;
};

}  // namespace

Deadline DeadlineAfter(ViUInt32 timeoutMs) {
  if (timeoutMs == VI_TMO_INFINITE) return std::nullopt;
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

std::unique_ptr<Connection> HislipConnectionOn(UniqueFd sync, UniqueFd async, std::uint64_t serverMaximum,
                                               WireHooks hooks) {
  return std::make_unique<HislipConnection>(std::move(sync), std::move(async), serverMaximum, std::move(hooks));
}

std::unique_ptr<Connection> SocketConnectionOn(UniqueFd fd) { return std::make_unique<SocketConnection>(std::move(fd)); }

ViStatus OpenConnection(const VisaResource& resource, const Deadline& deadline, std::unique_ptr<Connection>& out) {
  if (resource.kind == VisaResource::Kind::Socket) {
    UniqueFd fd;
    if (const ViStatus s = connectWithin(resource.host, resource.port, deadline, fd); s != VI_SUCCESS) return s;
    out = std::make_unique<SocketConnection>(std::move(fd));
    return VI_SUCCESS;
  }
  auto hislip = std::make_unique<HislipConnection>();
  if (const ViStatus s = hislip->Open(resource, deadline); s != VI_SUCCESS) return s;
  out = std::move(hislip);
  return VI_SUCCESS;
}

}  // namespace orbel::platform::visa
