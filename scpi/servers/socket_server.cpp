/*
 * Runs the raw TCP front end, from stored settings to the removal of ended connections. Start-up
 * hands address, port and switch to ServerSwitch, which calls back Open and Close; the listener
 * then passes each new socket to Accept, which builds a client with its own parser. Ended clients
 * stay in clients_ until a task posted to the event loop erases them, so code that walks the list
 * has to expect them. The hold flag and the context are kept here and given to each client as it
 * is accepted.
 */
#include "scpi/servers/socket_server.h"

#include <algorithm>

#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "platform/memory_trim.h"
#include "platform/tcp_socket.h"
#include "scpi/servers/idle_eviction.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/servers/server_settings.h"

namespace orbel {

// Named after the file: the HiSLIP server's file keeps a section and setting keys of the same
// names (they may share a unity unit).
namespace socket_server_cpp {

constexpr const char* kSection = "SocketSvrSetup";
// The values are positions in the key list below and also index the numbers and texts of the
// loaded settings, so both orders must change together: the port is numbers[1], the address
// texts[2].
enum SocketSetting { kEnabledKey, kPortKey, kAddressKey };
const std::vector<ServerSettingKey>& SocketSettingKeys() {
  static const std::vector<ServerSettingKey> keys = {
      {"SocketSvrEnabled", ServerSettingKey::Kind::Bool, 0, nullptr},
      {"SocketSvrPort", ServerSettingKey::Kind::Integer, TSocketSvr::kDefaultPort, nullptr},
      {kListenAddressKey, ServerSettingKey::Kind::Text, 0, kLoopbackAddress},
  };
  return keys;
}

}  // namespace socket_server_cpp

// The first callback answers whether there is room. At the cap it tries to close an idle
// connection, which stops counting as soon as it has ended, before it is destroyed.
TSocketSvr::TSocketSvr(platform::EventLoop& loop, const CommandHandlerTable& handlers)
    : loop_(loop),
      handlers_(handlers),
      listener_(loop, [this] { return ConnectionCount() < kMaxRawConnections || CloseIdleLongest(); },
                [this](platform::UniqueFd fd) { Accept(std::move(fd)); }) {}

TSocketSvr::~TSocketSvr() {
  *alive_ = false;
  // Clients ended here still post their removal. Those tasks may run after this object is gone;
  // they then find the weak pointer to alive_ expired and return without touching it.
  Close();
}

void TSocketSvr::DataModuleCreate(const StartupOptions& options) {
  options_ = options;
  const ServerSettingValues stored =
      LoadServerSettings(socket_server_cpp::kSection, socket_server_cpp::SocketSettingKeys());
  listenAddressText_ = stored.texts[socket_server_cpp::kAddressKey];
  // The address has to be in place before SetEnabled below, which may open the listener at once.
  // The text as stored is kept apart so that a save writes it back unchanged.
  listenAddress_ = UsableListenAddress(listenAddressText_);
  const int port = options.socketPortGiven ? options.socketPort : stored.numbers[socket_server_cpp::kPortKey];
  // The range check comes before the cast, which would wrap 70000 to 4464. A number outside the
  // range leaves the port as it was.
  if (port >= 0 && port <= 65535) SetPort(static_cast<std::uint16_t>(port));
  SetEnabled(options.socketServerGiven ? options.socketServerOn : stored.numbers[socket_server_cpp::kEnabledKey] != 0);
}

void TSocketSvr::Open() {
  if (listener_.isOpen()) return;
  listener_.open(listenAddress_, Port());  // a busy port leaves the server closed, silently
}

void TSocketSvr::Close() {
  listener_.close();
  // Closing the listener ends no accepted connection: each is ended here.
  const auto clients = [this] {
    // The loop below works on a copy of the pointers. They stay valid through it because Ended
    // only posts the erasure.
    std::vector<CSocketClient*> list;
    for (auto& c : clients_) list.push_back(c.get());
    return list;
  }();
  for (CSocketClient* c : clients) c->Close();
}

void TSocketSvr::SaveSettings() {
  // Starts from the stored values so that a command-line override is not saved: with 5025 stored
  // and 6000 given for this run, 5025 is written back.
  ServerSettingValues values = LoadServerSettings(socket_server_cpp::kSection, socket_server_cpp::SocketSettingKeys());
  if (!options_.socketServerGiven) values.numbers[socket_server_cpp::kEnabledKey] = Enabled() ? 1 : 0;
  if (!options_.socketPortGiven) values.numbers[socket_server_cpp::kPortKey] = Port();
  values.texts[socket_server_cpp::kAddressKey] = listenAddressText_;
  SaveServerSettings(socket_server_cpp::kSection, socket_server_cpp::SocketSettingKeys(), values);
  Close();
}

void TSocketSvr::Accept(platform::UniqueFd fd) {
  platform::setNoDelay(fd.get());
  clients_.push_back(std::make_unique<CSocketClient>(loop_, std::move(fd), handlers_, [this](CSocketClient& c) { Ended(c); },
                                                     &keptResponse_));
  // The context is handed over only here, so a later SetContext reaches new connections and leaves
  // the open ones with the one they had.
  clients_.back()->Parser().SetContext(context_);
  if (inputHeld_) clients_.back()->SetHeld(true);
}

void TSocketSvr::SetInputHeld(bool held) {
  inputHeld_ = held;
  for (auto& c : clients_) c->SetHeld(held);
}

bool TSocketSvr::CloseIdleLongest() {
  // Null means that no connection qualifies; the false returned then tells the listener's callback
  // that no room was made.
  CSocketClient* idle = IdleLongest(clients_, loop_.now());
  if (!idle) return false;
  idle->Close();
  return true;
}

void TSocketSvr::Ended(CSocketClient& client) {
  // Destroyed from the loop, never inside one of the client's own calls.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), target = &client] {
    if (alive.expired()) return;
    // Read before the erase, which destroys the client. The trim has to follow the erase, since
    // only then has the client's memory been freed.
    const bool large = target->PeakHeldBytes() > kTrimAfterHeldBytes;
    std::erase_if(clients_, [target](const auto& c) { return c.get() == target; });
    if (large) platform::returnFreedMemory();
  });
}

void TSocketSvr::ForEachParser(const std::function<void(CScpiParser&)>& fn) {
  // Nothing is visited while the listener is closed; ended clients awaiting their erasure are
  // skipped.
  if (!listener_.isOpen()) return;
  for (auto& c : clients_)
    if (!c->Ended()) fn(c->Parser());
}

std::size_t TSocketSvr::ConnectionCount() const {
  return static_cast<std::size_t>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return !c->Ended(); }));
}

std::size_t TSocketSvr::HeldInputBytes() const {
  std::size_t held = 0;
  // Ended clients count too, for as long as they are in the list.
  for (const auto& c : clients_) held += c->HeldInputBytes();
  return held;
}

std::string TSocketSvr::InfoText() const {
  const std::string port = std::to_string(Port());
  return TranslateText("VISA address:") + "\n\nTCPIP[board]::<host name or IP address>::" + port + "::SOCKET\n\n" +
         TranslateText("Examples:") + "\n\nTCPIP0::localhost::" + port + "::SOCKET\n\nTCPIP0::192.168.1.100::" + port +
         "::SOCKET";
}

void TSocketSvr::ShowInfo() const {
  ShowMessageBoxT(InfoText(), "Socket info", MB_OK | MB_ICONINFORMATION);
}

}  // namespace orbel
