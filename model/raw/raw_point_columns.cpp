#include "model/raw/raw_point_columns.h"

#include <algorithm>

namespace orbel {

void RawPointColumns::Reset(std::size_t n) {
  stride_ = n;
  complex_.assign(kRowCount * n, Complex{});
  magnitude_.assign(2 * n, 1.0);
  const auto fill = [&](int first, int rows, Complex v) { std::fill_n(Row(first), rows * n, v); };
  fill(kRefWave, 4, Complex{1, 0});
  fill(kRcvFactorA, 6, Complex{1, 0});  // factors A, B and C of both ports
  fill(kSysTracking, 2, Complex{1, 0});
}

}  // namespace orbel
