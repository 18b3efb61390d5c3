/*
 * Plays a HiSLIP device on one thread that polls a wake pipe, the listener and the accepted
 * connections. Received bytes gather per connection until a whole message is there; run() answers
 * the two initialize messages itself, records each message and passes the others to handle(),
 * which joins Data payloads into a program text for answer(). The test's threads reach the script,
 * the callback, the records and the open count under mutex_, while the assembly buffer and the
 * drop flag belong to the server's thread.
 */
#include "support/platform/recording_hislip_server.h"

#include "platform/tcp_socket.h"
#include "support/send_all.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

namespace orbel::test {

RecordingHislipServer::RecordingHislipServer(Script script, std::uint64_t maximumMessage)
    : maximumMessage_(maximumMessage), script_(std::move(script)) {
  // Port 0 lets the system pick a free port, which is then read back. Sockets and pipe must be
  // ready before the thread starts, as run() uses them without a lock.
  listen_ = platform::listenTcp("127.0.0.1", 0);
  port_ = platform::localPort(listen_.get());
  platform::makePipe(wake_, wakeSend_, true);
  thread_ = std::thread([this] { run(); });
}

RecordingHislipServer::~RecordingHislipServer() {
  // The byte ends a poll that has no timeout. Joining means the object must not be destroyed from
  // a script or text callback, which run on that very thread.
  [[maybe_unused]] const ssize_t n = ::write(wakeSend_.get(), "x", 1);
  thread_.join();
}

std::string RecordingHislipServer::Resource() const {
  return "TCPIP0::127.0.0.1::hislip0," + std::to_string(port_) + "::INSTR";
}

void RecordingHislipServer::SetScript(Script script) {
  // Takes effect with the next program message, since answer() copies the script under this lock.
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void RecordingHislipServer::SetOnText(std::function<void(const std::string&)> onText) {
  std::lock_guard lock(mutex_);
  onText_ = std::move(onText);
}

std::vector<std::string> RecordingHislipServer::Texts() const {
  // The caller gets a copy and can walk it while the server goes on recording.
  std::lock_guard lock(mutex_);
  return texts_;
}

std::vector<RecordingHislipServer::Message> RecordingHislipServer::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

bool RecordingHislipServer::WaitForNoOpenConnection(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // open_ starts at 0 and is updated at the end of a pass, so this is true at once if no
  // connection has been accepted yet.
  return openChanged_.wait_for(lock, timeout, [this] { return open_ == 0; });
}

void RecordingHislipServer::ClearRecord() {
  std::lock_guard lock(mutex_);
  texts_.clear();
  messages_.clear();
}

// One thread serves every connection: the listener, each accepted socket and its buffered input.
void RecordingHislipServer::run() {
  struct Peer {
    platform::UniqueFd fd;
    std::string in;
    bool async = false;
  };
  std::vector<Peer> peers;
  std::uint16_t nextSession = 1;
  while (true) {
    // Rebuilt for every pass: entry 0 is the wake pipe, 1 the listener, and i + 2 belongs to
    // peers[i].
    std::vector<pollfd> polls{{wake_.get(), POLLIN, 0}, {listen_.get(), POLLIN, 0}};
    for (auto& p : peers) polls.push_back({p.fd.get(), POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) continue;
    if (polls[0].revents) return;
    if (polls[1].revents) {
      platform::UniqueFd fd = platform::acceptTcp(listen_.get());
      if (fd) {
        ++connections_;
        peers.push_back({std::move(fd), {}, false});
      }
    }
    for (std::size_t i = 0; i < peers.size(); ++i) {
      // A peer accepted in this pass has no poll entry yet: with two older peers there are 4
      // entries, and the new one at i = 2 waits for the next pass.
      if (i + 2 >= polls.size() || !polls[i + 2].revents) continue;
      Peer& p = peers[i];
      char buffer[65536];
      const auto r = platform::receiveSome(p.fd.get(), buffer, sizeof buffer);
      if (r.kind == platform::IoResult::Kind::WouldBlock) continue;
      if (r.kind != platform::IoResult::Kind::Done) {
        // Only closed here; removing it now would shift the peers against their poll entries.
        p.fd.reset();
        continue;
      }
      p.in.append(buffer, r.bytes);
      // One read may bring several messages or part of one; an incomplete message stays in the
      // buffer until more bytes arrive.
      while (p.fd && p.in.size() >= kHislipHeaderBytes) {
        const auto h = DecodeHislipHeader(p.in.data());
        if (!h || p.in.size() < kHislipHeaderBytes + h->payloadLength) break;
        const std::string payload = p.in.substr(kHislipHeaderBytes, h->payloadLength);
        p.in.erase(0, kHislipHeaderBytes + h->payloadLength);
        const auto type = static_cast<HislipType>(h->type);
        if (type == HislipType::Initialize) {
          HislipHeader reply;
          reply.type = static_cast<std::uint8_t>(HislipType::InitializeResponse);
          // The session number goes high byte first: session 1 gives 0x00, 0x01.
          reply.parameter = {0x01, 0x00, static_cast<std::uint8_t>(nextSession >> 8), static_cast<std::uint8_t>(nextSession)};
          ++nextSession;
          const auto bytes = EncodeHislipHeader(reply);
          SendAll(p.fd.get(), std::string(bytes.begin(), bytes.end()));
        } else if (type == HislipType::AsyncInitialize) {
          p.async = true;
          SendAll(p.fd.get(), EncodeHislipMessage(HislipType::AsyncInitializeResponse, 0, 0x00005156));
        }
        {
          // Recorded before handle() answers, so a client that has its answer finds the message in
          // Messages().
          std::lock_guard lock(mutex_);
          messages_.push_back({p.async, *h, payload});
        }
        if (type != HislipType::Initialize && type != HislipType::AsyncInitialize) handle(p.fd.get(), p.async, *h, payload);
        if (dropNow_) {
          dropNow_ = false;
          // Closes every connection, the synchronous and the asynchronous ones alike, since
          // answer() can only set the flag and the descriptors are owned here.
          for (auto& q : peers) q.fd.reset();
        }
      }
    }
    std::erase_if(peers, [](const Peer& p) { return !p.fd; });
    {
      std::lock_guard lock(mutex_);
      open_ = static_cast<int>(peers.size());
    }
    // Notified after each pass, changed or not; the waiter's predicate sorts that out.
    openChanged_.notify_all();
  }
}

void RecordingHislipServer::handle(int fd, bool async, const HislipHeader& h, const std::string& payload) {
  const auto type = static_cast<HislipType>(h.type);
  if (async) {
    if (type == HislipType::AsyncMaximumMessageSize)
      SendAll(fd, EncodeHislipMessage(HislipType::AsyncMaximumMessageSizeResponse, 0, 0, HislipSize64(maximumMessage_)));
    else if (type == HislipType::AsyncDeviceClear) {
      // Counted before the acknowledgement, so a client that has received it sees the new count.
      ++deviceClears_;
      SendAll(fd, EncodeHislipMessage(HislipType::AsyncDeviceClearAcknowledge, 0, 0));
    }
    return;
  }
  if (type == HislipType::DeviceClearComplete) {
    // Drops a half-sent text, so that its beginning does not end up in front of the next command.
    assembling_.clear();
    SendAll(fd, EncodeHislipMessage(HislipType::DeviceClearAcknowledge, h.control, 0));
    return;
  }
  if (type != HislipType::Data && type != HislipType::DataEnd) return;
  // Data ":SYST" followed by DataEnd ":ERR?" is answered as the single text ":SYST:ERR?".
  assembling_ += payload;
  if (type == HislipType::Data) return;
  const std::string text = std::move(assembling_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  assembling_.clear();
  answer(fd, text, HislipParameter(h.parameter));
}

void RecordingHislipServer::answer(int fd, const std::string& text, std::uint32_t id) {
  Script script;
  std::function<void(const std::string&)> onText;
  {
    // Copied under the lock but called outside it, so a callback may itself call SetScript() or
    // Texts() without a deadlock.
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
    script = script_;
    onText = onText_;
  }
  if (onText) onText(text);
  // No value selects the default answers below; HislipReply::Silence() is a value without text, so
  // it skips them and sends nothing.
  std::optional<HislipReply> reply = script ? script(text) : std::nullopt;
  if (!reply) {
    if (text.find('?') == std::string::npos) return;
    if (text.find("READy?") != std::string::npos) reply = HislipReply::Text("1\n");
    else if (text.find("*IDN?") != std::string::npos) reply = HislipReply::Text("Stellwicktech,Orbel Test,1234,1.0\n");
    else if (text.find("ERR?") != std::string::npos) reply = HislipReply::Text("0,\"No error\"\n");
    else if (text.find("*OPC?") != std::string::npos || text.find("*TST?") != std::string::npos)
      reply = HislipReply::Text("0\n");
    else return;
  }
  if (reply->text) {
    const std::string& t = *reply->text;
    // At least 1, since a piece of 0 would never advance. With a piece of 3, an 8-byte text goes
    // out as Data 3, Data 3 and DataEnd 2.
    const std::size_t piece = std::max<std::size_t>(1, replyPiece_);
    std::size_t at = 0;
    // The body runs at least once, so an empty text still sends an empty DataEnd.
    do {
      const std::size_t n = std::min(piece, t.size() - at);
      const bool last = at + n == t.size();
      SendAll(fd, EncodeHislipMessage(last ? HislipType::DataEnd : HislipType::Data, 0, id, t.substr(at, n)));
      at += n;
    } while (at < t.size());
  }
  if (!reply->raw.empty()) SendAll(fd, reply->raw);
  // run() acts on this after the call returns, when the text and raw bytes have been sent.
  if (reply->drop) dropNow_ = true;
}

}  // namespace orbel::test
