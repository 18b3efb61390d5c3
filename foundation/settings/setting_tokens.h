#pragma once
// The text forms of a coded setting: one table of its SCPI and key texts with the code each
// names, declared beside the setting's value, so that the setter's text form, the getter's and
// the key pages read the same table. A text selects the first token it begins with (ASCII,
// any case); a code's text is its first token.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/text/ascii_case.h"

namespace orbel {

struct SettingToken {
  std::string_view text;
  int code;
};

constexpr std::optional<int> TokenCode(std::string_view text, std::span<const SettingToken> tokens) {
  for (const SettingToken& t : tokens)
    if (StartsWithTextAscii(text, t.text)) return t.code;
  return std::nullopt;
}

inline std::string TokenText(int code, std::span<const SettingToken> tokens) {
  for (const SettingToken& t : tokens)
    if (t.code == code) return std::string(t.text);
  return {};
}

}  // namespace orbel
