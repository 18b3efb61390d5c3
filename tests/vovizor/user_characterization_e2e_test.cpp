// A user characterization as a user makes one, on the keyed main window over the emulated
// modules: the analyzer behind error boxes on both ports calibrated by a manual SOLT with the
// mechanical kit, then the characterization key stores what the calibrated channel measures of a
// module whose standards deviate from its factory characterization; remote programs read it back
// over the raw socket, and a VoviZor with it corrects a known device closer than one with the
// factory characterization. A write refused halfway (the emulator's delayed fault) leaves User1
// missing, never mixed.
#include <complex>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/platform/fake_system_clock.h"
#include "support/remote_clients/line_client.h"
#include "support/scpi/command_cases.h"
#include "support/scpi/engine_servers.h"
#include "support/vovizor/keyed_module_window.h"
#include "vovizor/front_end/user_characterization_dialog.h"

namespace orbel::test {
namespace user_characterization_e2e_test {

const std::complex<double> kDeviation{0.02, -0.01};
// The codec's 24-bit step (about 4e-7) and the manual calibration's residual on the noiseless
// emulated analyzer.
constexpr double kStoredTolerance = 2e-5;
// A VoviZor's terms from a characterization equal to the standards (vovizor_accuracy_test).
constexpr double kTermTolerance = 1e-4;

// Each data block of the two-port type 1 by its remote path and parameter.
struct BlockQuery {
  const char* path;
  const char* parameter;
  int block;
};
constexpr BlockQuery kBlocks[] = {
    {"A", "SHORT", 0},  {"B", "SHORT", 1},  {"A", "OPEN", 2},   {"B", "OPEN", 3},   {"A", "LOAD", 4},
    {"B", "LOAD", 5},   {"AB", "S11", 6},   {"AB", "S21", 7},   {"AB", "S12", 8},   {"AB", "S22", 9},
    {"CHECK", "S11", 10}, {"CHECK", "S21", 11}, {"CHECK", "S12", 12}, {"CHECK", "S22", 13},
    {"A", "LOAD2", 14}, {"B", "LOAD2", 15}, {"A", "OPEN2", 16}, {"B", "OPEN2", 17},
};

class UserCharacterizationEndToEnd : public KeyedModuleWindow {
protected:
  void SetUp() override {
    KeyedModuleWindow::SetUp();
    context.clock = &clock;
    remote = StartEngineServers(loop, *h.swept.scanner);
    context.ecal = ecal.get();
    context.ecalModules = modules.get();
    remote->SetContext(&context);
    client = std::make_unique<LineClient>([this](int, bool) { loop.processEvents(std::chrono::milliseconds(0)); });
    ASSERT_TRUE(client->Connect(remote->SocketServer().Port()));
    // The module crosswise on the ports, its standards off their factory characterization.
    ASSERT_TRUE(Plug({.type = 1, .deviation = kDeviation}));
    OrientCrossed();
    // The channel calibrated with the mechanical kit, then the module cabled for the key.
    ManualSolt();
    ASSERT_TRUE(Cable("A=2 B=1"));
    ecal->SetCharacterization(1);
    forms.fill = [](UserCharacterizationDialog& d) {
      d.SetOperator("Ada Operator");
      d.SetLocation("Bench 4");
      d.SetConnector(0, 2);
      d.SetConnector(1, 3);
      return true;
    };
  }
  void TearDown() override {
    client.reset();
    remote.reset();
    context.ecal = nullptr;
    KeyedModuleWindow::TearDown();
  }
  std::string Query(const std::string& message) { return client->Query(message).value_or("<no reply>"); }
  void CharacterizeByKey() { Click(PageId::bbECal, KeyId::btCharacterizeECal); }
  // A 2-port VoviZor by its key with the characterization; how far the corrected device is off.
  double DeviceErrorAfterVoviZor(int characterization) {
    EXPECT_TRUE(Cable("A=2 B=1"));
    ecal->SetCharacterization(characterization);
    Click(PageId::bbECal, KeyId::btECal2Port);
    EXPECT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
    return DeviceError();
  }
  // The module's control requests since the last "log clear".
  std::vector<std::string> ControlRequests() {
    std::vector<std::string> requests;
    for (const std::string& line : emu.logOf("bench"))
      if (line.rfind("control ", 0) == 0) requests.push_back(line);
    return requests;
  }
  static bool IsMemoryWrite(const std::string& request) { return request.rfind("control 0x40 3 ", 0) == 0; }

  FakeSystemClock clock;
  RecordingBoxes boxes;
  std::unique_ptr<RemoteStartup> remote;
  std::unique_ptr<LineClient> client;
};

TEST_F(UserCharacterizationEndToEnd, TheKeyStoresTheActualStandardsAndAVoviZorWithThemCorrectsCloser) {
  CharacterizeByKey();
  ASSERT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
  EXPECT_EQ(forms.dialogsShown, 1);
  EXPECT_TRUE(boxes.shown.empty());

  // The description over the raw socket: User1 with the operator and connectors typed.
  const std::string info = Query("SENS:CORR:COLL:ECAL:INF?");
  ASSERT_GE(info.size(), 2u);
  const std::vector<std::string> fields = DescriptionFields(info.substr(1, info.size() - 2));
  ASSERT_EQ(fields.size(), 16u) << info;
  EXPECT_EQ(fields[3], "CHAR1");
  EXPECT_EQ(fields[7], std::to_string(f.size()));
  EXPECT_EQ(fields[10], "Bench 4");
  EXPECT_EQ(fields[11], "Ada Operator");
  EXPECT_EQ(fields[12], "3.5mm -M-");
  EXPECT_EQ(fields[13], "3.5mm -F-");
  EXPECT_EQ(Query("SYST:COMM:ECAL:POIN? \"USER1\""), std::to_string(f.size()));

  // Every block holds what the module's standards are, through the calibrated channel.
  for (const BlockQuery& q : kBlocks) {
    SCOPED_TRACE(std::string(q.path) + " " + q.parameter);
    const std::vector<double> values = ParseScpiReals(
        Query(std::string("SYST:COMM:ECAL:DATA? \"") + q.path + "\",\"" + q.parameter + "\",\"USER1\""));
    ASSERT_EQ(values.size(), 2 * f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::complex<double> actual = BenchStandard(q.block, f[i]) * (1.0 + kDeviation);
      EXPECT_LT(std::abs(std::complex<double>(values[2 * i], values[2 * i + 1]) - actual), kStoredTolerance)
          << "point " << i;
    }
  }
  EXPECT_EQ(Query("SYST:ERR?"), "0,\"No error\"");

  // With User1 the VoviZor knows the standards as they are; with the factory characterization it
  // carries their deviation into the device (at most 16 times it, vovizor_accuracy_test).
  const double user = DeviceErrorAfterVoviZor(1);
  const double factory = DeviceErrorAfterVoviZor(0);
  EXPECT_LT(user, kTermTolerance);
  EXPECT_GT(factory - user, std::abs(kDeviation) / 4);
  EXPECT_LT(factory, 16 * std::abs(kDeviation));
}

TEST_F(UserCharacterizationEndToEnd, AWriteRefusedHalfwayLeavesUser1UnreadableNeverMixed) {
  // Two runs over User1: the second's requests are those of every run over a stored User1.
  CharacterizeByKey();
  ASSERT_TRUE(emu.command("log clear"));
  CharacterizeByKey();
  ASSERT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
  ASSERT_EQ(Query("SYST:COMM:ECAL:POIN? \"USER1\""), std::to_string(f.size()));
  // The run again, its tenth memory write refused: the requests before it pass the fault by.
  const std::vector<std::string> first = ControlRequests();
  std::size_t before = 0;
  for (int writes = 0; before < first.size(); ++before)
    if (IsMemoryWrite(first[before]) && ++writes == 10) break;
  ASSERT_LT(before, first.size()) << "fewer than ten memory writes";
  ASSERT_TRUE(emu.command("log clear"));
  ASSERT_TRUE(emu.command("fault bench refuse 1 after=" + std::to_string(before)));
  CharacterizeByKey();
  const std::vector<std::string> second = ControlRequests();
  ASSERT_GT(second.size(), before);
  EXPECT_TRUE(IsMemoryWrite(second[before])) << second[before];
  EXPECT_NE(second[before].find(" stall"), std::string::npos) << second[before];
  EXPECT_EQ(ecal->LastError().number, 234);
  int writeErrors = 0;
  for (const RecordedBox& b : boxes.shown) writeErrors += b.text == "   VoviZor Write Error   " ? 1 : 0;
  EXPECT_EQ(writeErrors, 1);

  // Nothing of User1 reads: no header fields, no points, no data; a VoviZor with it fails.
  const std::string info = Query("SENS:CORR:COLL:ECAL:INF?");
  ASSERT_GE(info.size(), 2u);
  const std::vector<std::string> fields = DescriptionFields(info.substr(1, info.size() - 2));
  ASSERT_EQ(fields.size(), 16u) << info;
  for (std::size_t i : {5u, 6u, 7u, 8u, 9u, 10u, 11u}) EXPECT_EQ(fields[i], "") << i;
  EXPECT_EQ(Query("SYST:COMM:ECAL:POIN? \"USER1\""), "0");
  EXPECT_EQ(Query("SYST:COMM:ECAL:DATA? \"A\",\"SHORT\",\"USER1\";:SYST:ERR?"), "-200,\"Execution error\"");
  ecal->SetCharacterization(1);
  Click(PageId::bbECal, KeyId::btECal2Port);
  EXPECT_EQ(ecal->LastError().number, 236) << ecal->LastError().message;
}

}  // namespace user_characterization_e2e_test
}  // namespace orbel::test
