// The MMEMory commands of the built program on the emulated module over the raw socket: a
// state stored with its save type and recalled after a reset, a damaged state that changes
// nothing, a channel calibration, a channel register, Touchstone files written and loaded back
// into the channel, raw receiver data saved by the service object, and the stored state's
// bytes through TRANsfer?.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_host.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace mmemory_e2e_test {

namespace fs = std::filesystem;

const std::string kNoError = "0,\"No error\"";

class MmemoryProgram : public ProgramHost {
protected:
  // The child's data root: the test process's application-data folder and the module's name.
  static fs::path Root() {
    return fs::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / Program().resource;
  }
  static std::string Run(LineClient& c, const std::string& command) {
    EXPECT_TRUE(c.Send(command + "\n"));
    return c.Query("SYST:ERR?").value_or("<none>");
  }
};

TEST_F(MmemoryProgram, StatesCalibrationsRegistersAndTouchstoneFilesEndToEnd) {
  auto c = Client();
  ASSERT_TRUE(c->Connected());
  EXPECT_EQ(Run(*c, "*RST;:SENS1:FREQ:STAR 1.1E9;:SENS1:FREQ:STOP 1.9E9;:SENS1:SWE:POIN 21"), kNoError);

  // A state with calibrations, recalled after a preset.
  EXPECT_EQ(c->Query("MMEM:STOR:STYP CST;STYP?"), "CST");
  EXPECT_EQ(Run(*c, "MMEM:STOR \"e2e\""), kNoError);
  ASSERT_TRUE(fs::is_regular_file(Root() / "State" / "e2e.sta"));
  EXPECT_EQ(Run(*c, "*RST"), kNoError);
  EXPECT_NE(c->Query("SENS1:SWE:POIN?"), "21");
  EXPECT_EQ(Run(*c, "MMEM:LOAD \"e2e\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");
  EXPECT_EQ(SplitReals(c->Query("SENS1:FREQ:STAR?").value_or("")), std::vector<double>{1.1e9});
  EXPECT_EQ(c->Query("MMEM:STOR:STYP?"), "CST");
  EXPECT_EQ(Run(*c, "MMEM:LOAD \"not-there\""), "-256,\"File not found\"");

  // A damaged state changes nothing.
  writeFile(Root() / "State" / "bad.sta", std::string("\x01\x02 not a state \xff"));
  EXPECT_NE(Run(*c, "MMEM:LOAD \"bad\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // The stored state's bytes, exactly.
  const std::string state = readFile(Root() / "State" / "e2e.sta");
  ASSERT_TRUE(c->Send("MMEM:TRAN? \"State\\e2e.sta\"\n"));
  const std::string size = std::to_string(state.size());
  EXPECT_EQ(c->ReadBlock(), "#8" + std::string(8 - size.size(), '0') + size + state);

  // A channel's calibration (the file of an uncalibrated channel holds no correction to
  // recall) and a channel register.
  EXPECT_EQ(Run(*c, "MMEM:STOR:CHAN1:CAL \"cal1\""), kNoError);
  EXPECT_TRUE(fs::is_regular_file(Root() / "State" / "cal1.cal"));
  EXPECT_EQ(Run(*c, "MMEM:LOAD:CHAN1:CAL \"none\""), "-256,\"File not found\"");
  EXPECT_EQ(Run(*c, "MMEM:STOR:CHAN A;:SENS1:SWE:POIN 31;:MMEM:LOAD:CHAN A"), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // Touchstone files: written in each format into the FixtureSim folder, loaded back with
  // their frequencies into the channel; a three-port file changes nothing.
  EXPECT_EQ(Run(*c, "INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:SING"), kNoError);
  EXPECT_EQ(c->Query("*OPC?"), "1");
  for (const char* format : {"RI", "MA", "DB"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Run(*c, std::string("MMEM:STOR:SNP:FORM ") + format + ";:MMEM:STOR:SNP \"two_" + format + "\""), kNoError);
    EXPECT_TRUE(fs::is_regular_file(Root() / "FixtureSim" / ("two_" + std::string(format) + ".s2p")));
  }
  EXPECT_EQ(Run(*c, "SENS1:SWE:POIN 11;:MMEM:LOAD:SNP:FREQ ON;:MMEM:LOAD:SNP \"two_RI.s2p\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");
  writeFile(Root() / "FixtureSim" / "three.s3p", "# GHz S RI R 50\n1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  EXPECT_EQ(Run(*c, "MMEM:LOAD:SNP \"three.s3p\"").substr(0, 5), "-200,");
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // Raw receiver data through the service object, into the RawData folder.
  EXPECT_EQ(Run(*c, "MMEM:STOR:RAW \"raw1\""), kNoError);
  EXPECT_TRUE(fs::is_regular_file(Root() / "RawData" / "raw1.raw"));
  EXPECT_EQ(Run(*c, "MMEM:LOAD:RAW \"raw1\";:MMEM:LOAD:RAW:CLE"), kNoError);
}

}  // namespace mmemory_e2e_test
}  // namespace orbel::test
