#pragma once
// A full remote SOLT calibration of the built program on the emulated module, over the raw
// socket unless the suite opens another session, for the suites that calibrate it: the
// module's ports sit behind error boxes over frequency with switch terms and crosstalk; the
// client defines its kit over CKIT, measures every standard (each connected by rewriting the
// module's control file, and awaited by polling the raw data) and saves; a lossy asymmetric
// device then comes back through the correction, and the error terms in use are the boxes'
// own.
#include <poll.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_std.h"
#include "foundation/fobject.h"
#include "platform/fpga/emulator/wave_model.h"
#include "program_host.h"
#include "remote_session.h"
#include "support/calkit/solt_kit.h"
#include "support/calkit/table_file.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace solt_program {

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

class SoltProgram : public ProgramHost {
protected:
  // The session the suite speaks through.
  virtual std::unique_ptr<RemoteSession> OpenSession() {
    if (!Program().swept) ADD_FAILURE() << "the program did not start or sweep";
    return std::make_unique<LineSession>(Program().port);
  }
  void SetUp() override {
    c = OpenSession();
    ASSERT_TRUE(c && c->Connected());
    folder = *Program().folder / "calibration";
    std::filesystem::create_directories(folder);
  }

  std::string Error() { return c->Query("SYST:ERR?").value_or("(none)"); }
  void Send(const std::string& command) {
    EXPECT_EQ(c->Query(command + ";:SYST:ERR?").value_or(""), "0,\"No error\"") << command;
  }
  std::vector<double> Reals(const std::string& query) { return SplitReals(c->Query(query).value_or("")); }

  // The module's whole set-up with the connection, written atomically: the module applies the
  // file again in full whenever it changes.
  void Connect(const std::string& connection) {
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
    text += connection + "\n";
    const std::filesystem::path control = *Program().folder / "emulator.txt";
    writeFile(folder / "emulator.next", text);
    std::filesystem::rename(folder / "emulator.next", control);
  }
  static std::string Pair(C z) { return JoinReals({z.real(), z.imag()}); }

  // The two-port at every point connected, and awaited until the raw data of every path show
  // it (bounded polling, never a sleep).
  void ConnectAndAwait(const std::string& connection, const std::function<emu::TwoPort(int)>& device) {
    Connect(connection);
    const auto shown = [&] {
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) {
          const std::string name = "S" + std::to_string(r + 1) + std::to_string(s + 1);
          const std::vector<double> raw = Reals("SENS:DATA:RAWD? \"" + name + "\"");
          if (raw.size() != 2 * frequencies.size()) return false;
          for (std::size_t i = 0; i < frequencies.size(); ++i) {
            const C want = RawRatio(device(static_cast<int>(i)), r, s, frequencies[i], leak);
            if (std::abs(C{raw[2 * i], raw[2 * i + 1]} - want) > 1e-4) return false;
          }
        }
      return true;
    };
    bool ok = false;
    for (int round = 0; round < 1500 && !(ok = shown()); ++round) ::poll(nullptr, 0, 20);
    ASSERT_TRUE(ok) << "the module never showed " << connection;
  }

  // One-port tables of the kit's standard on both ports.
  void ConnectStandard(int standard) {
    std::string files[2];
    for (int p = 0; p < 2; ++p) {
      std::vector<TableRow> rows;
      for (double f : frequencies) rows.push_back({f, {Std(kit->CalcOnePortStdGamma(p, standard, f))}});
      files[p] = WriteTableFile(folder / ("std" + std::to_string(standard) + "_" + std::to_string(p) + ".txt"), rows).string();
    }
    ConnectAndAwait("connect port1=file=" + files[0] + " port2=file=" + files[1], [&](int i) {
      emu::TwoPort s{};
      s[0][0] = Std(kit->CalcOnePortStdGamma(0, standard, frequencies[static_cast<std::size_t>(i)]));
      s[1][1] = Std(kit->CalcOnePortStdGamma(1, standard, frequencies[static_cast<std::size_t>(i)]));
      return s;
    });
  }
  void ConnectTwoPort(const std::string& name, const std::function<emu::TwoPort(int)>& device) {
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
      const emu::TwoPort s = device(static_cast<int>(i));
      rows.push_back({frequencies[i], {s[0][0], s[1][0], s[0][1], s[1][1]}});
    }
    ConnectAndAwait("connect dut file=" + WriteTableFile(folder / name, rows).string(), device);
  }
  emu::TwoPort KitThru(int i) {
    const TStdSParams m = kit->CalcTwoPortStdSParams(0, 1, frequencies[static_cast<std::size_t>(i)], thruStd);
    emu::TwoPort s;
    s[0][0] = Std(m.S11);
    s[1][0] = Std(m.S21);
    s[0][1] = Std(m.S12);
    s[1][1] = Std(m.S22);
    return s;
  }

  // The measurement of a standard: *OPC? answers once it is stored.
  void Acquire(const std::string& command) {
    EXPECT_EQ(c->Query("SENS:CORR:COLL:" + command + ";*OPC?").value_or(""), "1") << command;
    EXPECT_EQ(Error(), "0,\"No error\"") << command;
  }

  // The reply's complex values against the expected ones at every point.
  void ExpectValues(const std::string& query, const std::function<C(int)>& want, double tolerance = kTolerance) {
    const std::vector<double> got = Reals(query);
    ASSERT_EQ(got.size(), 2 * frequencies.size()) << query;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
      EXPECT_LT(std::abs(C{got[2 * i], got[2 * i + 1]} - want(static_cast<int>(i))), tolerance)
          << query << " at " << frequencies[i];
  }

  // The error terms in use are the boxes' twelve: reflection terms per port, and per direction
  // the transmission tracking and the load match, which see the idle port's switch term
  // through its box, and the leak (none where the ports do not leak).
  void ExpectBoxTerms(double tolerance = kTolerance) {
    const auto f = [&](int i) { return frequencies[static_cast<std::size_t>(i)]; };
    for (int p = 0; p < 2; ++p) {
      const std::string pp = std::to_string(p + 1) + "," + std::to_string(p + 1);
      ExpectValues("SENS:CORR:COEF? ED," + pp, [&](int i) { return PortBox(p, f(i)).d; }, tolerance);
      ExpectValues("SENS:CORR:COEF? ES," + pp, [&](int i) { return PortBox(p, f(i)).m; }, tolerance);
      ExpectValues("SENS:CORR:COEF? ER," + pp, [&](int i) { return PortBox(p, f(i)).t; }, tolerance);
      const int r = 1 - p;  // the receiver of the direction port p drives
      const std::string rs = std::to_string(r + 1) + "," + std::to_string(p + 1);
      const auto idle = [&](int i) { return 1.0 - PortBox(r, f(i)).d * kSwitch[r]; };
      ExpectValues("SENS:CORR:COEF? ET," + rs, [&](int i) { return PortBox(p, f(i)).t / idle(i); }, tolerance);
      ExpectValues("SENS:CORR:COEF? EL," + rs,
                   [&](int i) { return PortBox(r, f(i)).m + PortBox(r, f(i)).t * kSwitch[r] / idle(i); }, tolerance);
      ExpectValues("SENS:CORR:COEF? EX," + rs, [&](int) { return leak ? kCrosstalk[r] : C{}; }, tolerance);
    }
  }

  // Channel 1 from 1 to 3 GHz in 11 points, four traces so that every path is measured and
  // shown, ASCII lists; the frequencies read back.
  void SetUpSweep() {
    Send("SENS:FREQ:STAR 1E9;STOP 3E9;:SENS:SWE:POIN 11");
    Send("CALC:PAR:COUN 4;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21;:CALC:PAR3:DEF S12;:CALC:PAR4:DEF S22");
    Send("FORM:DATA ASC");
    frequencies = Reals("SENS:FREQ:DATA?");
    ASSERT_EQ(frequencies.size(), 11u);
  }

  // The kit: an offset short with inductance, an offset open with capacitance, a load on both
  // ports and a delayed thru, defined remotely in an empty slot; the same standards here for
  // their models. The method is SOLT2 on ports 1 and 2.
  SoltKit DefineKit() {
    const SoltKit k = DefineSoltKit(*kit);
    thruStd = k.thruStd;
    kit->GetStd(k.shortStd).SetL0(5e-12);
    kit->GetStd(k.openStd).SetC0(10e-15);
    const std::string ck = "SENS:CORR:COLL:CKIT";
    Send(ck + " 41;:" + ck + ":RES;:" + ck + ":LAB 'Remote kit'");
    Send(ck + ":STAN1:TYPE SHOR;FMIN 0;FMAX 999GHZ;DEL 18PS;L0 5");
    Send(ck + ":STAN2:TYPE OPEN;FMIN 0;FMAX 999GHZ;DEL 25PS;C0 10");
    Send(ck + ":STAN3:TYPE LOAD;FMIN 0;FMAX 999GHZ");
    Send(ck + ":STAN4:TYPE THRU;FMIN 0;FMAX 999GHZ;DEL 35PS");
    Send(ck + ":ORD:SEL 1;:" + ck + ":ORD:SHOR 1,1;SHOR 2,1;OPEN 1,2;OPEN 2,2;LOAD 1,3;LOAD 2,3;THRU 2,1,4;THRU 1,2,4");
    EXPECT_EQ(c->Query(ck + ":STAN:COUN?").value_or(""), "4");
    Send("SENS:CORR:COLL:METH:SOLT2 1,2");
    EXPECT_EQ(c->Query("SENS:CORR:COLL:METH:TYPE?").value_or(""), "SOLT2");
    return k;
  }

  // Every standard connected and measured through COLLect, not yet saved.
  void MeasureStandards(const SoltKit& k) {
    for (const auto& [standard, node] : {std::pair{k.openStd, "OPEN"}, {k.shortStd, "SHOR"}, {k.loadStd, "LOAD"}}) {
      ConnectStandard(standard);
      if (HasFatalFailure()) return;
      Acquire(std::string(node) + " 1");
      Acquire(std::string(node) + " 2");
    }
    Acquire("ISOL 2,1");  // the loads still connected
    Acquire("ISOL 1,2");
    ConnectTwoPort("thru.txt", [&](int i) { return KitThru(i); });
    if (HasFatalFailure()) return;
    Acquire("THRU 2,1");
    Acquire("THRU 1,2");
  }

  // The whole calibration: sweep, kit, standards, saved.
  void Calibrate() {
    SetUpSweep();
    if (HasFatalFailure()) return;
    MeasureStandards(DefineKit());
    if (HasFatalFailure()) return;
    Send("SENS:CORR:COLL:SAVE");
  }

  // The device connected, and every S-parameter through the correction as a 64-bit block
  // equal to it within the tolerance; the blocks' values, trace by trace.
  std::vector<std::vector<double>> ExpectCorrectedDevice() {
    std::vector<std::vector<double>> traces;
    ConnectTwoPort("device.txt", [&](int i) { return Device(frequencies[static_cast<std::size_t>(i)]); });
    if (HasFatalFailure()) return traces;
    Send("FORM:DATA REAL;BORD NORM");
    const int paths[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};  // the traces' [out][in]
    for (int n = 0; n < 4; ++n) {
      SCOPED_TRACE(n + 1);
      EXPECT_TRUE(c->Send("CALC:PAR" + std::to_string(n + 1) + ":SEL;:CALC:DATA:SDAT?\n"));
      traces.push_back(DecodeRealBlock(c->ReadBlock().value_or(""), 8, false));
      const std::vector<double>& got = traces.back();
      EXPECT_EQ(got.size(), 2 * frequencies.size());
      for (std::size_t i = 0; i < frequencies.size() && 2 * i + 1 < got.size(); ++i) {
        const C want = Device(frequencies[i])[static_cast<std::size_t>(paths[n][0])][static_cast<std::size_t>(paths[n][1])];
        EXPECT_LT(std::abs(C{got[2 * i], got[2 * i + 1]} - want), kTolerance) << frequencies[i];
      }
    }
    Send("FORM:DATA ASC");
    return traces;
  }

  std::unique_ptr<RemoteSession> c;
  // Whether the module's ports leak into each other (kCrosstalk), for Connect and its checks.
  bool leak = true;
  std::filesystem::path folder;
  std::vector<double> frequencies;
  FObjectPtr<TCalKit> kit = CreateFObject<TCalKit>(nullptr);
  int thruStd = -1;
};

}  // namespace solt_program
}  // namespace orbel::test
