#pragma once
// The trace export's options as remote control names them: scope "ACT" or "ALL", format "DISP",
// "RI" or "DB", decimal separator "LOC" or "POIN". A text names an option when it begins with
// its keyword, in any case ("ALLTRACES" is "ALL"); any other text is refused.
#include <string>
#include <string_view>

namespace orbel {

// The option's index (the separator: true for "LOC"); any other text raises "Parameter
// error" (220).
int CsvScopeOfText(std::string_view text);
int CsvFormatOfText(std::string_view text);
bool CsvLocalSeparatorOfText(std::string_view text);

// The keyword of a value; empty for a value outside the list.
std::string CsvScopeText(int scope);
std::string CsvFormatText(int format);
std::string CsvSeparatorText(bool local);

}  // namespace orbel
