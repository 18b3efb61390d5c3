#pragma once
// A full remote SOLT calibration of the built program on the emulated module, over the raw
// socket unless the suite opens another session, for the suites that calibrate it: the
// module's ports sit behind the error boxes of support/calkit/solt_bench.h, with switch terms
// and crosstalk; the client defines its kit over CKIT, measures every standard (each connected
// by rewriting the module's control file, and awaited by polling the raw data) and saves; a
// lossy asymmetric device then comes back through the correction, and the error terms in use
// are the boxes' own.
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
#include "support/calkit/solt_bench.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace solt_program {

using namespace solt_bench;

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

  // The module's whole set-up with the connection, written atomically.
  void Connect(const std::string& connection) {
    writeFile(folder / "emulator.next", ControlText(folder, frequencies, leak, connection));
    std::filesystem::rename(folder / "emulator.next", *Program().folder / "emulator.txt");
  }

  // The two-port at every point connected, and awaited until the raw data of every path show
  // it (bounded polling, never a sleep).
  void ConnectAndAwait(const std::string& connection, const std::function<emu::TwoPort(int)>& device) {
    Connect(connection);
    const auto shown = [&] {
      return RawDataShow(
          [&](int r, int s) {
            return Reals("SENS:DATA:RAWD? \"S" + std::to_string(r + 1) + std::to_string(s + 1) + "\"");
          },
          frequencies, device, leak);
    };
    bool ok = false;
    for (int round = 0; round < 1500 && !(ok = shown()); ++round) ::poll(nullptr, 0, 20);
    ASSERT_TRUE(ok) << "the module never showed " << connection;
  }

  // One-port tables of the kit's standard on both ports.
  void ConnectStandard(int standard) {
    ConnectAndAwait(StandardConnection(folder, *kit, standard, frequencies),
                    [&](int i) { return StandardPair(*kit, standard, frequencies[static_cast<std::size_t>(i)]); });
  }
  void ConnectTwoPort(const std::string& name, const std::function<emu::TwoPort(int)>& device) {
    ConnectAndAwait(TwoPortConnection(folder, name, frequencies, device), device);
  }
  emu::TwoPort KitThru(int i) { return solt_bench::KitThru(*kit, thruStd, frequencies[static_cast<std::size_t>(i)]); }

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
    SoltKit k;
    for (const std::string& command : RemoteSoltKit(*kit, k)) Send(command);
    thruStd = k.thruStd;
    const std::string ck = "SENS:CORR:COLL:CKIT";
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
