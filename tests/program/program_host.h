#pragma once
// The built program as a child on an emulated module, for the suites that drive it over the
// raw socket: the emulator library, one emulated module of its own name, and a control file
// that makes the module exact ("tables neutral", "errors identity", "noise 0", the built-in
// filter connected unless the suite names another device). The program starts on first use
// and serves every test of the suite run in this process; it is ended when the suite ends. Its
// first sweep comes some seconds after the start, awaited by polling the trigger state. A
// suite may instead run the program in simulation (no module at all), or give it the emulated
// power sensor, set up as its meter before it starts.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "link/power_meter/power_meter.h"
#include "link/power_meter/power_meter_replies.h"
#include "platform/ipc/process.h"
#include "platform/tcp_socket.h"
#include "platform/usb/emulator_control.h"
#include "support/emulated_module_env.h"
#include "support/emulated_sensor_env.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/line_client.h"
#include "support/remote_clients/reply_values.h"
#include "support/platform/emulated_sensor.h"
#include "support/temp_dir.h"

namespace orbel::test {

class ProgramHost : public ::testing::Test {
protected:
  struct Running {
    std::unique_ptr<TempDir> folder;
    std::string resource;
    std::uint16_t port = 0;
    std::uint16_t hislipPort = 0;  // when the suite asked for the HiSLIP server
    // The application-data folder the program started with: each test gets a fresh one, and
    // the later tests of a suite still find the program's files in the first.
    std::filesystem::path dataRoot;
    std::optional<platform::ChildProcess> child;
    bool swept = false;
  };

  // How the next program of this process starts; a suite sets it in its SetUpTestSuite.
  struct Launch {
    std::string device = "connect dut";  // the control file's device line
    bool simulate = false;               // "/simulate:on", no emulated module
    // The emulated NRP-Z sensor reading what port 1 of the module delivers, the program's
    // meter in its "Setup.dat".
    bool powerSensor = false;
    bool hislip = false;  // the HiSLIP server on a free port of its own besides the raw socket
    // The emulated calibration modules' control file for the child (its lines, as
    // platform/usb/emulator_control.h gives them); empty: no file, no module.
    std::string usbControl;
  };
  static Launch& NextLaunch() {
    static Launch launch;
    return launch;
  }

  static void TearDownTestSuite() {
    Running& r = Program();
    if (r.child) {
      r.child->terminate();
      r.child->wait();
    }
    r = Running{};
    NextLaunch() = Launch{};
  }

  // A folder of the running program's data tree ("FixtureSim", "Limit", ...).
  static std::filesystem::path DataFolder(const std::string& name) {
    return Program().dataRoot / "Stellwicktech" / "PXI Orbel" / Program().resource / name;
  }

  // The running program, started on first use; swept tells whether it has swept.
  static Running& Program() {
    static Running running;
    if (!running.child) Start(running);
    return running;
  }

  // A client of the program's raw socket, connected once the program has swept (else fails).
  static std::unique_ptr<LineClient> Client() {
    Running& r = Program();
    auto c = std::make_unique<LineClient>();
    if (!r.swept || !c->Connect(r.port)) ADD_FAILURE() << "the program did not start or sweep";
    return c;
  }

  // Polls ready up to `rounds` times, 20 ms apart (a bound, never a sleep to synchronise).
  template <typename F>
  static bool PollUntil(F ready, int rounds = 3000) {
    for (int i = 0; i < rounds; ++i) {
      if (ready()) return true;
      ::poll(nullptr, 0, 20);
    }
    return ready();
  }

private:
  static std::filesystem::path DataFolderOf(const std::string& resource, const std::string& name) {
    return std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource / name;
  }

  static void Start(Running& r) {
    const Launch& launch = NextLaunch();
    r.folder = std::make_unique<TempDir>("orbel-program-host");
    if (const char* root = std::getenv("ORBEL_DATA_DIR")) r.dataRoot = root;
    // A name of this process's own, so that suites running side by side take separate modules.
    r.resource = launch.simulate
                     ? "Simulator" + std::to_string(100 + ::getpid() % 900)
                     : "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    UseExactEmulatedModule(r.folder->path(), r.resource, launch.device);
    UseEmulatedPowerSensor(launch.powerSensor ? writeFile(*r.folder / "sensor.txt", EmulatedNrpzControl(r.resource))
                                              : std::filesystem::path());
    if (launch.usbControl.empty()) unsetenv(platform::usb::kUsbEmulatorControlFileEnv);
    else setenv(platform::usb::kUsbEmulatorControlFileEnv,
                writeFile(*r.folder / "usb_control.txt", launch.usbControl).c_str(), 1);
    r.port = FreeLoopbackPort();
    if (launch.hislip) r.hislipPort = FreeLoopbackPort();  // another port than the raw socket's
    std::vector<std::string> words = {ORBEL_PROGRAM, "/socketserver:on",
                                      launch.hislip ? "/hislipserver:on" : "/hislipserver:off",
                                      "/socketport:" + std::to_string(r.port), r.resource};
    if (launch.hislip) words.insert(words.end() - 1, "/hislipport:" + std::to_string(r.hislipPort));
    if (launch.simulate) words.insert(words.begin() + 1, "/simulate:on");
    // No beeps: a failed limit test or search would sound the warning through the sound
    // library, which nothing here listens to.
    {
      std::filesystem::create_directories(DataFolderOf(r.resource, "System"));
      TFastIni setup(DataFolderOf(r.resource, "System") / "Setup.dat");
      setup.WriteBool("MiscSetup", "BeepWarningEnable", false);
      setup.WriteBool("MiscSetup", "BeepCompleteEnable", false);
      if (launch.powerSensor) WriteNrpzMeter(setup);
      setup.Save();
    }
    r.child = platform::ChildProcess::spawn(ORBEL_PROGRAM, words, false);
    if (!r.child) return;
    // The child gives no sign of its own: its server is tried, then its trigger state polled,
    // each a bounded number of rounds of up to 20 ms.
    LineClient c;
    if (!PollUntil([&] { return !r.child->running() || c.Connect(r.port); }) || !c.Connected()) return;
    r.swept = PollUntil([&] {
      const std::optional<std::string> state = c.Query("TRIG:STAT?");
      return !state || *state != "HOLD";
    }) && c.Query("TRIG:STAT?").has_value();
  }
};

// A test with one client of the program: replies as text or as reals, and the single sweep.
class ProgramClientTest : public ProgramHost {
protected:
  void SetUp() override { c = Client(); }
  std::string Ask(const std::string& message) { return c->Query(message).value_or("<no reply>"); }
  std::vector<double> Reals(const std::string& query) { return SplitReals(Ask(query)); }
  // Triggered once; without INIT:CONT OFF a continuous channel would queue -213.
  void Sweep() {
    EXPECT_EQ(Ask("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
    EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
  }

  std::unique_ptr<LineClient> c;
};

}  // namespace orbel::test
