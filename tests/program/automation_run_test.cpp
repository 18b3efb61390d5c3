// The built program as an automation server, with no program running at the start: it is
// registered by its own /regserver run, then activated by ProgID from this process (our C++
// client) and from a Python client written from the frames' description, on the emulated PXI
// module. The program that activation started is not our child: this process is made the
// subreaper of its descendants, so that it can read that program's exit code.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "automation/type_library.h"
#include "automation/com_text.h"
#include "foundation/settings/fast_ini.h"
#include "platform/com/class_entries.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/process.h"
#include "platform/ipc/registry.h"
#include "platform/tcp_socket.h"
#include "support/emulated_module_env.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/line_client.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;
using automation::IOrbel;

template <typename F>
bool PollFor(F ready, int rounds = 3000) {
  for (int i = 0; i < rounds; ++i) {
    if (ready()) return true;
    ::poll(nullptr, 0, 20);
  }
  return ready();
}

// The exit code of a descendant that ended (this process reaps it as its subreaper).
std::optional<int> EndedWith(pid_t pid, int rounds = 3000) {
  std::optional<int> code;
  PollFor(
      [&] {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      rounds);
  return code;
}

class AutomationRun : public ::testing::Test {
protected:
  AutomationRun() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    resource = "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    UseExactEmulatedModule(home.path(), resource);
    // The raw socket on a free port, from the module's own settings: an activated program gets
    // no options but /Automation.
    port = FreeLoopbackPort();
    const fs::path system = fs::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource / "System";
    fs::create_directories(system);
    TFastIni setup(system / "Setup.dat");
    setup.WriteBool("SocketSvrSetup", "SocketSvrEnabled", true);
    setup.WriteInteger("SocketSvrSetup", "SocketSvrPort", port);
    setup.Save();
  }
  ~AutomationRun() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

  int Run(std::vector<std::string> words) {
    words.insert(words.begin(), ORBEL_PROGRAM);
    auto child = platform::ChildProcess::spawn(ORBEL_PROGRAM, words, false);
    return child ? child->wait().value_or(-1) : -1;
  }

  std::string Identification() {
    LineClient line;
    if (!PollFor([&] { return line.Connect(port); })) return "(no raw socket)";
    return line.Query("*IDN?").value_or("(none)");
  }

  // The program serving the class entries.
  pid_t ServerPid() {
    const auto entry = com::ReadClassEntry(*platform::lockFolder(), IOrbel::kClsid);
    return entry ? entry->pid : 0;
  }

  TempDir home{"orbel-automation-run"};
  ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  std::string resource;
  std::uint16_t port = 0;
  platform::AnalyzerInstanceTable table{platform::SystemInstanceTableHooks()};
};

TEST_F(AutomationRun, ActivationStartsTheProgramWhichEndsByItsNormalShutDownWhenReleased) {
  // Not registered yet: activation fails as the system's would.
  com::HRESULT hr = com::S_OK;
  std::string why;
  EXPECT_FALSE(AutomationClient::Activate("Orbel.Application", hr, why).has_value());
  EXPECT_EQ(hr, com::REGDB_E_CLASSNOTREG);
  ASSERT_EQ(Run({"/regserver"}), 0);
  const std::string registered = readFile(platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot));
  ASSERT_NE(registered.find(" /Automation"), std::string::npos);

  auto client = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(client.has_value()) << why;
  const pid_t server = ServerPid();
  ASSERT_GT(server, 0);
  const com::BridgeHandle app = client->Create(IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  // 1. NAME is *IDN? as the raw socket answers it.
  const RemoteResult name = client->Get(app, u"NAME");
  ASSERT_EQ(name.hr, com::S_OK);
  EXPECT_EQ(automation::BstrToUtf8(name.value.TextValue()), Identification());
  // 2. Ready once the module's link is up and the engine has started.
  ASSERT_TRUE(PollFor([&] { return client->Get(app, u"Ready").value.IntValue() == 1; }));
  // 3. Two root objects from two reads.
  const com::BridgeHandle root1 = AutomationClient::ObjectOf(client->Get(app, u"SCPI"));
  const com::BridgeHandle root2 = AutomationClient::ObjectOf(client->Get(app, u"SCPI"));
  EXPECT_NE(root1, 0u);
  EXPECT_NE(root1, root2);
  // 4. A refused index: the number, the node interface's IID, the message, no source.
  const com::BridgeHandle source = AutomationClient::ObjectOf(client->Get(root1, u"SOURce", {com::Variant::I4(1)}));
  const com::BridgeHandle power = AutomationClient::ObjectOf(client->Get(source, u"POWer"));
  const RemoteResult port3 = client->Get(power, u"PORT", {com::Variant::I4(3)});
  EXPECT_EQ(port3.hr, com::MakeHresult(0x80040272));
  ASSERT_TRUE(port3.error.has_value());
  EXPECT_EQ(port3.error->guid, automation::ISCPI_SOURce_POWer::kIid);
  EXPECT_EQ(port3.error->source, u"");
  // 6. A kept CALCulate node keeps the program running.
  const com::BridgeHandle calc = AutomationClient::ObjectOf(client->Get(root2, u"CALCulate", {com::Variant::I4(1)}));
  ASSERT_NE(calc, 0u);
  for (com::BridgeHandle h : {power, source, root2, root1, app}) EXPECT_EQ(client->Release(h), com::S_OK);
  EXPECT_EQ(client->AddRef(calc), com::S_OK);  // still served
  EXPECT_EQ(client->Release(calc), com::S_OK);
  ASSERT_TRUE(table.Find(resource).has_value());
  // 5. Its release ends the program by its normal shut-down: exit 0, its slot cleared.
  EXPECT_EQ(client->Release(calc), com::S_OK);
  EXPECT_EQ(EndedWith(server), 0);
  EXPECT_FALSE(table.Find(resource).has_value());
  EXPECT_EQ(ServerPid(), 0);  // its entries went with it

  // A client killed while its SINGle waits (the sweep held by the module's stall), beside one
  // that stays: the program serves on, and ends all the same when the one that stays lets go,
  // so nothing of the killed client's objects or its dropped call kept a lock.
  auto stays = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(stays.has_value()) << why;
  const pid_t second = ServerPid();
  ASSERT_GT(second, 0);
  const com::BridgeHandle kept = stays->Create(IOrbel::kClsid);
  const com::BridgeHandle scpi = AutomationClient::ObjectOf(stays->Get(kept, u"SCPI"));
  const com::BridgeHandle initiate = AutomationClient::ObjectOf(stays->Get(scpi, u"INITiate", {com::Variant::I4(1)}));
  const com::BridgeHandle trigger = AutomationClient::ObjectOf(stays->Get(scpi, u"TRIGger"));
  const com::BridgeHandle sequence = AutomationClient::ObjectOf(stays->Get(trigger, u"SEQuence"));
  ASSERT_NE(sequence, 0u);
  LineClient line;
  ASSERT_TRUE(PollFor([&] { return line.Connect(port); }));
  ASSERT_EQ(line.Query("TRIG:SOUR BUS;:INIT:CONT OFF;:ABOR;*OPC?"), "1");
  ASSERT_EQ(stays->Method(initiate, u"IMMediate").hr, com::S_OK);
  ASSERT_EQ(stays->Method(sequence, u"WAIT", {com::Variant::Text(com::Bstr(u"WTRG"))}).hr, com::S_OK);
  ASSERT_TRUE(SteerEmulatedModule(home.path(), "fault stall on"));
  const fs::path out = home / "held.txt";
  auto python = platform::ChildProcess::spawn(
      "/usr/bin/python3",
      {"/usr/bin/python3", ORBEL_SOURCE_DIR "/tests/support/remote_clients/automation_client.py", "Tessel739.Application",
       out.string(), "single"},
      false);
  ASSERT_TRUE(python.has_value());
  // Its SINGle has come once the held sweep measures.
  ASSERT_TRUE(PollFor([&] { return line.Query("TRIG:STAT?") == "MEAS" || !python->running(); }));
  ASSERT_TRUE(python->running());
  EXPECT_EQ(readFile(out), Identification());  // the Python client read NAME
  ::kill(python->pid(), SIGKILL);
  EXPECT_EQ(python->wait(), 128 + SIGKILL);
  EXPECT_EQ(automation::BstrToUtf8(stays->Get(sequence, u"STATus").value.TextValue()), "MEAS");
  EXPECT_EQ(line.Query("*ESE?"), "0");
  ASSERT_TRUE(SteerEmulatedModule(home.path(), "fault stall off"));
  ASSERT_TRUE(PollFor([&] { return line.Query("TRIG:STAT?") == "HOLD"; }));
  line.Disconnect();
  for (com::BridgeHandle h : {sequence, trigger, initiate, scpi, kept}) EXPECT_EQ(stays->Release(h), com::S_OK);
  EXPECT_EQ(EndedWith(second), 0);
}

// A registration run that cannot save (a registry folder that others may write: the tests may
// run as root, whom no mode bit stops) ends the program with exit code 1, the old file whole.
TEST_F(AutomationRun, ARegistrationThatCannotSaveEndsWithExitCode1) {
  ASSERT_EQ(Run({"/regserver"}), 0);
  const fs::path file = platform::RegistryFilePath(platform::RegistryRoot::ClassesRoot);
  const std::string before = readFile(file);
  ASSERT_EQ(::chmod(file.parent_path().c_str(), 0777), 0);
  const int registered = Run({"/RegServer"});
  const int unregistered = Run({"/unregserver"});
  ::chmod(file.parent_path().c_str(), 0700);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(unregistered, 1);
  EXPECT_EQ(readFile(file), before);
}

TEST_F(AutomationRun, AUserStartedProgramOutlivesItsClientsUntilTerminate) {
  ASSERT_EQ(Run({"/regserver"}), 0);
  auto program = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, resource}, false);
  ASSERT_TRUE(program.has_value());
  ASSERT_TRUE(PollFor([&] { return ServerPid() == program->pid() || !program->running(); }));
  com::HRESULT hr = com::S_OK;
  std::string why;
  auto client = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(client.has_value()) << why;
  // All eight ProgIDs reach the same program.
  for (const char* progId : {"Orbel.Application", "Kivar739.Application", "C2683.Application", "C2694.Application",
                             "Tessel617.Application", "Tessel739.Application", "S7368.Application",
                             "S8147.Application"}) {
    SCOPED_TRACE(progId);
    auto other = AutomationClient::Activate(progId, hr, why);
    ASSERT_TRUE(other.has_value()) << why;
    const com::BridgeHandle app = other->Create(*com::ClsidFromProgId(progId));
    ASSERT_NE(app, 0u);
    EXPECT_EQ(other->Get(app, u"NAME").hr, com::S_OK);
    EXPECT_EQ(other->Release(app), com::S_OK);
  }
  // Every object gone, and the program a user started still serves.
  const com::BridgeHandle app = client->Create(IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  EXPECT_TRUE(program->running());
  EXPECT_EQ(client->Method(app, u"HIDE").hr, com::S_OK);
  EXPECT_EQ(client->Get(app, u"NAME").hr, com::S_OK);
  // TERMinate answers S_OK first, then the program closes, hidden as it is.
  EXPECT_EQ(client->Method(app, u"TERMinate").hr, com::S_OK);
  EXPECT_EQ(program->wait(), 0);
  EXPECT_FALSE(table.Find(resource).has_value());
}

}  // namespace
}  // namespace orbel::test
