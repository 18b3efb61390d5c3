#pragma once
// What an emulated calibration module shows at the analyzer ports it is cabled to: its
// standards file (per data block of its type a value and two drift coefficients at each
// frequency), the state its switch words chose, and its temperature, turned into the two-port
// table that the emulated PXI module connects (platform/fpga/emulator_control.h).
#include <array>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

namespace orbel::platform::usb::emu {

inline constexpr std::size_t kStandardsFileLimit = 16 * 1024 * 1024;
inline constexpr std::size_t kStandardsRowLimit = 100000;

// The data blocks a standards row holds for a module type: 60 on four-port types, 18 on two-port
// types with OPEN2 (blocks 14, 15 unused where LOAD2 is missing), 14 on the others, 10 on the
// in-line type (no check state); 0 outside the table.
int StandardsBlockCount(int type);

struct StandardValue {
  std::complex<double> value;
  double dBPerDegree = 0, degreesPerDegree = 0;
};

struct StandardsTable {
  double referenceTemperature = 25;
  std::vector<double> frequencies;    // rows
  std::vector<StandardValue> values;  // rows x blocks
  int blocks = 0;
};

// The first number line is the reference temperature, then rows of a frequency and four numbers
// per block (re, im, dB and degrees per degree Celsius); "!" and "#" start a comment line.
// False (out unchanged) for a file that can't be read or is beyond the limits, no row, a row of
// another count, a number that isn't finite, or frequencies that do not increase.
bool ReadStandardsFile(const std::string& path, int type, StandardsTable& out);

// Module port (A..D) to analyzer port (1 or 2; 0 none).
using Cabling = std::array<int, 4>;

// The two-port at the table's frequencies (one row at 0 Hz without a table) in rows of nine
// numbers: each analyzer port reflects what its module port shows in the state (drifted by the
// coefficients times temperature - reference); a thru with both ends cabled is its 2 x 2 block,
// the check state the module's check matrix; a state the table lacks, an uncabled port and an
// unplugged module are a match, with no transmission (as is a drift beyond the doubles).
std::vector<double> AnalyzerNetwork(int type, int state, const StandardsTable* table, const Cabling& cabling,
                                    double temperature, bool plugged);
// An in-line module (type 16) in series before an analyzer port: rows of three numbers (a
// frequency, the reflection's real and imaginary part) of the standard its port B shows in
// the state, drifted as above; no row while it shows its thru (or no standard, or unplugged),
// when the port sees the device through it.
std::vector<double> InLineReflection(int type, int state, const StandardsTable* table, double temperature,
                                     bool plugged);
bool IsInLineType(int type);
// One standard of a module port (0 = A .. 3 = D; kind 'S', 'O', 'L', 'l' load2, 'o' open2) as
// rows of three numbers (a frequency, then the reflection's real and imaginary part), drifted as
// above; no row where the type lacks it or no table is given. The remote module of the PXI bench
// shows these.
std::vector<double> PortStandardRows(int type, int port, char kind, const StandardsTable* table, double temperature);

}  // namespace orbel::platform::usb::emu
