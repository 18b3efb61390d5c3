// The calibration kit functions on a recording server: the standard data lists written and read
// back (one- and two-port readers on both kinds of data), the roles, subclasses and kit files.
#include "ividriver/zelna.h"

#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel::test {
namespace {

using KitCalls = ExactTextsTest;

TEST_F(KitCalls, ExactTexts) {
  const ViReal64 f[] = {1e9, 2e9}, re[] = {0.5, -0.25}, im[] = {0, 1};
  const auto stdNumber = [](auto f, auto... args) {
    return [=](ViSession s, double& got) {
      ViInt32 n = -7;
      const ViStatus st = f(s, args..., &n);
      got = n;
      return st;
    };
  };
  Run({
      {"insert", Do(ZelNA_CalStandardInsert, "Standard3"), 0, {":SENSe:CORRection:COLLect:CKIT:STAN3:INSert\n"}},
      {"remove", Do(ZelNA_CalStandardRemove, "Standard30"), 0, {":SENSe:CORRection:COLLect:CKIT:STAN30:REMove\n"}},
      {"standard 31", Do(ZelNA_CalStandardInsert, "Standard31"), 0xBFFA5237, {}},
      {"no standard", Do(ZelNA_CalStandardRemove, "Channel1"), 0xBFFA5109, {}},
      {"one-port data of two points", Do(ZelNA_SetCalStandardS1PData, "Standard2", 2, f, re, im), 0,
       {":SENSe:CORRection:COLLect:CKIT:STAN2:DATA +1.000000000E+00,+1.000000000E+09,+5.000000000E-01,"
        "+0.000000000E+00,+2.000000000E+09,-2.500000000E-01,+1.000000000E+00\n"}},
      {"no points", Do(ZelNA_SetCalStandardS1PData, "Standard2", 0, f, re, im), 0xBFFA000F, {}, {}, {},
       "Zero value for anyBuffersSize"},
      {"a negative point count", Do(ZelNA_SetCalStandardS1PData, "Standard2", -1, f, re, im), 0xBFFA000F, {}},
      {"open of port 2", Do(ZelNA_SetCalKitOrderOpen, 2, 5), 0, {":SENSe:CORRection:COLLect:CKIT:ORDer:OPEN 2,5\n"}},
      {"TRL reflect standard 31", Do(ZelNA_SetCalKitOrderTRLReflect, 1, 31), 0xBFFA5224, {}},
      {"thru of ports 1 and 2", Do(ZelNA_SetCalKitOrderThru, 1, 2, 4), 0,
       {":SENSe:CORRection:COLLect:CKIT:ORDer:THRU 1,2,4\n"}},
      {"TRL line of port 5", Do(ZelNA_SetCalKitOrderTRLLine, 5, 2, 4), 0xBFFA5224, {}},
      {"open of port 9 is asked", stdNumber(ZelNA_GetCalKitOrderOpen, 9), 0,
       {":SENSe:CORRection:COLLect:CKIT:ORDer:OPEN? 9\n"}, {{":SENSe:CORRection:COLLect:CKIT:ORDer:OPEN? 9\n", "0"}}, 0},
      {"thru of port 9 is not", stdNumber(ZelNA_GetCalKitOrderThru, 9, 1), 0xBFFA5224, {}, {}, -7},
      {"TRL thru", stdNumber(ZelNA_GetCalKitOrderTRLThru, 1, 2), 0, {":SENSe:CORRection:COLLect:CKIT:ORDer:TRLThru? 1,2\n"},
       {{":SENSe:CORRection:COLLect:CKIT:ORDer:TRLThru? 1,2\n", "7"}}, 7},
      {"subclass order 9", Do(ZelNA_SetSubclassStdOrder, 9), 0xBFFA5224, {}},
      {"subclass order", Do(ZelNA_SetSubclassStdOrder, 8), 0, {":SENSe:CORRection:COLLect:CKIT:ORDer:SELect 8\n"}},
      {"subclass order read", stdNumber(ZelNA_GetSubclassStdOrder), 0, {":SENSe:CORRection:COLLect:CKIT:ORDer:SELect?\n"},
       {{":SENSe:CORRection:COLLect:CKIT:ORDer:SELect?\n", "3"}}, 3},
      {"channel subclass", Do(ZelNA_SetStdSubclassNumber, "Channel2", 1), 0, {":SENSe2:CORRection:COLLect:SUBClass 1\n"}},
      {"channel subclass read", stdNumber(ZelNA_GetStdSubclassNumber, "Channel2"), 0,
       {":SENSe2:CORRection:COLLect:SUBClass?\n"}, {{":SENSe2:CORRection:COLLect:SUBClass?\n", "2"}}, 2},
      {"restore", Do(ZelNA_CalKitRestore), 0, {":SENSe:CORRection:COLLect:CKIT:RESet\n"}},
      {"kit saved", Do(ZelNA_CalKitSaveToFile, 64, "my \"kit\".ckt"), 0,
       {":MMEMory:STORe:CKIT64 \"my \"\"kit\"\".ckt\"\n"}},
      {"kit loaded", Do(ZelNA_CalKitLoadFromFile, 1, "a.ckt"), 0, {":MMEMory:LOAD:CKIT1 \"a.ckt\"\n"}},
      {"kit 65", Do(ZelNA_CalKitSaveToFile, 65, "a.ckt"), 0xBFFA004C, {}, {}, {}, "Invalid CalKit index"},
      {"kit 0", Do(ZelNA_CalKitLoadFromFile, 0, "a.ckt"), 0xBFFA004C, {}},
  });
}

// The data reply: n values; the readers write the count of whole points and copy those within
// their arrays, S21, S12 and S22 0 for one-port data in the two-port reader.
TEST_F(KitCalls, StandardDataRead) {
  const auto data = [](int ports, int points) {
    std::vector<double> v = {double(ports)};
    for (int p = 0; p < points; ++p)
      for (int k = 0; k < (ports == 1 ? 3 : 9); ++k) v.push_back(p * 10 + k + 1);
    return v;
  };
  const auto text = [](const std::vector<double>& v) {
    std::string s;
    for (const double x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
  };
  struct ReadCase {
    const char* what;
    std::vector<double> reply;
    bool twoPortReader;
    ViInt32 size;
    std::uint32_t status;
    ViInt32 count;
    int copied;
    int replyPorts;
  };
  std::vector<double> bad = data(1, 2);
  bad[0] = 3;
  const ReadCase cases[] = {
      {"one-port reader, one-port data", data(1, 5), false, 2, 0, 5, 2, 1},
      {"one-port reader, two-port data: 19 values read", data(2, 5), false, 2, 0, 2, 2, 2},
      {"two-port reader, one-port data", data(1, 5), true, 5, 0, 5, 5, 1},
      {"two-port reader, two-port data", data(2, 3), true, 5, 0, 3, 3, 2},
      {"a point cut short", [&] { auto v = data(1, 3); v.pop_back(); return v; }(), false, 5, 0, 2, 2, 1},
      {"port count 3", bad, false, 5, 0xBFFA0059, -7, 0, 1},
      {"a negative buffer size", data(1, 2), false, -1, 0xBFFA000F, -7, 0, 1},
  };
  for (const ReadCase& c : cases) {
    server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
      if (t == ":SENSe:CORRection:COLLect:CKIT:STAN4:DATA?\n") return HislipReply::Text(text(c.reply) + "\n");
      return std::nullopt;
    });
    std::vector<std::vector<ViReal64>> a(9, std::vector<ViReal64>(8, kUntouched));
    ViInt32 count = -7;
    const ViStatus st =
        c.twoPortReader
            ? ZelNA_GetCalStandardS2PData(vi, "Standard4", c.size, a[0].data(), a[1].data(), a[2].data(), a[3].data(),
                                          a[4].data(), a[5].data(), a[6].data(), a[7].data(), a[8].data(), &count)
            : ZelNA_GetCalStandardS1PData(vi, "Standard4", c.size, a[0].data(), a[1].data(), a[2].data(), &count);
    EXPECT_EQ(StatusCode(st), c.status) << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    const int stride = c.replyPorts == 1 ? 3 : 9;
    for (int p = 0; p < 8; ++p)
      for (int k = 0; k < (c.twoPortReader ? 9 : 3); ++k) {
        double expected = kUntouched;
        if (p < c.copied) expected = k < 3 || c.replyPorts == 2 ? c.reply[1 + p * stride + k] : 0.0;
        EXPECT_EQ(a[k][p], expected) << c.what << " point " << p << " value " << k;
      }
  }
}

}  // namespace
}  // namespace orbel::test
