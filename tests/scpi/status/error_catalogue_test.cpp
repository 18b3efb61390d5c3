// Catalogued errors as a SCPI client sees them: raised by a command, read back from the queue
// with the event-status class of their number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {
namespace error_catalogue_test {

// What the replaced command raises; handlers are plain functions.
EAbort (*gRaise)() = nullptr;

TEST(ErrorCatalogue, RaisedErrorsReachTheQueueAsTheClientReadsThem) {
  const struct {
    const char* name;
    EAbort (*error)();
    const char* queued;  // SYST:ERR? without its line feed
    int eventStatus;     // *ESR? after it
  } cases[] = {
      {"standard text", [] { return InvalidPortIndex(); }, "-221,\"Invalid port index\"", 16},
      {"own text, shared number", [] { return PowerSensorError(); }, "-200,\"Power sensor error\"", 16},
      {"capital E kept", [] { return ExecutionErrorCapitalised(); }, "-200,\"Execution Error\"", 16},
      {"bare: the table's text", [] { return BareParameterError(); }, "-220,\"Parameter error\"", 16},
      {"no number: an execution error", [] { return SilentAbort(); }, "-200,\"Execution error\"", 16},
      {"command class", [] { return HeaderSuffixOutOfRange(); }, "-114,\"Header suffix out of range\"", 32},
      {"query class", [] { return QueryNoData(); }, "-403,\"Query error: no data\"", 4},
      {"composed text", [] { return FileNotFound("File not found: a.lct"); }, "-256,\"File not found: a.lct\"", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gRaise = c.error;
    CommandHandlerTable handlers = CommandHandlers();
    handlers.Replace(CommandId::CommonWai,
                     [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { throw gRaise(); });
    CScpiParser parser(handlers);
    std::vector<std::string> responses;
    parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
    parser.ProcessMessage("*WAI");
    parser.ProcessMessage("SYST:ERR?;*ESR?");
    EXPECT_EQ(responses, std::vector<std::string>{std::string(c.queued) + ";" + std::to_string(c.eventStatus) + "\n"});
  }
}

}  // namespace error_catalogue_test
}  // namespace orbel
