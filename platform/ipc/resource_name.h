#pragma once
// Which PXI resource and simulator names the analyzer program and the driver library accept.
#include <string_view>

namespace orbel::platform {

// A resource name that the link accepts: non-empty, at most 255 bytes, printable ASCII, no "/",
// "\" or "..". Such a name reaches file and lock names unchanged.
bool IsAcceptableResourceName(std::string_view name);

}  // namespace orbel::platform
