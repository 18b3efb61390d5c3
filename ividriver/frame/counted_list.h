#pragma once
// The analyzer's counted lists of reals: a count, then that many entries of a fixed number of
// reals (marker table 3, loss table 2, limit table 5, ripple table 4, kit data 3 or 9). The
// count arrives as a real and is truncated; the entries taken are the whole ones that arrived,
// at most the caller's capacity.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orbel::zelna {

struct CountedList {
  std::int32_t count = 0;      // what the analyzer announced
  std::size_t entries = 0;     // the whole entries to copy: arrived, announced and within capacity
  const double* first = nullptr;  // entry i's values from first[stride * i]
};

// Nothing for an empty list or a count that is not finite or outside 0..maxCount.
std::optional<CountedList> ReadCountedList(std::span<const double> reals, std::size_t stride, std::int64_t maxCount,
                                           std::int32_t capacity);

}  // namespace orbel::zelna
