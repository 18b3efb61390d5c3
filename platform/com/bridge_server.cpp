#include "platform/com/bridge_server.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/com/call_deferral.h"
#include "platform/com/error_info.h"
#include "platform/watched_socket.h"

namespace orbel::com {
namespace {

// How long Stop waits for a parked call's "Finalized" to leave before the socket closes.
constexpr int kFinalFlushMs = 200;

uid_t PeerUid(int fd, bool& known) {
  ucred cred{};
  socklen_t size = sizeof cred;
  known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred;
  return cred.uid;
}

void LogBridge(const std::string& text) { std::fprintf(stderr, "orbel automation bridge: %s\n", text.c_str()); }

// The answer to a request whose header was sound but whose body could not be read.
BridgeReplyFrame UnreadableRequest(const DecodeFault& fault) {
  BridgeReplyFrame reply;
  reply.kind = *fault.kind;
  reply.hr = fault.hr;
  const std::string description = "The request cannot be read: " + fault.what;
  reply.error = ErrorInfo{kNullGuid, u"", std::u16string(description.begin(), description.end()), 0};
  return reply;
}

// A count over every open connection.
template <class Connections, class Count>
std::size_t SumOver(const Connections& connections, Count count) {
  std::size_t n = 0;
  for (const auto& [key, connection] : connections) n += count(*connection);
  return n;
}

}  // namespace

class BridgeServer::Connection {
public:
  Connection(BridgeServer& server, platform::UniqueFd fd) : server_(server) {
    socket_ = std::make_unique<platform::WatchedSocket>(server.loop_, std::move(fd),
                                                        [this](platform::IoReady ready) { OnReady(ready); });
    socket_->setInterest(true, false);
  }
  ~Connection() { Shut(); }

  // Drops the parked call and every handle, and closes the socket.
  void Shut() {
    *alive_ = false;
    parked_.reset();
    handles_.clear();
    socket_->close();
  }
  std::size_t Handles() const { return handles_.size(); }
  bool Parked() const { return parked_ != nullptr; }
  std::size_t Buffered() const { return in_.capacity() + out_.capacity(); }

  // At shut-down: the parked call's "Finalized" goes out within a short bound.
  void FinalizeParked() {
    if (parked_) parked_->Finalize();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinalFlushMs);
    while (socket_->isOpen() && outAt_ < out_.size() && std::chrono::steady_clock::now() < deadline) {
      pollfd p{socket_->fd(), POLLOUT, 0};
      if (::poll(&p, 1, 20) < 0 && errno != EINTR) break;
      if (!Flush()) break;
    }
  }

private:
  void OnReady(platform::IoReady ready) {
    if (platform::hasReady(ready, platform::IoReady::Write) && !Flush()) return server_.Close(this);
    if (!platform::hasReady(ready, platform::IoReady::Read)) return UpdateInterest();
    if (parked_) {
      // A parked connection is watched only for its end: the peer left (its call is dropped),
      // or it sent a second request while one is in flight, which closes it as well.
      std::uint8_t byte;
      const ssize_t n = ::recv(socket_->fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      if (n > 0) LogBridge("a request while one is in flight; the connection closes");
      return server_.Close(this);
    }
    for (std::size_t n = 0; n < server_.limits_.requestsPerSlice && Idle(); ++n) {
      const ReadResult r = ReadFrame();
      if (r == ReadResult::Closed) return server_.Close(this);
      if (r == ReadResult::Later) break;
      if (!Serve()) return server_.Close(this);
      if (!Flush()) return server_.Close(this);
    }
    UpdateInterest();
  }

  bool Idle() const { return !parked_ && outAt_ == out_.size() && socket_->isOpen(); }

  void UpdateInterest() {
    if (!socket_->isOpen()) return;
    const bool writing = outAt_ < out_.size();
    socket_->setInterest(!writing, writing);
  }

  enum class ReadResult { Complete, Later, Closed };

  // Reads only the frame at hand: its length, then exactly its bytes, so no later request is
  // taken in while one is served.
  ReadResult ReadFrame() {
    for (;;) {
      std::size_t need = 4;
      if (in_.size() >= 4) {
        const std::uint32_t length = *PeekFrameLength(in_.data(), in_.size());
        if (length < 4 || length > server_.limits_.maxFrameSize) {
          LogBridge("a frame of length " + std::to_string(length) + " is refused; the connection closes");
          return ReadResult::Closed;
        }
        need = 4 + std::size_t{length};
        if (in_.size() == need) return ReadResult::Complete;
      }
      const std::size_t at = in_.size();
      // Grow toward the frame's length as its bytes arrive, never ahead of them.
      const std::size_t chunk = std::min<std::size_t>(need - at, 1u << 16);
      in_.resize(at + chunk);
      const ssize_t n = ::recv(socket_->fd(), in_.data() + at, chunk, 0);
      if (n < 0) {
        in_.resize(at);
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? ReadResult::Later : ReadResult::Closed;
      }
      in_.resize(at + static_cast<std::size_t>(n));
      if (n == 0) return ReadResult::Closed;  // the peer left, perhaps inside a frame
    }
  }

  // Serves the frame in in_; false when it is no request of a known kind (the connection then
  // closes). A request whose body cannot be read is answered with what is wrong in it.
  bool Serve() {
    DecodeFault fault;
    std::optional<BridgeRequestFrame> request = DecodeRequest(in_.data() + 4, in_.size() - 4, fault);
    in_.clear();
    in_.shrink_to_fit();
    if (!request && fault.kind) {
      Queue(UnreadableRequest(fault));
      return true;
    }
    if (!request) {
      LogBridge("a damaged request (" + fault.what + "); the connection closes");
      return false;
    }
    BridgeReplyFrame reply;
    reply.kind = request->kind;
    try {
      if (Handle(*request, reply)) Queue(reply);
    } catch (const std::bad_alloc&) {
      reply = BridgeReplyFrame{};
      reply.kind = request->kind;
      reply.hr = E_OUTOFMEMORY;
      Queue(reply);
    }
    return true;
  }

  void Queue(const BridgeReplyFrame& reply) {
    std::vector<std::uint8_t> bytes = EncodeReply(reply);
    // Nothing waiting: the encoded frame becomes the send buffer, so a long array is not
    // copied once more.
    if (outAt_ == out_.size()) {
      out_ = std::move(bytes);
      outAt_ = 0;
      return;
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

  // Sends what it can; false when the peer is gone.
  bool Flush() {
    while (outAt_ < out_.size()) {
      const ssize_t n = ::send(socket_->fd(), out_.data() + outAt_, out_.size() - outAt_, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (n <= 0) return false;
      outAt_ += static_cast<std::size_t>(n);
    }
    out_.clear();
    out_.shrink_to_fit();
    outAt_ = 0;
    return true;
  }

  struct Held {
    ComPtr<IUnknown> object;
    ComPtr<IDispatch> dispatch;  // the same object's IDispatch, when it has one
    std::uint32_t references = 1;
  };

  // A new handle holding the object (the reference is the handle's); 0 when it is null.
  HRESULT Hold(ComPtr<IUnknown> object, BridgeHandle& handle) {
    handle = 0;
    if (!object) return S_OK;
    if (handles_.size() >= server_.limits_.maxHandlesPerConnection || next_ == 0) return E_OUTOFMEMORY;
    Held held;
    held.object = std::move(object);
    held.object->QueryInterface(kIidDispatch, held.dispatch.ReceiveVoid());
    handle = next_++;  // wraps to 0 after 2^32 − 1, and then no handle is given any more
    handles_.emplace(handle, std::move(held));
    return S_OK;
  }

  Held* Find(BridgeHandle handle) {
    const auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : &it->second;
  }

  // The frame's handles in the arguments as the objects they name; false for an unknown one.
  bool ResolveArguments(std::vector<Variant>& args) {
    for (Variant& a : args) {
      if (a.Type() != VT_DISPATCH && a.Type() != VT_UNKNOWN) continue;
      const BridgeHandle h = HandleOf(a);
      if (h == 0) {
        a = a.Type() == VT_DISPATCH ? Variant::Dispatch({}) : Variant::Unknown({});
        continue;
      }
      Held* held = Find(h);
      if (!held) return false;
      a = a.Type() == VT_DISPATCH ? Variant::Dispatch(held->dispatch) : Variant::Unknown(held->object);
    }
    return true;
  }

  // A result's object as a new handle of this connection; a value the frames do not carry goes
  // as EMPTY with DISP_E_BADVARTYPE.
  HRESULT ResultForFrame(const Variant& value, Variant& out) {
    if (!FramesCarry(value)) {
      out = Variant();
      return DISP_E_BADVARTYPE;
    }
    if (value.Type() != VT_DISPATCH && value.Type() != VT_UNKNOWN) {
      out = value;
      return S_OK;
    }
    BridgeHandle h = 0;
    const HRESULT hr = Hold(ComPtr<IUnknown>::Share(value.ObjectValue()), h);
    out = HandleVariant(value.Type(), h);
    return hr;
  }

  // Fills the reply; false when the call was deferred (the reply follows when it ends).
  bool Handle(BridgeRequestFrame& q, BridgeReplyFrame& r) {
    if (q.kind == BridgeRequest::CreateInstance) {
      void* object = nullptr;
      r.hr = server_.hooks_.createInstance ? server_.hooks_.createInstance(q.clsid, q.iid, &object)
                                           : MakeHresult(0x80040154);  // REGDB_E_CLASSNOTREG
      if (Succeeded(r.hr)) {
        const HRESULT held = Hold(ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object)), r.handle);
        if (Failed(held)) r.hr = held;
      }
      return true;
    }
    Held* held = Find(q.handle);
    if (!held) {
      r.hr = E_HANDLE;
      return true;
    }
    switch (q.kind) {
      case BridgeRequest::CreateInstance: break;
      case BridgeRequest::QueryInterface: {
        void* object = nullptr;
        r.hr = held->object->QueryInterface(q.iid, &object);
        if (Succeeded(r.hr)) {
          const HRESULT kept = Hold(ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object)), r.handle);
          if (Failed(kept)) r.hr = kept;
        }
        break;
      }
      case BridgeRequest::AddRef:
        if (held->references == 0xFFFFFFFFu) {
          r.hr = E_OUTOFMEMORY;
          break;
        }
        r.count = ++held->references;
        break;
      case BridgeRequest::Release:
        r.count = --held->references;
        if (r.count == 0) handles_.erase(q.handle);  // the object may end here
        break;
      case BridgeRequest::GetTypeInfoCount:
        if (!held->dispatch) r.hr = E_NOINTERFACE;
        else r.hr = held->dispatch->GetTypeInfoCount(&r.count);
        break;
      case BridgeRequest::GetTypeInfo: {
        if (!held->dispatch) {
          r.hr = E_NOINTERFACE;
          break;
        }
        ComPtr<ITypeInfo> info;
        r.hr = held->dispatch->GetTypeInfo(0, 0, info.Receive());
        if (Succeeded(r.hr) && info) {
          r.iid = info->InterfaceId();
          if (server_.hooks_.describe) r.members = server_.hooks_.describe(r.iid);
        }
        break;
      }
      case BridgeRequest::GetIDsOfNames: {
        if (!held->dispatch) {
          r.hr = E_NOINTERFACE;
          break;
        }
        std::vector<std::u16string_view> names(q.names.begin(), q.names.end());
        r.ids.assign(names.size(), kDispIdUnknown);
        r.hr = held->dispatch->GetIDsOfNames(kNullGuid, names.data(), static_cast<std::uint32_t>(names.size()), 0,
                                             r.ids.data());
        break;
      }
      case BridgeRequest::Invoke:
        return Invoke(*held, q, r);
    }
    return true;
  }

  bool Invoke(Held& held, BridgeRequestFrame& q, BridgeReplyFrame& r) {
    if (!held.dispatch) {
      r.hr = E_NOINTERFACE;
      return true;
    }
    if (!ResolveArguments(q.args)) {
      r.hr = E_HANDLE;
      return true;
    }
    DispParams params{q.args.data(), static_cast<std::uint32_t>(q.args.size()), q.named.data(),
                      static_cast<std::uint32_t>(q.named.size())};
    Variant result;
    std::uint32_t argError = 0;
    // The member's own result and error information, not DISP_E_EXCEPTION: the client sees
    // the interface's GUID beside the source and the message.
    std::optional<ErrorInfo> earlier = TakeErrorInfo();
    std::unique_ptr<DeferredCall> deferred;
    {
      CallDeferralScope scope;
      ComPtr<IDispatch> target = held.dispatch;  // the call may release the handle's object
      r.hr = target->Invoke(q.dispid, kNullGuid, 0, q.flags, &params, &result, nullptr, &argError);
      deferred = scope.Take();
    }
    std::optional<ErrorInfo> error = TakeErrorInfo();
    SetErrorInfo(std::move(earlier));
    if (deferred) {
      Park(std::move(deferred), q.kind);
      return false;
    }
    r.count = argError;
    if (Failed(r.hr)) r.error = std::move(error);
    const HRESULT converted = ResultForFrame(result, r.result);
    if (Failed(converted) && Succeeded(r.hr)) r.hr = converted;
    return true;
  }

  void Park(std::unique_ptr<DeferredCall> call, BridgeRequest kind) {
    parked_ = std::move(call);
    UpdateInterest();
    parked_->OnDone([this, kind, alive = alive_](HRESULT hr, const Variant& value, const std::optional<ErrorInfo>& error) {
      if (!*alive) return;
      BridgeReplyFrame reply;
      reply.kind = kind;
      reply.hr = hr;
      if (Failed(hr)) reply.error = error;
      const HRESULT converted = ResultForFrame(value, reply.result);
      if (Failed(converted) && Succeeded(hr)) reply.hr = converted;
      Queue(reply);
      // The call that ends here goes once its own callback has returned.
      server_.loop_.post([this, alive] {
        if (!*alive) return;
        parked_.reset();
        if (!Flush()) return server_.Close(this);
        UpdateInterest();
      });
    });
  }

  BridgeServer& server_;
  std::unique_ptr<platform::WatchedSocket> socket_;
  std::vector<std::uint8_t> in_;
  std::vector<std::uint8_t> out_;
  std::size_t outAt_ = 0;
  std::map<BridgeHandle, Held> handles_;
  BridgeHandle next_ = 1;
  std::unique_ptr<DeferredCall> parked_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

BridgeServer::BridgeServer(platform::EventLoop& loop, Hooks hooks, BridgeLimits limits)
    : loop_(loop), hooks_(std::move(hooks)), limits_(limits), self_(std::make_shared<BridgeServer*>(this)) {}

BridgeServer::~BridgeServer() { Stop(); }

std::optional<std::string> BridgeServer::Listen(const std::filesystem::path& path) {
  Stop();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return "the socket path is too long: " + text;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return std::string("no socket: ") + std::strerror(errno);
  ::unlink(text.c_str());
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return "cannot bind " + text + ": " + std::strerror(errno);
  if (::chmod(text.c_str(), 0600) != 0 || ::listen(fd.get(), 64) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(text.c_str());
    return "cannot listen on " + text + ": " + why;
  }
  path_ = path;
  listenFd_ = fd.release();
  listenWatch_ = loop_.watchFd(listenFd_, platform::IoReady::Read, [this](platform::IoReady) { AcceptPending(); });
  return std::nullopt;
}

void BridgeServer::AcceptPending() {
  for (int n = 0; n < 16; ++n) {
    platform::UniqueFd fd(::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;
    bool known = false;
    const uid_t uid = PeerUid(fd.get(), known);
    const bool accepted = known && (hooks_.acceptPeer ? hooks_.acceptPeer(uid) : uid == ::geteuid());
    if (!accepted) {
      LogBridge("a peer of user " + std::to_string(uid) + " was refused");
      continue;  // closed before anything is read
    }
    if (connections_.size() >= limits_.maxConnections) continue;  // full: the newcomer goes
    auto connection = std::make_unique<Connection>(*this, std::move(fd));
    Connection* key = connection.get();
    connections_.emplace(key, std::move(connection));
  }
}

void BridgeServer::Close(Connection* connection) {
  const auto it = connections_.find(connection);
  if (it == connections_.end()) return;
  std::unique_ptr<Connection> owned = std::move(it->second);
  connections_.erase(it);
  owned->Shut();  // its handles go now; the object itself once its callback has returned
  closed_.push_back(std::move(owned));
  loop_.post([weak = std::weak_ptr<BridgeServer*>(self_)] {
    if (auto self = weak.lock()) (*self)->closed_.clear();
  });
}

void BridgeServer::Stop() {
  for (auto& [key, connection] : connections_) connection->FinalizeParked();
  connections_.clear();
  closed_.clear();
  if (listenFd_ >= 0) {
    loop_.unwatchFd(listenWatch_);
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(path_.c_str());
  }
}

std::size_t BridgeServer::HandleCount() const {
  return SumOver(connections_, [](const auto& c) { return c.Handles(); });
}

std::size_t BridgeServer::BufferedBytes() const {
  return SumOver(connections_, [](const auto& c) { return c.Buffered(); });
}

std::size_t BridgeServer::ParkedCount() const {
  return SumOver(connections_, [](const auto& c) { return c.Parked() ? std::size_t{1} : std::size_t{0}; });
}

}  // namespace orbel::com
