/*
 * Turns a number into editor text and typed text back into a number. Reading works from the end of
 * the text: blanks go first, then at most one prefix character, and the rest must parse as a
 * number.
 */
#include "controls/editors/editor_value.h"

#include "controls/editors/prefix_keys.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_encoding.h"

#include <algorithm>
#include <cmath>

namespace orbel {
namespace {

constexpr int kEditorDigits = 13;
constexpr int kPlainEditorDigits = 8;

// The start of the last character of a UTF-8 text that is not empty.
std::size_t LastCharacterStart(std::string_view text) {
  // The text must not be empty, or size() - 1 wraps round. Bytes of the form 10xxxxxx continue a
  // UTF-8 character, so stepping back over them finds its first byte.
  std::size_t pos = text.size() - 1;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

}  // namespace

std::string EditorValueText(double value, bool useSuffixes) {
  if (!useSuffixes) return FormatGeneral(value, kPlainEditorDigits, TGeneralForm::Compact);
  const TPrefixedValue v = ValueWithPrefix(value, kEditorDigits, false);
  return v.number + v.prefix;
}

std::optional<double> DecodeString(std::string_view text, bool bigValue) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double multiplier = 1;
  if (!text.empty()) {
    const std::size_t last = LastCharacterStart(text);
    if (last > 0) {  // more than one character
      std::size_t pos = last;
      multiplier = PrefixMultiplier(DecodeUtf8(text, pos), bigValue);
      // A multiplier of 1 counts as no prefix, and the character stays in the text to be parsed.
      if (multiplier != 1) text = text.substr(0, last);
    }
  }
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', kDecimalSeparator);
  const std::optional<double> value = ParseDouble(number);
  if (!value) return std::nullopt;
  const double result = *value * multiplier;
  // A number that is finite by itself can still overflow through the multiplier.
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

}  // namespace orbel
