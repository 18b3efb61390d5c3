#pragma once
// The analog side of the emulated module: what its four receivers see at one frequency. A
// device under test (or calibration standards) sits between two ports, each seen through a
// fixed error box (directivity, source match, tracking); the port that does not drive reflects
// through its switch term. Plain values and free functions.
#include <array>
#include <complex>

namespace orbel::platform::fpga::emu {

using Complex = std::complex<double>;
using TwoPort = std::array<std::array<Complex, 2>, 2>;  // s[out][in]

enum class Standard { Open, Short, Load };

// What is connected between the ports.
struct Connection {
  enum class Mode { Dut, Thru, Standards } mode = Mode::Dut;
  std::array<Standard, 2> standards{Standard::Open, Standard::Open};  // Mode::Standards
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
ErrorBox PortErrors(int port, double frequency);
Complex SwitchTerm(int port, double frequency);

// The ports' error boxes and switch terms: the built-in frequency-dependent ones, or constants
// (identity: no errors at all) that a steering command sets.
struct PortModel {
  bool constant = false;
  std::array<ErrorBox, 2> boxes{};
  std::array<Complex, 2> switchTerms{};
  static PortModel Identity();
  ErrorBox box(int port, double frequency) const { return constant ? boxes[port & 1] : PortErrors(port, frequency); }
  Complex switchTerm(int port, double frequency) const {
    return constant ? switchTerms[port & 1] : SwitchTerm(port, frequency);
  }
};

// Waves with port sourcePort (0 or 1) driving with a unit wave.
RawWaves ComputeWaves(const TwoPort& s, int sourcePort, double frequency, const PortModel& ports = PortModel{});

}  // namespace orbel::platform::fpga::emu
