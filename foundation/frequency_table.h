#pragma once
// Hardware settings that depend on frequency, kept as tables of (frequency, value) entries
// in ascending frequency: synthesizer power codes, level-control codes, factory source power
// tables. Whoever builds a table keeps it sorted; nothing here sorts. Lookups allocate
// nothing, since they run for every point of every sweep programme.
#include <filesystem>
#include <span>
#include <vector>

namespace orbel {

struct TFrequencyCode {
  double Frequency = 0;  // Hz
  double Code = 0;

  friend bool operator==(const TFrequencyCode&, const TFrequencyCode&) = default;
};
using TFrequencyTable = std::vector<TFrequencyCode>;

struct TFrequencyCodeEx {
  double Frequency = 0;  // Hz
  double Value1 = 0;
  double Value2 = 0;

  friend bool operator==(const TFrequencyCodeEx&, const TFrequencyCodeEx&) = default;
};
using TFrequencyTableEx = std::vector<TFrequencyCodeEx>;

// Linear between entries, the first value below the table and the last above it; 0 for an
// empty table, the entry's value for every frequency (NaN too) of a one-entry table.
double InterpolateFreqTable(std::span<const TFrequencyCode> table, double frequency);
double InterpolateFreqValueTable(const TFrequencyTable& table, double frequency);
// Value1 as the result and Value2 through value2, both at the same place; an empty table
// gives 0 and leaves value2 alone.
double InterpolateFreqTableEx(std::span<const TFrequencyCodeEx> table, double& value2,
                              double frequency);

// The Code of the last entry at or below frequency (the first entry below the table), rounded
// half away from zero and held within +-2147483647; a NaN Code and an empty table give 0.
int LookupFreqCode(std::span<const TFrequencyCode> table, double frequency);

void AssignFreqTable(TFrequencyTable& table, std::span<const TFrequencyCode> entries);
void AssignFreqTableEx(TFrequencyTableEx& table, std::span<const TFrequencyCodeEx> entries);

// Text files with one entry per line: a line of exactly two (three) numbers is an entry, any
// other line is skipped, and so is a line whose frequency is not finite. A file that is missing or can't be read leaves the table as it was.
void LoadFreqCodeTable(TFrequencyTable& table, const std::filesystem::path& fileName);
void LoadFreqCodeExTable(TFrequencyTableEx& table, const std::filesystem::path& fileName);

}  // namespace orbel
