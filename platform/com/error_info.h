#pragma once
// The error information of the calling thread: what the last failing member said. A member
// that fails sets it; one that succeeds leaves it in place. Reading it takes it away.
#include <optional>
#include <string>

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace orbel::com {

struct ErrorInfo {
  Guid guid;                 // the interface whose member failed
  std::u16string source;     // the class's ProgID, empty when it has none
  std::u16string description;
  std::uint32_t helpContext = 0;  // the program's error number, 0 for none
};

// What Invoke reports of a member that failed, as late-binding clients read it: the member's
// result code and, when it left error information, what that information says.
struct ExcepInfo {
  HRESULT scode = S_OK;
  std::u16string source;
  std::u16string description;
  std::u16string helpFile;
  std::uint32_t helpContext = 0;
};

void SetErrorInfo(std::optional<ErrorInfo> info);
std::optional<ErrorInfo> TakeErrorInfo();

}  // namespace orbel::com
