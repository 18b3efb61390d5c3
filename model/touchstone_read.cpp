#include "model/touchstone_read.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <streambuf>
#include <utility>

#include "foundation/files/data_folders.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"

namespace orbel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The degree in radians, formed in extended precision before it is rounded once.
constexpr double kRadiansPerDegree = static_cast<double>(1.0L / 180.0L * std::numbers::pi_v<long double>);

// The finite numbers at the start of a line, "," read as ".", at most `most` of them: the
// first text that is no finite number ("!", a keyword, "nan", a number beyond the double
// range) ends the list.
std::vector<double> LeadingNumbers(std::string_view line, std::size_t most) {
  std::string text(line);
  std::replace(text.begin(), text.end(), ',', '.');
  std::vector<double> numbers;
  std::string_view rest = text;
  while (numbers.size() < most) {
    const auto number = ScanNumber(rest);
    if (!number || !std::isfinite(number->value)) break;
    numbers.push_back(number->value);
    rest.remove_prefix(number->length);
  }
  return numbers;
}

// The magnitude of a dB value, with the exponent held within the double range.
double MagnitudeOfDb(double db) {
  const double exponent = db / 20;
  if (exponent < -308) return 0;
  if (exponent >= 308) return 1e308;
  return std::pow(10.0, exponent);
}

Complex ValueOf(TTouchstoneFormat format, double a, double b) {
  switch (format) {
    case TTouchstoneFormat::RI:
      return {a, b};
    case TTouchstoneFormat::MA:
      return Polar(a, b * kRadiansPerDegree);
    case TTouchstoneFormat::DB:
      return Polar(MagnitudeOfDb(a), b * kRadiansPerDegree);
  }
  return {};
}

void TakeOptionLine(const std::vector<std::string>& items, TTouchstoneHeader& header) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::string& item = items[i];
    if (SameTextAscii(item, "HZ")) header.FrequencyMultiplier = 1;
    else if (SameTextAscii(item, "KHZ")) header.FrequencyMultiplier = 1e3;
    else if (SameTextAscii(item, "MHZ")) header.FrequencyMultiplier = 1e6;
    else if (SameTextAscii(item, "GHZ")) header.FrequencyMultiplier = 1e9;
    else if (SameTextAscii(item, "RI")) header.DataFormat = TTouchstoneFormat::RI;
    else if (SameTextAscii(item, "MA")) header.DataFormat = TTouchstoneFormat::MA;
    else if (SameTextAscii(item, "DB")) header.DataFormat = TTouchstoneFormat::DB;
    else if (SameTextAscii(item, "R") && i + 1 < items.size()) {
      // The value item is looked at again as an item of its own and matches nothing.
      const std::vector<double> value = LeadingNumbers(items[i + 1], 1);
      const double z0 = value.empty() ? 0.0 : value[0];
      if (z0 >= 0.001 && z0 <= 1000) header.ReferenceImpedance = z0;
    }
  }
}

// Runs the version-2 keyword lines from the current one up to "[Network Data]"; true with
// line holding the line behind it.
bool SkipVersion2Keywords(std::istream& in, std::string& line, TTouchstoneHeader& header) {
  for (;;) {
    if (!line.empty() && line[0] == '[') {
      const std::size_t close = line.find(']');
      const std::size_t end = close == std::string::npos ? line.size() : close + 1;
      const std::string_view keyword = std::string_view(line).substr(0, end);
      const std::vector<std::string> values = SplitWordsA(std::string_view(line).substr(end));
      if (SameTextAscii(keyword, "[TWO-PORT DATA ORDER]") && values.size() == 1 && values[0] == "12_21")
        header.Order21_12 = false;
      if (SameTextAscii(keyword, "[NETWORK DATA]") && values.empty()) return ReadTouchstoneLine(in, line);
    }
    if (!ReadTouchstoneLine(in, line)) return false;
  }
}

// A bare name goes into the Touchstone folder with the default extension; a name with a
// folder is the caller's path and is used as it is.
std::string ResolvedName(const std::string& fileName, std::string_view extension) {
  if (std::filesystem::path(fileName).has_parent_path()) return fileName;
  return GetDataFilePath(DataFolder::Touchstone, fileName, extension, false);
}

TTouchstoneData ReadTouchstonePath(const std::string& path, int ports) {
  TTouchstoneData data;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    data.OpenError = std::make_error_code(std::errc::no_such_file_or_directory);
    return data;
  }
  if (std::filesystem::is_directory(status)) {
    data.OpenError = std::make_error_code(std::errc::is_a_directory);
    return data;
  }
  // Opening a FIFO would wait for a writer and hold the caller (a remote load, the loop).
  if (!std::filesystem::is_regular_file(status)) {
    data.OpenError = std::make_error_code(std::errc::not_supported);
    return data;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    data.OpenError = std::error_code(errno ? errno : EIO, std::generic_category());
    return data;
  }
  return ReadTouchstoneText(in, ports);
}

}  // namespace

const std::vector<Complex>& TTouchstoneData::Parameter(int receive, int source) const {
  static const std::vector<Complex> kNone;
  if (receive == 0 && source == 0) return S11;
  if (Ports < 2) return kNone;
  if (receive == 1 && source == 0) return S21;
  if (receive == 0 && source == 1) return S12;
  if (receive == 1 && source == 1) return S22;
  return kNone;
}

bool ReadTextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  constexpr auto eof = std::char_traits<char>::eof();
  bool any = false;
  bool overlong = false;
  if (buffer) {
    for (int c = buffer->sbumpc(); c != eof; c = buffer->sbumpc()) {
      any = true;
      if (c == '\n') break;
      if (c == '\r') {
        if (buffer->sgetc() == '\n') buffer->sbumpc();
        break;
      }
      if (line.size() < kMaxTouchstoneLineBytes) line.push_back(static_cast<char>(c));
      else overlong = true;
    }
  }
  if (!any) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  if (overlong) line = "!";
  return true;
}

bool ReadTouchstoneLine(std::istream& in, std::string& line) {
  while (ReadTextLine(in, line)) {
    if (line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    const auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    const auto first = std::find_if(line.begin(), line.end(), kept);
    const auto last = std::find_if(line.rbegin(), line.rend(), kept).base();
    line = first < last ? std::string(first, last) : std::string();
    if (!line.empty() && line[0] != '!') return true;
  }
  line.clear();
  return false;
}

bool ParseTouchstoneHeader(std::istream& in, std::string& line, TTouchstoneHeader& header) {
  header = TTouchstoneHeader{};
  if (!ReadTouchstoneLine(in, line)) return false;
  std::vector<std::string> items = SplitWordsA(line);
  const bool version2 = items.size() == 2 && SameTextAscii(items[0], "[VERSION]") && items[1] == "2.0";
  if (version2) {
    if (!ReadTouchstoneLine(in, line)) return false;
    items = SplitWordsA(line);
  }
  if (!items.empty() && items[0] == "#") {
    TakeOptionLine(items, header);
    if (!ReadTouchstoneLine(in, line)) return false;
  }
  return version2 ? SkipVersion2Keywords(in, line, header) : true;
}

TTouchstoneData ReadTouchstoneText(std::istream& in, int ports) {
  TTouchstoneData data;
  if (ports != 1 && ports != 2) return data;
  std::string line;
  TTouchstoneHeader header;
  if (!ParseTouchstoneHeader(in, line, header)) return data;
  data.ReferenceImpedance = header.ReferenceImpedance;
  const std::size_t width = ports == 1 ? 3 : 9;
  std::vector<std::vector<Complex>*> columns = {&data.S11, &data.S21, &data.S12, &data.S22};
  columns.resize(static_cast<std::size_t>(ports == 1 ? 1 : 4));
  do {
    // One number more than a row holds, so that a longer line is told apart from a row.
    const std::vector<double> numbers = LeadingNumbers(line, width + 1);
    if (numbers.size() != width) continue;
    const double frequency = numbers[0] * header.FrequencyMultiplier;
    if (!data.Frequencies.empty() && IsSameDouble(frequency, data.Frequencies.back())) continue;
    data.Frequencies.push_back(frequency);
    for (std::size_t k = 0; k < columns.size(); ++k)
      columns[k]->push_back(ValueOf(header.DataFormat, numbers[1 + 2 * k], numbers[2 + 2 * k]));
  } while (ReadTouchstoneLine(in, line));
  if (ports == 2 && !header.Order21_12) std::swap(data.S21, data.S12);
  if (!data.Frequencies.empty()) data.Ports = ports;
  return data;
}

TTouchstoneData ReadTouchstone1Port(const std::string& fileName) {
  return ReadTouchstonePath(ResolvedName(fileName, ".s1p"), 1);
}

TTouchstoneData ReadTouchstone2Port(const std::string& fileName) {
  return ReadTouchstonePath(ResolvedName(fileName, ".s2p"), 2);
}

TTouchstoneData ReadTouchstoneFile(const std::string& fileName) {
  const std::string path = ResolvedName(fileName, "");
  const std::string extension = std::filesystem::path(path).extension().string();
  if (SameTextAscii(extension, ".s1p")) return ReadTouchstonePath(path, 1);
  if (SameTextAscii(extension, ".s2p")) return ReadTouchstonePath(path, 2);
  return {};  // three and four ports are recognised and never loaded, like any other name
}

}  // namespace orbel
