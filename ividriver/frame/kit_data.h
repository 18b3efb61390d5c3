#pragma once
// A data-based standard's list as the analyzer's standard data command takes it and its query
// answers: the port count (1 or 2), then per point the stimulus and S11 (one-port) or the
// stimulus and S11, S21, S12, S22 (two-port), each as real and imaginary part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbel::zelna {

// The client's arrays of one point list; the two-port ones null for one-port data.
struct KitDataArrays {
  const double* stimulus;
  const double* s[8];  // S11 re, im, S21 re, im, S12 re, im, S22 re, im
};

// The characters the list of points may take: 19 a value and 63 for the header, in 64 bits.
std::uint64_t KitDataBytes(std::int64_t points, int ports);
// The list's values as "%+.9E" separated by commas, appended to out.
void AppendKitData(std::string& out, std::int32_t points, int ports, const KitDataArrays& arrays);

struct ReceivedKitData {
  int ports = 0;
  std::int32_t points = 0;    // the whole points received
  std::size_t entries = 0;    // of them, those within the caller's capacity
  std::size_t stride = 0;     // reals a point
  const double* first = nullptr;
};

// Nothing for an empty list or a port count (truncated) other than 1 and 2.
std::optional<ReceivedKitData> ReadKitData(std::span<const double> reals, std::int32_t capacity);

}  // namespace orbel::zelna
