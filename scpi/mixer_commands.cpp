/*
 * Opens the Mixer family in the handler table and sets no handlers.
 */
#include "scpi/command_handlers.h"

namespace orbel {

void RegisterMixerCommands(CommandHandlerTable& table) { table.BeginFamily(CommandFamily::Mixer); }

}  // namespace orbel
