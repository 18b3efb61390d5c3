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

  // The error terms in use are the boxes' twelve.
  ExpectBoxTerms();

  // The device through the correction, every S-parameter as a 64-bit block.
  ExpectCorrectedDevice();
}

}  // namespace calibration_program_test
}  // namespace orbel::test
