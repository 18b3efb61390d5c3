#pragma once
// Dispatch of the executor: one handler per command id. Each command family fills its ids in
// one registration function; the list of families is in command_families.cpp. An id without
// a handler answers 200 naming its command, unless its row is marked as having no effect.
// The handlers convert parameters and results only: the checks and effects are the operations
// of the folders below, one function for every front end (docs/recipes.md).
#include <array>

#include "scpi/parser/header_matching.h"
#include "scpi/parser/parameters.h"

namespace orbel {

class CScpiParser;

using CommandHandler = void (*)(CScpiParser& parser, const ParsedParameters& parameters,
                                const HeaderSuffixes& suffixes);

class CommandHandlerTable {
public:
  // A registration function opens its own family (the family column of scpi/commands.txt)
  // before it sets rows.
  void BeginFamily(CommandFamily family);
  // Registers a row of the open family. A row registered before, a row of another family, a
  // Set without an open family or a null handler throw std::logic_error.
  void Set(CommandId id, CommandHandler handler);
  // Puts a handler on a row whatever it held, unchecked: tables of tests built over the
  // program's.
  void Replace(CommandId id, CommandHandler handler);
  CommandHandler Get(CommandId id) const { return handlers_[static_cast<std::size_t>(id)]; }

private:
  std::array<CommandHandler, kCommandCount> handlers_{};
  CommandFamily family_{};
  bool familyOpen_ = false;
};

// Every family's handlers, registered once per process.
const CommandHandlerTable& CommandHandlers();

// The registration functions of the families built so far.
void RegisterAdapterCommands(CommandHandlerTable& table);
void RegisterAnalysisCommands(CommandHandlerTable& table);
void RegisterCalculateCommands(CommandHandlerTable& table);
void RegisterCalkitCommands(CommandHandlerTable& table);
void RegisterCoefficientCommands(CommandHandlerTable& table);
void RegisterCollectCommands(CommandHandlerTable& table);
void RegisterCommonTriggerCommands(CommandHandlerTable& table);
void RegisterCorrectionCommands(CommandHandlerTable& table);
void RegisterDisplayCommands(CommandHandlerTable& table);
void RegisterEcalCommands(CommandHandlerTable& table);
void RegisterFixtureCommands(CommandHandlerTable& table);
void RegisterFormatCommands(CommandHandlerTable& table);
void RegisterLimitCommands(CommandHandlerTable& table);
void RegisterMarkerCommands(CommandHandlerTable& table);
void RegisterMixerCommands(CommandHandlerTable& table);
void RegisterMmemoryCommands(CommandHandlerTable& table);
void RegisterOffsetCommands(CommandHandlerTable& table);
void RegisterServiceCommands(CommandHandlerTable& table);
void RegisterSourceCommands(CommandHandlerTable& table);
void RegisterStandardDataCommands(CommandHandlerTable& table);
void RegisterStatusCommands(CommandHandlerTable& table);
void RegisterStatusRegisterCommands(CommandHandlerTable& table);
void RegisterSweepCommands(CommandHandlerTable& table);
void RegisterSystemCommands(CommandHandlerTable& table);
void RegisterTransformCommands(CommandHandlerTable& table);

}  // namespace orbel
