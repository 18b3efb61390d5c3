#pragma once
// The client side of the automation bridge, as another process of the user uses it: finding
// the running server of a class (or starting it), connecting, and calls that wait for their
// reply. Standard C++ and POSIX only; no loop, so a client blocks in its call.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/bridge_frames.h"
#include "platform/unique_fd.h"

namespace orbel::com {

inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHresult(0x80080005);
inline constexpr HRESULT RPC_E_DISCONNECTED = MakeHresult(0x80010108);

class BridgeConnection {
public:
  explicit BridgeConnection(platform::UniqueFd fd) : fd_(std::move(fd)) {}
  // Connects to a server's socket after checking that it and its folder are this user's and
  // that nobody else may write them.
  static std::optional<BridgeConnection> Connect(const std::filesystem::path& socket, std::string& why);

  // Sends the request and waits at most `timeout` for its reply; nothing when the connection
  // broke, the time ran out or the reply is damaged (the connection is then closed).
  std::optional<BridgeReplyFrame> Call(const BridgeRequestFrame& request,
                                       std::chrono::milliseconds timeout = std::chrono::minutes(10));
  // The two halves of a call, for a client that does other work meanwhile.
  bool Send(const BridgeRequestFrame& request);
  std::optional<BridgeReplyFrame> Receive(BridgeRequest kind,
                                          std::chrono::milliseconds timeout = std::chrono::minutes(10));
  // While it waits the client runs idle instead of sleeping in poll (a client on the server's
  // own thread, as in-process tests are).
  void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  bool Open() const { return fd_.valid(); }
  int Fd() const { return fd_.get(); }

private:
  bool SendAll(const std::vector<std::uint8_t>& bytes);
  bool ReadAll(std::uint8_t* out, std::size_t size, std::chrono::steady_clock::time_point deadline);
  bool WaitFor(short events, std::chrono::steady_clock::time_point deadline);
  platform::UniqueFd fd_;
  std::function<void()> idle_;
  std::vector<std::uint8_t> in_;  // the last reply's body, kept for the next (long arrays)
};

struct ActivationSettings {
  // How long a started server has to publish its class entry.
  std::chrono::milliseconds timeout{60000};
  // Where the class entries lie; the lock folder when empty.
  std::filesystem::path entryFolder;
};

// The CLSID a ProgID names in HKEY_CLASSES_ROOT; nothing when it is not registered.
std::optional<Guid> ClsidFromProgId(std::string_view progId);

struct Activation {
  HRESULT hr = S_OK;
  std::optional<BridgeConnection> connection;
  std::string why;  // a failure's reason
};

// A connection to the live server of the class: the class entry's socket; without a live
// entry the class's LocalServer32 is started (no shell, a session of its own) and its entry
// awaited within the time-out. REGDB_E_CLASSNOTREG for a class that is not registered,
// CO_E_SERVER_EXEC_FAILURE when its server cannot be started or publishes no entry in time.
Activation ConnectToClass(const Guid& clsid, const ActivationSettings& settings = {});

// The LocalServer32 text as a program and its arguments: a leading quoted path or the first
// word, then words separated by blanks. Nothing for an empty or unbalanced text.
std::optional<std::vector<std::string>> SplitServerCommand(std::string_view command);

}  // namespace orbel::com
