#include "foundation/instance/usage_box.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(UsageBox, TextHasItsFourteenLines) {
  const std::string text = UsageText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_EQ(text.rfind("Usage:\nOrbel <resource> [optional parameters]\n\nParameters:\n/?\t\t\t", 0), 0u);
  // It prints to standard output, it shows no window.
  EXPECT_NE(text.find("\n/?\t\t\tPrints this help\n/simulate:<on|off>\t\tTurns on or off simulation [off]\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n/SocketServer:<on|off>\tEnables or disables socket server\n"), std::string::npos);
  EXPECT_NE(text.find("\n/HislipPort:<num>\t\tAssigns HiSLIP server port [4880]\n\nExample:\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 16), "\nOrbel PXI1Slot5");
  EXPECT_STREQ(kUsageBoxCaption, "ZEL PXI Orbel application");
}

TEST(UsageBox, ShowingItEndsTheProgramWithSuccess) {
  EXPECT_EXIT(ShowUsageBox(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orbel
