// The server and calibration module keys of the composed program on the simulation: the keys
// switch and move the program's own servers, typed ports outside 1024..65535 change nothing, the
// instance-table slot follows a HiSLIP port change while the link is up, and the module keys
// follow the least calibration module (never present).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/instance/pxi_resource_name.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "program/program_modules.h"
#include "scpi/servers/remote_startup.h"
#include "support/free_loopback_port.h"

namespace orbel {
namespace {
namespace meter_keys_program_test {

// A resource name of this suite alone: the instance table is the system's.
constexpr const char* kResource = "Simulator6";


struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back(caption + ": " + text);
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> shown;
};

struct MeterKeysProgram : ::testing::Test {
  MeterKeysProgram() {
    platform::installMainLoop(&loop);
    options.resourceName = kResource;
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    // The raw socket off on a free port, HiSLIP on on another.
    options.socketServerGiven = options.socketPortGiven = true;
    options.socketPort = test::FreeLoopbackPort();
    options.hislipServerGiven = options.hislipServerOn = options.hislipPortGiven = true;
    options.hislipPort = test::FreeLoopbackPort();
    frontEnd.messageBoxes = &boxes;
  }
  ~MeterKeysProgram() override {
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  // The program's slot once the link has entered it, within a bound.
  std::optional<platform::InstanceSlot> Slot() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<platform::InstanceSlot> slot;
    while (!(slot = table.Find(kResource)) && std::chrono::steady_clock::now() < end)
      loop.processEvents(std::chrono::milliseconds(10));
    return slot;
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  RecordedBoxes boxes;
  platform::AnalyzerInstanceTable table{platform::SystemInstanceTableHooks()};
};

TEST_F(MeterKeysProgram, ServerKeysSwitchAndMoveTheServersAndTheSlotFollowsHislip) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  TSoftKeyPages& pages = main.Controllers().SoftKeys().Pages();
  const auto press = [&](KeyId id) {
    pages.Page(KeyRowOf(id).page).SetTopmost(true);
    pages.Key(id).Execute();
  };
  TSocketSvr& socket = m.Remote().SocketServer();
  THislipSvr& hislip = m.Remote().HislipServer();

  // The raw socket opens and closes its port.
  ASSERT_FALSE(socket.Active());
  press(KeyId::btSocketServer);
  EXPECT_TRUE(socket.Active());
  EXPECT_FALSE(platform::listenTcp("127.0.0.1", options.socketPort)) << "the server holds its port";
  press(KeyId::btSocketServer);
  EXPECT_FALSE(socket.Active());
  EXPECT_TRUE(platform::listenTcp("127.0.0.1", options.socketPort)) << "the port is free again";

  // Typed ports: rounded; outside 1024..65535 or no number, nothing changes.
  auto& socketPort = dynamic_cast<TKivEditButton&>(pages.Key(KeyId::btSocketPort));
  const std::uint16_t moved = test::FreeLoopbackPort();
  for (double typed : {80.0, 70000.0, 1023.4, std::numeric_limits<double>::quiet_NaN(), -1e300, 1e300}) {
    SCOPED_TRACE(typed);
    socketPort.OnSetValue(typed);
    EXPECT_EQ(socket.Port(), options.socketPort);
  }
  socketPort.OnSetValue(moved + 0.4);
  EXPECT_EQ(socket.Port(), moved);
  EXPECT_EQ(socketPort.OnGetValue(), moved);
  double stepped = socketPort.OnGetValue();
  socketPort.OnIncrement(stepped, -1);
  EXPECT_EQ(stepped, moved - 1);
  press(KeyId::btSocketDefault);
  EXPECT_EQ(socket.Port(), TSocketSvr::kDefaultPort);

  // HiSLIP: the slot advertises the server's port, also after the port changed at run time
  // (the port keys work while the server is off).
  std::optional<platform::InstanceSlot> slot = Slot();
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->visaResource, "TCPIP0::127.0.0.1::hislip0," + std::to_string(options.hislipPort) + "::INSTR");
  ASSERT_TRUE(hislip.Active());
  EXPECT_FALSE(pages.Key(KeyId::btHislipDefault).Enabled());
  press(KeyId::btHislipServer);
  EXPECT_FALSE(hislip.Enabled());
  press(KeyId::btHislipDefault);
  EXPECT_EQ(hislip.Port(), THislipSvr::kDefaultPort);
  slot = table.Find(kResource);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->visaResource, "TCPIP0::127.0.0.1::hislip0::INSTR");
  auto& hislipPort = dynamic_cast<TKivEditButton&>(pages.Key(KeyId::btHislipPort));
  hislipPort.OnSetValue(70000);
  EXPECT_EQ(hislip.Port(), THislipSvr::kDefaultPort);
  hislipPort.OnSetValue(options.hislipPort);
  EXPECT_EQ(hislip.Port(), options.hislipPort);
  EXPECT_EQ(table.Find(kResource)->visaResource, hislip.GetVisaResource());
  press(KeyId::btHislipServer);
  EXPECT_TRUE(hislip.Active());

  press(KeyId::btHislipInfo);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().rfind("HiSLIP info: ", 0), 0u) << boxes.shown.back();
  main.Shutdown();
  EXPECT_FALSE(table.Find(kResource)) << "the link left its slot";
}

TEST_F(MeterKeysProgram, ModuleKeysFollowTheLeastModuleWhichIsNeverPresent) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  TSoftKeyPages& pages = main.Controllers().SoftKeys().Pages();
  for (KeyId id : {KeyId::btSmcAcm, KeyId::btAcmVmc, KeyId::btAdapRemoveAcm}) {
    SCOPED_TRACE(KeyName(id));
    EXPECT_FALSE(pages.Key(id).Enabled());
    // Pressed anyway (a remote press), the least module refuses and nothing is shown.
    pages.Page(KeyRowOf(id).page).SetTopmost(true);
    pages.Key(id).OnAction(pages.Key(id));
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
  main.Shutdown();
}

}  // namespace meter_keys_program_test
}  // namespace
}  // namespace orbel
