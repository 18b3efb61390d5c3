#pragma once
// Dispatch of the executor: one handler per command id. Each command family fills its ids in
// one registration function; the list of families is in command_families.cpp. An id without
// a handler answers 200 naming its command, unless its row is marked as having no effect.
#include <array>

#include "scpi/header_matching.h"
#include "scpi/parameters.h"

namespace orbel {

class CScpiParser;

using CommandHandler = void (*)(CScpiParser& parser, const ParsedParameters& parameters,
                                const HeaderSuffixes& suffixes);

class CommandHandlerTable {
public:
  void Set(CommandId id, CommandHandler handler) { handlers_[static_cast<std::size_t>(id)] = handler; }
  CommandHandler Get(CommandId id) const { return handlers_[static_cast<std::size_t>(id)]; }

private:
  std::array<CommandHandler, kCommandCount> handlers_{};
};

// Every family's handlers, registered once per process.
const CommandHandlerTable& CommandHandlers();

// The registration functions of the families built so far.
void RegisterCommonTriggerCommands(CommandHandlerTable& table);
void RegisterFormatCommands(CommandHandlerTable& table);
void RegisterStatusCommands(CommandHandlerTable& table);
void RegisterStatusRegisterCommands(CommandHandlerTable& table);

}  // namespace orbel
