#include "scpi/commands/session_analyzer.h"

#include "app/analyzer_reset.h"
#include "app/main_window_services.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

TAnalyzer* SessionAnalyzer(const CScpiParser& parser) {
  const AnalyzerContext* context = parser.Context();
  return context ? context->analyzer : nullptr;
}

void PresetSession(const CScpiParser& parser) { PresetAnalyzer(SessionAnalyzer(parser)); }

void ResetSession(const CScpiParser& parser) { ResetAnalyzer(SessionAnalyzer(parser)); }

bool RecallSessionState(const CScpiParser& parser, const std::string& path) {
  TAnalyzer* analyzer = SessionAnalyzer(parser);
  if (!analyzer) return RecallAnalyzerState(path);
  return analyzer->RecallState(TAnalyzer::RemoteStatePath(path, ".sta"));
}

void SaveSessionState(const CScpiParser& parser, const std::string& path) {
  TAnalyzer* analyzer = SessionAnalyzer(parser);
  if (!analyzer) return SaveAnalyzerState(path);
  analyzer->SaveState(TAnalyzer::RemoteStatePath(path, ".sta"), analyzer->StateKeys().SaveTypeSelect, false);
}

}  // namespace orbel
