/*
 * Reads factor tables and frequency bounds from device memory and scales the waves of a point
 * record with them. Load fills the tables first and then the bounds in three layers, each
 * replacing the one before only when its data is good. Apply passes those tables and bounds to
 * LinearityFactor for each wave. An empty table gives the factor 1, so a table that failed to load
 * leaves its wave unchanged.
 */
#include "sweep/adjust/adc_linearity.h"

#include "foundation/files/crc32.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/table_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orbel {

namespace {

constexpr std::uint32_t kCommonBoundsAddress = 20;
constexpr std::uint32_t kPairsCrcAddress = 32;
constexpr float kMaxBound = 999e9f;

using namespace table_bytes;

// Tables are laid out downwards from the end: in a memory of 65536 bytes table 0 starts at 63488
// and table 3 at 60416. Callers first require 6144 bytes, so the unsigned subtraction can't wrap.
std::uint32_t TableAddress(std::uint32_t memorySize, int k) {
  return memorySize - 2048 - 1024 * static_cast<std::uint32_t>(k);
}

float ClampBound(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<float>(std::clamp(v, 0.0, static_cast<double>(kMaxBound)));
}

}  // namespace

float LinearityFactor(std::span<const TLinEntry> t, float upper, float lower, float f, float m) {
  float r = 1;
  const std::size_t n = t.size();
  if (n >= 1 && m < t[0].Amplitude) {
    if (m <= t[n - 1].Amplitude) {
      r = t[n - 1].Factor;
    } else {
      std::size_t lo = 0, hi = n - 1;
      // Keeps t[lo].Amplitude > m >= t[hi].Amplitude. With amplitudes 1, 0.5, 0.1, factors 1, 1.1,
      // 1.3 and m = 0.3 it stops at lo = 1, hi = 2; the share is 0.5 and the factor 1.2.
      while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (m < t[mid].Amplitude)
          lo = mid;
        else
          hi = mid;
      }
      // The share lies in (0, 1]; the difference of two factors is taken wide so that it
      // cannot overflow, and the result lies between them.
      const float share = (m - t[lo].Amplitude) / (t[hi].Amplitude - t[lo].Amplitude);
      r = static_cast<float>(t[lo].Factor + share * (double{t[hi].Factor} - t[lo].Factor));
    }
  }
  // Equal bounds never reach the division below: f is then either at or above the upper bound, or
  // under the lower one.
  if (f >= upper) return r;
  if (f < lower) return 1;
  return 1 + (r - 1) * (f - lower) / (upper - lower);
}

bool IsUsableLinTable(std::span<const TLinEntry> t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!std::isfinite(t[i].Amplitude) || !std::isfinite(t[i].Factor)) return false;
    if (i > 0 && !(t[i].Amplitude < t[i - 1].Amplitude)) return false;
  }
  return true;
}

void TAdcLinearity::SetDefaultBounds(bool groupA, bool groupB) {
  const float low = groupA ? 4e6f : groupB ? 9e3f : 0;
  const float high = groupA ? 7e6f : groupB ? 6e5f : 0;
  LinLow.fill(low);
  LinHigh.fill(high);
}

bool TAdcLinearity::LoadLinTable(TFactoryMemory& memory, std::uint32_t memorySize, int k) {
  if (k < 0 || k >= kTables) throw std::out_of_range("linearity table index");
  std::vector<TLinEntry>& table = LinTables[static_cast<std::size_t>(k)];
  // Cleared before the checks, so an early return leaves the table empty.
  table.clear();
  if (memorySize < 2048 + 1024 * kTables) return false;
  std::uint32_t address = TableAddress(memorySize, k);
  std::array<std::uint8_t, 6> header{};
  if (!memory.ReadDeviceMemory(address, header)) return false;
  const int n = U16(&header[4]);
  if (U16(&header[0]) != kSignature || U16(&header[2]) != 1 || n < 1 || n > kMaxEntries) return false;
  std::vector<std::uint8_t> bytes(8 * static_cast<std::size_t>(n));
  if (!memory.ReadDeviceMemory(address, bytes)) return false;
  std::vector<TLinEntry> entries(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {F32(&bytes[8 * i]), F32(&bytes[8 * i + 4])};
  // A table the factor can't be interpolated from would make every wave NaN: it is missing.
  if (!IsUsableLinTable(entries)) return false;
  table = std::move(entries);
  return true;
}

void TAdcLinearity::Load(TFactoryMemory& memory, std::uint32_t memorySize, bool groupA, bool groupB) {
  Loaded = false;
  for (int k = 0; k < kTables; ++k) {
    Loaded = LoadLinTable(memory, memorySize, k);
    // Loaded ends true only if no table failed; tables read before a failure stay filled.
    if (!Loaded) break;
  }
  SetDefaultBounds(groupA, groupB);

  std::uint32_t address = kCommonBoundsAddress;
  std::array<std::uint8_t, 8> common{};
  // Bounds that are not finite would make every factor NaN: they are not taken.
  auto finite = [](float a, float b) { return std::isfinite(a) && std::isfinite(b); };
  if (memory.ReadDeviceMemory(address, common) && finite(F32(&common[0]), F32(&common[4]))) {
    LinLow.fill(F32(&common[0]));
    LinHigh.fill(F32(&common[4]));
  }

  address = kPairsCrcAddress;
  std::array<std::uint8_t, 6> crcBlock{};
  if (!memory.ReadDeviceMemory(address, crcBlock) || memorySize < 2048 + 1024 * kTables) return;
  std::array<std::array<std::uint8_t, 8>, kTables> pairs{};
  std::uint32_t crc = 0;
  for (int k = 0; k < kTables; ++k) {
    auto& pair = pairs[static_cast<std::size_t>(k)];
    const std::uint32_t at = TableAddress(memorySize, k) + 1016;
    if (memory.ReadMemoryBlock(at, std::span(pair).first(4)) != 4) return;
    if (memory.ReadMemoryBlock(at + 4, std::span(pair).last(4)) != 4) return;
    // The checksum runs on over the four pairs in table order, 32 bytes in all, and is compared
    // with the value stored at offset 2 of the block.
    crc = CalcCrc32(crc, pair.data(), 8);
  }
  if (crc != U32(&crcBlock[2])) return;
  // All pairs are checked before one is taken, so the bounds never mix the two sources.
  for (const auto& pair : pairs)
    if (!finite(F32(&pair[0]), F32(&pair[4]))) return;
  for (std::size_t k = 0; k < kTables; ++k) {
    LinLow[k] = F32(&pairs[k][0]);
    LinHigh[k] = F32(&pairs[k][4]);
  }
}

void TAdcLinearity::Apply(TReply& record, double frequency) const {
  const auto f = static_cast<float>(frequency);
  auto correct = [&](std::size_t offset, std::size_t k) {
    const float re = record.F32(offset), im = record.F32(offset + 4);
    const float g = LinearityFactor(LinTables[k], LinHigh[k], LinLow[k], f, std::hypot(re, im));
    record.SetF32(offset, re * g);
    record.SetF32(offset + 4, im * g);
  };
  // Waves at offsets 4 and 12 use tables 0 and 2, those at 20 and 28 use tables 1 and 3. One
  // factor scales both parts, so their ratio stays.
  for (std::size_t i = 0; i < 2; ++i) {
    correct(4 + 8 * i, 2 * i);
    correct(20 + 8 * i, 2 * i + 1);
  }
}

bool TAdcLinearity::SetLinLow(int k, double value) {
  if (k < 0 || k >= kTables) return false;
  const auto i = static_cast<std::size_t>(k);
  const float v = ClampBound(value);
  if (v == LinLow[i]) return false;
  LinLow[i] = v;
  // Keeps the lower bound at or under the upper: with 4e6 and 7e6, setting 8e6 makes both 8e6.
  if (v > LinHigh[i]) LinHigh[i] = v;
  return true;
}

bool TAdcLinearity::SetLinHigh(int k, double value) {
  if (k < 0 || k >= kTables) return false;
  const auto i = static_cast<std::size_t>(k);
  const float v = ClampBound(value);
  if (v == LinHigh[i]) return false;
  LinHigh[i] = v;
  if (!(v > LinLow[i])) LinLow[i] = v;
  return true;
}

}  // namespace orbel
