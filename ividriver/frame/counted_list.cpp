#include "ividriver/frame/counted_list.h"

#include <algorithm>
#include <cmath>

namespace orbel::zelna {

std::optional<CountedList> ReadCountedList(std::span<const double> reals, std::size_t stride, std::int64_t maxCount,
                                           std::int32_t capacity) {
  if (reals.empty() || stride == 0 || capacity < 0) return std::nullopt;
  const double announced = std::trunc(reals[0]);
  if (!(announced >= 0 && announced <= static_cast<double>(maxCount))) return std::nullopt;
  CountedList list;
  list.count = static_cast<std::int32_t>(announced);
  const std::size_t arrived = (reals.size() - 1) / stride;
  list.entries = std::min({arrived, static_cast<std::size_t>(list.count), static_cast<std::size_t>(capacity)});
  list.first = reals.data() + 1;
  return list;
}

}  // namespace orbel::zelna
