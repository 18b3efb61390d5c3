/*
 * Plays a HiSLIP client over a synchronous and an asynchronous channel and records what crosses
 * them. Until pairing it owns both sockets and builds its messages by hand; PairAsync then moves
 * the sockets into a VISA connection, which calls back through Hooks to wait and to report its
 * bytes. Either way streams_ receives the raw bytes and log_ the message types. Waiting goes
 * through idle_, so a test can run the server on the same thread, and deadline_ starts afresh with
 * each operation.
 */
#include "support/remote_clients/hislip_client.h"

#include <poll.h>
#include <sys/socket.h>

#include <climits>

#include "platform/tcp_socket.h"
#include "platform/visa/visa_status.h"

namespace orbel::test {

namespace visa = platform::visa;

namespace {

int index(HislipClient::Channel c) { return c == HislipClient::Channel::Sync ? 0 : 1; }

// The first whole message of bytes, taken off them.
std::optional<HislipMessage> TakeMessage(std::string& bytes) {
  // An incomplete message stays in bytes until more arrives. With HiSLIP's 16-byte header and a
  // payload of 5, 20 bytes give nothing and 21 give the message.
  if (bytes.size() < kHislipHeaderBytes) return std::nullopt;
  const auto h = DecodeHislipHeader(bytes.data());
  // The header's size is subtracted from what is held, not added to the length the peer sent,
  // because that sum could overflow. The size check above keeps the subtraction from going below
  // zero.
  if (!h || bytes.size() - kHislipHeaderBytes < h->payloadLength) return std::nullopt;
  HislipMessage m{*h, bytes.substr(kHislipHeaderBytes, h->payloadLength)};
  bytes.erase(0, kHislipHeaderBytes + h->payloadLength);
  return m;
}

}  // namespace

HislipClient::~HislipClient() = default;

int HislipClient::Fd(Channel c) const {
  if (closed_[index(c)]) return -1;
  if (visa_) return visa_->ChannelFd(c == Channel::Async);
  return c == Channel::Sync ? sync_.get() : async_.get();
}

void HislipClient::Close(Channel c) {
  if (visa_) {
    // After pairing the VISA connection holds the descriptor, so the channel is shut down instead
    // of reset. This must come before closed_ is set, since Fd gives -1 from then on.
    if (const int fd = Fd(c); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    closed_[index(c)] = true;
    return;
  }
  (c == Channel::Sync ? sync_ : async_).reset();
}

bool HislipClient::WaitThroughIdle(int fd, bool forWrite) {
  while (true) {
    // An Interrupted message ends the wait at once, as does running out of waits or time.
    if (interrupted_ || --waitsLeft_ < 0 || deadline_.Expired()) return false;
    idle_(fd, forWrite);
    pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    // Errors and hang-ups count as ready too, so that the caller's next read or write meets them.
    if (::poll(&p, 1, 0) != 0) return true;
  }
}

visa::WireHooks HislipClient::Hooks() {
  visa::WireHooks hooks;
  // The deadline the VISA client passes is ignored; waitsLeft_ and deadline_ set the bounds.
  hooks.wait = [this](int fd, bool forWrite, const visa::Deadline&) { return WaitThroughIdle(fd, forWrite); };
  hooks.tap = [this](bool async, bool sent, std::string_view bytes) {
    Tapped(async ? Channel::Async : Channel::Sync, sent, bytes);
  };
  return hooks;
}

void HislipClient::Tapped(Channel c, bool sent, std::string_view bytes) {
  streams_.push_back({c, sent, std::string(bytes)});
  // Bytes are reported in pieces that need not match messages, so each channel and direction keeps
  // its own remainder. One piece may complete several messages or none.
  std::string& held = tapped_[index(c)][sent ? 1 : 0];
  held.append(bytes);
  while (const auto m = TakeMessage(held)) Note(c, sent, *m);
}

void HislipClient::Note(Channel c, bool sent, const HislipMessage& m) {
  log_.push_back({c, sent, m.Type()});
  // Following the ids of sent data lets a later hand-built Write continue from the last one.
  if (sent && (m.Type() == HislipType::Data || m.Type() == HislipType::DataEnd)) messageId_ = m.Parameter();
  if (!sent && m.Type() == HislipType::InitializeResponse) {
    // The same two bytes are kept in two orders: 12 34 (hex) gives 0x3412 in sessionId_ and 0x1234
    // in pairParameter_, which PairAsync sends back to the server.
    sessionId_ = static_cast<std::uint16_t>(m.header.parameter[2] | (m.header.parameter[3] << 8));
    pairParameter_ = (std::uint32_t(m.header.parameter[2]) << 8) | m.header.parameter[3];
  }
  if (!sent && c == Channel::Sync && collecting_) {
    // Messages are collected just while ReadResponse runs. Setting interrupted_ makes the next
    // WaitThroughIdle fail, which ends that read.
    parts_.push_back(m);
    if (m.Type() == HislipType::Interrupted) interrupted_ = true;
  }
}

bool HislipClient::OpenSync(std::uint16_t port, const char* address) {
  deadline_.Begin();
  sync_ = ConnectWaiting(idle_, address, port, 20000, "", &deadline_);
  syncIn_.clear();
  return sync_.valid();
}

bool HislipClient::OpenAsync(std::uint16_t port, const char* address, const char* fromAddress) {
  deadline_.Begin();
  async_ = ConnectWaiting(idle_, address, port, 20000, fromAddress, &deadline_);
  asyncIn_.clear();
  return async_.valid();
}

bool HislipClient::Connect(std::uint16_t port, const char vendor[2], const char* address) {
  // The order matters: the asynchronous channel is paired with a value that comes from the answer
  // to Initialize.
  return OpenSync(port, address) && Initialize(vendor) && OpenAsync(port, address) && PairAsync();
}

bool HislipClient::Initialize(const char vendor[2]) {
  // The vendor's letters fill the low half: "AB" gives 0x01004142. The casts to uint8_t keep a
  // char above 0x7F from spreading its sign into the upper bits.
  const std::uint32_t initParam = (0x0100u << 16) | (std::uint32_t(std::uint8_t(vendor[0])) << 8) | std::uint8_t(vendor[1]);
  if (!Send(Channel::Sync, HislipType::Initialize, 0, initParam, "hislip0")) return false;
  HislipHeader reply;
  return ReadHeaderAnswer(Channel::Sync, HislipType::InitializeResponse, reply);
}

bool HislipClient::PairAsync(int maxWaits) {
  if (!Send(Channel::Async, HislipType::AsyncInitialize, 0, pairParameter_)) return false;
  const auto m = Read(Channel::Async, maxWaits);
  if (!m || m->Type() != HislipType::AsyncInitializeResponse) return false;
  // Paired: the VISA client carries the ordinary writes and reads from here on, one DataEnd a
  // message as no maximum was asked for.
  visa_ = visa::HislipConnectionOn(std::move(sync_), std::move(async_), UINT64_MAX, Hooks());
  return true;
}

bool HislipClient::ReadHeaderAnswer(Channel c, HislipType expected, HislipHeader& out) {
  const auto m = Read(c);
  if (!m || m->Type() != expected) return false;
  out = m->header;
  return true;
}

bool HislipClient::SendRaw(Channel c, std::string_view bytes) {
  const int fd = Fd(c);
  deadline_.Begin();
  while (!bytes.empty()) {
    if (fd < 0) return false;
    const auto r = platform::sendSome(fd, bytes.data(), bytes.size());
    if (r.kind == platform::IoResult::Kind::Done) {
      // A send may take part of the bytes, so just the part that went out is recorded and the loop
      // goes on with the rest.
      streams_.push_back({c, true, std::string(bytes.substr(0, r.bytes))});
      bytes.remove_prefix(r.bytes);
    } else if (r.kind == platform::IoResult::Kind::WouldBlock && !deadline_.Expired()) idle_(fd, true);
    else return false;
  }
  return true;
}

bool HislipClient::Send(Channel c, HislipType type, std::uint8_t control, std::uint32_t parameter,
                        std::string_view payload) {
  // The type is logged before the send, so log_ also names a message whose send fails.
  log_.push_back({c, true, type});
  return SendRaw(c, EncodeHislipMessage(type, control, parameter, payload));
}

bool HislipClient::Write(std::string_view text) {
  // Before pairing there is no VISA connection, and the message is built by hand.
  if (!visa_) return Write(text, responseRead_);
  responseRead_ = false;
  // The number of waits is left practically open here, so a write is bounded by deadline_ if a
  // limit is set.
  waitsLeft_ = INT_MAX;
  deadline_.Begin();
  interrupted_ = false;
  return visa_->WriteMessage(text, std::nullopt) == visa::VI_SUCCESS;
}

bool HislipClient::Write(std::string_view text, bool rmtDelivered) {
  // HiSLIP message ids go up in steps of two: 10 is followed by 12. The control bit below tells
  // the server whether the last response was delivered in full.
  messageId_ += 2;
  responseRead_ = false;
  return Send(Channel::Sync, HislipType::DataEnd, rmtDelivered ? 1 : 0, messageId_, text);
}

std::optional<std::string> HislipClient::ReadResponse(int maxWaits) {
  parts_.clear();
  if (!visa_ || closed_[0]) return std::nullopt;
  waitsLeft_ = maxWaits;
  deadline_.Begin();
  interrupted_ = false;
  collecting_ = true;
  std::string text;
  bool ended = false;
  visa::ViStatus status = visa::VI_SUCCESS;
  while (!ended && status == visa::VI_SUCCESS) status = visa_->ReadResponse(text, 1 << 20, ended, std::nullopt);
  // Collecting stops before the status is checked, so a failed read does not leave it on. parts_
  // keeps what had arrived by then.
  collecting_ = false;
  if (status != visa::VI_SUCCESS) return std::nullopt;
  responseRead_ = true;
  return text;
}

std::optional<std::string> HislipClient::Query(std::string_view text, int maxWaits) {
  if (!Write(text)) return std::nullopt;
  return ReadResponse(maxWaits);
}

// One message, read exactly (never into the next, which the VISA client may read).
std::optional<HislipMessage> HislipClient::Read(Channel c, int maxWaits) {
  // The remainder outlives the call: if the waits run out in mid-message, the next Read on this
  // channel carries on from there.
  std::string& in = c == Channel::Sync ? syncIn_ : asyncIn_;
  deadline_.Begin();
  for (int waits = 0;;) {
    if (auto m = TakeMessage(in)) {
      Note(c, false, *m);
      return m;
    }
    std::size_t want = kHislipHeaderBytes - std::min(in.size(), kHislipHeaderBytes);
    if (want == 0) {
      const auto h = DecodeHislipHeader(in.data());
      if (!h) return std::nullopt;
      // With the header complete, the rest of the payload is wanted, one buffer at a time: 100000
      // bytes are asked for as 65536 and then, if all of those came, 34464.
      want = static_cast<std::size_t>(std::min<std::uint64_t>(kHislipHeaderBytes + h->payloadLength - in.size(), 65536));
    }
    const int fd = Fd(c);
    if (fd < 0) return std::nullopt;
    char buffer[65536];
    const auto r = platform::receiveSome(fd, buffer, want);
    if (r.kind == platform::IoResult::Kind::Done && r.bytes > 0) {
      in.append(buffer, r.bytes);
      streams_.push_back({c, false, std::string(buffer, r.bytes)});
    } else if (r.kind == platform::IoResult::Kind::WouldBlock) {
      if (++waits > maxWaits || deadline_.Expired()) return std::nullopt;
      idle_(fd, false);
    } else {
      return std::nullopt;
    }
  }
}

// Data still arriving is recorded in streams_ and dropped, without counting as a wait. A read
// error counts as closed, as does a channel with no descriptor; false means the waits or the time
// ran out.
bool HislipClient::WaitClosed(Channel c, int maxWaits) {
  deadline_.Begin();
  for (int waits = 0;;) {
    const int fd = Fd(c);
    if (fd < 0) return true;
    char buffer[65536];
    const auto r = platform::receiveSome(fd, buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done && r.bytes > 0) {
      streams_.push_back({c, false, std::string(buffer, r.bytes)});
      continue;
    }
    if (r.kind != platform::IoResult::Kind::WouldBlock) return true;
    if (++waits > maxWaits || deadline_.Expired()) return false;
    idle_(fd, false);
  }
}

}  // namespace orbel::test
