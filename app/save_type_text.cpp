/*
 * Converts state-file save types between number and name through one table, in which a name's
 * position is its number.
 */
#include "app/save_type_text.h"

#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"

namespace orbel {
namespace {
constexpr std::string_view kSaveTypeNames[] = {"STAT", "CST", "DST", "CDST", "CMST"};
}

std::string SaveTypeText(int type) {
  // The 5 here and in the loop below must stay equal to the table's length.
  return type >= 0 && type < 5 ? std::string(kSaveTypeNames[type]) : std::string();
}

int SaveTypeOfText(std::string_view text) {
  for (int i = 0; i < 5; ++i)
    if (StartsWithTextAscii(text, kSaveTypeNames[i])) return i;
  throw InvalidSaveTypeSpecifier();
}

}  // namespace orbel
