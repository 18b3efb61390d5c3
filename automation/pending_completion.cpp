#include "automation/pending_completion.h"

#include <utility>

#include "automation/com_errors.h"
#include "foundation/errors.h"
#include "foundation/waits/waits.h"
#include "platform/com/call_deferral.h"
#include "platform/event_loop.h"

namespace orbel::automation {

PendingCompletion::PendingCompletion(const com::Guid& iid, std::function<bool()> pending, Finish finish,
                                     std::function<void()> dropped, std::u16string_view progId)
    : iid_(iid), progId_(progId), finish_(std::move(finish)), dropped_(std::move(dropped)) {
  if (IsFinalizing() || pending())
    wait_.Park(std::move(pending), [this](WaitEnd how) { End(how); });
  else
    End(WaitEnd::Held);  // nothing to wait for: the result is there at once
}

PendingCompletion::~PendingCompletion() { Cancel(); }

void PendingCompletion::OnDone(std::function<void(const MemberOutcome&)> reply) {
  if (outcome_) {
    if (reply) reply(*outcome_);
    return;
  }
  reply_ = std::move(reply);
}

void PendingCompletion::Cancel() {
  if (outcome_ || cancelled_) return;
  cancelled_ = true;
  wait_.Abort();
}

void PendingCompletion::Finalize() {
  if (outcome_ || cancelled_) return;
  finalizing_ = true;
  wait_.Abort();
}

void PendingCompletion::End(WaitEnd how) {
  if (how == WaitEnd::Aborted && finalizing_) how = WaitEnd::Finalized;
  if (how == WaitEnd::Aborted) {
    reply_ = {};
    if (std::function<void()> dropped = std::exchange(dropped_, {})) {
      try {
        dropped();
      } catch (...) {
        // Nobody waits for this call any more: what its end-of-call step raised has no reader.
      }
    }
    return;
  }
  // The member's own error information, not what an earlier call left on the thread.
  std::optional<com::ErrorInfo> earlier = com::TakeErrorInfo();
  MemberOutcome outcome;
  outcome.hr = GuardMember(
      iid_,
      [&]() -> com::HRESULT {
        if (how == WaitEnd::Finalized) throw Finalized();
        return finish_(&outcome.value);
      },
      progId_);
  outcome.error = com::TakeErrorInfo();
  com::SetErrorInfo(std::move(earlier));
  outcome_ = std::move(outcome);
  if (std::function<void(const MemberOutcome&)> reply = std::exchange(reply_, {})) reply(*outcome_);
}

namespace {

// The completion as the bridge holds it while its connection is parked.
class DeferredCompletion final : public com::DeferredCall {
public:
  explicit DeferredCompletion(std::unique_ptr<PendingCompletion> completion) : completion_(std::move(completion)) {}
  void OnDone(Reply reply) override {
    completion_->OnDone([reply = std::move(reply)](const MemberOutcome& o) { reply(o.hr, o.value, o.error); });
  }
  void Finalize() override { completion_->Finalize(); }

private:
  std::unique_ptr<PendingCompletion> completion_;  // its end drops the call: the caller left
};

com::HRESULT OutcomeOf(const PendingCompletion& completion, com::Variant* result) {
  const MemberOutcome& outcome = completion.Outcome();
  if (result) *result = outcome.value;
  com::SetErrorInfo(outcome.error);
  return outcome.hr;
}

}  // namespace

com::HRESULT ReturnPending(std::unique_ptr<PendingCompletion> completion, com::Variant* result) {
  PendingCompletion* pending = completion.get();
  if (pending->Done()) return OutcomeOf(*pending, result);
  std::unique_ptr<com::DeferredCall> call = std::make_unique<DeferredCompletion>(std::move(completion));
  if (com::DeferCurrentCall(call)) return com::S_OK;
  // No caller that parks: an in-process caller waits here, as local waits may.
  while (!pending->Done()) platform::mainLoop().processEvents(PendingCompletion::kSlice);
  return OutcomeOf(*pending, result);
}

}  // namespace orbel::automation
