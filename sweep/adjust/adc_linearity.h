#pragma once
// The ADC linearity correction: four factory tables (test and reference receiver of each
// port) giving a magnitude factor by raw wave amplitude, faded in over a frequency interval
// per table, read from the instrument's memory at start-up and applied to every point record.
#include "link/link_records.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orbel {

class TFactoryMemory;

// One table entry as stored: amplitude, factor.
struct TLinEntry {
  float Amplitude = 0;
  float Factor = 1;
};

// The factor for amplitude m at frequency f of a table ordered by falling amplitude: 1 at or
// above the first amplitude, the last factor at or below the last, interpolated between; then
// faded from 1 below `lower` to the full factor at `upper`. Single precision, as the tables.
float LinearityFactor(std::span<const TLinEntry> table, float upper, float lower, float f, float m);

// Whether the factor can be taken from the table: strictly falling, finite amplitudes and
// finite factors (equal neighbours would divide by zero).
bool IsUsableLinTable(std::span<const TLinEntry> table);

// The four receivers' tables and bounds. Table k: 0 test receiver of port 1, 1 its reference
// receiver, 2 and 3 those of port 2.
struct TAdcLinearity {
  static constexpr int kTables = 4;
  static constexpr std::uint16_t kSignature = 0x9547;
  static constexpr int kMaxEntries = 125;

  // The bounds before any are read: by the model's IF threshold group, else 0 and 0.
  void SetDefaultBounds(bool groupA, bool groupB);
  // Reads table k of a memory of `memorySize` bytes; a table that fails to read or that can't
  // be interpolated is left empty.
  bool LoadLinTable(TFactoryMemory& memory, std::uint32_t memorySize, int k);
  // The start-up reading: every table (Loaded only when all four were read), the defaults, the
  // common bounds, then each table's own pair when their CRC holds (bounds that are not
  // finite are not taken).
  void Load(TFactoryMemory& memory, std::uint32_t memorySize, bool groupA, bool groupB);
  // Corrects the four waves of a point record in place (magnitudes only).
  void Apply(TReply& record, double frequency) const;
  // The soft keys' setters, 0..999e9 Hz; true when a bound changed. A lower bound above the
  // upper one raises both, an upper bound not above the lower one lowers both.
  bool SetLinLow(int k, double value);
  bool SetLinHigh(int k, double value);

  std::array<std::vector<TLinEntry>, kTables> LinTables;
  std::array<float, kTables> LinLow{}, LinHigh{};
  bool Loaded = false;
};

}  // namespace orbel
