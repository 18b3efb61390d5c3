/*
 * Builds the one table that leads from a command id to its handler and rejects wrong registrations
 * while doing so. The first call of CommandHandlers makes BuildHandlers pass a single table
 * through the families' registration functions; each opens its family and then sets its rows. Set
 * compares every row with the open family, so a misplaced row stops the build with an exception
 * instead of dispatching wrongly. Later callers get the finished table as const.
 */
#include "scpi/commands/command_handlers.h"

#include <stdexcept>
#include <string>

namespace orbel {

void CommandHandlerTable::BeginFamily(CommandFamily family) {
  family_ = family;
  familyOpen_ = true;
}

void CommandHandlerTable::Set(CommandId id, CommandHandler handler) {
  const std::string pattern(CommandPattern(id));
  if (!familyOpen_) throw std::logic_error("handler of " + pattern + " set outside a family's registration");
  if (!handler) throw std::logic_error("null handler for " + pattern);
  const CommandFamily family = CommandRowOf(id).family;
  if (family != family_)
    throw std::logic_error(pattern + " belongs to the family " + kCommandFamilyNames[static_cast<std::size_t>(family)] +
                           ", not " + kCommandFamilyNames[static_cast<std::size_t>(family_)]);
  // A null slot means not registered, which works because the array starts zero-initialised.
  CommandHandler& slot = handlers_[static_cast<std::size_t>(id)];
  if (slot) throw std::logic_error(pattern + " is registered twice");
  slot = handler;
}

void CommandHandlerTable::Replace(CommandId id, CommandHandler handler) { handlers_[static_cast<std::size_t>(id)] = handler; }

namespace {

// The one list of families. A family added later adds its registration call here.
CommandHandlerTable BuildHandlers() {
  CommandHandlerTable table;
  RegisterAdapterCommands(table);
  RegisterAnalysisCommands(table);
  RegisterCalculateCommands(table);
  RegisterCalkitCommands(table);
  RegisterCoefficientCommands(table);
  RegisterCollectCommands(table);
  RegisterCommonTriggerCommands(table);
  RegisterCorrectionCommands(table);
  RegisterDisplayCommands(table);
  RegisterEcalCommands(table);
  RegisterFixtureCommands(table);
  RegisterFormatCommands(table);
  RegisterLimitCommands(table);
  RegisterMarkerCommands(table);
  RegisterMixerCommands(table);
  RegisterMmemoryCommands(table);
  RegisterOffsetCommands(table);
  RegisterServiceCommands(table);
  RegisterSourceCommands(table);
  RegisterStandardDataCommands(table);
  RegisterStatusCommands(table);
  RegisterStatusRegisterCommands(table);
  RegisterSweepCommands(table);
  RegisterSystemCommands(table);
  RegisterTransformCommands(table);
  return table;
}

}  // namespace

const CommandHandlerTable& CommandHandlers() {
  // A local static is initialised once even when threads race to the first call. If a registration
  // throws, the table stays unbuilt and the next call tries again.
  static const CommandHandlerTable table = BuildHandlers();
  return table;
}

}  // namespace orbel
