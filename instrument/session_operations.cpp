/*
 * Finds the engine, channels, analyzer and other parts that a front end works on, starting from a
 * context pointer that may be null, and runs the common operations on them. A missing part is
 * handled in one of three ways: the installed one is used, null is returned, or an error is
 * raised. The operations go through these lookups and not through the context's fields, so they
 * all follow the same choice.
 */
#include "instrument/session_operations.h"

#include "calkit/ecal_front_end.h"
#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/state_keys.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/channel/channel_store.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/trigger_operations.h"

namespace orbel {

TScanner* SessionScanner(const AnalyzerContext* context) {
  // Once the context has an engine holder its answer is final: a null from Engine() is returned
  // and the installed scanner is not tried.
  if (context && context->engine) return context->engine->Engine();
  // A front end composed without a session (a parser or automation object of a tool or test)
  // has nobody above it to hand it the engine: it keeps reaching the installed one.
  return InstalledScanner();
}

// Checks only that an engine exists, not that it is Ready(); SessionReady tests both.
TScanner& RequiredSessionScanner(const AnalyzerContext* context) {
  TScanner* scanner = SessionScanner(context);
  if (!scanner) throw AnalyzerNotReady();
  return *scanner;
}

ChannelViews& SessionChannels(const AnalyzerContext* context) {
  // The context's own windows come before its analyzer, so a context that has both works on the
  // windows.
  if (context && context->channels) return *context->channels;
  if (context && context->analyzer) return *context->analyzer;
  // As for the engine: a front end without a session keeps reaching the installed windows.
  return InstalledChannelViews();
}

TChannelStore& SessionChannelStore(const AnalyzerContext* context) {
  if (!context || !context->channelStore) throw NoChannelRegisters();
  return *context->channelStore;
}

TPowerMeter* SessionPowerMeter(const AnalyzerContext* context) {
  // Only a null context leads to the installed meter; a context whose powerMeter is null gives
  // null.
  return context ? context->powerMeter : InstalledPowerMeter();
}

TECal* FindSessionECalOf(const AnalyzerContext* context) {
  return context ? context->ecal : nullptr;
}

bool SessionReady(const AnalyzerContext* context) {
  const TScanner* scanner = SessionScanner(context);
  return scanner && scanner->Ready();
}

void ExecuteSessionOffsetAdjust(const AnalyzerContext* context, int channel) {
  if (!SessionReady(context)) return;
  GetChannel(SessionChannels(context), channel).ExecuteOffsetAdjust();
}

void AbortSessionSweeps(const AnalyzerContext* context) {
  AbortSweeps(SessionScanner(context), SessionChannels(context));
}

TAnalyzer* SessionAnalyzer(const AnalyzerContext* context) { return context ? context->analyzer : nullptr; }

TAnalyzer& RequiredSessionAnalyzer(const AnalyzerContext* context) {
  TAnalyzer* analyzer = SessionAnalyzer(context);
  if (!analyzer) throw MainWindowMissing();
  return *analyzer;
}

const AnalyzerStateKeys& SessionStateKeys(const AnalyzerContext* context) {
  // Static because a reference to it is returned and must outlive the call.
  static const AnalyzerStateKeys defaults;
  const TAnalyzer* analyzer = SessionAnalyzer(context);
  return analyzer ? analyzer->StateKeys() : defaults;
}

void ChangeSession(const AnalyzerContext* context, const std::function<void(TAnalyzer&)>& change) {
  // Without an analyzer the callback is not called at all, so its side effects do not happen
  // either.
  if (TAnalyzer* analyzer = SessionAnalyzer(context)) change(*analyzer);
}

void PresetSession(const AnalyzerContext* context) {
  if (TAnalyzer* analyzer = SessionAnalyzer(context)) analyzer->Preset();
}

void ResetSession(const AnalyzerContext* context) {
  PresetSession(context);
  // The hold comes last so that it acts on the channels as the preset leaves them. It also runs
  // without an analyzer, when the preset does nothing.
  HoldChannelsInUse(SessionChannels(context));
}

bool RecallSessionState(const AnalyzerContext* context, const std::string& path) {
  TAnalyzer* analyzer = SessionAnalyzer(context);
  // False also stands for a session without an analyzer, so the caller cannot tell that from a
  // file that was not found.
  return analyzer && analyzer->RecallRemoteState(path);
}

void SaveSessionState(const AnalyzerContext* context, const std::string& path) {
  // Returns quietly without an analyzer; a caller that must report this uses
  // RequiredSessionAnalyzer.
  if (TAnalyzer* analyzer = SessionAnalyzer(context)) analyzer->SaveRemoteState(path);
}

}  // namespace orbel
