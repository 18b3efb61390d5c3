#include "app/startup/command_line.h"

#include <gtest/gtest.h>

#include <functional>

namespace orbel::test {
namespace {

struct LineCase {
  const char* text;
  std::function<void(StartupOptions&)> expect;  // what the text sets on empty options
  bool usage = false;
};

TEST(CommandLine, WordsToOptions) {
  const LineCase cases[] = {
      {"", [](StartupOptions&) {}},
      {"PXI1Slot5 /simulate:on", [](StartupOptions& o) { o.resourceName = "PXI1Slot5", o.simulateGiven = o.simulate = true; }},
      {"/simulate:on PXI1Slot5", [](StartupOptions& o) { o.resourceName = "PXI1Slot5", o.simulateGiven = o.simulate = true; }},
      {"A B /visible:off", [](StartupOptions& o) { o.resourceName = "A", o.hideMainWindow = true; }},
      {"/visible:onx", [](StartupOptions&) {}},
      {"/simulate:offline", [](StartupOptions& o) { o.simulateGiven = true; }},
      {"/SOCKETPORT:5025", [](StartupOptions& o) { o.socketPortGiven = true, o.socketPort = 5025; }},
      {"/socketport:1024", [](StartupOptions&) {}},
      {"/socketport:65535", [](StartupOptions&) {}},
      {"/socketport:1025 /hislipport:65534",
       [](StartupOptions& o) { o.socketPortGiven = o.hislipPortGiven = true, o.socketPort = 1025, o.hislipPort = 65534; }},
      {"/socketport:70000", [](StartupOptions& o) { o.socketPortGiven = true, o.socketPort = 4464; }},
      {"/socketport:-1", [](StartupOptions&) {}},
      {"/socketport:abc", [](StartupOptions&) {}},
      // 2^32 + 5025 wraps to 5025; far longer digit runs wrap the same defined way.
      {"/hislipport:4294972321", [](StartupOptions& o) { o.hislipPortGiven = true, o.hislipPort = 5025; }},
      {"/hislipport:12345678901234567890", [](StartupOptions& o) { o.hislipPortGiven = true, o.hislipPort = 2770; }},
      {"/hislipport:99999999999999999999", [](StartupOptions&) {}},  // low bits 65535
      {"/serialnumber:abc", [](StartupOptions& o) { o.serialNumberGiven = true; }},
      {"/serialnumber:-42x", [](StartupOptions& o) { o.serialNumberGiven = true, o.serialNumber = -42; }},
      {"/serialnumber:4294967295", [](StartupOptions& o) { o.serialNumberGiven = true, o.serialNumber = -1; }},
      {"/SocketServer:On /hislipserver:off",
       [](StartupOptions& o) { o.socketServerGiven = o.socketServerOn = o.hislipServerGiven = true, o.hislipServerOn = false; }},
      {"/socketserver:on /socketserver:off", [](StartupOptions& o) { o.socketServerGiven = true; }},
      // Unknown options and the fixed words of the automation system set nothing and are no name.
      {"/bogus -x -CONF=a.cfg /Automation -Embedding Mod", [](StartupOptions& o) { o.resourceName = "Mod"; }},
      // No quoting: a name with a blank falls apart, and tabs separate too.
      {"\"My Module\"\t/simulate:off", [](StartupOptions& o) { o.resourceName = "\"My", o.simulateGiven = true; }},
      {"PXI1Slot5 /?", [](StartupOptions& o) { o.resourceName = "PXI1Slot5"; }, true},
      {"/? /simulate:on", [](StartupOptions& o) { o.simulateGiven = o.simulate = true; }, true},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    StartupOptions want;
    c.expect(want);
    const CommandLine got = ReadCommandLine(c.text);
    EXPECT_EQ(got.usageWanted, c.usage);
    EXPECT_EQ(got.options.resourceName, want.resourceName);
    EXPECT_TRUE(got.options == want);
  }
}

TEST(CommandLine, NumbersWrapAndPortsTakeTheirLowBits) {
  EXPECT_EQ(ReadOptionNumber(""), 0);
  EXPECT_EQ(ReadOptionNumber(" \t+17z"), 17);
  EXPECT_EQ(ReadOptionNumber("--5"), 0);  // one sign only
  EXPECT_EQ(ReadOptionNumber("2147483648"), -2147483647 - 1);
  EXPECT_EQ(ReadOptionNumber("-2147483648"), -2147483647 - 1);
  std::uint16_t port = 7;
  EXPECT_FALSE(ReadOptionPort("131071", port));  // low bits 65535
  EXPECT_EQ(port, 7);                            // a refused port leaves the setting
  EXPECT_TRUE(ReadOptionPort("-64511", port));   // low bits 1025
  EXPECT_EQ(port, 1025);
}

TEST(CommandLine, UsageIsShownOnceAndEndsTheParse) {
  int shown = 0;
  StartupOptions options;
  EXPECT_FALSE(ParseCommandLine("Mod /? /visible:off", options, [&] { ++shown; }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(options.resourceName, "Mod");
  EXPECT_TRUE(options.hideMainWindow);
  EXPECT_TRUE(ParseCommandLine("Other", options, [&] { ++shown; }));
  EXPECT_EQ(shown, 1);
}

TEST(CommandLine, TextOfArgumentsJoinsWithBlanks) {
  const char* argv[] = {"orbel", "My Module", "/simulate:on"};
  EXPECT_EQ(CommandLineText(3, argv), "My Module /simulate:on");
  EXPECT_EQ(ReadCommandLine(CommandLineText(3, argv)).options.resourceName, "My");
  EXPECT_EQ(CommandLineText(1, argv), "");
}

}  // namespace
}  // namespace orbel::test
