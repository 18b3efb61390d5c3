#include "scpi/servers/hislip_session.h"

#include <algorithm>
#include <new>

#include "platform/tcp_socket.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/status/status_reporting.h"

namespace orbel {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// Built synchronous output beyond which no further message runs until the client reads.
constexpr std::size_t kSyncBacklogBytes = 64 * 1024;
constexpr std::uint64_t kMinMessageSize = kHislipHeaderBytes + 1;

}  // namespace

THislipClient::THislipClient(HislipSessionHost& host, HislipChannel& sync, std::uint16_t sessionId, bool vendorFlag,
                             const CommandHandlerTable& handlers)
    : host_(host),
      sync_(sync),
      parser_(handlers),
      sessionId_(sessionId),
      vendorFlag_(vendorFlag),
      loop_(sync.socket.loop()),
      lastActivity_(loop_.now()) {
  parser_.SetOutputCallback([this](std::string_view r) { OnResponse(r); });
  parser_.SetServiceRequestCallback([this] { OnServiceRequest(); });
  parser_.SetMessageEndCallback([this] { OnMessageEnded(); });
  UpdateInterest();
}

// A parked message has ended: the messages that queued behind it run now.
void THislipClient::OnMessageEnded() {
  if (!ended_) ProcessQueue();
  UpdateInterest();
  FinishIfEnded();
}

void THislipClient::SetAsyncSocket(HislipChannel& async) {
  async_ = &async;
  UpdateInterest();
}

void THislipClient::SetHeld(bool held) {
  if (ended_ || held_ == held) return;
  held_ = held;
  lastActivity_ = loop_.now();  // the wait for the program counts toward no idleness
  UpdateInterest();
}

bool THislipClient::ReadChannel(HislipChannel& channel, Input& input) {
  if (input.pos > 0 && input.pos == input.bytes.size()) {
    input.bytes.clear();
    input.pos = 0;
  }
  char chunk[kReadChunk];
  const platform::IoResult r = platform::receiveSome(channel.socket.fd(), chunk, sizeof chunk);
  if (r.kind == platform::IoResult::Kind::Done) {
    lastActivity_ = loop_.now();
    try {
      input.bytes.append(chunk, r.bytes);
    } catch (const std::bad_alloc&) {
      SendFatalError(HislipFatal::Unidentified, "Out of memory");
      return false;
    }
  }
  if (r.kind == platform::IoResult::Kind::Closed || r.kind == platform::IoResult::Kind::Failed) {
    Close();
    return false;
  }
  return true;
}

std::optional<THislipClient::Received> THislipClient::NextMessage(Input& input, bool isAsync) {
  if (ended_ || input.bytes.size() - input.pos < kHislipHeaderBytes) return std::nullopt;
  const char* at = input.bytes.data() + input.pos;
  const auto header = DecodeHislipHeader(at);
  const std::size_t limit = isAsync ? kAsyncMaxPayload : kSyncMaxPayload;
  // The length is 64 bits on the wire: high bytes are refused, not ignored.
  if (!header || header->payloadLength > limit) {
    SendFatalError(HislipFatal::BadHeader, isAsync ? "Async Message Corrupted" : "Sync Message Corrupted");
    return std::nullopt;
  }
  const std::size_t total = kHislipHeaderBytes + header->payloadLength;
  if (input.bytes.size() - input.pos < total) return std::nullopt;
  Received m{*header, std::string(at + kHislipHeaderBytes, header->payloadLength)};
  input.pos += total;
  // Keep the buffer from creeping: the unread part moves to the front now and then.
  if (input.pos > kReadChunk) {
    input.bytes.erase(0, input.pos);
    input.pos = 0;
  }
  return m;
}

void THislipClient::OnSyncReady(platform::IoReady ready) {
  if (ended_) return;
  if (platform::hasReady(ready, platform::IoReady::Write)) FlushOutput();
  if (!ended_ && !held_ && platform::hasReady(ready, platform::IoReady::Read)) {
    if (!async_) {
      SendFatalError(HislipFatal::ChannelsNotEstablished, "Attempt to use connection without both channels established");
    } else if (ReadChannel(sync_, syncIn_)) {
      // Each message is taken out of the input before it is handled, so reads nested in a
      // waiting command only append.
      while (auto m = NextMessage(syncIn_, false)) {
        HandleSyncMessage(*m);
        if (ended_) break;
      }
    }
  }
  if (!ended_) ProcessQueue();
  UpdateInterest();
  FinishIfEnded();
}

void THislipClient::OnAsyncReady(platform::IoReady ready) {
  if (ended_ || !async_) return;
  if (platform::hasReady(ready, platform::IoReady::Write)) FlushAsync();
  if (!ended_ && !held_ && platform::hasReady(ready, platform::IoReady::Read) && ReadChannel(*async_, asyncIn_)) {
    while (auto m = NextMessage(asyncIn_, true)) {
      HandleAsyncMessage(*m);
      if (ended_) break;
    }
  }
  if (!ended_ && !executing_) ProcessQueue();
  UpdateInterest();
  FinishIfEnded();
}

void THislipClient::HandleSyncMessage(const Received& m) {
  const auto type = static_cast<HislipType>(m.header.type);
  if (deviceClear_) {
    if (type == HislipType::DeviceClearComplete) {
      deviceClear_ = false;
      SendSyncMessage(HislipType::DeviceClearAcknowledge, 0, 0);
    }
    return;
  }
  switch (type) {
    case HislipType::FatalError:
    case HislipType::Error:
      return;
    case HislipType::Data:
    case HislipType::DataEnd:
      CheckResponseRead(m.header.control != 0);
      AppendData(m, type == HislipType::DataEnd);
      return;
    case HislipType::DeviceClearComplete:
      SendFatalError(HislipFatal::Unidentified, "Unexpected DeviceClearComplete");
      return;
    case HislipType::Trigger: {
      CheckResponseRead(m.header.control != 0);
      if (assembling_ && !queue_.empty()) {
        MarkComplete(queue_.back());
        assembling_ = false;
        if (queue_.back().tooLarge) DropLastQueued();
      }
      Message trigger{"*TRG", HislipParameter(m.header.parameter)};
      MarkComplete(trigger);
      Enqueue(std::move(trigger));
      return;
    }
    default:
      SendSyncMessage(HislipType::Error, static_cast<std::uint8_t>(HislipErrorCode::UnrecognizedType), 0,
                      "Unsupported Sync Message");
  }
}

void THislipClient::AppendData(const Received& m, bool end) {
  if (!assembling_) {
    Enqueue(Message{});
    assembling_ = true;
  }
  Message& msg = queue_.back();
  if (!msg.tooLarge && msg.bytes.size() + m.payload.size() > kMaxProgramMessageBytes) {
    // Dropped up to its DataEnd: what came so far is freed now.
    queuedBytes_ -= msg.bytes.size();
    std::string().swap(msg.bytes);
    msg.tooLarge = true;
  }
  if (!msg.tooLarge) {
    try {
      msg.bytes += m.payload;
      queuedBytes_ += m.payload.size();
      NoteHeld();
    } catch (const std::bad_alloc&) {
      // No memory for it counts as too large.
      queuedBytes_ -= msg.bytes.size();
      std::string().swap(msg.bytes);
      msg.tooLarge = true;
    }
  }
  if (!end) return;
  assembling_ = false;
  if (msg.tooLarge) {
    DropLastQueued();
    parser_.PushError(115, {});
    SendSyncMessage(HislipType::Error, static_cast<std::uint8_t>(HislipErrorCode::MessageTooLarge), 0,
                    "Message too large");
    return;
  }
  msg.id = HislipParameter(m.header.parameter);
  MarkComplete(msg);
}

void THislipClient::MarkComplete(Message& message) {
  message.complete = true;
  message.arrival = ++arrivals_;
}

void THislipClient::CheckResponseRead(bool rmtDelivered) {
  if (rmtDelivered) parser_.Status().ClearStatusBits(status_bits::kMessageAvailable);
  if (responseDelivered_ && !rmtDelivered) parser_.PushError(410, {});
  responseDelivered_ = false;
}

// Each queued message counts its bookkeeping as well as its bytes, so that a flood of empty
// messages reaches the bound too.
void THislipClient::Enqueue(Message message) {
  queuedBytes_ += kQueuedMessageCost + message.bytes.size();
  queue_.push_back(std::move(message));
  NoteHeld();
}

void THislipClient::DropLastQueued() {
  queuedBytes_ -= kQueuedMessageCost + queue_.back().bytes.size();
  queue_.pop_back();
}

THislipClient::Message THislipClient::TakeFirstQueued() {
  Message message = std::move(queue_.front());
  queue_.pop_front();
  queuedBytes_ -= kQueuedMessageCost + message.bytes.size();
  return message;
}

void THislipClient::NoteHeld() {
  peakHeld_ = std::max(peakHeld_, queuedBytes_ + syncOut_.capacity() + dataOut_.HeldBytes() + dataOut_.Unsent() +
                                      remaining_.size());
}

std::optional<platform::TimePoint> THislipClient::IdleSince() const {
  // A running message covers a waiting one; a parked one must count as busy as well.
  if (ended_ || held_ || !async_ || executing_ || parser_.Processing() || !queue_.empty() || !remaining_.empty() ||
      UnsentSyncBytes() > 0 || asyncSent_ < asyncOut_.size())
    return std::nullopt;
  return lastActivity_;
}

bool THislipClient::HasInterruptingMessage() const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [this](const Message& m) { return m.complete && m.arrival > arrivalsAtResponse_; });
}

void THislipClient::ProcessQueue() {
  // A response still going out when a message sent after it began is waiting is interrupted.
  if (ResponseInFlight() && HasInterruptingMessage()) Interrupt();
  // A parked message holds the session: the later messages queue behind it.
  if (executing_ || parser_.Processing()) return;
  executing_ = true;
  // The response still going out points into the parser's buffer that the next message
  // rewrites: a message queued before it began waits until it has gone out, and the rest of a
  // message already started when an interrupted response ended is copied out of that buffer.
  while (!ended_ && !queue_.empty() && queue_.front().complete && !ResponseInFlight() &&
         UnsentSyncBytes() <= kSyncBacklogBytes && !parser_.Processing()) {
    dataOut_.Detach();
    Message msg = TakeFirstQueued();
    runningId_ = msg.id;
    parser_.ProcessMessage(msg.bytes);
  }
  executing_ = false;
  lastActivity_ = loop_.now();
}

void THislipClient::OnResponse(std::string_view response) {
  currentId_ = runningId_;
  arrivalsAtResponse_ = arrivals_;
  KeepOnlyStartedMessage();
  remaining_ = response;
  responseOpen_ = true;
  NoteHeld();
  FlushOutput();
}

void THislipClient::OnServiceRequest() {
  SendAsync(HislipType::AsyncServiceRequest, parser_.Status().StatusByte(), 0);
}

bool THislipClient::ResponseInFlight() const {
  return responseOpen_;
}

void THislipClient::Interrupt() {
  responseOpen_ = false;
  parser_.PushError(410, {});
  SendAsync(HislipType::AsyncInterrupted, 0, currentId_);
  remaining_ = {};
  KeepOnlyStartedMessage();
  SendSyncMessage(HislipType::Interrupted, 0, currentId_);
}

// A response message not yet begun is dropped; one whose first byte is out goes out whole.
// Control messages queued behind it (Interrupted, acknowledgements) always go out.
void THislipClient::KeepOnlyStartedMessage() { dataOut_.DropUnstarted(); }

// True when the socket took bytes; else the output waits for writability, or the session
// ends on a failed send.
bool THislipClient::SyncSendWent(const platform::IoResult& r) {
  if (r.kind == platform::IoResult::Kind::Done) {
    lastActivity_ = loop_.now();
    return true;
  }
  if (r.kind == platform::IoResult::Kind::WouldBlock) UpdateInterest();
  else Close();
  return false;
}

bool THislipClient::SendSyncOutput() {
  while (dataOut_.Pending()) {
    if (!SyncSendWent(dataOut_.Send(sync_.socket.fd()))) return false;
    if (!dataOut_.Pending()) {
      if (dataOut_.Type() == HislipType::DataEnd) {
        responseDelivered_ = true;
        responseOpen_ = false;
      }
      parser_.Status().SetStatusBits(status_bits::kMessageAvailable);
      if (ended_) return false;
    }
  }
  while (syncSent_ < syncOut_.size()) {
    const platform::IoResult r =
        platform::sendSome(sync_.socket.fd(), syncOut_.data() + syncSent_, syncOut_.size() - syncSent_);
    if (!SyncSendWent(r)) return false;
    syncSent_ += r.bytes;
  }
  syncOut_.clear();
  syncSent_ = 0;
  if (syncOut_.capacity() > kKeptBufferBytes) std::string().swap(syncOut_);
  return true;
}

// The response leaves as Data messages of at most the client's size, each built only once the
// output before it is out: a header and the payload where the response lies.
void THislipClient::FlushOutput() {
  while (!ended_) {
    if (!SendSyncOutput()) return;
    if (remaining_.empty()) break;
    if (HasInterruptingMessage()) {
      Interrupt();
      continue;
    }
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_.size(), maxMessage_ - kHislipHeaderBytes));
    const HislipType type = chunk == remaining_.size() ? HislipType::DataEnd : HislipType::Data;
    dataOut_.Begin(type, currentId_, remaining_.substr(0, chunk));
    NoteHeld();
    remaining_.remove_prefix(chunk);
  }
  UpdateInterest();
}

void THislipClient::SendSyncMessage(HislipType type, std::uint8_t control, std::uint32_t parameter,
                                    std::string_view payload) {
  parser_.Status().ClearStatusBits(status_bits::kMessageAvailable);
  remaining_ = {};
  responseOpen_ = false;
  KeepOnlyStartedMessage();
  syncOut_ += EncodeHislipMessage(type, control, parameter, payload);
  FlushOutput();
}

bool THislipClient::SendAsync(HislipType type, std::uint8_t control, std::uint32_t parameter, std::string_view payload) {
  if (!async_ || ended_) return false;
  const std::string message = EncodeHislipMessage(type, control, parameter, payload);
  // Asynchronous output is bounded; a message goes whole or not at all.
  if (asyncOut_.size() - asyncSent_ + message.size() > kMaxAsyncOutputBytes) return false;
  asyncOut_ += message;
  FlushAsync();
  return true;
}

void THislipClient::FlushAsync() {
  while (async_ && !ended_ && asyncSent_ < asyncOut_.size()) {
    const platform::IoResult r =
        platform::sendSome(async_->socket.fd(), asyncOut_.data() + asyncSent_, asyncOut_.size() - asyncSent_);
    if (r.kind == platform::IoResult::Kind::WouldBlock) break;
    if (r.kind != platform::IoResult::Kind::Done) {
      Close();
      return;
    }
    asyncSent_ += r.bytes;
    lastActivity_ = loop_.now();
  }
  if (asyncSent_ == asyncOut_.size()) {
    asyncOut_.clear();
    asyncSent_ = 0;
  }
  UpdateInterest();
}

void THislipClient::HandleAsyncMessage(const Received& m) {
  const auto type = static_cast<HislipType>(m.header.type);
  switch (type) {
    case HislipType::FatalError:
    case HislipType::Error:
      return;
    case HislipType::AsyncLock: {
      const bool lock = m.header.control != 0;
      bool granted = false;
      if (m.header.payloadLength == 0) granted = lock ? host_.Lock(*this) : host_.Unlock(*this);
      SendAsync(HislipType::AsyncLockResponse, granted ? 1 : 0, 0);
      return;
    }
    case HislipType::AsyncRemoteLocalControl:
      if (m.header.control == 0) host_.RemoteState(0);
      else if (m.header.control == 3) host_.RemoteState(1);
      else if (m.header.control == 5) host_.RemoteState(2);
      SendAsync(HislipType::AsyncRemoteLocalResponse, 0, 0);
      return;
    case HislipType::AsyncMaximumMessageSize: {
      if (m.header.control != 0 || HislipParameter(m.header.parameter) != 0 || m.payload.size() != 8) {
        SendFatalError(HislipFatal::BadHeader, "AsyncMaximumMessageSize Message Corrupt");
        return;
      }
      std::uint64_t size = 0;
      for (char c : m.payload) size = (size << 8) | static_cast<std::uint8_t>(c);
      // Below a header and one byte no response could leave.
      maxMessage_ = std::max(kMinMessageSize, std::min(maxMessage_, size));
      if (!SendAsync(HislipType::AsyncMaximumMessageSizeResponse, 0, 0, HislipSize64(kSyncMaxPayload)))
        SendFatalError(HislipFatal::Unidentified, "AsyncMaximumMessageSizeResponse cannot be sent");
      return;
    }
    case HislipType::AsyncDeviceClear:
      deviceClear_ = true;
      if (executing_ || parser_.Processing()) parser_.Abort();
      parser_.Status().ClearStatusBits(status_bits::kMessageAvailable);
      remaining_ = {};
      responseOpen_ = false;
      KeepOnlyStartedMessage();
      responseDelivered_ = false;
      // The message running now belongs to the queue runner, which drops it when it returns.
      queue_.clear();
      queuedBytes_ = 0;
      assembling_ = false;
      if (!SendAsync(HislipType::AsyncDeviceClearAcknowledge, 0, 0))
        SendFatalError(HislipFatal::Unidentified, "AsyncDeviceClearAcknowledge cannot be sent");
      return;
    case HislipType::AsyncStatusQuery: {
      if (m.header.control != 0) {
        if (!vendorFlag_) responseDelivered_ = false;
        parser_.Status().ClearStatusBits(status_bits::kMessageAvailable);
      }
      // The answer is a serial poll: bit 6 is cleared once it has been reported, until the
      // next request for service.
      SendAsync(HislipType::AsyncStatusResponse, parser_.Status().StatusByte(), 0);
      parser_.Status().ClearRequestService();
      return;
    }
    case HislipType::AsyncLockInfo: {
      const std::uint8_t held = host_.LockHeld() ? 1 : 0;
      SendAsync(HislipType::AsyncLockInfoResponse, held, held);
      return;
    }
    default:
      SendAsync(HislipType::Error, static_cast<std::uint8_t>(HislipErrorCode::UnrecognizedType), 0,
                "Unsupported Async Message");
  }
}

void THislipClient::SendFatalError(HislipFatal code, std::string_view text) {
  text = text.substr(0, 256);
  const std::string message = EncodeHislipMessage(HislipType::FatalError, static_cast<std::uint8_t>(code), 0, text);
  // Best effort on both channels, then the session ends.
  if (async_) {
    FlushAsync();
    if (async_ && asyncOut_.empty()) platform::sendSome(async_->socket.fd(), message.data(), message.size());
  }
  if (sync_.socket.isOpen() && UnsentSyncBytes() == 0)
    platform::sendSome(sync_.socket.fd(), message.data(), message.size());
  Close();
}

void THislipClient::UpdateInterest() {
  if (ended_) return;
  const bool canTake = !held_ && queuedBytes_ < kMaxProgramMessageBytes && queue_.size() < kMaxQueuedHislipMessages;
  sync_.socket.setInterest(canTake, UnsentSyncBytes() > 0);
  if (async_) async_->socket.setInterest(!held_, asyncSent_ < asyncOut_.size());
}

void THislipClient::Close() {
  if (ended_) return;
  ended_ = true;
  remaining_ = {};
  if (executing_ || parser_.Processing()) parser_.Abort();
  sync_.socket.close();
  if (async_) async_->socket.close();
  FinishIfEnded();
}

void THislipClient::FinishIfEnded() {
  if (!ended_ || executing_ || endReported_) return;
  endReported_ = true;
  host_.SessionEnded(*this);
}

}  // namespace orbel
