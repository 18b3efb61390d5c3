#pragma once
// The error information of the calling thread: what the last failing member said. A member
// that fails sets it; one that succeeds leaves it in place. Reading it takes it away.
#include <optional>
#include <string>

#include "platform/com/guid.h"

namespace orbel::com {

struct ErrorInfo {
  Guid guid;                 // the interface whose member failed
  std::u16string source;     // the class's ProgID, empty when it has none
  std::u16string description;
};

void SetErrorInfo(std::optional<ErrorInfo> info);
std::optional<ErrorInfo> TakeErrorInfo();

}  // namespace orbel::com
