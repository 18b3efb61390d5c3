#pragma once
// Builds thermal measurement files byte by byte after the layout (uint32 record count, four
// doubles, then the records' blocks 0..13, then per record the extra blocks), independent of
// the reader: a test states each record's temperature and each point's value.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel::test {

class ThermoFileWriter {
public:
  template <class T>
  ThermoFileWriter& Put(T v) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &v, sizeof(T));  // the test machine is little-endian, as the file
    return *this;
  }
  ThermoFileWriter& Header(std::uint32_t records, double start, double stop) {
    return Put(records).Put(start).Put(stop).Put(1.5).Put(-2.5);
  }
  // One block: count, the values of point 0..n-1, the temperature.
  ThermoFileWriter& Block(std::uint32_t n, double temperature, const std::function<Complex(int point)>& value) {
    Put(n);
    for (int p = 0; p < static_cast<int>(n); ++p) {
      const Complex z = value(p);
      Put(z.re).Put(z.im);
    }
    return Put(temperature);
  }
  std::vector<std::uint8_t> bytes;
};

// A whole file: every record r at temperatures[r]; block k's point p from value(r, k, p);
// extraBlocks (0, 2 or 4) per record after the main ones.
inline std::vector<std::uint8_t> ThermoFile(const std::vector<double>& temperatures, int points, double start,
                                            double stop, int extraBlocks,
                                            const std::function<Complex(int record, int block, int point)>& value) {
  ThermoFileWriter w;
  w.Header(static_cast<std::uint32_t>(temperatures.size()), start, stop);
  for (std::size_t r = 0; r < temperatures.size(); ++r)
    for (int k = 0; k < 14; ++k)
      w.Block(static_cast<std::uint32_t>(points), temperatures[r],
              [&](int p) { return value(static_cast<int>(r), k, p); });
  for (std::size_t r = 0; r < temperatures.size(); ++r)
    for (int k = 14; k < 14 + extraBlocks; ++k)
      w.Block(static_cast<std::uint32_t>(points), temperatures[r],
              [&](int p) { return value(static_cast<int>(r), k, p); });
  return w.bytes;
}

}  // namespace orbel::test
