#include "ividriver/frame/real_text.h"

#include "platform/visa/formatted_io.h"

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

void AppendReal(std::string& out, const char* format, double v) { formatInto(out, format, v); }

}  // namespace orbel::zelna
