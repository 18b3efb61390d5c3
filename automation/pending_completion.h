#pragma once
// PendingCompletion: what an automation member that waits gives its caller in place of a
// nested message-pumping wait. It holds the member's condition, tested again after the events
// its owner relays and at least every slice, and a continuation that produces the member's
// result. It ends once:
// - when the condition no longer holds: the continuation runs under the error convention of
//   the member's interface and gives the result code, the value and the error information;
// - when its caller goes away (Cancel): no result; `dropped` ends what the member started for
//   this caller only (a measurement of its own);
// - at shut-down: 0x80040200 with the description "Finalized", as every wait of the program.
// The wait itself is the one form the SCPI connections park on (foundation/waits/pending_wait.h).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/waits/pending_wait.h"
#include "platform/com/error_info.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"

namespace orbel::automation {

struct MemberOutcome {
  com::HRESULT hr = com::S_OK;
  com::Variant value;
  std::optional<com::ErrorInfo> error;
};

class PendingCompletion {
public:
  using Finish = std::function<com::HRESULT(com::Variant* value)>;
  static constexpr std::chrono::milliseconds kSlice{10};

  // `pending` holds while the member still waits; it has been found to hold now.
  PendingCompletion(const com::Guid& iid, std::function<bool()> pending, Finish finish,
                    std::function<void()> dropped = {}, std::u16string_view progId = {});
  PendingCompletion(const PendingCompletion&) = delete;
  PendingCompletion& operator=(const PendingCompletion&) = delete;
  // Going away while pending is the caller going away.
  ~PendingCompletion();

  bool Done() const { return outcome_.has_value(); }
  bool Cancelled() const { return cancelled_; }
  // The member's result once Done().
  const MemberOutcome& Outcome() const { return *outcome_; }
  // Runs once with the result (the bridge sends its reply here); at once when already done.
  void OnDone(std::function<void(const MemberOutcome&)> reply);

  void Recheck() { wait_.Recheck(); }
  void PostRecheck() { wait_.PostRecheck(); }
  void Cancel();
  // Ends it now as the shut-down does: 0x80040200 "Finalized" (the bridge's last answer).
  void Finalize();

private:
  void End(WaitEnd how);
  bool finalizing_ = false;

  com::Guid iid_;
  std::u16string progId_;
  Finish finish_;
  std::function<void()> dropped_;
  std::function<void(const MemberOutcome&)> reply_;
  std::optional<MemberOutcome> outcome_;
  bool cancelled_ = false;
  TPendingWait wait_{kSlice};
};

// How a waiting member returns its completion: the outcome at once when it has ended; else to
// a remote caller that parks (platform/com/call_deferral.h), with S_OK now and the reply when
// it ends; else, for an in-process caller that cannot park, a local wait on the loop.
com::HRESULT ReturnPending(std::unique_ptr<PendingCompletion> completion, com::Variant* result);

// A waiting member without a result: its checks and start (make) under the node's guard, so a
// refused start fails at once, then its completion returned.
template <class Node, class Make>
com::HRESULT RunWaitingMember(const Node& node, Make&& make) {
  std::unique_ptr<PendingCompletion> completion;
  const com::HRESULT hr = node.Guard([&] {
    completion = make();
    return com::S_OK;
  });
  if (com::Failed(hr)) return hr;
  return ReturnPending(std::move(completion), nullptr);
}

}  // namespace orbel::automation
