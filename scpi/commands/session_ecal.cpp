#include "scpi/commands/session_ecal.h"

#include "calkit/ecal_front_end.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

TECal* FindSessionECal(const CScpiParser& parser) {
  return FindSessionECalOf(parser.Context());
}

TECal& SessionECal(const CScpiParser& parser) { return RequireECal(FindSessionECal(parser)); }

}  // namespace orbel
