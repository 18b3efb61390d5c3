#pragma once
// One connection of a session, in process: a parser over every command handler on the
// session's context, its replies gathered in one string.
#include <string>
#include <string_view>

#include "instrument/analyzer_context.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel::test {

struct SessionConnection {
  explicit SessionConnection(const AnalyzerContext& context) : parser(CommandHandlers()) {
    parser.SetContext(&context);
    parser.SetOutputCallback([this](std::string_view r) { replies += r; });
  }
  SessionConnection(const SessionConnection&) = delete;
  SessionConnection& operator=(const SessionConnection&) = delete;

  CScpiParser parser;
  std::string replies;
};

}  // namespace orbel::test
