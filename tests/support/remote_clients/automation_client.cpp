/*
 * Calls by name become bridge frames here. Activation turns a ProgID into a class and a
 * connection; Create then yields a handle, and Invoke looks up the member's id and calls it in two
 * steps, Start and Finish. Where no reply arrives, the result is RPC_E_DISCONNECTED, either from
 * RemoteResult's default or set explicitly.
 */
#include "support/remote_clients/automation_client.h"

#include <iterator>

namespace orbel::test {

std::optional<AutomationClient> AutomationClient::Activate(const std::string& progId, com::HRESULT& hr,
                                                           std::string& why, const com::ActivationSettings& settings) {
  const std::optional<com::Guid> clsid = com::ClsidFromProgId(progId);
  if (!clsid) {
    hr = com::REGDB_E_CLASSNOTREG;
    why = progId + " is not registered";
    return std::nullopt;
  }
  return ConnectClass(*clsid, hr, why, settings);
}

std::optional<AutomationClient> AutomationClient::ConnectClass(const com::Guid& clsid, com::HRESULT& hr,
                                                               std::string& why,
                                                               const com::ActivationSettings& settings) {
  com::Activation a = com::ConnectToClass(clsid, settings);
  hr = a.hr;
  why = a.why;
  // By now hr and why are filled in, so the caller can tell the reason from them when nothing is
  // returned.
  if (!a.connection) return std::nullopt;
  return AutomationClient(std::move(*a.connection));
}

com::BridgeHandle AutomationClient::Create(const com::Guid& clsid, com::HRESULT* hr) {
  com::BridgeRequestFrame q;
  q.kind = com::BridgeRequest::CreateInstance;
  q.clsid = clsid;
  // The object is asked for as IDispatch because Start reaches members through GetIDsOfNames and
  // Invoke.
  q.iid = com::kIidDispatch;
  const auto r = connection_.Call(q);
  if (hr) *hr = r ? r->hr : com::RPC_E_DISCONNECTED;
  return r && com::Succeeded(r->hr) ? r->handle : 0;
}

RemoteResult AutomationClient::Invoke(com::BridgeHandle object, const std::u16string& name, std::uint16_t flags,
                                      std::vector<com::Variant> args) {
  // A value from Start means the call did not go out. Finish must not run then, as it would wait
  // for a reply to a call that was not made.
  if (auto failed = Start(object, name, flags, std::move(args))) return *failed;
  return Finish();
}

// The name lookup waits for its reply; the Invoke frame is just sent. The caller can therefore do
// other work while the member runs and collect the reply later with Finish.
std::optional<RemoteResult> AutomationClient::Start(com::BridgeHandle object, const std::u16string& name,
                                                    std::uint16_t flags, std::vector<com::Variant> args) {
  RemoteResult failed;
  com::BridgeRequestFrame ids;
  ids.kind = com::BridgeRequest::GetIDsOfNames;
  ids.handle = object;
  ids.names = {name};
  const auto found = connection_.Call(ids);
  if (!found) return failed;
  if (com::Failed(found->hr) || found->ids.size() != 1) {
    failed.hr = found->hr;
    return failed;
  }
  com::BridgeRequestFrame q;
  q.kind = com::BridgeRequest::Invoke;
  q.handle = object;
  q.dispid = found->ids[0];
  q.flags = flags;
  // IDispatch takes arguments last first, so the caller's (1, 2, 3) is sent as 3, 2, 1.
  q.args.assign(std::make_move_iterator(args.rbegin()), std::make_move_iterator(args.rend()));
  if (!connection_.Send(q)) return failed;
  return std::nullopt;
}

RemoteResult AutomationClient::Finish(std::chrono::milliseconds timeout) {
  RemoteResult result;
  // The reply is asked for by request kind, with no object or member named.
  const auto r = connection_.Receive(com::BridgeRequest::Invoke, timeout);
  if (!r) return result;
  result.hr = r->hr;
  result.value = r->result;
  result.error = r->error;
  result.argError = r->count;
  return result;
}

RemoteResult AutomationClient::Get(com::BridgeHandle object, const std::u16string& name, std::vector<com::Variant> args) {
  // Both flags are set so that one call serves a property get and a method that returns a value.
  return Invoke(object, name, com::kDispatchPropertyGet | com::kDispatchMethod, std::move(args));
}

RemoteResult AutomationClient::Method(com::BridgeHandle object, const std::u16string& name,
                                      std::vector<com::Variant> args) {
  return Invoke(object, name, com::kDispatchMethod, std::move(args));
}

com::HRESULT AutomationClient::Count(com::BridgeRequest kind, com::BridgeHandle object, std::uint32_t* count) {
  com::BridgeRequestFrame q;
  q.kind = kind;
  q.handle = object;
  const auto r = connection_.Call(q);
  // Without a reply, *count keeps the value the caller gave it.
  if (r && count) *count = r->count;
  return r ? r->hr : com::RPC_E_DISCONNECTED;
}

}  // namespace orbel::test
