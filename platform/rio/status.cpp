#include "platform/rio/status.h"

namespace orbel::rio {

bool tStatus::setCode(std::int32_t next, const char* componentName, const char* fileName, int lineNumber) {
  if (!Replaces(code, next)) return false;
  code = next;
  component = componentName ? componentName : "";
  file = fileName ? fileName : "";
  line = lineNumber;
  return true;
}

void tStatus::merge(const tStatus& other) {
  if (!Replaces(code, other.code)) return;
  code = other.code;
  component = other.component;
  file = other.file;
  line = other.line;
}

}  // namespace orbel::rio
