/*
 * Opens the Correction family in the handler table and sets no handlers.
 */
#include "scpi/command_handlers.h"

namespace orbel {

void RegisterCorrectionCommands(CommandHandlerTable& table) { table.BeginFamily(CommandFamily::Correction); }

}  // namespace orbel
