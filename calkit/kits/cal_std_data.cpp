// The data table of a data-based standard: element access through the port reversal, sizing,
// rows, the remote array form, Touchstone import and interpolation.
#include "calkit/kits/cal_std.h"

#include <algorithm>
#include "calkit/kits/std_touchstone.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/fitting.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

namespace orbel {

namespace {

// Reads outside the list give zero, which also covers the empty S21, S12 and S22 lists of a
// one-port table.
Complex ElementOr0(const std::vector<Complex>& v, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < v.size() ? v[static_cast<std::size_t>(row)] : Complex{};
}

// The counterpart for writing: a row outside the list is ignored, and the list never grows here.
void StoreElement(std::vector<Complex>& v, int row, Complex value) {
  if (row >= 0 && static_cast<std::size_t>(row) < v.size()) v[static_cast<std::size_t>(row)] = value;
}

// Sizes a row count from outside: negative counts give an empty table.
std::size_t RowsOf(int rows) { return rows > 0 ? static_cast<std::size_t>(rows) : 0; }

}  // namespace

// Compares each list with the frequency count, so a list that is too short or too long fails the
// test.
bool TCalStd::IsTwoPortTable() const {
  const std::size_t n = DataFreq.size();
  return DataS11.size() == n && DataS21.size() == n && DataS12.size() == n && DataS22.size() == n;
}

// Silent, so that SetDataArray can empty and refill the table without a listener seeing it half
// done.
void TCalStd::ClearData() {
  DataFreq.clear();
  DataS11.clear();
  DataS21.clear();
  DataS12.clear();
  DataS22.clear();
}

void TCalStd::ClearDataNotify() {
  ClearData();
  Notify();
}

double TCalStd::GetFrequency(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < DataFreq.size() ? DataFreq[static_cast<std::size_t>(row)] : 0.0;
}

// Does not check the order of the rows. Interpolation searches them by frequency, so the caller
// has to keep them ascending.
void TCalStd::SetFrequency(int row, double frequency) {
  if (row >= 0 && static_cast<std::size_t>(row) < DataFreq.size()) DataFreq[static_cast<std::size_t>(row)] = frequency;
  Notify();
}

// Reversal swaps the port numbers, S11 with S22 and S21 with S12, while the stored lists stay as
// they are. The setters choose their list the same way, so a value written under a name is read
// back under it.
Complex TCalStd::GetS11(int row) const { return ElementOr0(ReversePorts ? DataS22 : DataS11, row); }
Complex TCalStd::GetS21(int row) const { return ElementOr0(ReversePorts ? DataS12 : DataS21, row); }
Complex TCalStd::GetS12(int row) const { return ElementOr0(ReversePorts ? DataS21 : DataS12, row); }
Complex TCalStd::GetS22(int row) const { return ElementOr0(ReversePorts ? DataS11 : DataS22, row); }

// Fires even when the row is outside the table or the value is unchanged, unlike the setters that
// go through Store.
void TCalStd::SetS11(int row, Complex value) {
  StoreElement(ReversePorts ? DataS22 : DataS11, row, value);
  Notify();
}
void TCalStd::SetS21(int row, Complex value) {
  StoreElement(ReversePorts ? DataS12 : DataS21, row, value);
  Notify();
}
void TCalStd::SetS12(int row, Complex value) {
  StoreElement(ReversePorts ? DataS21 : DataS12, row, value);
  Notify();
}
void TCalStd::SetS22(int row, Complex value) {
  StoreElement(ReversePorts ? DataS11 : DataS22, row, value);
  Notify();
}

// Keeps the rows that fit and adds zero rows beyond them. Clearing the other three lists is what
// marks the table as one-port. Fires nothing.
void TCalStd::SetOnePortPointCount(int rows) {
  DataFreq.resize(RowsOf(rows));
  DataS11.resize(RowsOf(rows));
  DataS21.clear();
  DataS12.clear();
  DataS22.clear();
}

// Growing a one-port table this way turns it into a two-port one with zeros in the added
// parameters. Fires nothing.
void TCalStd::SetTwoPortPointCount(int rows) {
  DataFreq.resize(RowsOf(rows));
  DataS11.resize(RowsOf(rows));
  DataS21.resize(RowsOf(rows));
  DataS12.resize(RowsOf(rows));
  DataS22.resize(RowsOf(rows));
}

void TCalStd::InsertPoint(int row) {
  if (!DataFreq.empty()) {
    const int last = static_cast<int>(DataFreq.size()) - 1;
    // Gives an insertion place from 0 to the row count. In a table of 3 rows, row -1 gives 0, row
    // 1 gives 2, and row 7 is cut to 2 and gives 3, the end.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(row, -1, last) + 1);
    const bool twoPort = !DataS22.empty();
    // The new row has frequency 0 until the caller sets it, so the rows may be out of order until
    // then.
    DataFreq.insert(DataFreq.begin() + at, 0.0);
    // The parameter lists may be shorter than the frequencies in a damaged table.
    auto insertInto = [at](std::vector<Complex>& v) {
      // The place is cut to the list's own length, since inserting beyond its end would be
      // undefined.
      v.insert(v.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(v.size())), Complex{});
    };
    insertInto(DataS11);
    if (twoPort) {
      insertInto(DataS21);
      insertInto(DataS12);
      insertInto(DataS22);
    }
  } else {
    // An empty table cannot show how many ports it has, so the user's answer decides; the row
    // argument plays no part.
    DataFreq.push_back(0.0);
    DataS11.push_back({});
    const bool onePort = ShowMessageBoxT(TranslateText("One Port Standard?"), TranslateText("Choose One or Two Port Standrad"),
                                         MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!onePort) {
      DataS21.assign(1, Complex{});
      DataS12.assign(1, Complex{});
      DataS22.assign(1, Complex{});
    }
  }
  Notify();
}

void TCalStd::DeletePoint(int row) {
  if (DataFreq.empty() || row < 0 || static_cast<std::size_t>(row) >= DataFreq.size()) return;
  const auto at = static_cast<std::size_t>(row);
  auto eraseFrom = [at](auto& v) {
    // A list shorter than the frequencies may have no such row and is then left alone.
    if (at < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
  };
  const bool twoPort = !DataS22.empty();
  eraseFrom(DataFreq);
  eraseFrom(DataS11);
  if (twoPort) {
    eraseFrom(DataS21);
    eraseFrom(DataS12);
    eraseFrom(DataS22);
  }
  Notify();
}

// Writes the lists as stored, without the port reversal, so SetDataArray restores them unchanged.
std::vector<double> TCalStd::GetDataArray() const {
  const std::size_t n = DataFreq.size();
  std::vector<double> out;
  // An empty table also matches here and gives the single element 1.
  if (DataS11.size() == n && DataS21.empty() && DataS12.empty() && DataS22.empty()) {
    out.reserve(1 + 3 * n);
    out.push_back(1);
    for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), {DataFreq[i], DataS11[i].re, DataS11[i].im});
    return out;
  }
  if (!IsTwoPortTable()) throw BareExecutionError();
  out.reserve(1 + 9 * n);
  out.push_back(2);
  for (std::size_t i = 0; i < n; ++i)
    out.insert(out.end(), {DataFreq[i], DataS11[i].re, DataS11[i].im, DataS21[i].re, DataS21[i].im, DataS12[i].re,
                           DataS12[i].im, DataS22[i].re, DataS22[i].im});
  return out;
}

// Works without touching a table, which lets SetDataArray refuse an array before it clears
// anything. An empty array passes.
void TCalStd::CheckDataArray(const std::vector<double>& values) {
  if (values.empty()) return;
  const double ports = values[0];
  if (ports != 1 && ports != 2) throw InvalidFirstPortElement();
  const std::size_t width = ports == 2 ? 9 : 3;
  // The first element is the port count and the rest are rows: 19 elements with a leading 2 make
  // 18 / 9 = 2 rows, and 7 with a leading 1 make 6 / 3 = 2.
  if ((values.size() - 1) % width != 0) throw InvalidArraySize();
  // Starts below every finite number, so the first row passes with any finite frequency.
  double previous = -std::numeric_limits<double>::infinity();
  for (std::size_t at = 1; at < values.size(); at += width) {
    const double f = values[at];
    if (!std::isfinite(f) || f <= previous)
      throw FrequenciesNotIncreasing();
    previous = f;
  }
}

void TCalStd::SetDataArray(const std::vector<double>& values) {
  CheckDataArray(values);
  // An empty array keeps the present table and only notifies. An array with just the port count
  // has no rows and does empty the table.
  if (values.empty()) {
    Notify();
    return;
  }
  const std::size_t width = values[0] == 2 ? 9 : 3;
  const std::size_t rows = (values.size() - 1) / width;
  ClearData();
  DataFreq.reserve(rows);
  DataS11.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    // Skips the port count and the rows before this one; with width 9, row 1 starts at element 10.
    const double* p = values.data() + 1 + r * width;
    DataFreq.push_back(p[0]);
    DataS11.push_back({p[1], p[2]});
    if (width == 9) {
      DataS21.push_back({p[3], p[4]});
      DataS12.push_back({p[5], p[6]});
      DataS22.push_back({p[7], p[8]});
    }
  }
  Notify();
}

// The extension alone decides the port count, in either letter case.
void TCalStd::ImportTouchstone(const std::string& fileName) {
  const std::string path = GetDataFilePath(DataFolder::StandardData, fileName, ".s2p", false);
  const std::string extension = std::filesystem::path(path).extension().string();
  const int ports = SameTextAscii(extension, ".s2p") ? 2 : SameTextAscii(extension, ".s1p") ? 1 : 0;
  if (ports == 0) throw ExecutionError("Not a one-port or two-port Touchstone file: " + path);
  std::optional<TStdTouchstoneTable> table = ReadStdTouchstone(path, ports);
  const std::size_t n = table ? table->Frequencies.size() : 0;
  // The lengths are checked before the first move, so an incomplete file leaves the old table in
  // place.
  const bool complete = table && table->S11.size() == n &&
                        (ports == 1 || (table->S21.size() == n && table->S12.size() == n && table->S22.size() == n));
  if (!complete) throw ExecutionError("Cannot read Touchstone file " + path);
  DataFreq = std::move(table->Frequencies);
  DataS11 = std::move(table->S11);
  if (ports == 2) {
    DataS21 = std::move(table->S21);
    DataS12 = std::move(table->S12);
    DataS22 = std::move(table->S22);
  } else {
    DataS21.clear();
    DataS12.clear();
    DataS22.clear();
  }
  // Called after the table is in place because it may fire OnChange itself. The impedance is
  // clamped like any other, and the Notify below reports the new table even when the impedance
  // stays the same.
  SetOffsetZ0(table->ReferenceZ0);
  Notify();
}

namespace {
// The segment of rows i - 1, i that the interpolation at f uses, and the fraction within it:
// the segment ending at the first row above f, the last segment beyond them. A binary search
// over the rows, which ascend in frequency: a channel of many points over a long standard
// would otherwise scan the rows from the first for every point.
std::pair<int, double> FindSegment(const std::vector<double>& freq, double f) {
  // Needs at least two rows, which both callers check. The last row is kept out of the search, so
  // the result is at most the last index and row i - 1 always exists.
  const auto last = freq.end() - 1;
  const auto after = std::partition_point(freq.begin() + 1, last, [f](double row) { return f >= row; });
  const int i = static_cast<int>(after - freq.begin());
  const double f1 = freq[static_cast<std::size_t>(i - 1)];
  const double f2 = freq[static_cast<std::size_t>(i)];
  // Equal frequencies would divide by zero, so the lower row is used. With rows at 1, 2 and 4, f =
  // 3 gives i = 2 and t = 0.5. Outside the table t leaves 0..1: f = 5 gives 1.5 and f = 0 gives i
  // = 1 and t = -1.
  const double t = IsSameDouble(f1, f2) ? 0.0 : (f - f1) / (f2 - f1);
  return {i, t};
}
}  // namespace

Complex TCalStd::InterpolateS11(double frequency) const {
  // A single row makes no segment, so it gives zero just like an empty table.
  if (DataFreq.size() < 2) return {};
  const auto [i, t] = FindSegment(DataFreq, frequency);
  return InterpolateComplex(GetS11(i - 1), GetS11(i), t);
}

// One search serves all four parameters. They are read through the getters, so the port reversal
// applies to the result.
TStdSParams TCalStd::InterpolateS(double frequency) const {
  if (DataFreq.size() < 2) return {};
  const auto [i, t] = FindSegment(DataFreq, frequency);
  return {InterpolateComplex(GetS11(i - 1), GetS11(i), t), InterpolateComplex(GetS21(i - 1), GetS21(i), t),
          InterpolateComplex(GetS12(i - 1), GetS12(i), t), InterpolateComplex(GetS22(i - 1), GetS22(i), t)};
}

}  // namespace orbel
