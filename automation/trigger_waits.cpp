/*
 * Builds the completions for a single sweep and for a wait on a trigger state. Each has a watch
 * object, shared by the completion's lambdas, that gathers what the sweep events report. The
 * events only record and post a recheck; the completion's own test then decides whether the wait
 * is over. Because that test also reads the engine directly, a wait can end without any event.
 */
#include "automation/trigger_waits.h"

#include "foundation/errors.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "scpi/commands/sweep_engine_access.h"
#include "scpi/parser/trigger_wait.h"
#include "sweep/sweep_event_listeners.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {

namespace {

// Without a context or its events the subscription is empty and the completion relies on its own
// tests.
SweepEventListeners::Subscription Listen(const AnalyzerContext* context, SweepEventListener listener) {
  if (!context || !context->sweepEvents) return {};
  return context->sweepEvents->Listen(std::move(listener));
}

// Owned by the completion's lambdas, hence the raw pointer back to the completion. Holding the
// subscription here ties the listening to the watch's lifetime.
struct SingleSweepWatch {
  enum class End { None, Complete, Interrupted };
  const AnalyzerContext* context = nullptr;
  int noted = 0;
  End end = End::None;
  PendingCompletion* completion = nullptr;
  SweepEventListeners::Subscription listening;

  bool Pending() {
    if (end != End::None) return false;
    // The engine found anew each test: one that went is a sweep that did not end.
    const TScanner* engine = SessionScanner(context);
    // The count is tested first, since a finished sweep may have left Meas too. With 7 noted, a
    // count of 8 is Complete in whatever state; a count still 7 outside Meas is Interrupted.
    if (engine && engine->CycleCount() != noted) end = End::Complete;
    else if (!engine || engine->SweepState() != TSweepState::Meas) end = End::Interrupted;
    return end == End::None;
  }
  // The first end wins: an interruption reported after completion changes nothing.
  void Ends(End how) {
    if (end != End::None) return;
    end = how;
    if (completion) completion->PostRecheck();
  }
};

struct TriggerStateWatch {
  const AnalyzerContext* context = nullptr;
  TriggerWaitLatch latch;
  PendingCompletion* completion = nullptr;
  SweepEventListeners::Subscription listening;

  // A vanished engine reads as Hold, so the test never dereferences null.
  TriggerState Current() const {
    const TScanner* engine = SessionScanner(context);
    return engine ? TriggerStateOf(engine->SweepState()) : TriggerState::Hold;
  }
};

}  // namespace

std::unique_ptr<PendingCompletion> SingleSweepCompletion(const AnalyzerContext* context, const com::Guid& iid) {
  TScanner& engine = RequiredSessionScanner(context);
  auto watch = std::make_shared<SingleSweepWatch>();
  watch->context = context;
  watch->noted = engine.CycleCount();  // before the trigger: the cycle it starts moves it
  FireManualTrigger(&engine);
  auto completion = std::make_unique<PendingCompletion>(
      iid, [watch] { return watch->Pending(); },
      [watch](com::Variant*) {
        if (watch->end == SingleSweepWatch::End::Interrupted) throw SingleSweepInterrupted();
        return com::S_OK;
      });
  watch->completion = completion.get();
  // An end that came before the subscription is not lost, as it shows in the cycle count or the
  // state.
  if (!completion->Done()) {
    SweepEventListener listener;
    // Captures a raw pointer: a shared_ptr would make the watch own itself through its
    // subscription and never be freed.
    listener.cycleComplete = [w = watch.get()] { w->Ends(SingleSweepWatch::End::Complete); };
    listener.interrupted = [w = watch.get()] { w->Ends(SingleSweepWatch::End::Interrupted); };
    watch->listening = Listen(context, std::move(listener));
  }
  return completion;
}

std::unique_ptr<PendingCompletion> TriggerStateCompletion(const AnalyzerContext* context, const com::Guid& iid,
                                                          std::string_view target) {
  // Parsed before the engine is looked up, so a bad text is reported even when there is no engine.
  const TriggerWaitTarget parsed = ParseTriggerWaitTarget(target);
  // Called only for its throw when no engine exists; the watch finds the engine again at each
  // test.
  RequiredSessionScanner(context);
  auto watch = std::make_shared<TriggerStateWatch>();
  watch->context = context;
  watch->latch.Start(parsed, watch->Current());
  auto completion = std::make_unique<PendingCompletion>(
      iid, [watch] { return !watch->latch.Reached(watch->Current()); }, [](com::Variant*) { return com::S_OK; });
  watch->completion = completion.get();
  if (!completion->Done()) {
    SweepEventListener listener;
    listener.stateChanged = [w = watch.get()](TSweepState state) {
      // The latch must take the state before the recheck is posted, because the recheck asks the
      // latch.
      w->latch.StateChanged(TriggerStateOf(state));
      if (w->completion) w->completion->PostRecheck();
    };
    watch->listening = Listen(context, std::move(listener));
  }
  return completion;
}

}  // namespace orbel::automation
