/*
 * Takes apart the analyzer's short name for what a trace measures. The first letter picks the
 * form, and two small readers then move a shared index over the digits and parentheses, so they
 * must run in the order the text has them. A reader that fails may leave the index part way, which
 * is harmless because the parser gives up at once.
 */
#include "ividriver/frame/measurement_parameter.h"

namespace orbel::zelna {

namespace {

// A port digit at i, read on.
bool digitAt(std::string_view text, std::size_t& i, int& out) {
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  out = text[i++] - '0';
  return true;
}

// "(d)" at i, read on.
bool parenthesizedAt(std::string_view text, std::size_t& i, int& out) {
  if (i >= text.size() || text[i] != '(') return false;
  ++i;
  if (!digitAt(text, i, out)) return false;
  if (i >= text.size() || text[i] != ')') return false;
  ++i;
  return true;
}

}  // namespace

std::optional<MeasurementDefinition> ParseMeasurementAnswer(std::string_view answer) {
  if (answer.empty()) return std::nullopt;
  MeasurementDefinition d;
  std::size_t i = 1;
  int source = 0;
  switch (const char first = answer[0]) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      d.type = 1;
      // The letter itself is the receiver number, so "C(2)" gives type 1, receiver 3, source 2.
      d.receiver = first - 'A' + 1;
      if (!parenthesizedAt(answer, i, source)) return std::nullopt;
      d.source = source;
      return d;
    case 'S':
      d.type = 0;
      if (!digitAt(answer, i, d.receiver) || !digitAt(answer, i, source)) return std::nullopt;
      d.source = source;
      return d;
    case 'T':
    case 'R':
      d.type = first == 'T' ? 1 : 2;
      if (!digitAt(answer, i, d.receiver) || !parenthesizedAt(answer, i, source)) return std::nullopt;
      d.source = source;
      return d;
    case 'V':
      d.type = 3;
      if (!digitAt(answer, i, d.receiver)) return std::nullopt;
      // The source is optional here: "V1" leaves it empty and "V1(2)" sets 2, but an opened
      // parenthesis must be complete, so "V1(" gives nothing.
      if (i < answer.size() && answer[i] == '(') {
        if (!parenthesizedAt(answer, i, source)) return std::nullopt;
        d.source = source;
      }
      return d;
    default:
      return std::nullopt;
  }
}

}  // namespace orbel::zelna
