// Program messages as a remote connection feeds them: each line of the input is one message
// to the same SCPI engine. The engine never lets an exception out, answers at most once per
// message within its response bound, and keeps its error queue within the queue's bound.
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/status/error_queue.h"
#include "scpi/parser/scpi_parser.h"

namespace scpi_program_fuzzer {

using namespace orbel;

// Small, so that long list answers and repeated queries reach the bound.
constexpr std::size_t kResponseBytes = 4096;
constexpr std::size_t kMessages = 256;  // lines beyond these are not run: keeps a run quick

ORBEL_FUZZ_TARGET(scpi_program, data, size) {
  CScpiParser parser(CommandHandlers(), kResponseBytes);
  int responses = 0;
  parser.SetOutputCallback([&](std::string_view r) {
    ++responses;
    fuzz::Check(!r.empty(), "a response is never empty");
    fuzz::Check(r.size() <= kResponseBytes + 1, "a response stays within its bound and its line feed");
  });

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  for (std::size_t n = 0; n < kMessages && pos <= input.size(); ++n) {
    const std::size_t end = std::min(input.find('\n', pos), input.size());
    responses = 0;
    try {
      parser.ProcessMessage(input.substr(pos, end - pos));
    } catch (const std::exception&) {
      fuzz::Check(false, "the engine lets no exception out");
    } catch (...) {
      fuzz::Check(false, "the engine lets nothing out");
    }
    fuzz::Check(responses <= 1, "one message answers at most once");
    fuzz::Check(!parser.Processing(), "a message has ended when ProcessMessage returns");
    fuzz::Check(parser.Status().Errors().Size() <= ScpiErrorQueue::kCapacity + 1,
                "the error queue holds its capacity and one overflow entry at most");
    pos = end + 1;
  }

  // The queue empties through the query, each answer one entry, ending with "No error".
  std::string last;
  parser.SetOutputCallback([&](std::string_view r) { last = r; });
  for (std::size_t i = 0; i <= ScpiErrorQueue::kCapacity + 1; ++i) {
    last.clear();
    parser.ProcessMessage("SYST:ERR?");
    fuzz::Check(!last.empty(), "SYST:ERR? always answers");
    if (last == "0,\"No error\"\n") return;
  }
  fuzz::Check(false, "the error queue empties within its bound");
}

}  // namespace scpi_program_fuzzer
