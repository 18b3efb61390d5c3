#include "scpi/commands/session_analyzer.h"

#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

TAnalyzer* SessionAnalyzer(const CScpiParser& parser) { return SessionAnalyzer(parser.Context()); }

TAnalyzer& RequiredSessionAnalyzer(const CScpiParser& parser) { return RequiredSessionAnalyzer(parser.Context()); }

const AnalyzerStateKeys& SessionStateKeys(const CScpiParser& parser) { return SessionStateKeys(parser.Context()); }

void ChangeSession(const CScpiParser& parser, const std::function<void(TAnalyzer&)>& change) {
  ChangeSession(parser.Context(), change);
}

bool SessionTouchLoadFrequency(const CScpiParser& parser) {
  const TAnalyzer* analyzer = SessionAnalyzer(parser);
  return analyzer && analyzer->TouchLoadFrequency();
}

void PresetSession(const CScpiParser& parser) { PresetSession(parser.Context()); }
void ResetSession(const CScpiParser& parser) { ResetSession(parser.Context()); }

bool RecallSessionState(const CScpiParser& parser, const std::string& path) {
  return RecallSessionState(parser.Context(), path);
}

void SaveSessionState(const CScpiParser& parser, const std::string& path) { SaveSessionState(parser.Context(), path); }

}  // namespace orbel
