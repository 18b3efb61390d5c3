/*
 * Fits a module's thermal measurements against temperature, one straight line per frequency point,
 * block and quantity, and shows, plots or stores the slopes. A calculation loads the file of the
 * chosen serial, selects the records within the temperature limits, checks that a fit is possible
 * and fills the table. The selection is a list of pointers into the loaded records, so it has to
 * be rebuilt after each load. The table's text is the source for the column plots and for the
 * module write, which therefore recalculates first.
 */
#include "service/vovizor_coefficients.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "calkit/ecal_front_end.h"
#include "controls/color_math.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/numerics/fitting.h"
#include "foundation/text/number_text.h"
#include "platform/system_clock.h"
#include "service/level_guards.h"
#include "service/service_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/records/characterization_header.h"

namespace orbel {
namespace {

// Temperatures closer than this count as one: their fit would divide by a rounding remainder.
constexpr double kTemperatureSpread = 1e-6;

void Warn(const char* text) { ShowMessageBoxUntranslated(text, "Warning", MB_OK | MB_ICONWARNING); }

// Power form of 20 log10 |z|: 0.1 gives 10 * log10(0.01) = -20 dB. Exact zero is pinned to -200,
// since an infinite value would spoil the whole regression.
double Decibels(Complex z) {
  if (z.re == 0 && z.im == 0) return -200;
  return 10 * std::log10(z.re * z.re + z.im * z.im);
}

// The angle lies within +-180 degrees, so a series of them still needs unwrapping before a line is
// fitted.
double Degrees(Complex z) {
  if (z.re == 0 && z.im == 0) return 0;
  return std::atan2(z.im, z.re) * 180 / std::numbers::pi;
}

// A C-library decimal number ("." separator, leading blanks skipped); no number reads as 0.
double NumberOf(const std::string& text) {
  const std::optional<TScannedNumber> n = ScanNumber(text);
  return n ? n->value : 0.0;
}


// A serial that names a file of the module temperature folder itself.
bool IsPlainSerial(const std::string& serial) {
  // An empty serial would name just ".dat". Two dots in a row are refused anywhere in the text,
  // not only as a path element.
  if (serial.empty() || serial.find("..") != std::string::npos) return false;
  // Without the cast, characters from 0x80 up would be negative where char is signed and would
  // count as control characters.
  return std::none_of(serial.begin(), serial.end(),
                      [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty vector: the caller
// treats the two differently.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The blocks whose columns go to a module of the type, in write order.
std::vector<int> WrittenBlocks(int type) {
  // OPEN2 alone also brings in the LOAD2 pair, so blocks 16 and 17 always follow 14 and 15 and
  // keep their place in the layout.
  std::vector<int> blocks;
  for (int k = 0; k < kThermoMainBlocks; ++k) blocks.push_back(k);
  const bool load2 = ThermoFileHasLoad2(type), open2 = ThermoFileHasOpen2(type);
  if (load2 || open2) blocks.insert(blocks.end(), {kThermoLoad2Block, kThermoLoad2Block + 1});
  if (open2) blocks.insert(blocks.end(), {kThermoOpen2Block, kThermoOpen2Block + 1});
  return blocks;
}

}  // namespace

// Works in place, and each difference is taken from the neighbour already corrected. For 170,
// -175, -170 the steps of -345 and -355 become 15 and 5, giving 170, 185, 190.
void UnwrapPhaseDegrees(std::vector<double>& p) {
  for (std::size_t i = 1; i < p.size(); ++i) {
    double d = p[i] - p[i - 1];
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    p[i] = p[i - 1] + d;
  }
}

TVoviZorCoefficients::TVoviZorCoefficients(TECal& ecal, const TDisplayProperties& display,
                                           platform::SystemClock& clock)
    : ecal_(ecal), clock_(clock), chart_(display) {
  // This plan stands until a file is loaded; its point count also survives the loading of a file
  // without records.
  measurement_.start = 300000;
  measurement_.stop = 8e9;
  measurement_.points = 801;
  table_.SetFixedCols(1);
  table_.SetFixedRows(1);
  table_.SetColCount(kColumns);
  // The titles fix the column numbering used throughout: 0 is the frequency, 1 + k the magnitude
  // of block k, and 1 + kThermoBlockCount + k its phase.
  std::vector<std::string> titles{"Freq"};
  for (const char* prefix : {"mlog ", "phase "})
    for (const char* title : kThermoBlockTitles) titles.push_back(std::string(prefix) + title);
  table_.SetColTitles(titles);
  // The handlers capture this object's address, so the form must stay where it was constructed.
  table_.OnGetCellColor = [this](TEmiStringGrid&, int row, int col, TGridDrawState state, TCellAlignment&,
                                 TColor& cellColor, TColor&) { sgTableGetCellColor(row, col, state, cellColor); };
  table_.OnDblClick = [this](TControl&) { sgTableDblClick(); };
  table_.OnMouseDown = [this](TControl&, TMouseButton, TShiftState, int x, int y) { sgTableMouseDown(x, y); };
}

void TVoviZorCoefficients::Execute(TECal& ecal, const TDisplayProperties& display, platform::SystemClock& clock,
                                   ServiceFormPresenter* presenter) {
  TVoviZorCoefficients form(ecal, display, clock);
  form.FormShow();
  if (presenter) presenter->ShowVoviZorCoefficients(form);
}

// Errors go into ec instead of being thrown, so a missing folder just leaves the list and the
// serial empty. The extension is compared as written: a file ending in ".DAT" is not listed.
void TVoviZorCoefficients::FormShow() {
  serials_.clear();
  selected_.clear();
  std::error_code ec;
  const std::filesystem::path folder = GetDataFolder(DataFolder::VoviZorTemperature, true);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() == ".dat" && it->is_regular_file(ec)) serials_.push_back(path.stem().string());
  }
  // A folder listing comes in no order on Linux: the serials in name order.
  std::sort(serials_.begin(), serials_.end());
  serial_ = serials_.empty() ? std::string() : serials_.front();
}

// The pointers go before the records they point into; clearing the records alone would leave them
// dangling.
void TVoviZorCoefficients::FreeRecords() {
  selectedRecords_.clear();
  measurement_.records.clear();
}

// The old records are dropped before the serial is even checked, so after a failure none are
// loaded, while the frequency plan remains.
bool TVoviZorCoefficients::LoadMeasurementFile() {
  FreeRecords();
  if (!IsPlainSerial(serial_)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes =
      ReadFileBytes(GetDataFolder(DataFolder::VoviZorTemperature, true) + serial_ + ".dat");
  if (!bytes) return false;
  std::optional<ThermoMeasurement> read = ReadThermoMeasurementFile(*bytes, ecal_.GetModuleType());
  if (!read) return false;
  // An empty file keeps the plan shown so far.
  if (read->records.empty()) read->points = measurement_.points;
  measurement_ = std::move(*read);
  return true;
}

// Limits of 15 and 30 let in 14.9 to 30.3. A limit that is not a number counts as 0. The pointers
// hold only until measurement_.records is next changed.
void TVoviZorCoefficients::SelectRecords() {
  selectedRecords_.clear();
  const double t1 = NumberOf(tBegin_), t2 = NumberOf(tEnd_);
  for (const ThermoRecord& r : measurement_.records) {
    const double t = r.Temperature();
    if (t1 - 0.1 <= t && t <= t2 + 0.3) selectedRecords_.push_back(&r);
  }
}

// The temperature is the block's own and not the record's, as each block carries one. Phases are
// unwrapped from record to record at a single frequency, not along the frequency axis.
void TVoviZorCoefficients::PointSeries(int block, bool phase, int point, std::vector<double>& x,
                                       std::vector<double>& y) const {
  x.clear();
  y.clear();
  for (const ThermoRecord* r : selectedRecords_) {
    const ThermoBlock& b = r->blocks[static_cast<std::size_t>(block)];
    const Complex z = b.values[static_cast<std::size_t>(point)];
    x.push_back(b.temperature);
    y.push_back(phase ? Degrees(z) : Decibels(z));
  }
  if (phase) UnwrapPhaseDegrees(y);
}

// An empty selection gives empty vectors, so callers that index the result must make sure that
// records are selected.
ThermoColumnFit TVoviZorCoefficients::FitColumn(int block, bool phase) const {
  ThermoColumnFit fit;
  if (selectedRecords_.empty()) return fit;
  std::vector<double> x, y;
  for (int p = 0; p < measurement_.points; ++p) {
    PointSeries(block, phase, p, x, y);
    const LineFit line = LinearRegression(x, y);
    fit.slope.push_back(line.slope);
    fit.intercept.push_back(line.intercept);
  }
  // Smoothing runs along frequency with a width that follows the point count, 16 for 801 points.
  // It touches the slopes only; the intercepts stay those of the raw fits.
  if (smoothing_) GaussSmooth(fit.slope, measurement_.points / 50);
  return fit;
}

// Checked block by block, because the blocks have temperatures of their own and one constant block
// is enough to break its fit.
bool TVoviZorCoefficients::FitIsMeaningful() const {
  if (selectedRecords_.size() < 2) return false;
  for (int k = 0; k < kThermoBlockCount; ++k) {
    const auto [lo, hi] = std::minmax_element(selectedRecords_.begin(), selectedRecords_.end(),
                                              [k](const ThermoRecord* a, const ThermoRecord* b) {
                                                return a->blocks[static_cast<std::size_t>(k)].temperature <
                                                       b->blocks[static_cast<std::size_t>(k)].temperature;
                                              });
    const auto t = [k](const ThermoRecord* r) { return r->blocks[static_cast<std::size_t>(k)].temperature; };
    // Written as a negated comparison so that a NaN difference is refused too.
    if (!(t(*hi) - t(*lo) > kTemperatureSpread)) return false;
  }
  return true;
}

// The line passes through the middle record with the given slope, which may be smoothed; the
// fitted intercept is not used. For phases 1, 2, 4 at 20, 25, 30 degrees and slope 0.3 the line
// gives 0.5, 2, 3.5, and the result is sqrt(0.5 / 3), about 0.41. Magnitudes are compared as
// linear ratios, not in dB.
double TVoviZorCoefficients::Rms(int block, bool phase, int point, double slope) const {
  std::vector<double> x, y;
  PointSeries(block, phase, point, x, y);
  const std::size_t m = x.size() / 2;
  double sum = 0;
  for (std::size_t l = 0; l < x.size(); ++l) {
    const double pred = y[m] + slope * (x[l] - x[m]);
    const double d = phase ? pred - y[l] : PowerOfTen(pred / 20) - PowerOfTen(y[l] / 20);
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(x.size()));
}

bool TVoviZorCoefficients::Refuse() {
  // The table keeps what it showed: nothing selected may plot against it.
  selectedRecords_.clear();
  Warn(kThermoNoMeaningfulData);
  return false;
}

bool TVoviZorCoefficients::btCalculateClick() {
  if (!LoadMeasurementFile()) {
    Warn(kThermoFileReadError);
    return false;
  }
  SelectRecords();
  // Fewer than two records, or one temperature, would give NaN or huge slopes.
  if (!FitIsMeaningful()) return Refuse();
  const int n = measurement_.points;
  // The text is collected here and reaches the table only once each value has proved finite, so a
  // refusal halfway leaves the table untouched.
  std::vector<std::vector<std::string>> columns(kColumns, std::vector<std::string>(static_cast<std::size_t>(n)));
  // From 300 kHz to 8 GHz in 801 points the step is 9999625 Hz, and the second row reads 10.300
  // MHz. A single point has no step.
  const double step = n > 1 ? (measurement_.stop - measurement_.start) / (n - 1) : 0.0;
  for (int p = 0; p < n; ++p)
    columns[0][static_cast<std::size_t>(p)] = FormatFixed((measurement_.start + step * p) / 1e6, 3);
  for (int flag = 0; flag < 2; ++flag) {
    for (int k = 0; k < kThermoBlockCount; ++k) {
      const ThermoColumnFit fit = FitColumn(k, flag == 1);
      // Magnitudes fill the first half of the data columns and phases the second: with 18 blocks,
      // the phase of block 2 is column 1 + 2 + 18 = 21.
      std::vector<std::string>& column = columns[static_cast<std::size_t>(1 + k + kThermoBlockCount * flag)];
      for (int p = 0; p < n; ++p) {
        const double slope = fit.slope[static_cast<std::size_t>(p)];
        const double v = target_ == Target::Rms ? Rms(k, flag == 1, p, slope) : slope;
        if (!std::isfinite(v)) return Refuse();
        // Seven decimals are also the precision of what is stored, because the module write reads
        // these cells back.
        column[static_cast<std::size_t>(p)] = FormatFixed(v, 7);
      }
    }
  }
  table_.SetRowCount(1 + n);
  for (int c = 0; c < kColumns; ++c)
    for (int p = 0; p < n; ++p) table_.SetCell(c, 1 + p, columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)]);
  return true;
}

// Blue fades ten times as fast as green, so cells run from white through yellow to red as the
// value grows. A magnitude slope of 0.005 is 5 units: green 250, blue 205. Signs are ignored, and
// from 255 units on the cell is pure red.
void TVoviZorCoefficients::sgTableGetCellColor(int row, int col, TGridDrawState state, TColor& cellColor) const {
  if (state.selected || state.focused || state.fixed || row < 1 || col < 1) return;
  const double unit = IsPhaseColumn(col) ? 0.01 : target_ == Target::Rms ? 0.00001 : 0.001;
  const double d = std::fabs(NumberOf(table_.Cell(col, row)) / unit);
  // A value that reads as no finite number gets the largest value's colour.
  const double g = std::isfinite(d) ? std::min(std::round(10 * d), 255.0) : 255.0;
  const double l = std::isfinite(d) ? std::min(std::round(d), 255.0) : 255.0;
  cellColor = MakeRGB(255, 255 - l, 255 - g);
}

// Row 0 holds the title and is skipped, so element p belongs to frequency point p. A cell without
// a number reads as 0.
std::vector<double> TVoviZorCoefficients::ColumnValues(int col) const {
  std::vector<double> values;
  for (int row = 1; row < table_.RowCount(); ++row) values.push_back(NumberOf(table_.Cell(col, row)));
  return values;
}

void TVoviZorCoefficients::sgTableDblClick() {
  const int col = table_.Col(), row = table_.Row();
  // Once records are selected the series below is not empty, which y[m], front() and back() rely
  // on. A refused calculation clears the selection, so an older table cannot be plotted.
  if (selectedRecords_.empty() || col < 1 || row < 1 || row > measurement_.points) return;
  // Reverses the column numbering: column 21 gives block 2 and, as 20 / 18 is 1, its phase.
  const int k = (col - 1) % kThermoBlockCount, p = row - 1;
  const bool phase = (col - 1) / kThermoBlockCount == 1;
  std::vector<double> x, y;
  PointSeries(k, phase, p, x, y);
  const ThermoColumnFit fit = FitColumn(k, phase);
  const std::size_t m = x.size() / 2;
  std::vector<double> line;
  std::string name;
  for (std::size_t l = 0; l < x.size(); ++l) {
    // Drawn through the middle record as in Rms, so the plot shows the very deviations that the
    // RMS value sums up.
    line.push_back(y[m] + fit.slope[static_cast<std::size_t>(p)] * (x[l] - x[m]));
    // The line's name lists the temperatures of the records, rounded to hundredths.
    name += FormatGeneral(std::round(x[l] * 100) / 100, 15) + ";";
  }
  chart_.ClearUnlessAccumulating();
  chart_.AddCurve(y, "");
  chart_.AddCurve(line, name);
  chart_.SetXStart(x.front());
  chart_.SetXStop(x.back());
  chart_.SetScaleUnlessFrozen(phase ? 0.1 : 0.01);
  chart_.RecenterUnlessFrozen();
  chart_.SetShowLegend(false);
  chart_.Show();
}

void TVoviZorCoefficients::sgTableMouseDown(int x, int y) {
  int col = 0, row = 0;
  // Only the title row reacts, and the frequency column is left out.
  if (!table_.CellAt(x, y, col, row) || row >= table_.FixedRows() || col < table_.FixedCols()) return;
  const std::vector<double> values = ColumnValues(col);
  const bool rms = target_ == Target::Rms;
  chart_.ClearUnlessAccumulating();
  chart_.AddCurve(values, (rms ? "RMS(f) " : "Slope(f) ") + table_.Cell(col, 0));
  chart_.SetShowLegend(true);
  chart_.SetXStart(measurement_.start);
  chart_.SetXStop(measurement_.stop);
  chart_.SetScaleUnlessFrozen(IsPhaseColumn(col) ? 0.1 : rms ? 0.001 : 0.01);
  chart_.RecenterUnlessFrozen();
  chart_.Show();
}

// The address moves past the codes and their CRC only after a successful write. The step must
// equal the one in WriteAll's size sum, or the columns would outgrow the space checked there.
bool TVoviZorCoefficients::WriteColumn(std::uint32_t& address, int col) {
  const std::vector<double> values = ColumnValues(col);
  if (!ecal_.WriteCompressedTable(address, values)) return false;
  address += static_cast<std::uint32_t>(ScaledTableSize(values.size()) + 4);
  return true;
}

bool TVoviZorCoefficients::WriteAll() {
  const int type = ecal_.GetModuleType();
  std::uint32_t area = 0;
  std::uint32_t address = ThermalRecordArea(type, area);
  const std::vector<int> blocks = WrittenBlocks(type);
  const int n = table_.RowCount() - 1;
  // Before the first byte: a type with a thermal area (else address 0 is the identity record),
  // finite values, and the whole layout ending before the first user characterization.
  const std::uint64_t size = kThermalRecordHeaderSize + 2 * blocks.size() * (ScaledTableSize(static_cast<std::size_t>(n)) + 4);
  // With 801 points a column takes 1606 bytes of codes and 4 of CRC, so 14 blocks with two columns
  // each need 45080 bytes on top of the header.
  if (address == 0 || n < 1 || size > area) return false;
  for (int k : blocks)
    for (int col : {1 + k, 1 + kThermoBlockCount + k})
      for (double v : ColumnValues(col))
        if (!std::isfinite(v)) return false;
  const platform::LocalDateTime now = clock_.Now();
  ThermalHeader header;
  header.date = std::to_string(now.year) + "/" + TwoDigits(now.month) + "/" + TwoDigits(now.day);
  header.time = TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
  header.start = measurement_.start;
  header.stop = measurement_.stop;
  // Taken from the table's rows, since these are what the columns are written from.
  header.points = n;
  header.serial = serial_;
  const ThermalHeaderBytes bytes = EncodeThermalHeader(header);
  if (!ecal_.WriteModuleMemory(address, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return false;
  // Advances by the same header size that the check above counted.
  address += static_cast<std::uint32_t>(kThermalRecordHeaderSize);
  // The pieces written before a failure stay.
  for (int k : blocks)
    if (!WriteColumn(address, 1 + k) || !WriteColumn(address, 1 + kThermoBlockCount + k)) return false;
  return true;
}

// The target is switched first, because the table may hold RMS values and its cells are what gets
// written; it stays switched afterwards. The recalculation also makes the table match the current
// serial, limits and smoothing.
bool TVoviZorCoefficients::btWriteTCoeffACMClick() {
  target_ = Target::Coefficients;
  if (!btCalculateClick()) return false;
  if (!ecal_.IsModulePresent()) {
    Warn(kThermoModuleNotConnected);
    return false;
  }
  waitShown_ = true;
  if (OnWaitChanged) OnWaitChanged(true);
  // The result is kept in a variable so that the wait is taken down after a failure as well as
  // after success. A write error is reported while the wait is still shown.
  const bool written = WriteAll();
  if (!written) Warn(kThermoModuleWriteError);
  waitShown_ = false;
  if (OnWaitChanged) OnWaitChanged(false);
  return written;
}

}  // namespace orbel
