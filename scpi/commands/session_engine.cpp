#include "scpi/commands/session_engine.h"

#include "instrument/session_operations.h"
#include "scpi/parser/scpi_parser.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

TScanner* FindSessionEngine(const CScpiParser& parser) { return SessionScanner(parser.Context()); }

TScanner& SessionEngine(const CScpiParser& parser) { return RequiredSessionScanner(parser.Context()); }

const TScannerSettings& SessionEngineSettings(const CScpiParser& parser) { return SessionEngine(parser).Settings(); }
const TScannerPowerTrip& SessionEnginePowerTrip(const CScpiParser& parser) { return SessionEngine(parser).PowerTrip(); }

}  // namespace orbel
