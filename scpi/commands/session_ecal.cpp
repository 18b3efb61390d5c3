#include "scpi/commands/session_ecal.h"

#include "calkit/ecal_front_end.h"
#include "instrument/analyzer_context.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

TECal* FindSessionECal(const CScpiParser& parser) {
  const AnalyzerContext* context = parser.Context();
  if (context && context->ecal) return context->ecal;
  return InstalledECal();
}

TECal& SessionECal(const CScpiParser& parser) { return RequireECal(FindSessionECal(parser)); }

}  // namespace orbel
