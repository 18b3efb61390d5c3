/*
 * Builds calibration texts by filling values into translated formats; numbers are used up in the
 * order the placeholders stand, so a translation must keep that order.
 */
#include "calsolve/calibration_messages.h"

#include "foundation/localisation/translate_hook.h"
#include "foundation/text/str_mult.h"

namespace orbel {

std::string FormatPorts(const std::string& format, std::initializer_list<int> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // With numbers 1 and 2, "Ports %d and %d" becomes "Ports 1 and 2"; once the numbers run out, a
    // further "%d" is copied as text.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && next != numbers.end()) {
      out += std::to_string(*next++);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// "A\r\nB\n" becomes "A; B"; several line breaks at the end are all dropped.
std::string OneLineMessage(const std::string& lines) {
  std::string out = lines;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  std::string joined;
  for (char c : out) {
    if (c == '\r') continue;
    if (c == '\n') joined += "; ";
    else joined += c;
  }
  return joined;
}

std::string DegenerateAtPortLine(int port) {
  return FormatPorts(TranslateText("Degenerate Standard Measurements at Port %d\n"), {port + 1});
}

std::string DegenerateBetweenPortsLine(int a, int b) {
  return FormatPorts(TranslateText("Degenerate Standard Measurements between Ports %d and %d\n"), {a + 1, b + 1});
}

std::string NonFiniteWarning(double frequency) {
  const std::string format = TranslateText("Error terms are not finite from %s on; the calibration is installed\n");
  const std::size_t at = format.find("%s");
  // A translation without "%s" is returned whole, without the frequency.
  if (at == std::string::npos) return format;
  return format.substr(0, at) + Str_Mult(frequency) + "Hz" + format.substr(at + 2);
}

}  // namespace orbel
