#include "scpi/commands/session_service.h"

#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

ServiceAccess& SessionService(const CScpiParser& parser) {
  const AnalyzerContext* context = parser.Context();
  return ServiceOrStandIn(context ? context->service : nullptr);
}

}  // namespace orbel
