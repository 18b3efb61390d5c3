/*
 * Holds at most one error record per thread: setting replaces it, and taking leaves nothing, so a
 * second take returns empty.
 */
#include "platform/com/error_info.h"

#include <utility>

namespace orbel::com {
namespace {

std::optional<ErrorInfo>& ThreadErrorInfo() {
  thread_local std::optional<ErrorInfo> info;
  return info;
}

}  // namespace

void SetErrorInfo(std::optional<ErrorInfo> info) { ThreadErrorInfo() = std::move(info); }

std::optional<ErrorInfo> TakeErrorInfo() { return std::exchange(ThreadErrorInfo(), std::nullopt); }

}  // namespace orbel::com
