// The module procedures over the raw socket on the calibrating bench: a remote SOLT2 and the
// module's scalar mixer command each park their connection while the procedure runs (another
// connection is answered meanwhile) and answer once it has ended, with the terms installed; a
// remote SOLT2 with the search switches the module as the procedure does in process.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/remote_clients/line_client.h"
#include "support/scpi/engine_servers.h"
#include "support/vovizor/calibrating_bench.h"

namespace orbel::test {
namespace remote_procedures_test {

constexpr double kTolerance = 1e-4;

class RemoteProcedures : public CalibratingBench {
protected:
  void SetUp() override {
    CalibratingBench::SetUp();
    remote = StartEngineServers(loop, *h.swept.scanner);
    context.ecal = ecal.get();
    context.ecalModules = modules.get();
    remote->SetContext(&context);
  }
  void TearDown() override {
    remote.reset();
    context.ecal = nullptr;
  }
  // A client whose waits pass the main loop only: the engine stands still meanwhile.
  std::unique_ptr<LineClient> Client() {
    auto c = std::make_unique<LineClient>([this](int, bool) { loop.processEvents(std::chrono::milliseconds(0)); });
    EXPECT_TRUE(c->Connect(remote->SocketServer().Port()));
    return c;
  }

  std::unique_ptr<RemoteStartup> remote;
};

TEST_F(RemoteProcedures, SoltTwoAndTheScalarMixerParkTheirConnectionWhileAnotherIsServed) {
  PlugCrossed();
  OrientCrossed();
  const int updates = h.swept.scanner->Run().UpdateCount();
  auto parked = Client();
  auto other = Client();
  for (const std::string command : {"SENS1:CORR:OFFS:COLL:ECAL 1,2", "SENS1:CORR:COLL:ECAL:SOLT2 1,2"}) {
    ASSERT_TRUE(parked->Send(command + ";*OPC?\n"));
    ASSERT_TRUE(DriveUntil([&] { return ecal->ProcedureRunning() && h.state.State == 1; })) << command;
    const auto idn = other->Query("*IDN?");
    ASSERT_TRUE(idn.has_value()) << command;
    EXPECT_FALSE(idn->empty());
    EXPECT_FALSE(parked->ReadLine(50).has_value()) << command;  // nothing before the end
    ASSERT_TRUE(DriveUntil([&] { return !ecal->ProcedureRunning(); })) << command;
    EXPECT_EQ(parked->ReadLine(), "1") << command;
    EXPECT_EQ(parked->Query("SYST:ERR?"), "0,\"No error\"") << command;
    ExpectCleanedUp(updates);
  }
  // The mixer calibration gave the channel its former (no) calibration back; SOLT2 installed
  // terms that give the device back.
  EXPECT_EQ(h.Range().Corrections().GetCorrRange(1, 0)->Type, 5);
  EXPECT_LT(DeviceError(), kTolerance);
}

TEST_F(RemoteProcedures, SoltTwoWithTheSearchSwitchesTheStatesInTheirOrder) {
  PlugCrossed();
  ecal->SetAutoOrientation(true);
  const int updates = h.swept.scanner->Run().UpdateCount();
  auto parked = Client();
  ASSERT_TRUE(parked->Send("SENS1:CORR:COLL:ECAL:SOLT2 1,2;*OPC?\n"));
  ASSERT_TRUE(DriveUntil([&] { return ecal->ProcedureRunning(); }));
  ASSERT_TRUE(DriveUntil([&] { return !ecal->ProcedureRunning(); }));
  EXPECT_EQ(parked->ReadLine(), "1");
  EXPECT_EQ(parked->Query("SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(SwitchedStates(), kCrossedTwoPortSwitches);
  EXPECT_EQ(ecal->GetOrientation(0), 1);
  EXPECT_EQ(ecal->GetOrientation(1), 0);
  ExpectCleanedUp(updates);
  EXPECT_LT(DeviceError(), kTolerance);
}

}  // namespace remote_procedures_test
}  // namespace orbel::test
