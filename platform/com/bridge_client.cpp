/*
 * Finds a class's server through its class entry, or starts the registered program and polls for
 * that entry, then exchanges length-prefixed frames with it over a Unix stream socket.
 * ConnectToClass yields the connection; after that a request is encoded and sent whole, and the
 * reply is read as four length bytes and then a body. The socket itself stays in blocking mode:
 * each send and receive asks not to block, and waiting happens in one place against a deadline. A
 * failed or timed-out exchange closes the descriptor, so later calls return at once and the caller
 * needs a new connection.
 */
#include "platform/com/bridge_client.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/com/class_entries.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/process.h"
#include "platform/ipc/registry.h"

namespace orbel::com {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Rounded down, so less than a millisecond left counts as 0 and poll only looks. The cap keeps the
// value within int: with 600000 ms left the result is 60000, and WaitFor goes round again until
// the deadline itself has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 60000));
}

}  // namespace

std::optional<BridgeConnection> BridgeConnection::Connect(const std::filesystem::path& socket, std::string& why) {
  if (!IsPrivateFolder(socket.parent_path())) {
    why = socket.parent_path().string() + " is not a private folder of this user";
    return std::nullopt;
  }
  if (!IsPrivateSocket(socket)) {
    why = socket.string() + " is not a private socket of this user";
    return std::nullopt;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // The bound is >= because the copy below takes the terminating zero too: with the 108 bytes
  // Linux gives sun_path, 107 characters is the longest path that fits.
  if (path.size() >= sizeof address.sun_path) {
    why = "the socket path is too long";
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    why = "cannot connect to " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return BridgeConnection(std::move(fd));
}

// Waits until the socket reports something. A hang-up or an error also counts as ready, and the
// send or recv that follows tells which it was. With an idle function poll only looks, and the
// function runs between looks, so the deadline is noticed only after it returns.
bool BridgeConnection::WaitFor(short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd p{fd_.get(), events, 0};
    const int waited = ::poll(&p, 1, idle_ ? 0 : MillisecondsLeft(deadline));
    if (waited > 0) return true;
    if (waited < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (idle_) idle_();
  }
}

bool BridgeConnection::SendAll(const std::vector<std::uint8_t>& bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE result instead of a SIGPIPE that would end
    // the process. One send may take only part of the bytes, hence the loop.
    const ssize_t n = ::send(fd_.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

bool BridgeConnection::ReadAll(std::uint8_t* out, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::recv(fd_.get(), out + got, size - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    // Zero is the peer's orderly end and leaves errno unset, so it is tested before errno is
    // looked at.
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitFor(POLLIN, deadline)) return false;
  }
  return true;
}

bool BridgeConnection::Send(const BridgeRequestFrame& request) {
  if (!fd_) return false;
  if (SendAll(EncodeRequest(request))) return true;
  // Part of the frame may already be out, and the peer would read the next request as the rest of
  // it, so the stream cannot be used again.
  fd_.reset();
  return false;
}

std::optional<BridgeReplyFrame> BridgeConnection::Receive(BridgeRequest kind, std::chrono::milliseconds timeout) {
  if (!fd_) return std::nullopt;
  // One deadline covers the length and the body together; a slow header leaves less time for the
  // rest.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::uint8_t header[4];
  if (!ReadAll(header, 4, deadline)) {
    fd_.reset();
    return std::nullopt;
  }
  const std::uint32_t length = *PeekFrameLength(header, 4);
  // The version and the code alone take 4 bytes. The upper bound is checked before in_ grows to
  // the length the peer claims.
  if (length < 4 || length > kDefaultMaxFrameSize) {
    fd_.reset();
    return std::nullopt;
  }
  // Grown only, so a reply of a long array after another reads into memory already mapped.
  if (in_.size() < length) in_.resize(length);
  DecodeFault fault;
  std::optional<BridgeReplyFrame> reply;
  if (ReadAll(in_.data(), length, deadline)) reply = DecodeReply(in_.data(), length, fault);
  // Frames carry no call number, so replies are matched to requests by order and kind alone.
  // Closing after a time-out also keeps a late reply from being taken for the answer to the next
  // request.
  if (!reply || reply->kind != kind) {
    fd_.reset();
    return std::nullopt;
  }
  return reply;
}

std::optional<BridgeReplyFrame> BridgeConnection::Call(const BridgeRequestFrame& request,
                                                       std::chrono::milliseconds timeout) {
  if (!Send(request)) return std::nullopt;
  return Receive(request.kind, timeout);
}

std::optional<Guid> ClsidFromProgId(std::string_view progId) {
  if (!platform::IsValidRegistryPath(progId)) return std::nullopt;
  const auto text = platform::ReadRegistryValue("HKEY_CLASSES_ROOT\\" + std::string(progId) + "\\CLSID", "");
  return text ? GuidFromBracedText(*text) : std::nullopt;
}

// Quotes count only around the first word: "/opt/a b/srv" -x gives /opt/a b/srv and -x, while a
// quote in a later word stays an ordinary character and blanks still split there.
std::optional<std::vector<std::string>> SplitServerCommand(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size() && IsBlank(command[i])) ++i;
  if (i == command.size()) return std::nullopt;
  if (command[i] == '"') {
    const std::size_t close = command.find('"', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    words.emplace_back(command.substr(i + 1, close - i - 1));
    i = close + 1;
    if (i < command.size() && !IsBlank(command[i])) return std::nullopt;
  }
  while (i < command.size()) {
    while (i < command.size() && IsBlank(command[i])) ++i;
    const std::size_t start = i;
    while (i < command.size() && !IsBlank(command[i])) ++i;
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  // A command that starts with an empty pair of quotes gets this far with an empty program name;
  // callers rely on the first word having a character.
  if (words.empty() || words.front().empty()) return std::nullopt;
  return words;
}

Activation ConnectToClass(const Guid& clsid, const ActivationSettings& settings) {
  Activation a;
  const auto fail = [&a](HRESULT hr, std::string why) {
    a.hr = hr;
    a.why = std::move(why);
    return std::move(a);
  };
  std::filesystem::path folder = settings.entryFolder;
  if (folder.empty()) {
    const auto lock = platform::lockFolder();
    if (!lock) return fail(CO_E_SERVER_EXEC_FAILURE, "no private lock folder");
    folder = *lock;
  }
  if (!IsPrivateFolder(folder)) return fail(CO_E_SERVER_EXEC_FAILURE, folder.string() + " is not a private folder");
  const auto tryEntry = [&]() -> bool {
    const std::optional<ClassEntry> entry = ReadClassEntry(folder, clsid);
    // An entry counts only when its socket lies directly in the folder checked above.
    if (!entry || entry->socket.parent_path() != folder) return false;
    std::string why;
    a.connection = BridgeConnection::Connect(entry->socket, why);
    if (!a.connection) a.why = why;
    return a.connection.has_value();
  };
  if (tryEntry()) return a;

  const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + GuidToBracedText(clsid);
  if (!platform::ReadRegistryValue(key, "")) return fail(REGDB_E_CLASSNOTREG, GuidToBracedText(clsid) + " is not registered");
  const auto command = platform::ReadRegistryValue(key + "\\LocalServer32", "");
  const auto words = command ? SplitServerCommand(*command) : std::nullopt;
  if (!words) return fail(REGDB_E_CLASSNOTREG, "the class has no local server");
  const std::string& program = words->front();
  struct stat st;
  // The program must be an absolute path to an executable regular file, since no search path or
  // shell is involved.
  if (program.front() != '/' || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0)
    return fail(CO_E_SERVER_EXEC_FAILURE, "the local server " + program + " is no program");
  if (!platform::spawnDetached(program, *words)) return fail(CO_E_SERVER_EXEC_FAILURE, "cannot start " + program);
  // The server publishes its entries once its start-up has made what the members read.
  const auto deadline = std::chrono::steady_clock::now() + settings.timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (tryEntry()) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fail(CO_E_SERVER_EXEC_FAILURE, "the started server published no class entry in time");
}

}  // namespace orbel::com
