// The state, file, system and kit functions against the simulated analyzer program, started by
// the library in this process, their effects checked through a client of the program's own:
// a state saved, preset and recalled; channel registers A to D; the Touchstone type and files;
// trace data and image files; the printout without a printer; beeps, show and hide; kit
// standards inserted, edited, given data, roles and subclasses, saved, restored and loaded.
// Then a second library session on the program's SOCKET server reads what the HiSLIP one does.
#include "ividriver/zelna.h"

#include "ividriver/simulated_program_fixture.h"
#include "ividriver/status_code.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/ipc/named_mutex.h"
#include "support/free_loopback_port.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

class SimulatorFiles : public SimulatedProgramTest {
protected:
  SimulatorFiles() {
    std::ofstream(DataFolder("System") / "Setup.dat", std::ios::app)
        << "[SocketSvrSetup]\nSocketSvrEnabled=1\nSocketSvrPort=" << socketPort << "\n";
  }

  // Opens a session with the status check on; closed however the test ends.
  ViSession Open(const std::string& name) {
    ViSession vi = 0;
    EXPECT_EQ(ZelNA_InitWithOptions(const_cast<ViChar*>(name.c_str()), VI_FALSE, VI_FALSE,
                                    "Simulate=true, QueryInstrStatus=true", &vi),
              0)
        << name;
    sessions.emplace_back(vi);
    return vi;
  }

  // The analyzer's reply line to a query of the direct client.
  std::string Ask(const std::string& query) {
    char reply[256] = {};
    EXPECT_EQ(direct->Queryf((query + "\n").c_str(), "%255[^\n]", reply), 0) << query;
    return reply;
  }
  double AskReal(const std::string& query) { return std::strtod(Ask(query).c_str(), nullptr); }

  // The library's stored description of the session's last error.
  static std::string Description(ViSession vi) {
    ViStatus code = 0;
    char text[512] = {};
    ZelNA_GetError(vi, &code, static_cast<ViInt32>(sizeof text), text);
    return text;
  }

  // A file of that name somewhere in the resource's data root.
  fs::path Written(const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder("")))
      if (entry.path().filename() == name) return entry.path();
    return {};
  }

  struct Closing {
    explicit Closing(ViSession s) : vi(s) {}
    Closing(Closing&& o) noexcept : vi(o.vi) { o.vi = 0; }
    ~Closing() {
      if (vi) ZelNA_close(vi);
    }
    ViSession vi;
  };

  int socketPort = FreeLoopbackPort();
  std::vector<Closing> sessions;
  std::unique_ptr<platform::visa::VisaSession> direct;
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::abs(want[i]))) << what << i;
}

TEST_F(SimulatorFiles, StatesRegistersFilesPrintoutKitsAndTheSocketSession) {
  const ViSession vi = Open(resource);
  direct = DirectClient();
  ASSERT_TRUE(direct);

  // A state: saved, the preset changes the start, the recall brings it back.
  ASSERT_EQ(ZelNA_SetAttributeViReal64(vi, "Channel1", ZELNA_ATTR_STIMULUS_FREQUENCY_START, 1234567891.0), 0);
  ASSERT_EQ(ZelNA_SaveStateToFile(vi, "driver.sta"), 0) << Description(vi);
  EXPECT_TRUE(fs::is_regular_file(DataFolder("State") / "driver.sta"));
  ASSERT_EQ(ZelNA_SystemPreset(vi), 0);
  EXPECT_NE(AskReal("SENS1:FREQ:STAR?"), 1234567891.0);
  ASSERT_EQ(ZelNA_RecallFromFile(vi, "driver.sta"), 0) << Description(vi);
  EXPECT_EQ(AskReal("SENS1:FREQ:STAR?"), 1234567891.0);
  EXPECT_EQ(StatusCode(ZelNA_RecallFromFile(vi, "absent.sta")) >> 12, 0xBFFA5u) << Description(vi);

  // Registers A to D each keep their channel; cleared, D recalls nothing; E is no register.
  const std::array<int, 4> points = {11, 21, 31, 41};
  for (int reg = 0; reg < 4; ++reg) {
    ASSERT_EQ(ZelNA_SetAttributeViInt32(vi, "Channel1", ZELNA_ATTR_STIMULUS_POINTS, points[reg]), 0);
    ASSERT_EQ(ZelNA_SaveChannelToRegister(vi, "Channel1", reg), 0) << Description(vi);
  }
  for (int reg : {2, 0, 3, 1}) {
    ASSERT_EQ(ZelNA_RecallChannelFromRegister(vi, "Channel1", reg), 0) << reg << Description(vi);
    EXPECT_EQ(AskReal("SENS1:SWE:POIN?"), points[reg]) << reg;
  }
  EXPECT_EQ(StatusCode(ZelNA_SaveChannelToRegister(vi, "Channel1", 4)), 0xBFFA0013u);
  ASSERT_EQ(ZelNA_ClearRegisterStates(vi, "Channel1"), 0);
  ZelNA_RecallChannelFromRegister(vi, "Channel1", 3);
  EXPECT_EQ(AskReal("SENS1:SWE:POIN?"), points[1]);

  // The Touchstone type and its ports; the file written, loaded as data and as memory.
  const ViInt32 port2[] = {2};
  ASSERT_EQ(ZelNA_SetTouchstoneFileType(vi, "", 0, port2), 0) << Description(vi);
  ViInt32 type = -1, ports[2] = {-1, -1};
  ASSERT_EQ(ZelNA_GetTouchstoneFileType(vi, "", &type, 2, ports), 0) << Description(vi);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(ports[0], 2);
  EXPECT_EQ(ports[1], -1);
  const ViInt32 pair[] = {1, 2};
  ASSERT_EQ(ZelNA_SetTouchstoneFileType(vi, "", 1, pair), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetTouchstoneFileType(vi, "", &type, 2, ports), 0) << Description(vi);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(ports[0], 1);
  EXPECT_EQ(ports[1], 2);
  EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE?"), "S2P");
  EXPECT_EQ(StatusCode(ZelNA_SetTouchstoneFileType(vi, "", 2, pair)), 0xBFFA0013u);
  ASSERT_EQ(ZelNA_SaveTouchstoneFile(vi, "", "driver.s2p"), 0) << Description(vi);
  EXPECT_FALSE(Written("driver.s2p").empty());
  EXPECT_EQ(ZelNA_LoadTouchstoneFile(vi, "", 1, "driver.s2p"), 0) << Description(vi);
  EXPECT_EQ(ZelNA_LoadTouchstoneFile(vi, "Channel1Trace1", 0, "driver.s2p"), 0) << Description(vi);
  EXPECT_EQ(StatusCode(ZelNA_LoadTouchstoneFile(vi, "Channel1Trace1", 2, "driver.s2p")), 0xBFFA0013u);

  // Trace data and the image, each in the analyzer's folder.
  ASSERT_EQ(ZelNA_SaveTraceData(vi, "Channel1Trace1", "driver.csv"), 0) << Description(vi);
  EXPECT_FALSE(Written("driver.csv").empty());
  ASSERT_EQ(ZelNA_SaveImage(vi, "driver.png"), 0) << Description(vi);
  EXPECT_FALSE(Written("driver.png").empty());

  // No printer: the analyzer saves the screen instead and says where.
  EXPECT_EQ(StatusCode(ZelNA_PrintOut(vi)), 0xBFFA5200u);
  EXPECT_NE(Description(vi).find("No printer: the screen was saved to "), std::string::npos) << Description(vi);
  for (ViStatus st : {ZelNA_TestBeepComplete(vi), ZelNA_TestBeepWarning(vi), ZelNA_SystemShow(vi), ZelNA_SystemHide(vi)})
    EXPECT_EQ(st, 0) << Description(vi);

  // Kits: a standard inserted, edited through attributes, given data of either port count.
  EXPECT_EQ(StatusCode(ZelNA_CalKitSaveToFile(vi, 0, "k.ckd")), 0xBFFA004Cu);
  EXPECT_EQ(StatusCode(ZelNA_CalKitLoadFromFile(vi, 65, "k.ckd")), 0xBFFA004Cu);
  ViInt32 kit = 0;
  ASSERT_EQ(ZelNA_GetAttributeViInt32(vi, "", ZELNA_ATTR_CALKIT_SELECTED, &kit), 0);
  const double standards = AskReal("SENS1:CORR:COLL:CKIT:STAN:COUN?");
  ASSERT_EQ(ZelNA_CalStandardInsert(vi, "Standard3"), 0) << Description(vi);
  EXPECT_EQ(AskReal("SENS1:CORR:COLL:CKIT:STAN:COUN?"), standards + 1);
  ASSERT_EQ(ZelNA_SetAttributeViInt32(vi, "Standard3", ZELNA_ATTR_CALKIT_STANDARD_TYPE, 6), 0) << Description(vi);
  ASSERT_EQ(ZelNA_SetAttributeViString(vi, "Standard3", ZELNA_ATTR_CALKIT_STANDARD_LABEL, "driver \"data\""), 0);
  EXPECT_EQ(Ask("SENS1:CORR:COLL:CKIT:STAN3:TYPE?"), "DATA");
  ViChar label[64] = {};
  ASSERT_EQ(ZelNA_GetAttributeViString(vi, "Standard3", ZELNA_ATTR_CALKIT_STANDARD_LABEL, sizeof label, label), 0);
  EXPECT_STREQ(label, "driver \"data\"");

  const std::vector<double> f = {1e9, 2e9, 3e9};
  const std::vector<std::vector<double>> s = {{0.1, 0.2, 0.3},     {-0.1, -0.2, -0.3}, {0.9, 0.8, 0.7},
                                              {0.01, 0.02, 0.03},  {0.7, 0.6, 0.5},    {-0.01, -0.02, -0.03},
                                              {0.25, 0.35, 0.45}, {-0.25, -0.35, -0.45}};
  ASSERT_EQ(ZelNA_SetCalStandardS1PData(vi, "Standard3", 3, f.data(), s[0].data(), s[1].data()), 0) << Description(vi);
  {
    // Room for two of the three points: the count says three, two are written.
    std::vector<double> rf(3, -7), re(3, -7), im(3, -7);
    ViInt32 n = 0;
    ASSERT_EQ(ZelNA_GetCalStandardS1PData(vi, "Standard3", 2, rf.data(), re.data(), im.data(), &n), 0)
        << Description(vi);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rf[2], -7);
    ASSERT_EQ(ZelNA_GetCalStandardS1PData(vi, "Standard3", 3, rf.data(), re.data(), im.data(), &n), 0);
    ExpectNear(rf, f, "stimulus");
    ExpectNear(re, s[0], "S11 re");
    ExpectNear(im, s[1], "S11 im");
  }
  ASSERT_EQ(ZelNA_SetCalStandardS2PData(vi, "Standard3", 3, f.data(), s[0].data(), s[1].data(), s[2].data(),
                                        s[3].data(), s[4].data(), s[5].data(), s[6].data(), s[7].data()),
            0)
      << Description(vi);
  {
    std::vector<double> rf(3);
    std::vector<std::vector<double>> got(8, std::vector<double>(3));
    ViInt32 n = 0;
    ASSERT_EQ(ZelNA_GetCalStandardS2PData(vi, "Standard3", 3, rf.data(), got[0].data(), got[1].data(), got[2].data(),
                                          got[3].data(), got[4].data(), got[5].data(), got[6].data(), got[7].data(), &n),
              0)
        << Description(vi);
    EXPECT_EQ(n, 3);
    ExpectNear(rf, f, "stimulus");
    for (int k = 0; k < 8; ++k) ExpectNear(got[k], s[k], "S-parameter ");
  }

  // Roles and subclasses.
  ViInt32 number = 0;
  ASSERT_EQ(ZelNA_SetCalKitOrderOpen(vi, 2, 3), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetCalKitOrderOpen(vi, 2, &number), 0);
  EXPECT_EQ(number, 3);
  ASSERT_EQ(ZelNA_SetCalKitOrderThru(vi, 1, 2, 3), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetCalKitOrderThru(vi, 1, 2, &number), 0);
  EXPECT_EQ(number, 3);
  ASSERT_EQ(ZelNA_SetSubclassStdOrder(vi, 2), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetSubclassStdOrder(vi, &number), 0);
  EXPECT_EQ(number, 2);
  ASSERT_EQ(ZelNA_SetStdSubclassNumber(vi, "Channel1", 3), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetStdSubclassNumber(vi, "Channel1", &number), 0);
  EXPECT_EQ(number, 3);

  // Saved, restored to the kit as it came (the inserted standard gone), loaded back.
  ASSERT_EQ(ZelNA_CalKitSaveToFile(vi, kit, "driver.ckd"), 0) << Description(vi);
  EXPECT_FALSE(Written("driver.ckd").empty());
  ASSERT_EQ(ZelNA_CalKitRestore(vi), 0) << Description(vi);
  EXPECT_EQ(AskReal("SENS1:CORR:COLL:CKIT:STAN:COUN?"), standards);
  ASSERT_EQ(ZelNA_CalKitLoadFromFile(vi, kit, "driver.ckd"), 0) << Description(vi);
  EXPECT_EQ(AskReal("SENS1:CORR:COLL:CKIT:STAN:COUN?"), standards + 1);
  ASSERT_EQ(ZelNA_GetAttributeViString(vi, "Standard3", ZELNA_ATTR_CALKIT_STANDARD_LABEL, sizeof label, label), 0);
  EXPECT_STREQ(label, "driver \"data\"");

  // A session of the library on the program's SOCKET server: a slot of another name names that
  // resource, its running lock held here.
  auto running = platform::NamedMutex::acquireFor(platform::RunningLockName("SocketSim", true), std::chrono::seconds(5));
  ASSERT_TRUE(running);
  platform::AnalyzerInstanceTable table(platform::SystemInstanceTableHooks());
  ASSERT_TRUE(table.RegisterAnalyzerInstance(
      "SocketSim", "TCPIP0::127.0.0.1::" + std::to_string(socketPort) + "::SOCKET", true));
  const ViSession sock = Open("SocketSim");
  ASSERT_NE(sock, 0u);
  char hislipInfo[256] = {}, socketInfo[256] = {};
  ASSERT_EQ(ZelNA_GetCalibrationInfo(vi, "Channel1", 1, 2, sizeof hislipInfo, hislipInfo), 0) << Description(vi);
  ASSERT_EQ(ZelNA_GetCalibrationInfo(sock, "Channel1", 1, 2, sizeof socketInfo, socketInfo), 0) << Description(sock);
  EXPECT_STREQ(socketInfo, hislipInfo);
  EXPECT_STRNE(hislipInfo, "");

  const ViInt32 lineTypes[] = {1, 2, 1};
  const ViReal64 begin[] = {1e9, 1.5e9, 2e9}, end[] = {1.5e9, 2e9, 3e9}, low[] = {-3, -40, -2.5}, high[] = {-1, -30, 1};
  ASSERT_EQ(ZelNA_SetLimitTestData(vi, "Channel1Trace1", 3, lineTypes, begin, end, low, high), 0) << Description(vi);
  struct Table {
    ViInt32 count = -1;
    ViInt32 types[4] = {};
    ViReal64 b[4] = {}, e[4] = {}, v0[4] = {}, v1[4] = {};
  } viaHislip, viaSocket;
  for (auto [session, t] : {std::pair{vi, &viaHislip}, std::pair{sock, &viaSocket}})
    ASSERT_EQ(ZelNA_GetLimitTestData(session, "Channel1Trace1", &t->count, 4, t->types, t->b, t->e, t->v0, t->v1), 0)
        << Description(session);
  EXPECT_EQ(viaHislip.count, 3);
  EXPECT_EQ(viaSocket.count, viaHislip.count);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(viaHislip.types[i], lineTypes[i]);
    EXPECT_EQ(viaHislip.b[i], begin[i]);
    EXPECT_EQ(viaSocket.types[i], viaHislip.types[i]);
    EXPECT_EQ(viaSocket.b[i], viaHislip.b[i]);
    EXPECT_EQ(viaSocket.e[i], viaHislip.e[i]);
    EXPECT_EQ(viaSocket.v0[i], viaHislip.v0[i]);
    EXPECT_EQ(viaSocket.v1[i], viaHislip.v1[i]);
  }
  // The last session's close ends the program, before the data root goes.
  sessions.clear();
  table.UnregisterAnalyzerInstance("SocketSim");
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
