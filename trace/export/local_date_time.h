#pragma once
// The local date and time as the trace files' headers show it (the locale's short date, a
// blank, its time).
#include <string>

namespace orbel {

std::string LocalDateTimeText();

}  // namespace orbel
