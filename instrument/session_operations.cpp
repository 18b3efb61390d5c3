#include "instrument/session_operations.h"

#include "calkit/ecal_front_end.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_services.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/trigger_operations.h"

namespace orbel {

TScanner* SessionScanner(const AnalyzerContext* context) {
  if (context && context->engine) return context->engine->Engine();
  return InstalledScanner();
}

ChannelViews& SessionChannels(const AnalyzerContext* context) {
  if (context && context->channels) return *context->channels;
  if (context && context->analyzer) return *context->analyzer;
  return InstalledChannelViews();
}

TECal* FindSessionECalOf(const AnalyzerContext* context) {
  return context ? context->ecal : nullptr;
}

bool SessionReady(const AnalyzerContext* context) {
  const TScanner* scanner = SessionScanner(context);
  return scanner && scanner->Ready();
}

void AbortSessionSweeps(const AnalyzerContext* context) {
  AbortSweeps(SessionScanner(context), SessionChannels(context));
}

}  // namespace orbel
