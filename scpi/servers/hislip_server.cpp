/*
 * Accepts HiSLIP connections and pairs them, two at a time, into client sessions. A new connection
 * is a bare channel whose first message either opens a session (Initialize) or joins one as its
 * asynchronous channel (AsyncInitialize); from then on its events go to the session. Sessions and
 * channels live in two lists owned by the server. Ending one closes its sockets at once but leaves
 * its removal to a task posted to the loop, so the counts look at open sockets and sessions not
 * ended. The server also holds the one lock the sessions compete for.
 */
#include "scpi/servers/hislip_server.h"

#include <algorithm>
#include <cstdio>

#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "platform/memory_trim.h"
#include "platform/tcp_socket.h"
#include "scpi/servers/idle_eviction.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/servers/server_settings.h"

namespace orbel {

namespace {

constexpr const char* kSection = "HislipSvrSetup";
// These values index the stored numbers and texts, so they must keep the order of the key list
// below.
enum HislipSetting { kPortKey, kAddressKey };
const std::vector<ServerSettingKey>& HislipSettingKeys() {
  static const std::vector<ServerSettingKey> keys = {
      {"HislipSvrPort", ServerSettingKey::Kind::Integer, THislipSvr::kDefaultPort, nullptr},
      {kListenAddressKey, ServerSettingKey::Kind::Text, 0, kLoopbackAddress},
  };
  return keys;
}

// An initialisation message holds a sub-address at most this long; longer ones are dropped.
constexpr std::size_t kMaxInitPayload = 256;

}  // namespace

std::vector<std::uint16_t> THislipSvr::DefaultFallbackPorts() {
  std::vector<std::uint16_t> ports;
  for (std::uint16_t p = 4880; p <= 4911; ++p) ports.push_back(p);
  return ports;
}

THislipSvr::THislipSvr(platform::EventLoop& loop, std::vector<std::uint16_t> fallbackPorts,
                       const CommandHandlerTable& handlers)
    : loop_(loop),
      handlers_(handlers),
      fallbackPorts_(std::move(fallbackPorts)),
      listener_(loop, [this] { return OpenChannelCount() < kMaxHislipConnections || CloseIdleLongest(); },
                [this](platform::UniqueFd fd) { Accept(std::move(fd)); }) {}

THislipSvr::~THislipSvr() {
  *alive_ = false;
  Close();
}

void THislipSvr::DataModuleCreate(const StartupOptions& options) {
  options_ = options;
  const ServerSettingValues stored = LoadServerSettings(kSection, HislipSettingKeys());
  listenAddressText_ = stored.texts[kAddressKey];
  listenAddress_ = UsableListenAddress(listenAddressText_);
  // A port from the command line wins over the stored one; a value outside 0 to 65535 leaves the
  // present port in place.
  const int port = options.hislipPortGiven ? options.hislipPort : stored.numbers[kPortKey];
  if (port >= 0 && port <= 65535) SetPort(static_cast<std::uint16_t>(port));
  // Off on the command line opens no port for this run.
  if (options.hislipServerGiven && !options.hislipServerOn) return;
  Start();
}

void THislipSvr::Start() {
  switch_.Store(true, Port());
  if (!Open()) {
    // If the wanted port cannot be opened, the fallbacks are tried in order and the first that
    // opens is recorded as the port in use. When none opens, the switch stays on with the wanted
    // port.
    for (std::uint16_t p : fallbackPorts_) {
      if (p == Port()) continue;
      if (listener_.open(listenAddress_, p)) {
        switch_.Store(true, p);
        break;
      }
    }
  }
  Changed();
}

bool THislipSvr::Open() {
  if (listener_.isOpen()) return true;
  return listener_.open(listenAddress_, Port());
}

void THislipSvr::Close() {
  listener_.close();
  // Closing the listener ends no accepted connection: sessions and bare connections end here.
  std::vector<THislipClient*> sessions;
  for (auto& s : sessions_) sessions.push_back(s.get());
  for (THislipClient* s : sessions) s->Close();
  std::vector<HislipChannel*> bare;
  for (auto& c : channels_)
    if (!c->session) bare.push_back(c.get());
  for (HislipChannel* c : bare) EndChannel(*c);
}

void THislipSvr::SaveSettings() {
  ServerSettingValues values = LoadServerSettings(kSection, HislipSettingKeys());
  // A port given on the command line holds for this run only, so the stored one, just loaded, is
  // written back. The address is saved as the text that was loaded, not as the usable address
  // derived from it.
  if (!options_.hislipPortGiven) values.numbers[kPortKey] = Port();
  values.texts[kAddressKey] = listenAddressText_;
  SaveServerSettings(kSection, HislipSettingKeys(), values);
  // Saving also shuts the server down: the listener and all connections are closed.
  Close();
}

void THislipSvr::Accept(platform::UniqueFd fd) {
  platform::setNoDelay(fd.get());
  const std::string peer = platform::peerAddress(fd.get());
  auto channel = std::make_unique<HislipChannel>(
      loop_, std::move(fd), [this](HislipChannel& ch, platform::IoReady ready) { OnChannelReady(ch, ready); });
  HislipChannel& ch = *channel;
  ch.peer = peer;
  // The list owns channels by pointer, so ch stays valid when the list grows. The timer below
  // relies on this, and is stopped wherever a channel is ended.
  channels_.push_back(std::move(channel));
  ch.socket.setInterest(true, false);
  // A connection that has not become a paired session in time is ended.
  ch.unpairedTimer = loop_.startTimer(kUnpairedConnectionTimeout, [this, &ch] {
    // The timer has fired, so its id is forgotten before closing, which would otherwise try to
    // stop it.
    ch.unpairedTimer = 0;
    // Initialize alone does not stop the timer: a session whose second channel never arrives is
    // closed here too.
    if (ch.session) ch.session->Close();
    else EndChannel(ch);
  });
}

void THislipSvr::StopUnpairedTimer(HislipChannel& channel) {
  if (channel.unpairedTimer != 0) loop_.stopTimer(channel.unpairedTimer);
  channel.unpairedTimer = 0;
}

void THislipSvr::OnChannelReady(HislipChannel& channel, platform::IoReady ready) {
  if (THislipClient* s = channel.session) {
    if (channel.isAsync) s->OnAsyncReady(ready);
    else s->OnSyncReady(ready);
    return;
  }
  ReadInitialization(channel);
}

// Before a connection belongs to a session it may only send Initialize or AsyncInitialize;
// the message is assembled over as many reads as it takes.
void THislipSvr::ReadInitialization(HislipChannel& channel) {
  // A few reads per event: junk is consumed quickly without starving the other watches. Reads
  // never go past the message: what follows belongs to the session.
  for (int i = 0; i < 16 && channel.socket.isOpen() && !channel.session; ++i) {
    std::string& in = channel.initInput;
    // First the 16 header bytes are wanted, then the rest of the payload. With a 7-byte
    // sub-address, want goes from 16 to 7 to 0 as the bytes arrive; a short read only lowers it,
    // and the next round or event continues.
    std::size_t want = kHislipHeaderBytes - std::min(in.size(), kHislipHeaderBytes);
    std::optional<HislipHeader> header;
    if (in.size() >= kHislipHeaderBytes) {
      header = DecodeHislipHeader(in.data());
      // The payload limit also keeps want within the stack buffer used below.
      if (!header || header->type > kLastHislipType || header->payloadLength > kMaxInitPayload) {
        in.clear();  // not a message: consumed without answer
        continue;
      }
      want = kHislipHeaderBytes + header->payloadLength - in.size();
    }
    if (header && want == 0) {
      // Any other known message type is dropped here without an answer. The header was decoded
      // into its own object, so the input can be cleared before the handlers run.
      in.clear();
      if (header->type == static_cast<std::uint8_t>(HislipType::Initialize)) HandleInitialize(channel, *header);
      else if (header->type == static_cast<std::uint8_t>(HislipType::AsyncInitialize)) HandleAsyncInitialize(channel, *header);
      continue;
    }
    char buffer[kHislipHeaderBytes + kMaxInitPayload];
    const platform::IoResult r = platform::receiveSome(channel.socket.fd(), buffer, want);
    if (r.kind == platform::IoResult::Kind::WouldBlock) return;
    if (r.kind != platform::IoResult::Kind::Done) {
      EndChannel(channel);
      return;
    }
    in.append(buffer, r.bytes);
  }
}

void THislipSvr::HandleInitialize(HislipChannel& channel, const HislipHeader& header) {
  // At the session limit the longest idle session gives up its place; only if none can be closed
  // is the client refused.
  if (SessionCount() >= kMaxHislipSessions && !CloseIdleLongest()) {
    const std::string fatal = EncodeHislipMessage(HislipType::FatalError,
                                                  static_cast<std::uint8_t>(HislipFatal::MaximumClients), 0,
                                                  "Maximum number of clients reached");
    platform::sendSome(channel.socket.fd(), fatal.data(), fatal.size());
    EndChannel(channel);
    return;
  }
  const bool vendor = (header.parameter[2] == 'A' && header.parameter[3] == 'G') ||
                      (header.parameter[2] == 'K' && header.parameter[3] == 'T');
  const std::uint16_t id = sessionCounter_++;
  HislipHeader reply;
  reply.type = static_cast<std::uint8_t>(HislipType::InitializeResponse);
  reply.control = 0;  // synchronized mode
  // The session id goes out low byte first, as HandleAsyncInitialize reads it back: id 258 is sent
  // as 2, 1 and read as 2 + 1 * 256.
  reply.parameter = {0x01, 0x00, static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
  const auto bytes = EncodeHislipHeader(reply);
  const platform::IoResult r = platform::sendSome(channel.socket.fd(), bytes.data(), bytes.size());
  // A partly sent reply would leave the client out of step, so the connection is given up before
  // any session exists.
  if (r.kind != platform::IoResult::Kind::Done || r.bytes != bytes.size()) {
    EndChannel(channel);
    return;
  }
  sessions_.push_back(std::make_unique<THislipClient>(static_cast<HislipSessionHost&>(*this), channel, id, vendor, handlers_));
  channel.session = sessions_.back().get();
  channel.session->Parser().SetContext(context_);
  // SetInputHeld reaches only the sessions present when it is called, so one opened during a hold
  // must be held here.
  if (inputHeld_) channel.session->SetHeld(true);
}

void THislipSvr::SetInputHeld(bool held) {
  inputHeld_ = held;
  for (auto& s : sessions_) s->SetHeld(held);
}

void THislipSvr::HandleAsyncInitialize(HislipChannel& channel, const HislipHeader& header) {
  const std::uint16_t id = static_cast<std::uint16_t>(header.parameter[2] | (header.parameter[3] << 8));
  // Without a match the loop ends with no answer, and the connection stays unpaired until another
  // attempt or its timer.
  for (auto& s : sessions_) {
    // Only the peer that opened the session may pair it.
    if (s->Ended() || s->Paired() || s->SessionId() != id || s->SyncChannel().peer != channel.peer) continue;
    HislipHeader reply;
    reply.type = static_cast<std::uint8_t>(HislipType::AsyncInitializeResponse);
    reply.parameter = {0x00, 0x00, 'Q', 'V'};
    const auto bytes = EncodeHislipHeader(reply);
    const platform::IoResult r = platform::sendSome(channel.socket.fd(), bytes.data(), bytes.size());
    if (r.kind != platform::IoResult::Kind::Done || r.bytes != bytes.size()) {
      // Only the new connection ends; the session stays open for another pairing until its own
      // timer runs out.
      EndChannel(channel);
      return;
    }
    // Both channels are bound to a complete session now, so neither time limit applies any more.
    StopUnpairedTimer(channel);
    StopUnpairedTimer(s->SyncChannel());
    channel.isAsync = true;
    channel.session = s.get();
    s->SetAsyncSocket(channel);
    return;
  }
}

void THislipSvr::EndChannel(HislipChannel& channel) {
  StopUnpairedTimer(channel);
  channel.socket.close();
  // The channel may still be in use by its caller, for example ReadInitialization inside the
  // socket's own event, so it is destroyed later from the loop. The weak pointer turns the task
  // into a no-op if the server has gone by then.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), target = &channel] {
    if (alive.expired()) return;
    std::erase_if(channels_, [target](const auto& c) { return c.get() == target; });
  });
}

void THislipSvr::SessionEnded(THislipClient& session) {
  // The lock is released with its owner; otherwise no other session could take it and the pointer
  // would outlive the session.
  if (lockOwner_ == &session) lockOwner_ = nullptr;
  HislipChannel* sync = &session.SyncChannel();
  HislipChannel* async = session.AsyncChannel();
  for (HislipChannel* ch : {sync, async})
    if (ch) {
      StopUnpairedTimer(*ch);
      ch->socket.close();
    }
  // Destroyed from the loop, never inside one of the session's own calls.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), target = &session, sync, async] {
    if (alive.expired()) return;
    // Read before the erase below destroys the session. The memory can be returned only after
    // session and channels are gone, hence the separate flag.
    const bool large = target->PeakHeldBytes() > kTrimAfterHeldBytes;
    std::erase_if(sessions_, [target](const auto& s) { return s.get() == target; });
    std::erase_if(channels_, [&](const auto& c) { return c.get() == sync || c.get() == async; });
    if (large) platform::returnFreedMemory();
  });
}

bool THislipSvr::Lock(THislipClient& session) {
  // The owner asking again is refused like anyone else; the lock does not nest.
  if (lockOwner_) return false;
  lockOwner_ = &session;
  return true;
}

bool THislipSvr::Unlock(THislipClient& session) {
  if (lockOwner_ != &session) return false;
  lockOwner_ = nullptr;
  return true;
}

// Visits only complete, living sessions, and none at all while the listener is closed.
void THislipSvr::ForEachParser(const std::function<void(CScpiParser&)>& fn) {
  if (!listener_.isOpen()) return;
  for (auto& s : sessions_)
    if (s->Paired() && !s->Ended()) fn(s->Parser());
}

bool THislipSvr::CloseIdleLongest() {
  THislipClient* idle = IdleLongest(sessions_, loop_.now());
  if (!idle) return false;
  idle->Close();
  return true;
}

std::size_t THislipSvr::OpenChannelCount() const {
  return static_cast<std::size_t>(
      std::count_if(channels_.begin(), channels_.end(), [](const auto& c) { return c->socket.isOpen(); }));
}

std::size_t THislipSvr::QueuedInputBytes() const {
  std::size_t queued = 0;
  for (const auto& s : sessions_) queued += s->QueuedBytes();
  return queued;
}

std::size_t THislipSvr::SessionCount() const {
  return static_cast<std::size_t>(std::count_if(sessions_.begin(), sessions_.end(), [](const auto& s) { return !s->Ended(); }));
}

// ",port" when the port is not the default, then "::INSTR".
std::string THislipSvr::PortSuffix() const {
  return (Port() != kDefaultPort ? "," + std::to_string(Port()) : std::string()) + "::INSTR";
}

std::string THislipSvr::GetVisaResource() const {
  // The wildcard address means all interfaces and is nothing a client can connect to, so the
  // loopback address is shown in its place. A port of 5000, when not the default, ends the
  // resource with "hislip0,5000::INSTR".
  const std::string address = listenAddress_ == "0.0.0.0" ? kLoopbackAddress : listenAddress_;
  return "TCPIP0::" + address + "::hislip0" + PortSuffix();
}

std::string THislipSvr::InfoText() const {
  const std::string suffix = PortSuffix();
  return TranslateText("VISA address:") + "\n\nTCPIP[board]::<host name or IP address>::hislip0" + suffix + "\n\n" +
         TranslateText("Examples:") + "\n\nTCPIP0::localhost::hislip0" + suffix + "\n\nTCPIP0::192.168.1.100::hislip0" +
         suffix;
}

void THislipSvr::ShowInfo() const {
  ShowMessageBoxT(InfoText(), "HiSLIP info", MB_OK | MB_ICONINFORMATION);
}

}  // namespace orbel
