/*
 * Writes a one- or two-port Touchstone file from a single trace by recalculating that trace for
 * each port pair in turn. Each pass stores the shown values as complex numbers and adds a comment
 * line with the parameter's name and processing. A guard then returns the trace to its own ports,
 * and only after that are the data rows formatted and the file written. SaveTraceTouchstone
 * chooses between this path and the scan range's own export.
 */
#include "trace/export/trace_touchstone_export.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "trace/export/local_date_time.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"

namespace orbel {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kBlankSeparator = 1;

// Format 1 is magnitude and angle, 2 is dB and angle, and all else real and imaginary. ColumnText
// and the conversion in the row loop follow the same numbers and must change together.
const char* OptionText(int format) { return format == 1 ? "MA" : format == 2 ? "DB" : "RI"; }
const char* ColumnText(int format) { return format == 1 ? "Mag/Ang" : format == 2 ? "dB/Ang" : "Re/Im"; }

bool ExportsComplexValues(const TTrace& trace) {
  // Admits only the formats from which ShownValue can rebuild a complex number: 0 (dB), 5
  // (magnitude), 6 (real part) and chart kinds 1 and 2, whose shown pair is complex already.
  const int f = trace.Settings().FormatType;
  return f == 0 || f == 5 || f == 6 || trace.GetChartKind() == 1 || trace.GetChartKind() == 2;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}


// The trace's processing as the comment of each exported parameter.
std::string ProcessingNotes(const TTrace& t) {
  // Each note ends in a blank that the caller trims off at the end. With no correction, DataMath 0
  // and smoothing on, the result is "Correction: None D/M Smo ". Values outside the tables add no
  // note.
  const std::string label = t.ScanRange().GetCorrectionLabel(t.Kind(), t.Receiver(), t.Source());
  std::string notes = "Correction: " + (label.empty() ? std::string("None") : label) + " ";
  static const char* const kMath[] = {"D/M ", "D*M ", "D-M ", "D+M "};
  const TraceSettings& s = t.Settings();
  if (s.DataMath >= 0 && s.DataMath < 4) notes += kMath[s.DataMath];
  if (s.ElectricalDelay != 0) notes += "Dly ";
  if (s.Smoothing) notes += "Smo ";
  if (s.Gating) notes += "Gat ";
  if (s.Transform) notes += "TD ";
  static const char* const kConversion[] = {"Zr ", "Zt ", "Yr ", "Yt ", "1/S ", "Ztsh ", "Ytsh ", "Conj "};
  if (s.Conversion && s.ConvFunction >= 0 && s.ConvFunction < 8) notes += kConversion[s.ConvFunction];
  return notes;
}

// The complex value of point k as the trace's present format shows it.
Complex ShownValue(const TTrace& t, size_t k) {
  const ValuePair& shown = t.GetDisplayData()[k];
  if (t.GetChartKind() != 0) return {shown.first, shown.second};
  // A rectangular trace shows one number per point, so the missing half, angle or imaginary part,
  // comes from the converted domain data.
  const Complex converted = t.Convert(t.GetDomainData()[k]);
  if (t.Settings().FormatType == 6) return {shown.first, converted.im};
  double magnitude = shown.first;
  if (t.Settings().FormatType == 0) {
    // The factor 0.05 is 1/20, as dB is 20 log10 of the magnitude: 20 dB gives exponent 1 and
    // magnitude 10. The limits keep the power within the range of a double.
    const double exponent = shown.first * 0.05;
    magnitude = exponent < -308 ? 0.0 : exponent >= 308 ? 1e308 : std::pow(10.0, exponent);
  }
  const double a = Arg(converted);
  return {magnitude * std::cos(a), magnitude * std::sin(a)};
}

// Puts the trace back at its own parameter however the export ends.
class PortGuard {
public:
  // Remembers the ports at construction, so it must be created before the first
  // RecalculateAsPorts.
  explicit PortGuard(TTrace& t) : t_(t), r_(t.Receiver()), s_(t.Source()) {}
  ~PortGuard() {
    // An exception leaving a destructor would end the program, so it is held here.
    try {
      t_.RecalculateAsPorts(r_, s_);
    } catch (...) {
      // The ports are back; the next sweep recomputes what a failed recompute left.
    }
  }
  // A copy would restore the ports a second time.
  PortGuard(const PortGuard&) = delete;
  PortGuard& operator=(const PortGuard&) = delete;

private:
  TTrace& t_;
  int r_, s_;
};

}  // namespace

void WriteTouchstoneTrace(TTrace& trace, const std::string& fileName, int portCount, int separator, int format,
                          const std::vector<int>& ports) {
  // The size test stands before any_of, which would otherwise run past the end of a short list.
  // Ports count from 0.
  if (portCount < 1 || portCount > 2 || ports.size() < static_cast<size_t>(portCount) ||
      std::any_of(ports.begin(), ports.begin() + portCount, [](int p) { return p < 0 || p > 1; }) ||
      trace.Kind() != kMeasSParameter || !ExportsComplexValues(trace))
    throw ExecutionError();
  const bool blank = separator == kBlankSeparator;
  const std::string titleSeparator = blank ? "  " : "\t";
  const char dataSeparator = blank ? ' ' : '\t';
  const TScanRange& range = trace.ScanRange();
  const size_t points = static_cast<size_t>(range.Plan().Count());

  std::string text;
  const auto line = [&text](const std::string& l) {
    text += l;
    text += kLineEnd;
  };
  line("! " + TDevice::Instance().GetIdentification());
  line("! Date: " + LocalDateTimeText());
  std::string title = "! Frequency " + titleSeparator;
  // S11, S21, S12, S22: the receive port varies fastest.
  std::vector<std::vector<Complex>> columns;
  {
    // The inner block ends the guard's life before the file is written; from there on only the
    // copied columns are used.
    PortGuard guard(trace);
    for (int s = 0; s < portCount; ++s)
      for (int r = 0; r < portCount; ++r) {
        // Changes the trace itself, so the values, the name and the notes must be read after it.
        trace.RecalculateAsPorts(ports[static_cast<size_t>(r)], ports[static_cast<size_t>(s)]);
        // Starts as zeros, which remain for points the display data doesn't reach.
        std::vector<Complex>& values = columns.emplace_back(points);
        for (size_t k = 0; k < points && k < trace.GetDisplayData().size(); ++k) values[k] = ShownValue(trace, k);
        const std::string name = trace.GetMeasParameterName();
        line("! " + name + "(" + Trimmed(ProcessingNotes(trace)) + ")");
        title += name + " " + ColumnText(format) + titleSeparator;
      }
  }
  // The comment lines above went out during the loop while the title was still growing; trimming
  // drops its last separator.
  line(Trimmed(title));
  // The option line has room for one impedance; the first port's is used.
  line(std::string("# Hz S ") + OptionText(format) + " R " + FormatGeneral(GetSystemZ0(ports[0]), 6));
  std::string row;
  for (size_t k = 0; k < points; ++k) {
    row = FormatExponent(range.Plan().GetPointFrequency(static_cast<int>(k)), 12);
    for (const std::vector<Complex>& column : columns) {
      const Complex v = column[k];
      double a = v.re, b = v.im;
      if (format == 1 || format == 2) {
        // Ten times the logarithm of the power equals 20 log10 of the magnitude and spares a root.
        // For 0.6 + 0.8j the power is 1, so the magnitude is 1, or 0 dB, and the angle about 53.13
        // degrees. An exact 0 has no logarithm and gets -200 dB.
        const double power = v.re * v.re + v.im * v.im;
        a = format == 1 ? std::sqrt(power) : (power == 0 ? -200.0 : 10.0 * std::log10(power));
        b = Arg(v) * 180.0 / std::numbers::pi;
      }
      row += dataSeparator;
      row += FormatExponent(a, 12);
      row += dataSeparator;
      row += FormatExponent(b, 12);
    }
    line(row);
  }
  // The port count sets the extension, ".s1p" or ".s2p".
  const std::string path = GetDataFilePath(DataFolder::Touchstone, fileName, ".s" + std::to_string(portCount) + "p", true);
  if (const std::error_code ec = WriteFileAtomic(path, text))
    throw FileNotCreated(path, ec);
}

void SaveTraceTouchstone(TTrace& trace, bool includeTransform, const std::string& fileName, int portCount,
                         int separator, int format, const std::vector<int>& ports) {
  // Without the transform the scan range writes the file, and neither the checks nor the shown
  // values above come into play.
  if (includeTransform) return WriteTouchstoneTrace(trace, fileName, portCount, separator, format, ports);
  trace.ScanRange().SaveTouchstoneNPort(fileName, portCount, separator, format, ports);
}

}  // namespace orbel
