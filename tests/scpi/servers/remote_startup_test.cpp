#include "scpi/servers/remote_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "link/program_link_environment.h"
#include "support/scpi/server_fixture.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel::test {
namespace {

class RemoteStartupTest : public ServerFixture {
protected:
  RemoteStartupTest() {
    TFastIni ini(GetSetupFilePath(true));
    ini.EraseSection("SocketSvrSetup");
    ini.EraseSection("HislipSvrSetup");
    ini.Save();
  }
  TFastIni SetupFile() { return TFastIni(GetSetupFilePath(true)); }
  std::vector<std::uint16_t> NoFallback() { return {}; }

  std::uint16_t p1 = FreeLoopbackPort();
  std::uint16_t p2 = FreeLoopbackPort();
};

TEST_F(RemoteStartupTest, CommandLineValuesServeTheRunAndTheFileKeepsItsOwn) {
  {
    TFastIni ini = SetupFile();
    ini.WriteBool("SocketSvrSetup", "SocketSvrEnabled", true);
    ini.WriteInteger("SocketSvrSetup", "SocketSvrPort", p1);
    ini.WriteString("SocketSvrSetup", "ListenAddress", "0.0.0.0");
    ini.WriteInteger("HislipSvrSetup", "HislipSvrPort", p1 + 0);  // replaced by the command line
    ini.WriteString("HislipSvrSetup", "ListenAddress", "banana");
    ini.WriteString("Other", "Key", "kept");
    ini.Save();
  }
  StartupOptions options;
  options.socketPortGiven = true;
  options.socketPort = p2;
  options.hislipPortGiven = true;
  const std::uint16_t hislipPort = FreeLoopbackPort();
  options.hislipPort = hislipPort;
  RemoteStartup remote(loop, options, NoFallback());
  EXPECT_TRUE(remote.SocketServer().Active());
  EXPECT_EQ(remote.SocketServer().Port(), p2);
  EXPECT_EQ(remote.SocketServer().ListenAddress(), "0.0.0.0");
  EXPECT_EQ(remote.HislipServer().ListenAddress(), "127.0.0.1");  // unusable text: loopback
  LineClient line(Idle());
  ASSERT_TRUE(line.Connect(p2));
  EXPECT_EQ(line.Query("*ESE?"), "0");
  HislipClient h(Idle());
  ASSERT_TRUE(h.Connect(hislipPort));
  EXPECT_EQ(h.Query("*ESE?"), "0\n");

  int parsers = 0;
  remote.ForEachParser([&](CScpiParser&) { ++parsers; });
  EXPECT_EQ(parsers, 2);  // notifications reach both servers

  remote.SaveAndClose();
  EXPECT_FALSE(remote.SocketServer().Active());
  EXPECT_FALSE(remote.HislipServer().Active());
  EXPECT_TRUE(line.WaitClosed());
  const TFastIni ini = SetupFile();
  EXPECT_TRUE(ini.ReadBool("SocketSvrSetup", "SocketSvrEnabled", false));
  EXPECT_EQ(ini.ReadInteger("SocketSvrSetup", "SocketSvrPort", 0), p1);
  EXPECT_EQ(ini.ReadString("SocketSvrSetup", "ListenAddress", ""), "0.0.0.0");
  EXPECT_EQ(ini.ReadInteger("HislipSvrSetup", "HislipSvrPort", 0), p1);
  EXPECT_EQ(ini.ReadString("HislipSvrSetup", "ListenAddress", ""), "banana");
  EXPECT_EQ(ini.ReadString("Other", "Key", ""), "kept");
}

TEST_F(RemoteStartupTest, SwitchesOffOpenNothingAndDefaultsAreNotWritten) {
  {
    TFastIni ini = SetupFile();
    ini.WriteBool("SocketSvrSetup", "SocketSvrEnabled", true);
    ini.WriteInteger("SocketSvrSetup", "SocketSvrPort", 80);  // below 1024: the default stays
    ini.WriteInteger("HislipSvrSetup", "HislipSvrPort", p1);
    ini.Save();
  }
  StartupOptions options;
  options.socketServerGiven = true;
  options.socketServerOn = false;
  options.hislipServerGiven = true;
  options.hislipServerOn = false;
  RemoteStartup remote(loop, options, NoFallback());
  EXPECT_FALSE(remote.SocketServer().Active());
  EXPECT_EQ(remote.SocketServer().Port(), TSocketSvr::kDefaultPort);
  EXPECT_FALSE(remote.HislipServer().Active());
  EXPECT_EQ(remote.HislipServer().Port(), p1);
  LineClient probe(Idle());
  EXPECT_TRUE(!probe.Connect(p1) || probe.WaitClosed(200));  // nothing listens there
  remote.SaveAndClose();
  const TFastIni ini = SetupFile();
  EXPECT_TRUE(ini.ReadBool("SocketSvrSetup", "SocketSvrEnabled", false));  // the file's own value
  EXPECT_FALSE(ini.ValueExists("SocketSvrSetup", "SocketSvrPort"));
  EXPECT_FALSE(ini.ValueExists("SocketSvrSetup", "ListenAddress"));
  EXPECT_EQ(ini.ReadInteger("HislipSvrSetup", "HislipSvrPort", 0), p1);
}

// A file with a section twice: the servers read the last one, and their save replaces both,
// so the earlier one (which no load read) does not come back at the next start-up.
TEST_F(RemoteStartupTest, RepeatedSectionsReadTheSameAfterTheSave) {
  {
    TFastIni ini = SetupFile();
    const std::vector<std::string> lines{"[HislipSvrSetup]", "HislipSvrPort=" + std::to_string(p1),
                                         "ListenAddress=0.0.0.0", "[SocketSvrSetup]", "ListenAddress=0.0.0.0",
                                         "[HislipSvrSetup]", "Hire", "[SocketSvrSetup]", "Other=1"};
    ini.Parse(lines);
    ini.Save();
  }
  StartupOptions options;
  options.socketServerGiven = options.hislipServerGiven = true;  // both off
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    RemoteStartup remote(loop, options, NoFallback());
    EXPECT_EQ(remote.HislipServer().Port(), THislipSvr::kDefaultPort);
    EXPECT_EQ(remote.HislipServer().ListenAddress(), "127.0.0.1");
    EXPECT_EQ(remote.SocketServer().ListenAddress(), "127.0.0.1");
    remote.SaveAndClose();
  }
  std::vector<std::string> lines;
  SetupFile().ReadSectionValues("HislipSvrSetup", lines);
  EXPECT_TRUE(lines.empty());
}

TEST_F(RemoteStartupTest, BusyHislipPortFallsBackAndTheResourceNamesThePort) {
  platform::UniqueFd busy = platform::listenTcp("127.0.0.1", p1);
  ASSERT_TRUE(busy);
  {
    TFastIni ini = SetupFile();
    ini.WriteInteger("HislipSvrSetup", "HislipSvrPort", p1);
    ini.Save();
  }
  TProgramLinkEnvironment link;
  {
    RemoteStartup remote(loop, StartupOptions{}, {p1, p2}, &link);
    EXPECT_TRUE(remote.HislipServer().Active());
    EXPECT_EQ(remote.HislipServer().Port(), p2);
    const std::string resource = "TCPIP0::127.0.0.1::hislip0," + std::to_string(p2) + "::INSTR";
    EXPECT_EQ(remote.HislipServer().GetVisaResource(), resource);
    EXPECT_EQ(link.HislipVisaResource(), resource);
    HislipClient h(Idle());
    ASSERT_TRUE(h.Connect(p2));
    // Switched off and on again: the configured port only, no fallback.
    remote.HislipServer().SetEnabled(false);
    EXPECT_TRUE(h.WaitClosed(HislipClient::Channel::Sync));
    remote.HislipServer().SetPort(p1);
    remote.HislipServer().SetEnabled(true);
    EXPECT_FALSE(remote.HislipServer().Active());
    EXPECT_EQ(remote.HislipServer().Port(), p1);
  }
  EXPECT_FALSE(link.HislipVisaResourceHook);
}

TEST_F(RemoteStartupTest, ResourceStringAndInfoText) {
  THislipSvr server(loop, {});
  server.SetPort(4880);
  EXPECT_EQ(server.GetVisaResource(), "TCPIP0::127.0.0.1::hislip0::INSTR");
  server.SetPort(4881);
  EXPECT_EQ(server.GetVisaResource(), "TCPIP0::127.0.0.1::hislip0,4881::INSTR");
  int changes = 0;
  server.OnChange = [&] { ++changes; };
  server.SetPort(1000);
  server.SetPort(4881);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(server.InfoText(),
            "VISA address:\n\nTCPIP[board]::<host name or IP address>::hislip0,4881::INSTR\n\nExamples:\n\n"
            "TCPIP0::localhost::hislip0,4881::INSTR\n\nTCPIP0::192.168.1.100::hislip0,4881::INSTR");
  {
    TFastIni ini = SetupFile();
    ini.WriteString("HislipSvrSetup", "ListenAddress", "127.0.0.3");
    ini.WriteInteger("HislipSvrSetup", "HislipSvrPort", p1);
    ini.Save();
  }
  THislipSvr specific(loop, {});
  specific.DataModuleCreate(StartupOptions{});
  EXPECT_TRUE(specific.Active());
  EXPECT_EQ(specific.GetVisaResource(), "TCPIP0::127.0.0.3::hislip0," + std::to_string(p1) + "::INSTR");
  HislipClient h(Idle());
  ASSERT_TRUE(h.Connect(p1, "ZZ", "127.0.0.3"));
  EXPECT_EQ(h.Query("*ESE?"), "0\n");
}

}  // namespace
}  // namespace orbel::test
