/*
 * Finds the factor for a typed character in two stages: LocalisedMultiplier looks through the
 * prefixes that the locale callback supplies, and BuiltInMultiplier answers from a fixed table
 * when none matches. The prefixes are fetched anew for each lookup, so nothing is kept between
 * calls. A localised key therefore overrides a built-in one for the same character.
 */
#include "controls/editors/prefix_keys.h"

#include "foundation/localisation/locale_multiplier.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/text_encoding.h"

#include <optional>
#include <string>

namespace orbel {
namespace {

char32_t UpperAscii(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// The first character of a localised prefix, when it may serve as a key.
std::optional<char32_t> KeyOfPrefix(const std::string& prefix) {
  if (prefix.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t first = DecodeUtf8(prefix, pos);
  const bool number = (first >= U'0' && first <= U'9') || first == U'+' || first == U'-' ||
                      first == U'.' || first == U',';
  if (number || first == U' ' || first == U'\t' || first == kReplacementCharacter)
    return std::nullopt;
  return first;
}

std::optional<double> LocalisedMultiplier(char32_t c) {
  const TGetLocaleMultiplier& localised = GetLocaleMultiplier();
  if (!localised) return std::nullopt;
  std::optional<char32_t> keys[13];
  // Slot i + 6 belongs to exponent 3 * i, so slot 0 stands for 1e-18 and slot 12 for 1e18; slot 6
  // stays empty.
  for (int i = -6; i <= 6; ++i)
    if (i != 0) keys[i + 6] = KeyOfPrefix(localised(3 * i));
  for (int i = -6; i <= 6; ++i)
    if (keys[i + 6] && *keys[i + 6] == c) return PowerOfTen(3 * i);
  // Case is ignored only after the exact pass has failed: with both "m" (i = -1) and "M" (i = 2)
  // present, a single loose pass would turn a typed M into 1e-3.
  for (int i = -6; i <= 6; ++i)
    if (keys[i + 6] && UpperAscii(*keys[i + 6]) == UpperAscii(c)) return PowerOfTen(3 * i);
  return std::nullopt;
}

double BuiltInMultiplier(char32_t c, bool bigValue) {
  switch (c) {
    case U'a': case U'A': return 1e-18;
    case U'f': case U'F': return 1e-15;
    case U'p': return 1e-12;
    case U'n': case U'N': return 1e-9;
    case U'u': case U'U': case U'\u00b5': return 1e-6;
    case U'm': return 1e-3;
    case U'k': case U'K': return 1e3;
    case U'M': return 1e6;
    case U'g': case U'G': return 1e9;
    case U't': case U'T': return 1e12;
    case U'P': return 1e15;
    case U'e': case U'E': return 1e18;
    case U'*': return bigValue ? 1e6 : 1e-6;
    case U'+': return bigValue ? 1e9 : 1e-9;
    case U'/': return bigValue ? 1e3 : 1e-3;
    default: return 1;
  }
}

}  // namespace

double PrefixMultiplier(char32_t c, bool bigValue) {
  if (const auto localised = LocalisedMultiplier(c)) return *localised;
  return BuiltInMultiplier(c, bigValue);
}

}  // namespace orbel
