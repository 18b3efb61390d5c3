#pragma once
// The bench of the end-to-end SOLT calibrations on the emulated module, for every suite that
// calibrates the built program (over SCPI or through the driver library): the ports' error
// boxes over frequency with switch terms and crosstalk, an asymmetric lossy device, the kit's
// standards as the module's connections, and the control file's text that sets all of it up.
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calkit/kits/cal_kit.h"
#include "foundation/fobject.h"
#include "platform/fpga/emulator/wave_model.h"
#include "support/calkit/solt_kit.h"
#include "support/calkit/table_file.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace solt_bench {

namespace emu = platform::fpga::emu;
using C = std::complex<double>;

constexpr double kTolerance = 1e-5;

// The ports' error boxes, moving over the sweep: directivity, source match, tracking.
struct Box {
  C d, m, t;
};
inline Box PortBox(int port, double f) {
  const double g = f / 1e9;
  if (port == 0) return {{0.05 - 0.01 * g, 0.01 + 0.005 * g}, {0.08 + 0.01 * g, -0.02}, std::polar(0.95 - 0.05 * g, 0.1 - 0.3 * g)};
  return {{-0.03, 0.02 + 0.01 * g}, {0.05 - 0.01 * g, 0.05}, std::polar(0.9 - 0.03 * g, -0.2 + 0.25 * g)};
}
const C kSwitch[2] = {{0.04, 0.01}, {-0.02, 0.03}};
// The leak into the other port's test receiver: [receiving port].
const C kCrosstalk[2] = {{-0.006, 0.008}, {0.01, 0.004}};

// An asymmetric, lossy device, s[out][in].
inline emu::TwoPort Device(double f) {
  const double g = f / 1e9;
  emu::TwoPort s;
  s[0][0] = std::polar(0.3 + 0.05 * g, -0.7 * g);
  s[1][0] = std::polar(0.8 - 0.1 * g, -1.9 * g);
  s[0][1] = std::polar(0.75 - 0.1 * g, -1.9 * g + 0.2);
  s[1][1] = std::polar(0.45, 2.0 - 0.9 * g);
  return s;
}

// The module as the control file sets it up, at one frequency (without the leak: a bench whose
// ports do not leak).
inline emu::PortModel Ports(double f, bool leak = true) {
  emu::PortModel m = emu::PortModel::Identity();
  for (int p = 0; p < 2; ++p) {
    const Box b = PortBox(p, f);
    m.boxes[static_cast<std::size_t>(p)] = emu::ErrorBox{b.d, 1.0, b.t, b.m};
  }
  m.switchTerms = {kSwitch[0], kSwitch[1]};
  if (leak) m.crosstalk = {kCrosstalk[0], kCrosstalk[1]};
  return m;
}

// The ratio the program measures for receiver r and source s with the two-port connected.
inline C RawRatio(const emu::TwoPort& device, int r, int s, double f, bool leak = true) {
  const emu::RawWaves w = emu::ComputeWaves(device, s, f, Ports(f, leak));
  return w.test[static_cast<std::size_t>(r)] / w.reference[static_cast<std::size_t>(s)];
}

inline C Std(Complex c) { return {c.re, c.im}; }
inline std::string Pair(C z) { return JoinReals({z.real(), z.imag()}); }

// The module's whole set-up with the connection, the boxes' tables written into folder: the
// module applies the file again in full whenever it changes.
inline std::string ControlText(const std::filesystem::path& folder, const std::vector<double>& frequencies, bool leak,
                               const std::string& connection) {
  const auto box = [&](int p) {
    std::vector<TableRow> rows;
    for (double f : frequencies) {
      const Box b = PortBox(p, f);
      rows.push_back({f, {b.d, b.m, b.t}});
    }
    return WriteTableFile(folder / ("box" + std::to_string(p + 1) + ".txt"), rows).string();
  };
  std::string text = "noise 0\nerrors port1 file=" + box(0) + "\nerrors port2 file=" + box(1) + "\n";
  text += "switch " + Pair(kSwitch[0]) + " " + Pair(kSwitch[1]) + "\n";
  text += "crosstalk " + (leak ? Pair(kCrosstalk[1]) + " " + Pair(kCrosstalk[0]) : Pair(0) + " " + Pair(0)) + "\n";
  return text + connection + "\n";
}

// The kit's one-port standard on both ports at one frequency.
inline emu::TwoPort StandardPair(const TCalKit& kit, int standard, double f) {
  emu::TwoPort s{};
  s[0][0] = Std(kit.CalcOnePortStdGamma(0, standard, f));
  s[1][1] = Std(kit.CalcOnePortStdGamma(1, standard, f));
  return s;
}
// Its connection line, the ports' tables written into folder.
inline std::string StandardConnection(const std::filesystem::path& folder, const TCalKit& kit, int standard,
                                      const std::vector<double>& frequencies) {
  std::string files[2];
  for (int p = 0; p < 2; ++p) {
    std::vector<TableRow> rows;
    for (double f : frequencies) rows.push_back({f, {Std(kit.CalcOnePortStdGamma(p, standard, f))}});
    files[p] = WriteTableFile(folder / ("std" + std::to_string(standard) + "_" + std::to_string(p) + ".txt"), rows).string();
  }
  return "connect port1=file=" + files[0] + " port2=file=" + files[1];
}

// The kit's thru between ports 1 and 2 at one frequency.
inline emu::TwoPort KitThru(const TCalKit& kit, int thruStd, double f) {
  const TStdSParams m = kit.CalcTwoPortStdSParams(0, 1, f, thruStd);
  emu::TwoPort s;
  s[0][0] = Std(m.S11);
  s[1][0] = Std(m.S21);
  s[0][1] = Std(m.S12);
  s[1][1] = Std(m.S22);
  return s;
}

// A two-port's connection line over the frequencies, its table written as folder/name.
inline std::string TwoPortConnection(const std::filesystem::path& folder, const std::string& name,
                                     const std::vector<double>& frequencies,
                                     const std::function<emu::TwoPort(int)>& device) {
  std::vector<TableRow> rows;
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    const emu::TwoPort s = device(static_cast<int>(i));
    rows.push_back({frequencies[i], {s[0][0], s[1][0], s[0][1], s[1][1]}});
  }
  return "connect dut file=" + WriteTableFile(folder / name, rows).string();
}

// Whether raw data of the four paths ("SENS:DATA:RAWD?" replies, re and im by point, [r][s])
// show the device at every point.
inline bool RawDataShow(const std::function<std::vector<double>(int r, int s)>& raw, const std::vector<double>& frequencies,
                        const std::function<emu::TwoPort(int)>& device, bool leak) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const std::vector<double> got = raw(r, s);
      if (got.size() != 2 * frequencies.size()) return false;
      for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const C want = RawRatio(device(static_cast<int>(i)), r, s, frequencies[i], leak);
        if (std::abs(C{got[2 * i], got[2 * i + 1]} - want) > 1e-4) return false;
      }
    }
  return true;
}

// The bench's own kit, whose standards model what the module shows.
using BenchKit = FObjectPtr<TCalKit>;
inline BenchKit NewBenchKit() { return CreateFObject<TCalKit>(nullptr); }

// The remote kit of the SOLT calibrations in slot 41: an offset short with inductance, an
// offset open with capacitance, a load on both ports and a delayed thru, each standard's role
// in subclass 1; the same standards in kit for their models. Its commands, in order.
inline std::vector<std::string> RemoteSoltKit(TCalKit& kit, SoltKit& standards) {
  standards = DefineSoltKit(kit);
  kit.GetStd(standards.shortStd).SetL0(5e-12);
  kit.GetStd(standards.openStd).SetC0(10e-15);
  const std::string ck = "SENS:CORR:COLL:CKIT";
  return {ck + " 41;:" + ck + ":RES;:" + ck + ":LAB 'Remote kit'",
          ck + ":STAN1:TYPE SHOR;FMIN 0;FMAX 999GHZ;DEL 18PS;L0 5",
          ck + ":STAN2:TYPE OPEN;FMIN 0;FMAX 999GHZ;DEL 25PS;C0 10",
          ck + ":STAN3:TYPE LOAD;FMIN 0;FMAX 999GHZ",
          ck + ":STAN4:TYPE THRU;FMIN 0;FMAX 999GHZ;DEL 35PS",
          ck + ":ORD:SEL 1;:" + ck + ":ORD:SHOR 1,1;SHOR 2,1;OPEN 1,2;OPEN 2,2;LOAD 1,3;LOAD 2,3;THRU 2,1,4;THRU 1,2,4"};
}

}  // namespace solt_bench
}  // namespace orbel::test
