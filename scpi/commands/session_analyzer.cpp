#include "scpi/commands/session_analyzer.h"

#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "instrument/state_keys.h"
#include "scpi/parser/scpi_parser.h"
#include "sweep/trigger_operations.h"

namespace orbel {

TAnalyzer* SessionAnalyzer(const CScpiParser& parser) {
  const AnalyzerContext* context = parser.Context();
  return context ? context->analyzer : nullptr;
}

TAnalyzer& RequiredSessionAnalyzer(const CScpiParser& parser) {
  TAnalyzer* analyzer = SessionAnalyzer(parser);
  if (!analyzer) throw MainWindowMissing();
  return *analyzer;
}

const AnalyzerStateKeys& SessionStateKeys(const CScpiParser& parser) {
  static const AnalyzerStateKeys defaults;
  const TAnalyzer* analyzer = SessionAnalyzer(parser);
  return analyzer ? analyzer->StateKeys() : defaults;
}

void ChangeSession(const CScpiParser& parser, const std::function<void(TAnalyzer&)>& change) {
  if (TAnalyzer* analyzer = SessionAnalyzer(parser)) change(*analyzer);
}

bool SessionTouchLoadFrequency(const CScpiParser& parser) {
  const TAnalyzer* analyzer = SessionAnalyzer(parser);
  return analyzer && analyzer->TouchLoadFrequency();
}

void PresetSession(const CScpiParser& parser) {
  if (TAnalyzer* analyzer = SessionAnalyzer(parser)) analyzer->Preset();
}

void ResetSession(const CScpiParser& parser) {
  PresetSession(parser);
  HoldChannelsInUse(SessionChannels(parser.Context()));
}

bool RecallSessionState(const CScpiParser& parser, const std::string& path) {
  TAnalyzer* analyzer = SessionAnalyzer(parser);
  return analyzer && analyzer->RecallRemoteState(path);
}

void SaveSessionState(const CScpiParser& parser, const std::string& path) {
  if (TAnalyzer* analyzer = SessionAnalyzer(parser)) analyzer->SaveRemoteState(path);
}

}  // namespace orbel
