/*
 * Files measured vectors into the keyed blocks, answers whether a block or one subclass is
 * measured, and empties blocks by kind.
 */
#include "calkit/data/measured_standards.h"

namespace orbel {

void MeasuredStandards::Put(const StdKey& key, const TScanRange& range, int sliding, const DataVector& data,
                            int stdIndex, const TCalKit& kit) {
  blocks_.Get(key).StoreVector(key.subclass, range, sliding, data, stdIndex, kit);
}

bool MeasuredStandards::IsMeasured(const StdKey& key) const {
  const TClassData& block = blocks_.Get(key);
  return key.subclass == kWholeClass ? block.Complete : block.IsSubclassUsed(key.subclass);
}

bool MeasuredStandards::Clear(std::initializer_list<StdClass> classes) {
  bool changed = false;
  // Clear stands left of the || so that it runs for every block; the other way round, the first
  // change would stop the remaining blocks from being emptied.
  for (StdClass c : classes) blocks_.ForEach(c, [&](TClassData& b) { changed = b.Clear() || changed; });
  return changed;
}

bool CalVectors::Clear(std::initializer_list<CalVector> kinds) {
  bool changed = false;
  for (CalVector k : kinds) blocks_.ForEach(k, [&](DataVector& v) { changed = Empty(v) || changed; });
  return changed;
}

}  // namespace orbel
