/*
 * Computes the raw receiver waves for one frequency from S-parameters. ConnectedTwoPort turns the
 * connection into a 2x2 matrix, from the filter formula, an ideal standard or an interpolated
 * table; WithSpurs and BehindInLineModules take such a matrix and return a changed one, and
 * ComputeWaves solves it together with the port errors. Tables come from files or memory and are
 * sorted on loading, which the lookup relies on. No state is kept between calls.
 */
#include "platform/fpga/emulator/wave_model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace orbel::platform::fpga::emu {

namespace {

constexpr double kZ0 = 50.0;

Complex delay(double frequency, double seconds) {
  return std::polar(1.0, -2 * std::numbers::pi * frequency * seconds);
}

struct Abcd {
  Complex a, b, c, d;
};

// Matrix product, so order matters: the left factor is the section nearer port 1.
Abcd operator*(const Abcd& x, const Abcd& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}

}  // namespace

TwoPort BandPassFilter(double frequency) {
  // Third-order maximally flat prototype (1, 2, 1) as series, shunt, series resonators.
  const double f0 = 2e9, fbw = 0.25, w0 = 2 * std::numbers::pi * f0;
  // The floor of 1 Hz keeps the capacitor and inductor terms below from dividing by zero at 0 Hz.
  const double w = 2 * std::numbers::pi * std::max(frequency, 1.0);
  const Complex jw(0, w);
  auto series = [&](double g) {
    // l * c equals 1 / w0^2 for every g, so at 2 GHz the reactances cancel and only the loss
    // remains; the shunt branch is tuned the same way.
    double l = g * kZ0 / (fbw * w0), c = fbw / (w0 * g * kZ0);
    Complex z = jw * l + 1.0 / (jw * c) + 0.4;  // 0.4 ohm of loss
    return Abcd{1.0, z, 0.0, 1.0};
  };
  auto shunt = [&](double g) {
    double c = g / (fbw * w0 * kZ0), l = fbw * kZ0 / (w0 * g);
    Complex y = jw * c + 1.0 / (jw * l) + 2e-4;
    return Abcd{1.0, 0.0, y, 1.0};
  };
  Abcd m = series(1.0) * shunt(2.0) * series(1.0);
  Complex den = m.a + m.b / kZ0 + m.c * kZ0 + m.d;
  TwoPort s;
  s[0][0] = (m.a + m.b / kZ0 - m.c * kZ0 - m.d) / den;
  // The numerator holds the chain's determinant, which is 1 for this ladder of series and shunt
  // parts, so S12 equals S21.
  s[0][1] = 2.0 * (m.a * m.d - m.b * m.c) / den;
  s[1][0] = 2.0 / den;
  s[1][1] = (-m.a + m.b / kZ0 - m.c * kZ0 + m.d) / den;
  return s;
}

template <std::size_t N>
std::array<Complex, N> FrequencyTable<N>::at(double frequency) const {
  if (rows.empty()) return {};
  // A frequency that is no number takes the first row, as one below the table does (the
  // search below would find no row above it).
  if (!(frequency > rows.front().frequency)) return rows.front().values;
  if (frequency >= rows.back().frequency) return rows.back().values;
  // The two checks above guarantee a row on either side of the frequency, so hi - 1 exists. The
  // row at hi lies strictly above the frequency, so the division is never by zero, even with
  // duplicate rows. For rows at 1 and 2 GHz, 1.25 GHz gives t = 0.25.
  const auto hi = std::upper_bound(rows.begin(), rows.end(), frequency,
                                   [](double f, const Row& r) { return f < r.frequency; });
  const Row& b = *hi;
  const Row& a = *(hi - 1);
  const double t = (frequency - a.frequency) / (b.frequency - a.frequency);
  std::array<Complex, N> v;
  for (std::size_t k = 0; k < N; ++k) v[k] = a.values[k] + t * (b.values[k] - a.values[k]);
  return v;
}

namespace {

// The numbers of each data row of a table file; false when it can't be read or a value isn't
// a finite number.
bool ReadRows(const std::string& path, std::vector<std::vector<double>>& rows) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '!' || line[first] == '#') continue;
    std::istringstream words(line);
    std::vector<double> row;
    for (std::string w; words >> w;) {
      std::size_t used = 0;
      double x = 0;
      try {
        x = std::stod(w, &used);
      } catch (...) {
        return false;
      }
      // stod stops at the first character it can't use, so the length check refuses words such as
      // "1.5x".
      if (used != w.size() || !std::isfinite(x)) return false;
      row.push_back(x);
    }
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

template <std::size_t N>
bool ReadFrequencyTable(const std::string& path, FrequencyTable<N>& out) {
  std::vector<std::vector<double>> rows;
  if (!ReadRows(path, rows) || rows.empty()) return false;
  FrequencyTable<N> t;
  for (const auto& r : rows) {
    if (r.size() != 1 + 2 * N) return false;
    typename FrequencyTable<N>::Row row{r[0], {}};
    for (std::size_t k = 0; k < N; ++k) row.values[k] = Complex(r[1 + 2 * k], r[2 + 2 * k]);
    t.rows.push_back(row);
  }
  // A stable sort keeps duplicate frequencies in file order. The table is built aside and moved
  // out last, so a failure leaves out as it was.
  std::stable_sort(t.rows.begin(), t.rows.end(), [](const auto& a, const auto& b) { return a.frequency < b.frequency; });
  out = std::move(t);
  return true;
}

// Looks at the first row's width only; rows of differing width are refused later by
// ReadFrequencyTable.
int TableFileColumns(const std::string& path) {
  std::vector<std::vector<double>> rows;
  if (!ReadRows(path, rows) || rows.empty()) return 0;
  return static_cast<int>(rows.front().size());
}

// The caller must supply 9 * count readable doubles. On failure out is untouched.
bool NetworkOfRows(const double* rows, std::size_t count, TwoPortTable& out) {
  if (!rows || count == 0) return false;
  TwoPortTable t;
  for (std::size_t i = 0; i < count; ++i) {
    const double* r = rows + 9 * i;
    if (!std::all_of(r, r + 9, [](double x) { return std::isfinite(x); })) return false;
    TwoPortTable::Row row{r[0], {}};
    for (std::size_t k = 0; k < 4; ++k) row.values[k] = Complex(r[1 + 2 * k], r[2 + 2 * k]);
    t.rows.push_back(row);
  }
  std::stable_sort(t.rows.begin(), t.rows.end(), [](const auto& a, const auto& b) { return a.frequency < b.frequency; });
  out = std::move(t);
  return true;
}

// With count 0 rows is never read, so it may be null, and the result is an empty table, which
// BehindInLineModules takes as a thru.
bool ReflectionOfRows(const double* rows, std::size_t count, OnePortTable& out) {
  OnePortTable t;
  for (std::size_t i = 0; i < count; ++i) {
    const double* r = rows + 3 * i;
    if (!std::all_of(r, r + 3, [](double x) { return std::isfinite(x); })) return false;
    t.rows.push_back({r[0], {Complex(r[1], r[2])}});
  }
  std::stable_sort(t.rows.begin(), t.rows.end(), [](const auto& a, const auto& b) { return a.frequency < b.frequency; });
  out = std::move(t);
  return true;
}

// The template bodies live in this source file, so other files can link only the sizes
// instantiated here; a new row width needs its own lines.
template struct FrequencyTable<1>;
template struct FrequencyTable<3>;
template struct FrequencyTable<4>;
template bool ReadFrequencyTable(const std::string&, FrequencyTable<1>&);
template bool ReadFrequencyTable(const std::string&, FrequencyTable<3>&);
template bool ReadFrequencyTable(const std::string&, FrequencyTable<4>&);

// The frequency is multiplied first, in double, so multiplier / divider is no integer division. A
// negative result folds back: 1 GHz with offset -3 GHz gives 2 GHz.
double Converter::outputFrequency(double f) const {
  return std::fabs(f * multiplier / divider + offset + error);
}

// The cosine reaches 0 at half the bandwidth, so there is no step at the cutoff; a quarter of the
// bandwidth off gives about 0.707.
double IfFilterResponse(double detuning, double bandwidth) {
  if (!(std::fabs(detuning) <= bandwidth / 2)) return 0;
  return std::cos(std::numbers::pi * detuning / bandwidth);
}

Complex Compressed(Complex wave, const ReceiverCompression& compression) {
  const double size = std::abs(wave);
  if (compression.lossPerDb <= 0 || !(size > 0)) return wave;
  const double excess = 20 * std::log10(size) - compression.levelDbm;
  if (!(excess > 0)) return wave;
  // The factor is real, so the phase is kept. With level 0 and lossPerDb 0.5, a wave of size 2 is
  // 6.02 dB over and comes out 3.01 dB lower, about 1.41.
  return wave * std::pow(10.0, -compression.lossPerDb * excess / 20);
}

TwoPort ConnectedTwoPort(const Connection& c, double frequency) {
  switch (c.mode) {
    case Connection::Mode::Converter: return TwoPort{};
    case Connection::Mode::Dut: return BandPassFilter(frequency);
    case Connection::Mode::Thru: return TwoPort{{{Complex(0), Complex(1)}, {Complex(1), Complex(0)}}};
    case Connection::Mode::Table: {
      const auto v = c.network.at(frequency);
      // The table stores S21 before S12 while the matrix is s[out][in], hence v[2] in the first
      // row.
      return TwoPort{{{v[0], v[2]}, {v[1], v[3]}}};
    }
    case Connection::Mode::Standards: break;
  }
  auto gamma = [&](int port) {
    if (!c.reflections[port].empty()) return c.reflections[port].at(frequency)[0];
    const Standard s = c.standards[port];
    return s == Standard::Open ? Complex(1) : s == Standard::Short ? Complex(-1) : Complex(0);
  };
  return TwoPort{{{gamma(0), Complex(0)}, {Complex(0), gamma(1)}}};
}

// Overlapping spurs multiply, so their levels add in dB; reflections stay unchanged.
TwoPort WithSpurs(TwoPort s, const std::vector<Spur>& spurs, double frequency) {
  for (const Spur& spur : spurs) {
    if (!(std::abs(frequency - spur.frequency) <= spur.width / 2)) continue;
    const double k = std::pow(10.0, spur.levelDb / 20);
    s[1][0] *= k;
    s[0][1] *= k;
  }
  return s;
}

TwoPort BehindInLineModules(TwoPort s, const InLineStandards& inLine, double frequency) {
  for (int p = 0; p < 2; ++p) {
    if (inLine[p].empty()) continue;
    s[p][p] = inLine[p].at(frequency)[0];
    // Both directions are cut even if just one port's module shows a standard; the other port
    // keeps its own reflection.
    s[p][1 - p] = s[1 - p][p] = Complex(0);
  }
  return s;
}

ErrorBox PortErrors(int port, double frequency) {
  // Mild raw errors: about -34 dB directivity, -26 dB source match, 1 dB of cable loss and a
  // few hundred picoseconds of cable on each port.
  double k = port == 0 ? 1.0 : 1.3;
  ErrorBox e;
  e.e00 = 0.02 * k * delay(frequency, 0.21e-9 * k);
  e.e11 = 0.05 * k * delay(frequency, 0.37e-9 * k);
  Complex track = 0.944 * delay(frequency, 0.45e-9 * k);
  e.e10 = track;
  // e01 differs slightly from e10, by 2 percent in opposite directions on the two ports, so the
  // tracking product is not simply a square.
  e.e01 = track * (port == 0 ? 0.98 : 1.02);
  return e;
}

Complex SwitchTerm(int port, double frequency) {
  return 0.03 * (port == 0 ? 1.0 : 0.8) * delay(frequency, 0.6e-9);
}

ErrorBox PortModel::box(int port, double frequency) const {
  const int p = port & 1;
  if (!boxTables[p].empty()) {
    const auto v = boxTables[p].at(frequency);
    // The table order is directivity, source match, tracking, but the struct order is e00, e01,
    // e10, e11, so v[2] comes before v[1].
    return ErrorBox{v[0], Complex(1), v[2], v[1]};
  }
  return constant ? boxes[p] : PortErrors(p, frequency);
}

// Setting constant matters: without it box() and switchTerm() would use the built-in errors. The
// switch terms stay 0.
PortModel PortModel::Identity() {
  PortModel m;
  m.constant = true;
  for (auto& b : m.boxes) b = ErrorBox{Complex(0), Complex(1), Complex(1), Complex(0)};
  return m;
}

// Solves the loop between device and error boxes for a unit drive. With identity ports and a thru
// driven from port 0, the test waves are 0 and 1 and the reference waves 1 and 0.
RawWaves ComputeWaves(const TwoPort& s, int sourcePort, double frequency, const PortModel& ports) {
  const int src = sourcePort & 1, other = 1 - src;
  std::array<ErrorBox, 2> e{ports.box(0, frequency), ports.box(1, frequency)};
  // a = (I - E11 S)^-1 E10 am, with the measured incident waves am.
  Complex m00 = 1.0 - e[0].e11 * s[0][0], m01 = -e[0].e11 * s[0][1];
  Complex m10 = -e[1].e11 * s[1][0], m11 = 1.0 - e[1].e11 * s[1][1];
  Complex det = m00 * m11 - m01 * m10;
  TwoPort g;  // G = M^-1 E10
  g[0][0] = m11 / det * e[0].e10;
  g[0][1] = -m01 / det * e[1].e10;
  g[1][0] = -m10 / det * e[0].e10;
  g[1][1] = m00 / det * e[1].e10;
  // Entry of S G: the wave leaving the device at port r per unit measured incident wave at port
  // col.
  auto sg = [&](int r, int col) { return s[r][0] * g[0][col] + s[r][1] * g[1][col]; };
  // The idle port: am = gamma (e00 am + e01 b).
  Complex gamma = ports.switchTerm(other, frequency);
  // The idle port's incident wave depends on itself through its reflection, so its terms are
  // gathered on the left and divided out.
  Complex lhs = (1.0 - gamma * e[other].e00) - gamma * e[other].e01 * sg(other, other);
  Complex amOther = gamma * e[other].e01 * sg(other, src) / lhs;
  std::array<Complex, 2> am;
  am[src] = 1.0;
  am[other] = amOther;
  std::array<Complex, 2> b;
  for (int r = 0; r < 2; ++r) b[r] = sg(r, src) * am[src] + sg(r, other) * am[other];
  RawWaves w;
  for (int p = 0; p < 2; ++p) {
    w.reference[p] = am[p] * ports.referenceGain[p];
    w.test[p] = e[p].e00 * am[p] + e[p].e01 * b[p];
  }
  // The leak is added before the test gain, so that receiver's gain scales it too.
  w.test[other] += ports.crosstalk[other] * am[src];
  for (int p = 0; p < 2; ++p) w.test[p] *= ports.testGain[p];
  return w;
}

}  // namespace orbel::platform::fpga::emu
