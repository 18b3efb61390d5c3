/*
 * Converts automation arguments to the program's numbers, booleans and texts. Each Argument
 * function first asks TextOf whether the value is a text and parses it with the program's own
 * rules; anything else falls through to the runtime's coercion. They report failure as a result
 * code, which ConvertToDouble turns into an exception.
 */
#include "automation/com_text.h"

#include "automation/com_errors.h"
#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_encoding.h"
#include "platform/com/variant_coerce.h"

namespace orbel::automation {
namespace {

// The referenced text, or null when the value is not text.
const com::Bstr* TextOf(const com::Variant& value) {
  // Looks through a by-reference variant; the pointer returned belongs to the caller's value and
  // must not outlive it.
  const com::Variant* v = com::Dereference(value);
  return v && v->Type() == com::VT_BSTR ? &v->TextValue() : nullptr;
}

std::optional<double> NumberInText(const com::Bstr& text) { return ParseDouble(BstrToUtf8(text)); }

}  // namespace

std::string BstrToUtf8(const com::Bstr& text) { return Utf16ToUtf8(text.Units()); }

com::Bstr Utf8ToBstr(std::string_view text) { return com::Bstr(Utf8ToUtf16(text)); }

com::HRESULT ArgumentToR8(const com::Variant& value, double& out) {
  if (const com::Bstr* text = TextOf(value)) {
    const auto number = NumberInText(*text);
    if (!number) return com::DISP_E_TYPEMISMATCH;
    out = *number;
    return com::S_OK;
  }
  return com::CoerceToR8(value, out);
}

// A text passes through a double first, so one that parses but lies outside 32 bits gives an
// overflow, not a type mismatch.
com::HRESULT ArgumentToI4(const com::Variant& value, std::int32_t& out) {
  if (const com::Bstr* text = TextOf(value)) {
    const auto number = NumberInText(*text);
    if (!number) return com::DISP_E_TYPEMISMATCH;
    return com::TruncateToInt32(*number, out) ? com::S_OK : com::DISP_E_OVERFLOW;
  }
  return com::CoerceToI4(value, out);
}

// The two words are tried before the number. Any nonzero number is true, so "0.5" gives true and
// "0" false.
com::HRESULT ArgumentToBool(const com::Variant& value, bool& out) {
  if (const com::Bstr* text = TextOf(value)) {
    const std::string utf8 = BstrToUtf8(*text);
    if (SameTextAscii(utf8, "true") || SameTextAscii(utf8, "false")) {
      out = SameTextAscii(utf8, "true");
      return com::S_OK;
    }
    const auto number = ParseDouble(utf8);
    if (!number) return com::DISP_E_TYPEMISMATCH;
    out = *number != 0.0;
    return com::S_OK;
  }
  return com::CoerceToBool(value, out);
}

com::HRESULT ArgumentToBstr(const com::Variant& value, com::Bstr& out) {
  if (const com::Bstr* text = TextOf(value)) {
    out = *text;
    return com::S_OK;
  }
  // Non-text values go by way of a double, so whatever does not coerce to a number fails here and
  // out stays as it was.
  double number = 0.0;
  const com::HRESULT hr = com::CoerceToR8(value, number);
  if (com::Failed(hr)) return hr;
  out = Utf8ToBstr(FormatGeneral(number, 15));
  return com::S_OK;
}

double ConvertToDouble(const com::Variant& value) {
  double number = 0.0;
  const com::HRESULT hr = ArgumentToR8(value, number);
  // E_INVALIDARG is a failure code too, so it must be tested before the general check, which would
  // turn it into a type mismatch.
  if (hr == com::E_INVALIDARG) throw EComResult(hr);
  if (com::Failed(hr)) throw hr == com::DISP_E_OVERFLOW ? ArithmeticOverflow() : TypeMismatch();
  return number;
}

}  // namespace orbel::automation
