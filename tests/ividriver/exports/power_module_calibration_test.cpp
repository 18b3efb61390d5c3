// The power calibration, loss table, port extension and calibration module functions on a
// recording server: exact texts, the selector and size checks, and the tables read back.
#include "ividriver/zelna.h"

#include "ividriver/block_replies.h"
#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

using PowerModuleCalls = ExactTextsTest;

// Each row gives a label, the call, the expected status and the texts the server must have
// received, then where needed the scripted query and reply pairs, the number handed back and the
// error text. An empty list of texts on a refused row means the argument was turned down before
// anything was sent.
TEST_F(PowerModuleCalls, ExactTexts) {
  const ViReal64 powers[] = {-10, 0.5}, freqs[] = {1e9, 2e9}, losses[] = {0.25, 0.5};
  // The SOLT3 row expects this list sent in reverse, as 3,2,1, so three different numbers are
  // needed to show the order.
  const ViInt32 list[] = {1, 2, 3};
  // Packs three observations into the one number a row can compare: the count times 1000, 1 if the
  // slot just past the caller's size kept its filler, and the first value read. Five values
  // offered to a size of 3 give n = 3, v[3] untouched and v[0] = 1, so 3000 + 1 + 1.
  const auto powerTable = [](ViInt32 size) {
    return [=](ViSession s, double& got) {
      // Six slots exceed the sizes the rows pass, so a value written past the size lands inside
      // the vector and shows. A size above 5 would put v[size] out of range.
      std::vector<ViReal64> v(6, kUntouched);
      ViInt32 n = -7;
      const ViStatus st = ZelNA_GetPowerCalibrationTable(s, "Channel1Port2", size, v.data(), &n);
      // The sign is tested first because -1 cast to size_t would index far outside the vector.
      got = n * 1000 + (size >= 0 && v[static_cast<std::size_t>(size)] == kUntouched ? 1 : 0) +
            (v[0] == kUntouched ? 0 : v[0]);
      return st;
    };
  };
  // This is the query; the reply scripted beside it decides how many ports there are. With 4,
  // ports 1 to 4 each get a switch text and the selected one gets 1. With 2, just ports 1 and 2
  // are switched, both to 0 when Port4 is selected. Counts of 0 and 1000 end the call after the
  // query.
  const std::string fourPorts = ":SERVice:PORT:COUNt?\n";
  Run({
      {"sweep", Do(ZelNA_TakePowerCalSweep, "Channel1Port2"), 0, {":SOURce1:POWer:PORT2:CORRection:COLLect\n"}},
      {"sweep without a port", Do(ZelNA_TakePowerCalSweep, "Channel1"), 0xBFFA5109, {}},
      {"zeroing", Do(ZelNA_PowerSensorZeroing, "x"), 0, {":SYSTem:COMMunicate:PSENsor:ZEROing\n"}},
      {"power table of 5 into 3", powerTable(3), 0, {":SOURce1:POWer:PORT2:CORRection:DATA?\n"},
       {{":SOURce1:POWer:PORT2:CORRection:DATA?\n", "1,2,3,4,5"}}, 3000 + 1 + 1},
      {"power table, a negative size", powerTable(-1), 0xBFFA000F, {}},
      {"power table written", Do(ZelNA_SetPowerCalibrationTable, "Channel1Port2", 2, powers), 0,
       {":SOURce1:POWer:PORT2:CORRection:DATA -1.000000000E+01,+5.000000000E-01\n"}},
      {"power table of no values", Do(ZelNA_SetPowerCalibrationTable, "Channel1Port2", 0, powers), 0xBFFA000F, {}, {}, {},
       "Zero value for buffersSize"},
      {"loss table of two pairs", Do(ZelNA_SetPowerLossCompensationTable, "Channel1Port1", 2, freqs, losses), 0,
       {":SOURce1:POWer:PORT1:CORRection:COLLect:TABLe:LOSS:DATA +2.000000000E+00,+1.000000000E+09,"
        "+2.500000000E-01,+2.000000000E+09,+5.000000000E-01\n"}},
      {"loss table of -1 pairs", Do(ZelNA_SetPowerLossCompensationTable, "Channel1Port1", -1, freqs, losses), 0xBFFA000F,
       {}},
      {"loss file exported by port", Do(ZelNA_ExportLossTable, "Port3", "loss \"a\".csv"), 0,
       {":MMEMory:STORe:PLOSs3 \"loss \"\"a\"\".csv\"\n"}},
      {"loss file imported", Do(ZelNA_ImportLossTable, "Port1", "a.csv"), 0, {":MMEMory:LOAD:PLOSs1 \"a.csv\"\n"}},
      {"loss file of port 5", Do(ZelNA_ExportLossTable, "Port5", "a.csv"), 0xBFFA5221, {}},
      {"extension short, port 2 of 4", Do(ZelNA_MeasurePortExtensionShort, "Channel1Port2"), 0,
       {fourPorts, ":SENSe1:CORRection:EXTension:AUTO:PORT1 0\n", ":SENSe1:CORRection:EXTension:AUTO:PORT2 1\n",
        ":SENSe1:CORRection:EXTension:AUTO:PORT3 0\n", ":SENSe1:CORRection:EXTension:AUTO:PORT4 0\n",
        ":SENSe1:CORRection:EXTension:AUTO:MEASure SHOR\n"},
       {{fourPorts, "4"}}},
      {"extension open, port 4 of 2", Do(ZelNA_MeasurePortExtensionOpen, "Channel2Port4"), 0,
       {fourPorts, ":SENSe2:CORRection:EXTension:AUTO:PORT1 0\n", ":SENSe2:CORRection:EXTension:AUTO:PORT2 0\n",
        ":SENSe2:CORRection:EXTension:AUTO:MEASure OPEN\n"},
       {{fourPorts, "2"}}},
      {"a port count of 0", Do(ZelNA_MeasurePortExtensionOpen, "Channel2Port1"), 0xBFFA0059, {fourPorts},
       {{fourPorts, "0"}}},
      {"a port count of 1000", Do(ZelNA_MeasurePortExtensionOpen, "Channel2Port1"), 0xBFFA0059, {fourPorts},
       {{fourPorts, "1000"}}},
      {"orientation", Do(ZelNA_ExecuteAutoOrientation), 0, {"SENSe:CORRection:COLLect:ECAL:ORIentation:EXECute\n"}},
      {"module SOLT1 takes the second port", Do(ZelNA_ExecuteVoviZorCalibration, "Channel1", 0, 3, 1), 0,
       {"SENSe1:CORRection:COLLect:ECAL:SOLT1 1\n"}},
      {"module enhanced response", Do(ZelNA_ExecuteVoviZorCalibration, "Channel1", 2, 3, 1), 0,
       {"SENSe1:CORRection:COLLect:ECAL:ERESponse 3,1\n"}},
      {"module SOLT3 needs the list", Do(ZelNA_ExecuteVoviZorCalibration, "Channel1", 3, 1, 2), 0xBFFA0013, {}},
      {"module SOLT3 from the list", Do(ZelNA_ExecuteVoviZorNPortCalibration, "Channel1", 3, list), 0,
       {"SENSe1:CORRection:COLLect:ECAL:SOLT3 3,2,1\n"}},
      {"module list null before the channel",
       Do(ZelNA_ExecuteVoviZorNPortCalibration, "", 3, static_cast<const ViInt32*>(nullptr)), 0xBFFA0058, {}, {}, {},
       "Null address for portList"},
      {"module type 5", Do(ZelNA_ExecuteVoviZorNPortCalibration, "Channel1", 5, list), 0xBFFA0013, {}},
      {"confidence check", Do(ZelNA_ExecuteVoviZorConfidenceCheck, "Channel3"), 0,
       {"SENSe3:CORRection:COLLect:ECAL:CCHeck\n"}},
  });
}

// The loss table block: the pairs that arrived whole within the caller's arrays, or nothing.
TEST_F(PowerModuleCalls, LossTableRead) {
  // A returned of -7 is the starting value of the count, so it means the call must leave the count
  // alone.
  struct LossCase {
    const char* what;
    std::vector<double> reply;
    ViInt32 size;
    std::uint32_t status;
    ViInt32 returned;
  };
  // The block starts with the number of pairs, then holds frequency and loss in turn: 1 + 2 * 3 =
  // 7 numbers.
  const std::vector<double> three = {3, 1e9, 0.1, 2e9, 0.2, 3e9, 0.3};
  const LossCase cases[] = {
      {"three pairs", three, 5, 0, 3},
      {"room for one: the read limit leaves one pair", three, 1, 0, 1},
      {"a pair cut short", {2, 1e9, 0.1, 2e9}, 5, 0, 1},
      {"a count of -1", {-1}, 5, 0xBFFA0059, -7},
      {"a count of NaN", {std::numeric_limits<double>::quiet_NaN()}, 5, 0xBFFA0059, -7},
      {"an empty block", {}, 5, 0xBFFA0059, -7},
      {"a negative size", three, -1, 0xBFFA000F, -7},
  };
  for (const LossCase& c : cases) {
    // The script is replaced for each case, and it answers the loss query alone.
    server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("LOSS:DATA?") != std::string::npos) return HislipReply::Text(RealBlock(c.reply));
      return std::nullopt;
    });
    std::vector<ViReal64> f(6, kUntouched), l(6, kUntouched);
    ViInt32 returned = -7;
    EXPECT_EQ(StatusCode(ZelNA_GetPowerLossCompensationTable(vi, "Channel1Port1", c.size, f.data(), l.data(), &returned)),
              c.status)
        << c.what;
    EXPECT_EQ(returned, c.returned) << c.what;
    // With a returned of -7 no index counts as written, so all six slots must still hold the
    // filler. Pair i sits at 1 + 2 * i and 2 + 2 * i: pair 1 of the full block is reply[3] = 2e9
    // and reply[4] = 0.2. The reply is indexed for written pairs only, which keeps the short
    // blocks in range.
    for (std::size_t i = 0; i < 6; ++i) {
      const bool written = static_cast<ViInt32>(i) < c.returned;
      EXPECT_EQ(f[i], written ? c.reply[1 + 2 * i] : kUntouched) << c.what << " " << i;
      EXPECT_EQ(l[i], written ? c.reply[2 + 2 * i] : kUntouched) << c.what << " " << i;
    }
  }
}

}  // namespace
}  // namespace orbel::test
