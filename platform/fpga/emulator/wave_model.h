#pragma once
// The analog side of the emulated module: what its four receivers see at one frequency. A
// device under test (or calibration standards) sits between two ports, each seen through a
// fixed error box (directivity, source match, tracking); the port that does not drive reflects
// through its switch term. Plain values and free functions.
#include <array>
#include <complex>
#include <string>
#include <vector>

namespace orbel::platform::fpga::emu {

using Complex = std::complex<double>;
using TwoPort = std::array<std::array<Complex, 2>, 2>;  // s[out][in]

enum class Standard { Open, Short, Load };

// Values over frequency: rows of a frequency and N complex values, sorted by frequency,
// interpolated linearly in real and imaginary part between rows and held beyond the ends.
template <std::size_t N>
struct FrequencyTable {
  struct Row {
    double frequency;
    std::array<Complex, N> values;
  };
  std::vector<Row> rows;
  bool empty() const { return rows.empty(); }
  std::array<Complex, N> at(double frequency) const;
};

using OnePortTable = FrequencyTable<1>;   // reflection
using TwoPortTable = FrequencyTable<4>;   // S11, S21, S12, S22 (the Touchstone order)
using ErrorBoxTable = FrequencyTable<3>;  // directivity, source match, tracking (e01 = 1)

// Reads a text file of rows of numbers ("!" and "#" start a comment line): each row a
// frequency in Hz and N complex values as real and imaginary part. False for a file that
// can't be read, holds no row, a row of another count or a value that isn't a finite number.
template <std::size_t N>
bool ReadFrequencyTable(const std::string& path, FrequencyTable<N>& out);
// The number of values per row of a table file (its first row), 0 when it has none.
int TableFileColumns(const std::string& path);
// The same two-port table from `count` rows of nine numbers in memory (frequency, then S11, S21,
// S12, S22 as real and imaginary part); false for no row or a number that isn't finite.
bool NetworkOfRows(const double* rows, std::size_t count, TwoPortTable& out);
// A reflection table from `count` rows of three numbers (frequency, real, imaginary part);
// false for a number that isn't finite. No row: the empty table.
bool ReflectionOfRows(const double* rows, std::size_t count, OnePortTable& out);

// A frequency-converting device from port 1 to port 2 (a mixer with its own LO, or a
// multiplier): driven at f on port 1 it sends a tone at |f m / d + offset + error| with the
// conversion gain into port 2; error stands for its LO's deviation from the nominal offset.
// At the driving frequency both of its ports are matched and nothing passes.
struct Converter {
  int multiplier = 1;
  int divider = 1;
  double offset = 0;  // Hz
  double error = 0;   // Hz
  Complex gain{0.5};
  double outputFrequency(double f) const;
};

// What is connected between the ports.
struct Connection {
  enum class Mode { Dut, Thru, Standards, Table, Converter } mode = Mode::Dut;
  std::array<Standard, 2> standards{Standard::Open, Standard::Open};  // Mode::Standards
  // Mode::Standards: a port with a table reflects by it instead of its standard.
  std::array<OnePortTable, 2> reflections;
  TwoPortTable network;  // Mode::Table
  Converter converter;   // Mode::Converter
};

// Error box of one port: b_meas = e00 a_meas + e01 b_dut; a_dut = e10 a_meas + e11 b_dut.
struct ErrorBox {
  Complex e00, e01, e10, e11;
};

struct RawWaves {
  std::array<Complex, 2> test;       // reflected/transmitted wave at receiver port 0 and 1
  std::array<Complex, 2> reference;  // incident wave at receiver port 0 and 1
};

// The band-pass filter used as device under test (centre 2 GHz, 500 MHz wide, slightly lossy).
TwoPort BandPassFilter(double frequency);
TwoPort ConnectedTwoPort(const Connection& c, double frequency);
// In-line calibration modules in series before whatever is connected: a port whose module
// shows a standard reflects by its table and passes nothing; a port without a table (none, or
// the module in THRU) sees the device through the module's ideal thru.
using InLineStandards = std::array<OnePortTable, 2>;
TwoPort BehindInLineModules(TwoPort s, const InLineStandards& inLine, double frequency);
// A narrow spur in the transmission: within half its width of its frequency S21 and S12 are
// scaled by its level, whatever is connected.
struct Spur {
  double frequency = 0;  // Hz
  double levelDb = 0;
  double width = 0;  // Hz
};
TwoPort WithSpurs(TwoPort s, const std::vector<Spur>& spurs, double frequency);
ErrorBox PortErrors(int port, double frequency);
Complex SwitchTerm(int port, double frequency);

// The ports' error boxes and switch terms: the built-in frequency-dependent ones, or constants
// (identity: no errors at all) that a steering command sets; a port's box table over frequency
// takes the place of either. Beside them what the factory tables do not know: the crosstalk
// from the driving port into the other port's test receiver, and an extra gain of each
// receiver.
struct PortModel {
  bool constant = false;
  std::array<ErrorBox, 2> boxes{};
  std::array<Complex, 2> switchTerms{};
  std::array<ErrorBoxTable, 2> boxTables;
  std::array<Complex, 2> crosstalk{};  // [receiving port]: leak of the other port's incident wave
  std::array<Complex, 2> testGain{Complex(1), Complex(1)};
  std::array<Complex, 2> referenceGain{Complex(1), Complex(1)};
  static PortModel Identity();
  ErrorBox box(int port, double frequency) const;
  Complex switchTerm(int port, double frequency) const {
    return constant ? switchTerms[port & 1] : SwitchTerm(port, frequency);
  }
};

// The receivers' IF filter: the magnitude with which a tone detuned by `detuning` Hz from
// the frequency the LO tunes them to is received at IF bandwidth `bandwidth`; a rounded top,
// cos(pi detuning / bandwidth), and nothing beyond half the bandwidth either side.
double IfFilterResponse(double detuning, double bandwidth);

// A receiver that compresses above its input level (dBm, 20 log10 of the wave's size): the
// excess comes out short by lossPerDb dB per dB; 0 none.
struct ReceiverCompression {
  double levelDbm = 0;
  double lossPerDb = 0;
};
Complex Compressed(Complex wave, const ReceiverCompression& compression);

// Waves with port sourcePort (0 or 1) driving with a unit wave.
RawWaves ComputeWaves(const TwoPort& s, int sourcePort, double frequency, const PortModel& ports = PortModel{});

}  // namespace orbel::platform::fpga::emu
