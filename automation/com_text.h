#pragma once
// Automation texts and numbers in the program's terms: a BSTR is UTF-16 and the program holds
// UTF-8 (unpaired surrogates become U+FFFD); a text argument that stands for a number reads
// with the program's "C" number rules. These extend the runtime's conversions by text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

namespace orbel::automation {

std::string BstrToUtf8(const com::Bstr& text);
com::Bstr Utf8ToBstr(std::string_view text);

// The runtime's conversions, plus text: a numeric text reads as its number (blanks around it
// allowed), a text that is no number gives DISP_E_TYPEMISMATCH.
com::HRESULT ArgumentToR8(const com::Variant& value, double& out);
com::HRESULT ArgumentToI4(const com::Variant& value, std::int32_t& out);
// "True"/"False" in any case besides numbers.
com::HRESULT ArgumentToBool(const com::Variant& value, bool& out);
// Text as it stands; numbers in the program's general notation.
com::HRESULT ArgumentToBstr(const com::Variant& value, com::Bstr& out);

// The same as a double, raising the conversion's own failure (no SCPI number) when the value
// does not convert: what the members that read lists of numbers report.
double ConvertToDouble(const com::Variant& value);

}  // namespace orbel::automation
