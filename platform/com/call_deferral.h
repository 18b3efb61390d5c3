#pragma once
// How a member that waits hands its end to a caller that can wait without nesting: while a
// remote caller's Invoke runs, a deferral scope stands open on the thread; the member gives it
// its pending call and returns, and the caller sends the reply when the call ends. A caller
// without a scope (an in-process call) gets no deferral, and the member waits as it would.
#include <functional>
#include <memory>
#include <optional>

#include "platform/com/error_info.h"
#include "platform/com/variant.h"

namespace orbel::com {

class DeferredCall {
public:
  using Reply = std::function<void(HRESULT hr, const Variant& value, const std::optional<ErrorInfo>& error)>;
  virtual ~DeferredCall() = default;  // going away while pending drops the call (the caller left)
  // Runs once with the outcome; at once when the call has ended already.
  virtual void OnDone(Reply reply) = 0;
  // Ends the call now as the program's shut-down ends every wait ("Finalized").
  virtual void Finalize() = 0;
};

class CallDeferralScope {
public:
  CallDeferralScope();
  ~CallDeferralScope();
  CallDeferralScope(const CallDeferralScope&) = delete;
  CallDeferralScope& operator=(const CallDeferralScope&) = delete;
  // What the call deferred, once.
  std::unique_ptr<DeferredCall> Take() { return std::move(deferred_); }

private:
  friend bool DeferCurrentCall(std::unique_ptr<DeferredCall>& call);
  CallDeferralScope* outer_;
  std::unique_ptr<DeferredCall> deferred_;
};

// Hands the call to the innermost open scope; false (call untouched) when none is open or it
// holds a deferral already.
bool DeferCurrentCall(std::unique_ptr<DeferredCall>& call);

}  // namespace orbel::com
