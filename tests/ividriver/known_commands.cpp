/*
 * Cuts a message into units and parses them in order, handing the path from one to the next; the
 * first error ends the check, and an empty message passes.
 */
#include "known_commands.h"

#include "scpi/parser/program_unit.h"

#include <string_view>

namespace orbel::test {

testing::AssertionResult IsKnownProgramMessage(const std::string& message) {
  std::string_view rest(message);
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  std::string path;
  bool first = true;
  while (!rest.empty()) {
    // A unit ends at a semicolon outside a quoted text.
    std::size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || rest[end] != ';')) {
      // A doubled quotation mark flips this twice, so the text stays quoted.
      if (rest[end] == '"') quoted = !quoted;
      ++end;
    }
    std::string_view unit = rest.substr(0, end);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    ParsedUnit parsed;
    if (const int error = ParseProgramUnit(unit, first, path, parsed); error != 0)
      return testing::AssertionFailure() << "\"" << unit << "\" of \"" << message << "\" gives error " << error;
    first = false;
    // The last unit may have no semicolon to skip.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return testing::AssertionSuccess();
}

}  // namespace orbel::test
