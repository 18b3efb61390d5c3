/*
 * Resolves one unit by hashing its header together with the carried path, then trying the bucket's
 * rows in order until one accepts both header and parameters. The path lives on between calls, so
 * a message's units must be parsed in sequence. After a failure, out may hold a rejected row's
 * parameters beside an older id.
 */
#include "scpi/parser/program_unit.h"

#include <algorithm>

#include "scpi/parser/scpi_text.h"

namespace orbel {

int ParseProgramUnit(std::string_view unit, bool absolute, std::string& headerPath, ParsedUnit& out) {
  if (!unit.empty() && unit[0] == ':') {
    unit.remove_prefix(1);
    absolute = true;
  }
  // Cleared before the lookup, so an absolute unit that then fails still leaves the path empty.
  if (absolute) headerPath.clear();
  std::size_t headerEnd = 0;
  while (headerEnd < unit.size() && !IsScpiBlank(unit[headerEnd])) ++headerEnd;
  const std::string_view header = unit.substr(0, headerEnd);
  const std::string_view parameterText = unit.substr(headerEnd);
  const HeaderText text{headerPath, header};

  const auto& bucket = TheCommandHash().Bucket(HashHeader(text, 0));
  if (bucket.empty()) return kErrHeader;
  const int count = CountParameters(parameterText);
  int result = kErrHeader;
  for (const std::uint16_t index : bucket) {
    const CommandRow& row = kCommandRows[index];
    HeaderSuffixes suffixes{};
    if (!MatchHeader(row.pattern, text, suffixes)) continue;
    int err = CheckParameterCount(row.parameters, count);
    if (err == 0) err = ParseParameters(row.parameters, parameterText, out.parameters, out.listValues);
    if (err != 0) {
      // Starting from 110, the highest code, lets a parameter error win: rows failing with 109 and
      // 104 give 104.
      result = std::min(result, err);
      continue;
    }
    out.id = static_cast<CommandId>(index);
    out.suffixes = suffixes;
    if (!header.empty() && header[0] != '*') {
      const std::size_t colon = header.rfind(':');
      if (colon != std::string_view::npos) headerPath.append(header.substr(0, colon + 1));
    }
    return 0;
  }
  return result;
}

}  // namespace orbel
