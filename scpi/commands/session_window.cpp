#include "scpi/commands/session_window.h"

#include "app/main_window_services.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

MainWindowServices& SessionWindow(const CScpiParser& parser) { return WindowOf(parser.Context()); }

}  // namespace orbel
