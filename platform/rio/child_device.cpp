#include "platform/rio/child_device.h"

#include <cstdio>

namespace orbel::rio {

std::u16string FormatChildIdentifier(const std::u16string& interfaceText, std::uint32_t vendor, std::uint32_t device,
                                     std::size_t capacity) {
  char ids[32];
  std::snprintf(ids, sizeof ids, "\\VEN_%04X&DEV_%04X", vendor & 0xFFFF, device & 0xFFFF);
  std::u16string text = u"{" + interfaceText + u"}";
  for (const char* p = ids; *p; ++p) text.push_back(static_cast<char16_t>(*p));
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

}  // namespace orbel::rio
