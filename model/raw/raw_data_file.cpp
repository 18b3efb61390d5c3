#include "model/raw/raw_data_file.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"
#include "model/raw/raw_scan_range.h"

#include <filesystem>
#include <fstream>

namespace orbel {

namespace {

// A line of 17 numbers is a few hundred characters; one far longer is no line of such a file.
constexpr std::size_t kMaxLineLength = 4096;

[[noreturn]] void Fail(TRawScanRange& range, const char* message) {
  range.RawDataRows.clear();
  throw ExecutionError(message);
}

// Reads the next line (CR LF or LF) into `line`; false at the end. A line longer than the
// bound is cut there and marked.
bool NextLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  char c = 0;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineLength)
      line.push_back(c);
    else
      tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

std::string FormatRawDataLine(const std::array<double, kRawDataValues>& values) {
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) line += values[k] < 0 ? "\t" : "\t ";
    line += FormatExponent(values[k], 12);
  }
  line += "\r\n";
  return line;
}

std::string FormatRawDataFile(const TRawScanRange& range) {
  std::string text;
  for (int i = 0; i < range.Plan().Count(); ++i) {
    const TRawScanPoint& p = *range.RawPoint(i);
    std::array<double, kRawDataValues> v{};
    v[0] = range.Plan().GetPointFrequency(i);
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < 2; ++r) {
        const auto k = static_cast<std::size_t>(8 * s + 4 * r);
        v[k + 1] = p.TestWave[r][s].re;
        v[k + 2] = p.TestWave[r][s].im;
        v[k + 3] = p.RefWave[r][s].re;
        v[k + 4] = p.RefWave[r][s].im;
      }
    text += FormatRawDataLine(v);
  }
  return text;
}

void TRawScanRange::LoadRawDataFile(const std::string& name) {
  RawDataRows.clear();
  RawDataFileName = std::filesystem::path(name).filename().string();
  if (name.empty()) return;
  const std::string path = GetDataFilePath(DataFolder::RawData, name, ".raw", false);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) Fail(*this, "File not found");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(*this, "File not found");

  // The line count first, without keeping the lines: a file longer than the range is refused
  // before anything is held.
  const auto points = static_cast<std::size_t>(plan_.Count());
  std::string line;
  bool tooLong = false;
  std::size_t lines = 0;
  while (lines <= points && NextLine(in, line, tooLong)) ++lines;
  if (lines != points) Fail(*this, "Invalid number of points");

  in.clear();
  in.seekg(0);
  std::vector<std::vector<double>> rows(points);
  for (std::size_t i = 0; i < points; ++i) {
    NextLine(in, line, tooLong);
    std::vector<double> values = tooLong ? std::vector<double>{} : ParseDoubleList(line);
    if (values.size() != kRawDataValues) Fail(*this, "Invalid file format");
    if (!IsSameDouble(values[0], plan_.GetPointFrequency(static_cast<int>(i))))
      Fail(*this, "Frequency does not match the current settings");
    rows[i] = std::move(values);
  }
  RawDataRows = std::move(rows);
}

}  // namespace orbel
