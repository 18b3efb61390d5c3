#pragma once
// The edits remote clients and automation make to a kit's standards by number (1-based). A
// setting of a standard the kit does not hold yet appends standards up to it, but only once
// the number and the new value have passed their checks, so a refused setting leaves the kit
// as it was.
#include "calkit/kits/cal_kit.h"

#include <string_view>
#include <vector>

namespace orbel {

// Standard n of the kit for a setting: "Header suffix out of range" (114) outside 1..30,
// else the standard, appended with its predecessors when the kit holds fewer.
TCalStd& KitStdForSetting(TCalKit& kit, int number);
// Standard n of the kit for a query: "Invalid standard index" (200) unless it exists.
TCalStd& KitStdForQuery(const TCalKit& kit, int number);

// The type by its token (TCalStd::TypeOfToken: 216 for a text naming none).
void SetKitStdType(TCalKit& kit, int number, std::string_view token);
// The data table from the remote array form (TCalStd::CheckDataArray: 200 for a bad array).
void SetKitStdData(TCalKit& kit, int number, const std::vector<double>& values);

}  // namespace orbel
