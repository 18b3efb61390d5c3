// Touchstone (version 1) files of a channel's corrected data: a two-port file, or an N-port
// file of listed ports, with comment lines naming the analyzer, the date and the correction of
// every column. The values are the points' final S blocks as the pipeline left them.
#include <cmath>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "link/device.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kColumnWidth = 38;
constexpr int kBlankSeparator = 1;

const char* FormatWord(int format) { return format == 1 ? "MA" : format == 2 ? "DB" : "RI"; }
const char* FormatName(int format) { return format == 1 ? "Mag/Ang" : format == 2 ? "dB/Ang" : "Re/Im"; }

std::string Number(double x) { return FormatExponent(x, 12); }

void CheckPorts(const int* ports, int n) {
  for (int i = 0; i < n; ++i)
    if (ports[i] < 0 || ports[i] > 1) throw InvalidPortIndex();
}

std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const std::size_t n = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, n);
}

class TouchstoneWriter {
public:
  TouchstoneWriter(const TScanRange& range, int separator, int format)
      : range_(range), blank_(separator == kBlankSeparator), format_(format) {}

  void Preamble(int firstPort) {
    Line(std::string("# Hz S ") + FormatWord(format_) + " R " + FormatGeneral(GetSystemZ0(firstPort), 6));
    Line("! " + TDevice::Instance().GetIdentification());
    Line("! Date: " + LocalDateTime());
    Line("! Data: Format (Calibration Info)");
  }

  // One header line; the first names the frequency column, the others only fill its width.
  void HeaderLine(bool first, const std::vector<std::pair<int, int>>& columns) {
    std::string line = first ? (blank_ ? "! Freq           " : "! Freq") : (blank_ ? "!" + std::string(16, ' ') : "!\t");
    for (const auto& [r, s] : columns) line += ColumnText(r, s);
    Line(line);
  }

  // One line of a point; the lines after the first leave the frequency column empty.
  void DataLine(int point, bool first, const std::vector<std::pair<int, int>>& columns) {
    const char sep = blank_ ? ' ' : '\t';
    std::string line = first ? Number(range_.Plan().GetPointFrequency(point)) : (blank_ ? std::string(17, ' ') : "\t");
    for (const auto& [r, s] : columns) {
      const Complex v = range_.ScanPoint(point)->Data[r][s];
      double a = v.re, b = v.im;
      if (format_ == 1 || format_ == 2) {
        const double power = v.re * v.re + v.im * v.im;
        a = format_ == 1 ? std::sqrt(power) : (power == 0 ? -200.0 : 10.0 * std::log10(power));
        b = IsZero(v) ? 0.0 : std::atan2(v.im, v.re) * 180.0 / std::numbers::pi;
      }
      line += sep;
      line += Number(a);
      line += sep;
      line += Number(b);
    }
    Line(line);
  }

  void Save(const std::string& path) const {
    if (const std::error_code ec = WriteFileAtomic(path, text_))
      throw FileNotCreated(path, ec);
  }

private:
  std::string ColumnText(int r, int s) const {
    const std::string status = range_.GetCorrectionLabel(1, r, s);
    std::string text = "S" + std::to_string(r + 1) + std::to_string(s + 1) + ":" + FormatName(format_) +
                       (status.empty() ? "(--)" : "(" + status + ")");
    if (!blank_) return "\t" + text;
    if (text.size() >= kColumnWidth) return text;
    const std::size_t pad = kColumnWidth - text.size();
    return std::string(pad / 2, ' ') + text + std::string(pad - pad / 2, ' ');
  }

  void Line(const std::string& line) {
    text_ += line;
    text_ += kLineEnd;
  }

  const TScanRange& range_;
  bool blank_;
  int format_;
  std::string text_;
};
}  // namespace

// The ports are checked before anything is written, and the file is replaced whole or not at
// all: a failed save raises its file error and leaves an existing file as it was.
void TScanRange::SaveTouchstone2Port(const std::string& name, const int ports[2], int separator, int format) {
  CheckPorts(ports, 2);
  const int a = ports[0], b = ports[1];
  const std::vector<std::pair<int, int>> columns = {{a, a}, {b, a}, {a, b}, {b, b}};
  TouchstoneWriter w(*this, separator, format);
  w.Preamble(a);
  w.HeaderLine(true, columns);
  for (int k = 0; k < plan_.Count(); ++k) w.DataLine(k, true, columns);
  w.Save(GetDataFilePath(DataFolder::Touchstone, name, ".s2p", true));
}

void TScanRange::SaveTouchstoneNPort(const std::string& name, int n, int separator, int format,
                                     const std::vector<int>& ports) {
  if (n < 1 || ports.size() < static_cast<size_t>(n)) throw InvalidPortIndex();
  CheckPorts(ports.data(), n);
  // Two ports are one line per point in the order S11 S21 S12 S22, as every reader of ".s2p"
  // files expects; the row-by-row lines are the form of three ports and more.
  if (n == 2) return SaveTouchstone2Port(name, ports.data(), separator, format);
  std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) rows[static_cast<size_t>(i)].emplace_back(ports[static_cast<size_t>(i)], ports[static_cast<size_t>(j)]);
  TouchstoneWriter w(*this, separator, format);
  w.Preamble(ports[0]);
  for (int i = 0; i < n; ++i) w.HeaderLine(i == 0, rows[static_cast<size_t>(i)]);
  for (int k = 0; k < plan_.Count(); ++k)
    for (int i = 0; i < n; ++i) w.DataLine(k, i == 0, rows[static_cast<size_t>(i)]);
  w.Save(GetDataFilePath(DataFolder::Touchstone, name, ".s" + std::to_string(n) + "p", true));
}

}  // namespace orbel
