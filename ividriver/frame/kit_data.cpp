/*
 * Turns a standard's points into the analyzer's flat list and back. The first real is the port
 * count, which fixes the width of each point: 3 reals for one port, 9 for two. Writing appends to
 * the caller's text; reading copies nothing and returns a view into the caller's reals, which must
 * outlive it.
 */
#include "ividriver/frame/kit_data.h"

#include "ividriver/frame/real_text.h"

#include <algorithm>
#include <cmath>

namespace orbel::zelna {

std::uint64_t KitDataBytes(std::int64_t points, int ports) {
  return 19 * static_cast<std::uint64_t>(points) * (ports == 1 ? 3 : 9) + 63;
}

void AppendKitData(std::string& out, std::int32_t points, int ports, const KitDataArrays& arrays) {
  AppendListReal(out, ports);
  const int values = ports == 1 ? 2 : 8;
  for (std::int32_t i = 0; i < points; ++i) {
    out += ',';
    AppendListReal(out, arrays.stimulus[i]);
    for (int k = 0; k < values; ++k) {
      out += ',';
      AppendListReal(out, arrays.s[k][i]);
    }
  }
}

std::optional<ReceivedKitData> ReadKitData(std::span<const double> reals, std::int32_t capacity) {
  if (reals.empty() || capacity < 0) return std::nullopt;
  const double ports = std::trunc(reals[0]);
  if (ports != 1 && ports != 2) return std::nullopt;
  ReceivedKitData data;
  data.ports = static_cast<int>(ports);
  data.stride = data.ports == 1 ? 3 : 9;
  // Reals that fill no whole point are dropped: 20 reals of two-port data give (20 - 1) / 9 = 2
  // points, with one real left over.
  const std::size_t whole = (reals.size() - 1) / data.stride;
  data.points = static_cast<std::int32_t>(std::min<std::size_t>(whole, INT32_MAX));
  data.entries = std::min(whole, static_cast<std::size_t>(capacity));
  data.first = reals.data() + 1;
  return data;
}

}  // namespace orbel::zelna
