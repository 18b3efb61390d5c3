#pragma once
// A C++ client of the automation bridge as another program writes it from the frames'
// description: activation, objects by handle, calls by name. Each call waits for its reply,
// or is sent and answered later (a member that waits).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/bridge_client.h"

namespace orbel::test {

struct RemoteResult {
  com::HRESULT hr = com::RPC_E_DISCONNECTED;
  com::Variant value;
  std::optional<com::ErrorInfo> error;
  std::uint32_t argError = 0;
};

class AutomationClient {
public:
  explicit AutomationClient(com::BridgeConnection connection) : connection_(std::move(connection)) {}

  // Activation by ProgID: the CLSID from the registry, then the live server or a started one.
  static std::optional<AutomationClient> Activate(const std::string& progId, com::HRESULT& hr, std::string& why,
                                                  const com::ActivationSettings& settings = {});
  static std::optional<AutomationClient> ConnectClass(const com::Guid& clsid, com::HRESULT& hr, std::string& why,
                                                      const com::ActivationSettings& settings = {});

  void SetIdle(std::function<void()> idle) { connection_.SetIdle(std::move(idle)); }
  bool Open() const { return connection_.Open(); }
  int Fd() const { return connection_.Fd(); }

  // A new object of the class as IDispatch: its handle, or 0 with the reason in hr.
  com::BridgeHandle Create(const com::Guid& clsid, com::HRESULT* hr = nullptr);
  // A property get (or a method that returns a value) by name, arguments in the caller's order.
  RemoteResult Get(com::BridgeHandle object, const std::u16string& name, std::vector<com::Variant> args = {});
  RemoteResult Method(com::BridgeHandle object, const std::u16string& name, std::vector<com::Variant> args = {});
  RemoteResult Invoke(com::BridgeHandle object, const std::u16string& name, std::uint16_t flags,
                      std::vector<com::Variant> args);
  // The two halves of Invoke: Start sends the call (nothing when it went out, else the failure:
  // an unknown name, a broken connection); Finish waits at most `timeout` for its reply.
  std::optional<RemoteResult> Start(com::BridgeHandle object, const std::u16string& name, std::uint16_t flags,
                                    std::vector<com::Variant> args = {});
  RemoteResult Finish(std::chrono::milliseconds timeout = std::chrono::minutes(10));
  // The handle a result names (0 for none).
  static com::BridgeHandle ObjectOf(const RemoteResult& r) {
    return r.value.Type() == com::VT_DISPATCH || r.value.Type() == com::VT_UNKNOWN ? com::HandleOf(r.value) : 0;
  }
  // AddRef and Release: the count left, or the failure.
  com::HRESULT AddRef(com::BridgeHandle object, std::uint32_t* count = nullptr) {
    return Count(com::BridgeRequest::AddRef, object, count);
  }
  com::HRESULT Release(com::BridgeHandle object, std::uint32_t* count = nullptr) {
    return Count(com::BridgeRequest::Release, object, count);
  }

  std::optional<com::BridgeReplyFrame> Raw(const com::BridgeRequestFrame& request) {
    return connection_.Call(request);
  }
  com::BridgeConnection& Connection() { return connection_; }

private:
  com::HRESULT Count(com::BridgeRequest kind, com::BridgeHandle object, std::uint32_t* count);
  com::BridgeConnection connection_;
};

}  // namespace orbel::test
