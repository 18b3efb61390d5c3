#include "scpi/command_handlers.h"

namespace orbel {

namespace {

// The one list of families. A family added later adds its registration call here.
CommandHandlerTable BuildHandlers() {
  CommandHandlerTable table;
  RegisterCommonTriggerCommands(table);
  RegisterFormatCommands(table);
  RegisterStatusCommands(table);
  RegisterStatusRegisterCommands(table);
  return table;
}

}  // namespace

const CommandHandlerTable& CommandHandlers() {
  static const CommandHandlerTable table = BuildHandlers();
  return table;
}

}  // namespace orbel
