/*
 * Finds a kit's standard by its number and applies type and table edits to it. Both edits check
 * the new value before they ask for the standard, because that request may already lengthen the
 * kit.
 */
#include "calkit/kits/kit_std_edits.h"

#include "foundation/errors.h"

namespace orbel {

TCalStd& KitStdForSetting(TCalKit& kit, int number) {
  if (number < 1 || number > kMaxKitStds) throw HeaderSuffixOutOfRange();
  // Numbers count from 1 and the kit's indices from 0.
  return kit.GetOrAddStd(number - 1);
}

TCalStd& KitStdForQuery(const TCalKit& kit, int number) {
  if (number < 1 || number > kMaxKitStds) throw InvalidStandardIndex();
  return kit.GetStd(number - 1);
}

void SetKitStdType(TCalKit& kit, int number, std::string_view token) {
  const std::int32_t kind = TCalStd::TypeOfToken(token);
  KitStdForSetting(kit, number).SetStdType(kind);
}

void SetKitStdData(TCalKit& kit, int number, const std::vector<double>& values) {
  TCalStd::CheckDataArray(values);
  KitStdForSetting(kit, number).SetDataArray(values);
}

}  // namespace orbel
