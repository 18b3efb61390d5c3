/*
 * Keeps the open scopes of each thread as a stack linked through outer_, whose top receives a
 * deferred call. Scopes must close in reverse order of opening, since a destructor puts back the
 * scope it found.
 */
#include "platform/com/call_deferral.h"

namespace orbel::com {
namespace {

CallDeferralScope*& InnermostDeferralScope() {
  thread_local CallDeferralScope* scope = nullptr;
  return scope;
}

}  // namespace

CallDeferralScope::CallDeferralScope() : outer_(InnermostDeferralScope()) { InnermostDeferralScope() = this; }

CallDeferralScope::~CallDeferralScope() { InnermostDeferralScope() = outer_; }

bool DeferCurrentCall(std::unique_ptr<DeferredCall>& call) {
  CallDeferralScope* scope = InnermostDeferralScope();
  if (!scope || scope->deferred_ || !call) return false;
  scope->deferred_ = std::move(call);
  return true;
}

}  // namespace orbel::com
