// A full remote SOLT calibration of the built program on the emulated module, over the raw
// socket (tests/program/solt_program.h): standards read back as measured, the error terms in
// use the boxes' own, and a lossy asymmetric device through the correction.
#include <gtest/gtest.h>

#include <string>

#include "solt_program.h"

namespace orbel::test {
namespace calibration_program_test {

using namespace solt_program;

using CalibrationProgram = SoltProgram;

TEST_F(CalibrationProgram, FullTwoPortCalibrationOverTheRawSocket) {
  SetUpSweep();
  if (HasFatalFailure()) return;
  const SoltKit k = DefineKit();
  MeasureStandards(k);
  if (HasFatalFailure()) return;

  // Two standards read back as measured.
  ExpectValues("SENS:CORR:COLL:DATA:OPEN? 1", [&](int i) {
    emu::TwoPort s{};
    s[0][0] = Std(kit->CalcOnePortStdGamma(0, k.openStd, frequencies[static_cast<std::size_t>(i)]));
    return RawRatio(s, 0, 0, frequencies[static_cast<std::size_t>(i)]);
  });
  ExpectValues("SENS:CORR:COLL:DATA:THRU:TRAN? 2,1",
               [&](int i) { return RawRatio(KitThru(i), 1, 0, frequencies[static_cast<std::size_t>(i)]); });
  Send("SENS:CORR:COLL:SAVE");

  // The error terms in use are the boxes' twelve: reflection terms per port, and per direction
  // the transmission tracking and the load match, which see the idle port's switch term
  // through its box, and the leak.
  const auto f = [&](int i) { return frequencies[static_cast<std::size_t>(i)]; };
  for (int p = 0; p < 2; ++p) {
    const std::string pp = std::to_string(p + 1) + "," + std::to_string(p + 1);
    ExpectValues("SENS:CORR:COEF? ED," + pp, [&](int i) { return PortBox(p, f(i)).d; });
    ExpectValues("SENS:CORR:COEF? ES," + pp, [&](int i) { return PortBox(p, f(i)).m; });
    ExpectValues("SENS:CORR:COEF? ER," + pp, [&](int i) { return PortBox(p, f(i)).t; });
    const int r = 1 - p;  // the receiver of the direction port p drives
    const std::string rs = std::to_string(r + 1) + "," + std::to_string(p + 1);
    const auto idle = [&](int i) { return 1.0 - PortBox(r, f(i)).d * kSwitch[r]; };
    ExpectValues("SENS:CORR:COEF? ET," + rs, [&](int i) { return PortBox(p, f(i)).t / idle(i); });
    ExpectValues("SENS:CORR:COEF? EL," + rs,
                 [&](int i) { return PortBox(r, f(i)).m + PortBox(r, f(i)).t * kSwitch[r] / idle(i); });
    ExpectValues("SENS:CORR:COEF? EX," + rs, [&](int) { return kCrosstalk[r]; });
  }

  // The device through the correction, every S-parameter as a 64-bit block.
  ExpectCorrectedDevice();
}

}  // namespace calibration_program_test
}  // namespace orbel::test
