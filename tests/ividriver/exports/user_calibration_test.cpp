// The user calibration functions on a recording server: the method texts and their port
// order, each measurement step, the checks in their order, and the information text.
#include "ividriver/zelna.h"

#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel::test {
namespace {

using UserCalibrationCalls = ExactTextsTest;

// Each row gives a name, a call, the status wanted and the texts the server must have received, so
// a refused call is paired with an empty list. The ports passed differ within a call, which shows
// which one was used: open with ports 3 and 2 sends 2, and thru sends both in the order given.
TEST_F(UserCalibrationCalls, ExactTexts) {
  // Ascending values make the order and the count visible: type 7 sends 4,3,2,1, type 9 sends
  // 3,2,1 and leaves the fourth alone, and type 3 sends element 0.
  const ViInt32 list[] = {1, 2, 3, 4};
  // The returned call copies the two pointers, not what they point to, so the list has to live
  // until the rows have run.
  const auto nport = [&](const char* selector, ViInt32 type, const ViInt32* ports) {
    return [=](ViSession s, double&) { return ZelNA_InitNPortUserCal(s, selector, type, ports); };
  };
  // Rows with two faults at once fix the order of the checks: a null list with an empty selector
  // reports the list, and port 5 with an empty selector reports the port. A first port of 0 passes
  // for the one-port steps and is refused for thru, which needs both.
  Run({
      {"open takes the second port", Do(ZelNA_InitUserCal, "Channel1", 0, 3, 2), 0,
       {"SENSe1:CORRection:COLLect:METHod:OPEN 2\n"}},
      {"thru takes both", Do(ZelNA_InitUserCal, "Channel1", 2, 3, 2), 0, {"SENSe1:CORRection:COLLect:METHod:THRU 3,2\n"}},
      {"SOLT2", Do(ZelNA_InitUserCal, "Channel2", 5, 1, 2), 0, {"SENSe2:CORRection:COLLect:METHod:SOLT2 1,2\n"}},
      {"SOLT3 needs the list", Do(ZelNA_InitUserCal, "Channel1", 6, 1, 2), 0xBFFA0013, {}},
      {"TRL4 needs the list", Do(ZelNA_InitUserCal, "Channel1", 10, 1, 2), 0xBFFA0013, {}},
      {"type 11", Do(ZelNA_InitUserCal, "Channel1", 11, 1, 2), 0xBFFA0013, {}},
      {"no channel", Do(ZelNA_InitUserCal, "", 0, 1, 2), 0xBFFA5109, {}},
      {"SOLT4, the list last element first", nport("Channel1", 7, list), 0,
       {"SENSe1:CORRection:COLLect:METHod:SOLT4 4,3,2,1\n"}},
      {"SOLT1 reads element 0", nport("Channel1", 3, list), 0, {"SENSe1:CORRection:COLLect:METHod:SOLT1 1\n"}},
      {"TRL3", nport("Channel1", 9, list), 0, {"SENSe1:CORRection:COLLect:METHod:TRL3 3,2,1\n"}},
      {"a null list before the channel", nport("", 7, nullptr), 0xBFFA0058, {}, {}, {}, "Null address for portList"},
      {"open measured", Do(ZelNA_PerformCalibrationAction, "Channel1", 0, 2, 0), 0, {":SENSe1:CORRection:COLLect:OPEN 2\n"}},
      {"short measured", Do(ZelNA_PerformCalibrationAction, "Channel1", 0, 1, 1), 0,
       {":SENSe1:CORRection:COLLect:SHORt 1\n"}},
      {"load measured", Do(ZelNA_PerformCalibrationAction, "Channel1", 0, 1, 2), 0, {":SENSe1:CORRection:COLLect:LOAD 1\n"}},
      {"thru measured", Do(ZelNA_PerformCalibrationAction, "Channel1", 1, 2, 3), 0,
       {":SENSe1:CORRection:COLLect:THRU 1,2\n"}},
      {"isolation measured", Do(ZelNA_PerformCalibrationAction, "Channel1", 2, 1, 4), 0,
       {":SENSe1:CORRection:COLLect:ISOLation 2,1\n"}},
      {"power calibration", Do(ZelNA_PerformCalibrationAction, "Channel3", 0, 2, 5), 0,
       {":SOURce3:POWer:PORT2:CORRection:COLLect\n"}},
      {"test receiver", Do(ZelNA_PerformCalibrationAction, "Channel1", 2, 1, 6), 0,
       {":SENSe1:CORRection:RECeiver2:COLLect:TCHannel:ACQuire 1\n"}},
      {"reference receiver", Do(ZelNA_PerformCalibrationAction, "Channel1", 0, 3, 7), 0,
       {":SENSe1:CORRection:RECeiver3:COLLect:RCHannel:ACQuire\n"}},
      {"second port 5 before the channel", Do(ZelNA_PerformCalibrationAction, "", 1, 5, 0), 0xBFFA5221, {}},
      {"thru with first port 0", Do(ZelNA_PerformCalibrationAction, "Channel1", 0, 2, 3), 0xBFFA5221, {}},
      {"action 8", Do(ZelNA_PerformCalibrationAction, "Channel1", 1, 2, 8), 0xBFFA0013, {}},
      {"apply", Do(ZelNA_ApplyCalibration, "Channel4"), 0, {":SENSe4:CORRection:COLLect:SAVE\n"}},
      {"apply simplified", Do(ZelNA_ApplySimplifiedCalibration, "Channel4"), 0,
       {":SENSe4:CORRection:COLLect:SIMPlified:SAVE\n"}},
      {"cancel", Do(ZelNA_CancelCalibration, "Channel4"), 0, {":SENSe4:CORRection:COLLect:CLEar\n"}},
      {"reset", Do(ZelNA_ResetCalibration, "Channel4"), 0, {":SENSe4:CORRection:CLEar\n"}},
      {"unknown thru", Do(ZelNA_PerformUnkThru2PortCal, "Channel1", 1, 2), 0,
       {"SENSe1:CORRection:COLLect:THRU:ADDition:FULL2:COMPlete 1,2\n"}},
  });
}

// The information text: no line end in the query, a bounded copy, no status check.
TEST_F(UserCalibrationCalls, CalibrationInfo) {
  // The fixture's session is replaced by one that asks for the instrument status. A status check
  // would then add its own query to the record, so the rows' single expected text proves there is
  // none.
  platform::ivi::DisposeSession(vi);
  vi = makeSession("QueryInstrStatus=true");
  const std::string reply = "SOLT2 1,2 201 points 3e5-8.5e9";  // 30 characters
  const auto info = [&](ViInt32 size, std::string expected) {
    return [=](ViSession s, double& got) {
      // The buffer is larger than the sizes passed and filled with a mark, so a write past the
      // stated size shows up.
      std::vector<ViChar> buffer(16, '#');
      const ViStatus st = ZelNA_GetCalibrationInfo(s, "Channel1", 1, 2, size, buffer.data());
      std::string wanted = expected;
      // For size 10 the nine characters gain a terminator at index 9, and the next line adds six
      // marks up to 16. The guard keeps -1 from becoming a huge unsigned length.
      if (size > 0) wanted.resize(static_cast<std::size_t>(size), '\0');
      wanted.resize(16, '#');
      // The whole buffer is compared, so the refused size of -1 must also leave all 16 marks in
      // place.
      got = std::string(buffer.begin(), buffer.end()) == wanted ? 1 : 0;
      return st;
    };
  };
  const std::map<std::string, std::string> replies = {{"SENSe1:CORRection:INFormation? 1,2", reply}};
  // Port 5 comes with a null text as well and still gives the port's status, so the ports are
  // checked before the text's address.
  Run({
      {"cut to a buffer of 10", info(10, reply.substr(0, 9)), 0, {"SENSe1:CORRection:INFormation? 1,2"}, replies, 1},
      {"a buffer of 0 writes nothing", info(0, ""), 0, {"SENSe1:CORRection:INFormation? 1,2"}, replies, 1},
      {"a buffer of -1", info(-1, ""), 0xBFFA000F, {}, replies, 1},
      {"port 5", Do(ZelNA_GetCalibrationInfo, "Channel1", 5, 1, 16, static_cast<ViChar*>(nullptr)), 0xBFFA5221, {}},
      {"a null text", Do(ZelNA_GetCalibrationInfo, "Channel1", 1, 2, 16, static_cast<ViChar*>(nullptr)), 0xBFFA0058, {},
       {}, {}, "Null address for infoText"},
  });
}

}  // namespace
}  // namespace orbel::test
