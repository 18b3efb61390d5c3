#pragma once
// Arithmetic of the fill handle: a source block repeats in every direction over the
// selection, aligned so that the block itself stays in place.

namespace orbel {

// The position inside the block [start, start + size) that position v repeats, counting
// whole blocks from `start` in both directions. `size` must be positive.
inline int WrapIntoBlock(long long v, int start, int size) {
  long long offset = (v - start) % size;
  if (offset < 0) offset += size;
  return static_cast<int>(start + offset);
}

}  // namespace orbel
