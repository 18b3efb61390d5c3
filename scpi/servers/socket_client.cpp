#include "scpi/servers/socket_client.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/tcp_socket.h"
#include "scpi/servers/server_bounds.h"

namespace orbel {

namespace {
constexpr std::size_t kFirstBufferBytes = 4096;
}

CSocketClient::CSocketClient(platform::EventLoop& loop, platform::UniqueFd fd, const CommandHandlerTable& handlers,
                             std::function<void(CSocketClient&)> onEnded, KeptResponseMemory* keptResponse)
    : loop_(loop),
      socket_(loop, std::move(fd), [this](platform::IoReady ready) { OnReady(ready); }),
      parser_(handlers),
      onEnded_(std::move(onEnded)),
      lastActivity_(loop.now()) {
  parser_.SetAlwaysTerminate(true);
  parser_.Response().KeepMemoryIn(keptResponse);
  parser_.SetOutputCallback([this](std::string_view response) { OnResponse(response); });
  parser_.SetMessageEndCallback([this] { OnMessageEnded(); });
  UpdateInterest();
}

// A parked message has ended: the lines that queued behind it run now.
void CSocketClient::OnMessageEnded() {
  if (!ended_) ProcessQueue();
  CloseIfPeerGone();
  UpdateInterest();
  FinishIfEnded();
}

void CSocketClient::SetHeld(bool held) {
  if (ended_ || held_ == held) return;
  held_ = held;
  lastActivity_ = loop_.now();  // the wait for the program counts toward no idleness
  // Released: lines already received run from the loop, not inside the releasing call.
  if (!held_) ContinueLater();
  UpdateInterest();
}

void CSocketClient::OnReady(platform::IoReady ready) {
  if (platform::hasReady(ready, platform::IoReady::Write)) SendPending();
  if (!ended_ && !held_ && platform::hasReady(ready, platform::IoReady::Read)) OnReceive();
  if (!ended_ && !processing_) ProcessQueue();
  CloseIfPeerGone();
  UpdateInterest();
  FinishIfEnded();
}

// After the peer's close: ends the connection once its complete lines have run and their
// replies left. A parked message ends with it (aborted), as a reset connection's does.
void CSocketClient::CloseIfPeerGone() {
  if (!peerClosed_ || ended_ || processing_ || continuePosted_) return;
  if (parser_.Processing() || (pending_.empty() && !HasCompleteLine())) Close();
}

// Room after filled_: compacts, then grows; false when the bound or the memory is reached.
bool CSocketClient::MakeRoom() {
  if (filled_ < input_.size()) return true;
  if (begin_ > 0) {
    std::memmove(input_.data(), input_.data() + begin_, filled_ - begin_);
    if (lastLineEnd_ != kNoLine) lastLineEnd_ -= begin_;
    filled_ -= begin_;
    begin_ = 0;
    if (filled_ < input_.size()) return true;
  }
  if (input_.size() >= kMaxProgramMessageBytes || allocationFailed_) return false;
  try {
    // Reserved exactly: the vector's own growth would hold up to twice the bound.
    const std::size_t grown = std::min(kMaxProgramMessageBytes, std::max(kFirstBufferBytes, input_.size() * 2));
    input_.reserve(grown);
    input_.resize(grown);
  } catch (const std::bad_alloc&) {
    allocationFailed_ = true;
    return false;
  }
  NoteHeld(0);
  return true;
}

void CSocketClient::OnReceive() {
  // A few reads per event keep one busy client from starving the others.
  for (int i = 0; i < 4 && !ended_; ++i) {
    if (!MakeRoom()) return;  // complete lines wait; the watch pauses
    const std::size_t from = filled_;
    const platform::IoResult r = platform::receiveSome(socket_.fd(), input_.data() + filled_, input_.size() - filled_);
    if (r.kind == platform::IoResult::Kind::WouldBlock) return;
    // The lines sent before an orderly close still run ("echo *RST | nc" must reset); the
    // connection ends once they have (CloseIfPeerGone).
    if (r.kind == platform::IoResult::Kind::Closed) {
      peerClosed_ = true;
      return;
    }
    if (r.kind != platform::IoResult::Kind::Done) {
      Close();
      return;
    }
    filled_ += r.bytes;
    lastActivity_ = loop_.now();
    ScanReceived(from);
  }
}

void CSocketClient::ScanReceived(std::size_t from) {
  std::size_t pos = from;
  while (pos < filled_) {
    char* const start = input_.data() + pos;
    if (discarding_) {
      char* const lf = static_cast<char*>(std::memchr(start, '\n', filled_ - pos));
      if (!lf) {
        filled_ = pos;
        break;
      }
      const std::size_t after = static_cast<std::size_t>(lf - input_.data()) + 1;
      std::memmove(start, input_.data() + after, filled_ - after);
      filled_ -= after - pos;
      discarding_ = false;
      continue;
    }
    const void* const lf = ::memrchr(start, '\n', filled_ - pos);
    if (lf) lastLineEnd_ = static_cast<std::size_t>(static_cast<const char*>(lf) - input_.data());
    break;
  }
  // A partial line that fills everything can never end: report it once and drop it up to its
  // line feed, so the connection goes on with the next line.
  const std::size_t partialStart = HasCompleteLine() ? lastLineEnd_ + 1 : begin_;
  const bool full = filled_ - begin_ >= kMaxProgramMessageBytes || (allocationFailed_ && filled_ == input_.size());
  if (!discarding_ && full && filled_ > partialStart) {
    parser_.PushError(115, {});
    filled_ = partialStart;
    discarding_ = true;
    allocationFailed_ = false;
  }
}

void CSocketClient::ProcessQueue() {
  // A parked message holds the connection: its later lines wait (still received, so a close
  // is seen, within the input bound).
  if (held_ || processing_ || parser_.Processing()) return;
  processing_ = true;
  // A bounded slice per callback: a pipelined burst must not hold the other connections.
  std::size_t lines = 0;
  while (!ended_ && pending_.empty() && HasCompleteLine() && !parser_.Processing()) {
    if (lines++ == kRawLinesPerSlice) {
      ContinueLater();
      break;
    }
    RunNextLine();
  }
  processing_ = false;
  lastActivity_ = loop_.now();
}

void CSocketClient::RunNextLine() {
  const char* const first = input_.data() + begin_;
  const std::size_t end =
      static_cast<std::size_t>(static_cast<const char*>(std::memchr(first, '\n', lastLineEnd_ + 1 - begin_)) - input_.data());
  // The copy of an earlier huge line is freed before a short one reuses it.
  if (running_.capacity() > kKeptBufferBytes && end - begin_ <= kKeptBufferBytes) std::string().swap(running_);
  bool copied = true;
  try {
    running_.assign(first, end - begin_);
  } catch (const std::bad_alloc&) {
    copied = false;  // no memory for the line: it is lost as if the buffer were full
  }
  begin_ = end + 1;
  // CR, blanks and empty lines between messages.
  while (begin_ < filled_ && static_cast<unsigned char>(input_[begin_]) < 33) ++begin_;
  if (begin_ > lastLineEnd_) lastLineEnd_ = kNoLine;
  if (begin_ == filled_ && !discarding_) {
    begin_ = filled_ = 0;
    // A buffer grown by a burst goes back once it has emptied.
    if (input_.size() > kKeptBufferBytes) std::vector<char>().swap(input_);
  }
  allocationFailed_ = false;
  NoteHeld(0);
  if (copied) parser_.ProcessMessage(running_);
  else parser_.PushError(115, {});
}

// The rest of the burst runs from the loop once the others had their turn.
void CSocketClient::ContinueLater() {
  if (continuePosted_) return;
  continuePosted_ = true;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    continuePosted_ = false;
    if (ended_ || processing_) return;
    ProcessQueue();
    CloseIfPeerGone();
    UpdateInterest();
    FinishIfEnded();
  });
}

void CSocketClient::NoteHeld(std::size_t responseBytes) {
  peakHeld_ = std::max(peakHeld_, HeldInputBytes() + responseBytes);
}

std::optional<platform::TimePoint> CSocketClient::IdleSince() const {
  // A running message covers a waiting one; a parked one must count as busy as well.
  if (ended_ || held_ || processing_ || continuePosted_ || parser_.Processing() || !pending_.empty() ||
      HasCompleteLine())
    return std::nullopt;
  return lastActivity_;
}

void CSocketClient::OnResponse(std::string_view response) {
  // No line runs while a response is unsent, so nothing is interrupted here; the text stays in
  // the parser's buffer until the next message.
  pending_ = response;
  NoteHeld(response.size());
  SendPending();
}

void CSocketClient::SendPending() {
  while (!pending_.empty() && !ended_) {
    const platform::IoResult r = platform::sendSome(socket_.fd(), pending_.data(), pending_.size());
    if (r.kind == platform::IoResult::Kind::WouldBlock) break;
    if (r.kind != platform::IoResult::Kind::Done) {
      Close();
      return;
    }
    pending_.remove_prefix(r.bytes);
    lastActivity_ = loop_.now();
  }
  if (!processing_) UpdateInterest();
}

void CSocketClient::UpdateInterest() {
  if (ended_) return;
  const bool canTake = !held_ && !peerClosed_ && filled_ - begin_ < kMaxProgramMessageBytes &&
                       !(allocationFailed_ && filled_ == input_.size() && begin_ == 0);
  socket_.setInterest(canTake, !pending_.empty());
}

void CSocketClient::Close() {
  if (ended_) return;
  ended_ = true;
  pending_ = {};
  socket_.close();
  if (processing_ || parser_.Processing()) parser_.Abort();
  // From outside any of our callbacks (the server closing) the end is reported now.
  FinishIfEnded();
}

void CSocketClient::FinishIfEnded() {
  if (!ended_ || processing_ || endReported_) return;
  endReported_ = true;
  onEnded_(*this);
}

}  // namespace orbel
