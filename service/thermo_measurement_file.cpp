/*
 * Turns the bytes of a thermal measurement file into records, front to back through one
 * bounds-checked reader. The header comes first, then the point count is peeked from the first
 * block so that the total size can be checked before records are allocated. Two passes over the
 * records follow, and any failed read drops the whole result.
 */
#include "service/thermo_measurement_file.h"

#include <cmath>
#include <utility>

#include "vovizor/records/little_endian.h"

namespace orbel {
namespace {

// Reads little-endian values in order; a read past the end fails and every later one too.
class ByteReader {
public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool Read(T& value) {
    // pos_ never passes the end, so the unsigned subtraction cannot wrap; a failed read leaves
    // pos_ where it was.
    if (bytes_.size() - pos_ < sizeof(T)) return false;
    value = LittleEndianAt<T>(bytes_.data() + pos_);
    pos_ += sizeof(T);
    return true;
  }
  bool ReadFinite(double& value) { return Read(value) && std::isfinite(value); }
  std::uint64_t Left() const { return bytes_.size() - pos_; }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

bool ReadBlock(ByteReader& in, int points, ThermoBlock& block) {
  std::uint32_t n = 0;
  // Compared before the resize, so a damaged count never decides an allocation.
  if (!in.Read(n) || static_cast<int>(n) != points) return false;
  block.values.resize(n);
  for (Complex& z : block.values) {
    double re = 0, im = 0;
    if (!in.ReadFinite(re) || !in.ReadFinite(im)) return false;
    z = Complex{re, im};
  }
  return in.ReadFinite(block.temperature);
}

void MakeUnityBlock(const ThermoRecord& record, int points, ThermoBlock& block) {
  block.temperature = record.Temperature();
  block.values.assign(static_cast<std::size_t>(points), Complex{1, 0});
}

// The count of the first block, read ahead without consuming it.
bool PeekPoints(std::span<const std::uint8_t> bytes, int& points) {
  // The span must hold at least kThermoFileHeaderSize bytes, or subspan is undefined.
  ByteReader ahead(bytes.subspan(kThermoFileHeaderSize));
  std::uint32_t n = 0;
  if (!ahead.Read(n) || n < 1 || n > static_cast<std::uint32_t>(kThermoMaxPoints)) return false;
  points = static_cast<int>(n);
  return true;
}

}  // namespace

std::optional<ThermoMeasurement> ReadThermoMeasurementFile(std::span<const std::uint8_t> bytes, int moduleType) {
  ByteReader in(bytes);
  ThermoMeasurement m;
  std::uint32_t count = 0;
  if (!in.Read(count) || !in.ReadFinite(m.start) || !in.ReadFinite(m.stop) || !in.ReadFinite(m.valueA) ||
      !in.ReadFinite(m.valueB))
    return std::nullopt;
  // Without records there is no block to peek at, so points stays 0.
  if (count == 0) return m;
  if (!PeekPoints(bytes, m.points)) return std::nullopt;
  const bool load2 = ThermoFileHasLoad2(moduleType), open2 = ThermoFileHasOpen2(moduleType);
  const std::uint64_t blocksPerRecord = kThermoMainBlocks + (load2 ? 2 : 0) + (open2 ? 2 : 0);
  // At most 2^32 records x 18 blocks x 25.6 kB: no wrap in 64 bits.
  if (static_cast<std::uint64_t>(count) * blocksPerRecord * ThermoBlockSize(static_cast<std::uint64_t>(m.points)) >
      in.Left())
    return std::nullopt;
  m.records.resize(count);
  for (ThermoRecord& r : m.records)
    for (int k = 0; k < kThermoMainBlocks; ++k)
      if (!ReadBlock(in, m.points, r.blocks[static_cast<std::size_t>(k)])) return std::nullopt;
  // A second pass because the file stores the main blocks of all records before the first optional
  // block. It also means block 0's temperature is already read when a unity block copies it.
  for (ThermoRecord& r : m.records) {
    for (const auto& [first, present] : {std::pair{kThermoLoad2Block, load2}, std::pair{kThermoOpen2Block, open2}}) {
      for (int k = first; k < first + 2; ++k) {
        ThermoBlock& block = r.blocks[static_cast<std::size_t>(k)];
        if (!present) MakeUnityBlock(r, m.points, block);
        else if (!ReadBlock(in, m.points, block)) return std::nullopt;
      }
    }
  }
  return m;
}

}  // namespace orbel
