/*
 * Formats the present local time with strftime; a result too long for the buffer gives an empty
 * string.
 */
#include "trace/export/local_date_time.h"

#include <ctime>

namespace orbel {

std::string LocalDateTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, "%x %X", &local));
}

}  // namespace orbel
