/*
 * Writes a real in the fixed form the lists use. Finite values take a direct conversion that no
 * locale affects; the others go through the slower VISA formatter.
 */
#include "ividriver/frame/real_text.h"

#include "platform/visa/formatted_io.h"

#include <charconv>
#include <cstdarg>

namespace orbel::zelna {

namespace {

void formatInto(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  platform::visa::ArgList list;
  va_copy(list.ap, args);
  std::string text;
  platform::visa::FormatMessage(format, list, text);
  va_end(list.ap);
  va_end(args);
  out += text;
}

}  // namespace

void AppendListReal(std::string& out, double v) {
  // NaN and the infinities keep the client's own words.
  if (!std::isfinite(v)) return formatInto(out, "%+.9E", v);
  char text[32];
  char* digits = text;
  // std::to_chars writes a minus but no plus, so the plus is put in first: 1.5e9 becomes
  // "+1.500000000E+09". The sign bit is tested so that -0.0 gets no second sign.
  if (!std::signbit(v)) *digits++ = '+';
  const std::to_chars_result r = std::to_chars(digits, text + sizeof text, v, std::chars_format::scientific, 9);
  for (char* c = digits; c != r.ptr; ++c)
    if (*c == 'e') *c = 'E';
  out.append(text, r.ptr);
}

}  // namespace orbel::zelna
