// The screen image and the print of the built program over the raw socket: MMEMory:STORe:IMAGe
// writes a PNG or a bitmap into the Image folder and refuses a name outside the data root, and
// HCOPy on a machine without a printer writes a dated PDF there and says where in the error
// queue, answering at once (the next query comes back).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_host.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace print_e2e_test {

namespace fs = std::filesystem;

const std::string kNoError = "0,\"No error\"";

using PrintProgram = ProgramHost;

// The command, then the first entry of the error queue.
std::string ErrorAfter(LineClient& c, const std::string& command) {
  EXPECT_TRUE(c.Send(command + "\n"));
  return c.Query("SYST:ERR?").value_or("<none>");
}

TEST_F(PrintProgram, ScreenImagesAndThePrintWithoutAPrinter) {
  auto c = Client();
  ASSERT_TRUE(c->Connected());
  const fs::path images = DataFolder("Image");
  EXPECT_EQ(ErrorAfter(*c, "HCOP:PAIN GRAY;:HCOP:DATE:STAM ON"), kNoError);
  EXPECT_EQ(ErrorAfter(*c, "MMEM:STOR:IMAG \"e2e.png\""), kNoError);
  EXPECT_EQ(readFile(images / "e2e.png").substr(0, 4), "\x89PNG");
  EXPECT_EQ(ErrorAfter(*c, "MMEM:STOR:IMAG \"e2e\""), kNoError);
  EXPECT_EQ(readFile(images / "e2e.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ErrorAfter(*c, "MMEM:STOR:IMAG \"../../../../outside.png\""), "-200,\"Execution error; file name refused\"");

  const std::string reply = ErrorAfter(*c, "HCOP");
  if (reply == kNoError) GTEST_SKIP() << "this machine has a default printer, which printed the screen";
  const std::string lead = "-200,\"No printer: the screen was saved to ";
  ASSERT_EQ(reply.substr(0, lead.size()), lead) << reply;
  const fs::path pdf = reply.substr(lead.size(), reply.size() - lead.size() - 1);
  EXPECT_TRUE(fs::equivalent(pdf.parent_path(), images)) << pdf;
  EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(c->Query("HCOP:PAIN?"), "GRAY");
}

}  // namespace print_e2e_test
}  // namespace orbel::test
