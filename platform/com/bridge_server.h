#pragma once
// The server side of the automation bridge: a Unix-domain socket on the event loop whose
// connections carry the frames of bridge_frames.h. Each connection has its own handles (one
// server reference each, numbers never reused), at most one request in flight, and no read
// while a reply waits to leave. A peer of another user is closed before anything is read. A
// member that defers its end (call_deferral.h) parks its connection: nothing more is read from
// it until the reply has gone; every other connection goes on. A closed connection drops its
// parked call and releases all its handles.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/com/bridge_frames.h"
#include "platform/com/unknown.h"
#include "platform/event_loop.h"

namespace orbel::com {

struct BridgeLimits {
  std::uint32_t maxFrameSize = kDefaultMaxFrameSize;
  std::size_t maxHandlesPerConnection = 65536;
  std::size_t maxConnections = 64;
  std::size_t requestsPerSlice = 32;  // frames of one connection before the loop serves others
};

// E_HANDLE: a handle the connection does not hold.
inline constexpr HRESULT E_HANDLE = MakeHresult(0x80070006);
// "Finalized": what a parked call gets at shut-down.
inline constexpr HRESULT kFinalizedResult = MakeHresult(0x80040200);

class BridgeServer {
public:
  struct Hooks {
    // A new object of that class asked for iid (one reference in *object).
    std::function<HRESULT(const Guid& clsid, const Guid& iid, void** object)> createInstance;
    // The member list of an interface (GetTypeInfo); empty when unknown.
    std::function<std::vector<BridgeMember>(const Guid& iid)> describe;
    // Whether a peer of that user id is served; this user's only, unless a test says otherwise.
    std::function<bool(uid_t)> acceptPeer;
  };

  BridgeServer(platform::EventLoop& loop, Hooks hooks, BridgeLimits limits = {});
  ~BridgeServer();
  BridgeServer(const BridgeServer&) = delete;
  BridgeServer& operator=(const BridgeServer&) = delete;

  // Listens on a new socket of mode 0600 at path (a stale file there is replaced). Nothing on
  // success, else why not.
  std::optional<std::string> Listen(const std::filesystem::path& path);
  // Answers every parked call "Finalized", sends what is pending, and closes everything (the
  // socket file goes too).
  void Stop();

  void SetPeerCheck(std::function<bool(uid_t)> accept) { hooks_.acceptPeer = std::move(accept); }

  std::size_t ConnectionCount() const { return connections_.size(); }
  std::size_t HandleCount() const;
  std::size_t ParkedCount() const;
  // The memory the connections hold for frames: the one being read and the reply waiting to
  // leave (a client that never reads keeps it at one reply).
  std::size_t BufferedBytes() const;
  const std::filesystem::path& SocketPath() const { return path_; }

private:
  class Connection;
  void AcceptPending();
  void Close(Connection* connection);

  platform::EventLoop& loop_;
  Hooks hooks_;
  BridgeLimits limits_;
  std::filesystem::path path_;
  int listenFd_ = -1;
  platform::WatchId listenWatch_ = 0;
  std::map<Connection*, std::unique_ptr<Connection>> connections_;
  // Connections closed inside their own callbacks go on the next pass of the loop.
  std::vector<std::unique_ptr<Connection>> closed_;
  std::shared_ptr<BridgeServer*> self_;
};

}  // namespace orbel::com
