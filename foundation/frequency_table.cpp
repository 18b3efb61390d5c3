#include "foundation/frequency_table.h"

#include "foundation/text/text_format.h"

#include <cmath>
#include <fstream>
#include <string>

namespace orbel {

namespace {

// lo and hi with f[lo] <= x < f[hi], for x strictly inside a table of two entries or more.
template <typename Entry>
std::size_t Bracket(std::span<const Entry> table, double x) {
  std::size_t lo = 0, hi = table.size() - 1;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (x < table[mid].Frequency)
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

// Reads every line of a text file into entries; false when the file can't be read whole.
template <typename Entry, typename MakeEntry>
bool LoadLines(const std::filesystem::path& fileName, std::size_t columns, MakeEntry make,
               std::vector<Entry>& entries) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<double> numbers = ParseDoubleListA(line);
    // A frequency that is no finite number can't be ordered: the line counts as malformed.
    if (numbers.size() == columns && std::isfinite(numbers[0])) entries.push_back(make(numbers));
  }
  return !in.bad();
}

}  // namespace

double InterpolateFreqTable(std::span<const TFrequencyCode> table, double x) {
  const std::size_t n = table.size();
  if (n == 0) return 0.0;
  // A NaN query passes neither end test; one entry has nothing to bracket it with.
  if (n == 1 || x <= table[0].Frequency) return table[0].Code;
  if (x >= table[n - 1].Frequency) return table[n - 1].Code;
  const std::size_t lo = Bracket(table, x);
  const TFrequencyCode& a = table[lo];
  const TFrequencyCode& b = table[lo + 1];
  return a.Code + (x - a.Frequency) / (b.Frequency - a.Frequency) * (b.Code - a.Code);
}

double InterpolateFreqValueTable(const TFrequencyTable& table, double frequency) {
  return InterpolateFreqTable(table, frequency);
}

double InterpolateFreqTableEx(std::span<const TFrequencyCodeEx> table, double& value2,
                              double x) {
  const std::size_t n = table.size();
  if (n == 0) return 0.0;
  if (n == 1 || x <= table[0].Frequency) {
    value2 = table[0].Value2;
    return table[0].Value1;
  }
  if (x >= table[n - 1].Frequency) {
    value2 = table[n - 1].Value2;
    return table[n - 1].Value1;
  }
  const std::size_t lo = Bracket(table, x);
  const TFrequencyCodeEx& a = table[lo];
  const TFrequencyCodeEx& b = table[lo + 1];
  const double t = (x - a.Frequency) / (b.Frequency - a.Frequency);
  value2 = a.Value2 + t * (b.Value2 - a.Value2);
  return a.Value1 + t * (b.Value1 - a.Value1);
}

int LookupFreqCode(std::span<const TFrequencyCode> table, double x) {
  if (table.empty()) return 0;
  double code = table.back().Code;
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (x < table[i].Frequency) {
      code = table[i - 1].Code;
      break;
    }
  }
  if (std::isnan(code)) return 0;
  constexpr double kLimit = 2147483647.0;
  const double r = std::round(code);
  if (r >= kLimit) return 2147483647;
  if (r <= -kLimit) return -2147483647;
  return static_cast<int>(r);
}

void AssignFreqTable(TFrequencyTable& table, std::span<const TFrequencyCode> entries) {
  table.assign(entries.begin(), entries.end());
}

void AssignFreqTableEx(TFrequencyTableEx& table, std::span<const TFrequencyCodeEx> entries) {
  table.assign(entries.begin(), entries.end());
}

void LoadFreqCodeTable(TFrequencyTable& table, const std::filesystem::path& fileName) {
  TFrequencyTable loaded;
  const auto make = [](const std::vector<double>& v) { return TFrequencyCode{v[0], v[1]}; };
  if (LoadLines(fileName, 2, make, loaded)) table = std::move(loaded);
}

void LoadFreqCodeExTable(TFrequencyTableEx& table, const std::filesystem::path& fileName) {
  TFrequencyTableEx loaded;
  const auto make = [](const std::vector<double>& v) {
    return TFrequencyCodeEx{v[0], v[1], v[2]};
  };
  if (LoadLines(fileName, 3, make, loaded)) table = std::move(loaded);
}

}  // namespace orbel
