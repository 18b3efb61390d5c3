#pragma once
// The SI-prefix keys of the value editor: a typed character that multiplies the value.
namespace orbel {

// The multiplier of a typed character: the localised prefixes of GetLocaleMultiplier first
// (exact match of their first character, then ASCII case-insensitive), then the built-in
// letters; 1 when the character is no prefix. "*", "+" and "/" give M, G and k when
// bigValue is set, else µ, n and m. A localised prefix that is empty or begins with a
// digit, a sign, a point, a comma or a blank is never a key, so typing a number stays typing.
double PrefixMultiplier(char32_t c, bool bigValue);

inline bool IsPrefixKey(char32_t c, bool bigValue) { return PrefixMultiplier(c, bigValue) != 1; }

}  // namespace orbel
