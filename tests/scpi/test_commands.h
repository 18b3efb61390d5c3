#pragma once
// A handler table for server tests: the program's handlers plus a query of chosen size and a
// wait that holds until the test lets it go (tested again at least once a second).
#include <cstddef>
#include <string>
#include <vector>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel::test {

struct TestCommandState {
  std::size_t idnBytes = 0;        // *IDN? answers "ORBEL" or this many 'x'
  std::vector<bool> holds;         // *WAI number n waits while holds[n]
  std::vector<int> finished;       // the numbers of the waits that returned, in order
  int started = 0;
};

inline TestCommandState& TestCommands() {
  static TestCommandState state;
  return state;
}

inline const CommandHandlerTable& TestHandlers() {
  static const CommandHandlerTable table = [] {
    CommandHandlerTable t = CommandHandlers();
    t.Replace(CommandId::CommonIdnQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) {
      const std::size_t n = TestCommands().idnBytes;
      p.WriteText(n == 0 ? std::string("ORBEL") : std::string(n, 'x'));
    });
    t.Replace(CommandId::CommonWai, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) {
      auto& s = TestCommands();
      const int mine = s.started++;
      if (static_cast<std::size_t>(mine) >= s.holds.size()) s.holds.resize(mine + 1, false);
      p.WaitWhile([&s, mine] { return s.holds[mine]; }, [&s, mine] { s.finished.push_back(mine); });
    });
    return t;
  }();
  return table;
}

}  // namespace orbel::test
