#include "link/transports/firmware_upload.h"
#include "link/transports/native_usb_io.h"
#include "platform/poll_event_loop.h"
#include "platform/usb/emulator_control.h"
#include "support/link/firmware_text.h"
#include "support/link/link_test_support.h"
#include "support/link/usb_emulator_client.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace orbel::test {
namespace {

class NativeUsbIO : public ::testing::Test {
protected:
  std::unique_ptr<TNativeUsbIO> MakeIO(const std::string& library = UsbEmulatorLibraryPath()) {
    TNativeUsbIO::TOptions o;
    o.LibraryPath = library;
    o.Loop = &loop;
    o.Environment = &env;
    o.Log = [this](const std::string& line) { log.push_back(line); };
    return std::make_unique<TNativeUsbIO>(std::move(o));
  }
  int OpenNumber(TNativeUsbIO& io, const std::string& name) {
    int handle = 0;
    EXPECT_TRUE(io.Open(handle, name, true));
    return handle;
  }
  // Runs the loop's pending work until the environment has seen that many refreshes; the
  // emulator raises its hotplug at once, so a few passes suffice.
  bool RefreshesReach(int n) {
    for (int pass = 0; pass < 20 && env.refreshes < n; ++pass) loop.processEvents(platform::Duration::zero());
    return env.refreshes == n;
  }
  bool In(TNativeUsbIO& io, int h, std::uint8_t request, std::uint16_t value, std::uint16_t index,
          std::vector<std::uint8_t>& data, int& transferred) {
    return io.ControlTransfer(h, request, value, index, 1, data.data(), static_cast<std::uint16_t>(data.size()),
                              &transferred);
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TTestEnvironment env;
  UsbEmulatorClient emu;
  std::vector<std::string> log;
};

TEST_F(NativeUsbIO, ModulesKeepTheirNumbersAndANewOneTakesTheLowestFree) {
  auto io = MakeIO();
  ASSERT_TRUE(io->Available());
  ASSERT_TRUE(emu.plug("num-a"));
  ASSERT_TRUE(emu.plug("num-b", 3, "BB000002"));
  EXPECT_EQ(io->DeviceNumbers(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(emu.command("unplug num-a"));
  EXPECT_EQ(io->DeviceNumbers(), (std::vector<int>{1}));
  ASSERT_TRUE(emu.plug("num-c", 16, "CC000003", "product=38"));
  EXPECT_EQ(io->DeviceNumbers(), (std::vector<int>{0, 1}));
  std::uint16_t vendor = 0, product = 0, revision = 0;
  const int h0 = OpenNumber(*io, "0");
  ASSERT_NE(h0, kClosedHandle);
  ASSERT_TRUE(io->GetIds(h0, vendor, product, revision));
  EXPECT_EQ(product, 0x0038);  // num-c took 0; num-b kept 1
  // A number naming no module, or a name that is no number: the handle says so.
  for (const char* name : {"2", "-1", "x", "", "1 "}) EXPECT_EQ(OpenNumber(*io, name), kClosedHandle) << name;
  io->Close(h0);
}

TEST_F(NativeUsbIO, IdsAndControlTransfersBothWays) {
  ASSERT_TRUE(emu.plug("ctl", 4, "SN000042"));
  ASSERT_TRUE(emu.command("temperature ctl 31.5"));
  ASSERT_TRUE(emu.command("busy ctl 2"));
  auto io = MakeIO();
  const int h = OpenNumber(*io, "0");
  ASSERT_NE(h, kClosedHandle);
  std::uint16_t vendor = 0, product = 0, revision = 0;
  ASSERT_TRUE(io->GetIds(h, vendor, product, revision));
  EXPECT_EQ(std::make_tuple(vendor, product, revision), std::make_tuple(0x2226, 0x000C, 0x0200));

  std::vector<std::uint8_t> temperature(2);
  int n = -1;
  ASSERT_TRUE(In(*io, h, 1, 0, 0, temperature, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(temperature, (std::vector<std::uint8_t>{0x80, 31}));

  std::vector<std::uint8_t> identity(128);
  ASSERT_TRUE(In(*io, h, 2, 0, 0, identity, n));
  EXPECT_EQ(n, 128);
  EXPECT_EQ(std::string(identity.begin() + 64, identity.begin() + 72), "SN000042");
  EXPECT_EQ(identity[72], 4);

  std::vector<std::uint8_t> written(16);
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(0xA0 + i);
  ASSERT_TRUE(io->ControlTransfer(h, 3, 0x0001, 0x0FF0, 0, written.data(), 16, &n));  // 0x10FF0..0x10FFF
  EXPECT_EQ(n, 16);
  std::vector<std::uint8_t> read(16);
  ASSERT_TRUE(In(*io, h, 2, 0x0001, 0x0FF0, read, n));
  EXPECT_EQ(read, written);

  std::vector<std::uint8_t> busy(2);
  std::vector<int> words;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(In(*io, h, 6, 0, 0, busy, n));
    words.push_back(busy[0] | busy[1] << 8);
  }
  EXPECT_EQ(words, (std::vector<int>{1, 1, 0}));
  ASSERT_TRUE(io->ControlTransfer(h, 5, 12, 9, 0, nullptr, 0, &n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(emu.logOf("ctl").back(), "control 0x40 5 0x000c 0x0009 0 state 4");

  // Bulk: written whole; a read with nothing to give is no failure of the pipe.
  EXPECT_EQ(io->BulkWrite(h, written.data(), written.size()), TBulkWriteResult::Done);
  std::size_t received = 99;
  EXPECT_TRUE(io->BulkRead(h, read.data(), read.size(), received));
  EXPECT_EQ(received, 0u);
  EXPECT_TRUE(io->AbortPipe(h, 1));
  EXPECT_TRUE(io->IsDeviceReady(h));
  io->Close(h);
  EXPECT_FALSE(In(*io, h, 1, 0, 0, temperature, n));  // closed
}

// Requests a module refuses, and a broken or hostile module: each transfer fails or reports
// what really moved, and nothing is read beyond the buffer.
TEST_F(NativeUsbIO, BrokenAndHostileModulesGiveFailuresNotCrashes) {
  struct Case {
    const char* fault;  // armed once before the request; "" none
    std::uint8_t request;
    std::uint16_t value, index, length;
    bool ok;
    int transferred;
  };
  const Case cases[] = {
      {"timeout", 1, 0, 0, 2, false, 0},
      {"refuse", 1, 0, 0, 2, false, 0},
      {"short", 1, 0, 0, 2, true, 1},
      {"overlong", 2, 0, 0, 16, false, 0},
      {"", 2, 0, 0x0FF8, 16, false, 0},    // crosses a 4096-byte boundary
      {"", 2, 0x0018, 0, 16, false, 0},    // beyond the memory
      {"", 9, 0, 0, 4, false, 0},          // unknown request
      {"", 1, 0, 0, 3, false, 0},          // wrong length
  };
  ASSERT_TRUE(emu.plug("bad"));
  auto io = MakeIO();
  const int h = OpenNumber(*io, "0");
  ASSERT_NE(h, kClosedHandle);
  for (const auto& c : cases) {
    if (*c.fault) {
      ASSERT_TRUE(emu.command(std::string("fault bad ") + c.fault + " 1"));
    }
    std::vector<std::uint8_t> data(c.length + 8, 0xEE);
    int n = -1;
    EXPECT_EQ(io->ControlTransfer(h, c.request, c.value, c.index, 1, data.data(), c.length, &n), c.ok) << c.fault;
    EXPECT_EQ(n, c.transferred) << c.fault << " " << int(c.request);
    EXPECT_EQ(data[c.length], 0xEE);
  }
  std::vector<std::uint8_t> word(2);
  int n = 0;
  ASSERT_TRUE(emu.command("fault bad flip 1"));
  ASSERT_TRUE(In(*io, h, 1, 0, 0, word, n));
  EXPECT_EQ(word[0], 0xFF);  // 25.0 degrees has fraction 0
  ASSERT_TRUE(emu.command("fault bad stuck-busy on"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(In(*io, h, 6, 0, 0, word, n));
    EXPECT_EQ(word[0], 1);
  }
  // A count: that many busy answers, then done.
  ASSERT_TRUE(emu.command("fault bad stuck-busy 2"));
  for (int busy : {1, 1, 0}) {
    ASSERT_TRUE(In(*io, h, 6, 0, 0, word, n));
    EXPECT_EQ(word[0], busy);
  }
  EXPECT_FALSE(io->ControlTransfer(h, 5, 1, 1, 0, nullptr, 0, &n));  // words naming no state

  std::uint16_t vendor = 0, product = 0, revision = 0;
  ASSERT_TRUE(emu.command("fault bad wrong-ids on"));
  ASSERT_TRUE(emu.command("fault bad low-release on"));
  ASSERT_TRUE(io->GetIds(h, vendor, product, revision));
  EXPECT_EQ(std::make_tuple(vendor, product, revision), std::make_tuple(0x1234, 0x5678, 0x0100));
  ASSERT_TRUE(emu.command("fault bad wrong-ids off"));
  ASSERT_TRUE(emu.command("fault bad timeout 1"));
  EXPECT_FALSE(io->GetIds(h, vendor, product, revision));
  ASSERT_TRUE(emu.command("fault bad short 1"));  // a descriptor of the wrong length
  EXPECT_FALSE(io->GetIds(h, vendor, product, revision));
  // A delayed fault lets the requests before it through: the third read fails, the fourth not.
  ASSERT_TRUE(emu.command("fault bad refuse 1 after=2"));
  for (bool ok : {true, true, false, true}) EXPECT_EQ(In(*io, h, 1, 0, 0, word, n), ok);
  // Pulled in the middle of a transfer: that one fails, and the module answers no more.
  ASSERT_TRUE(emu.command("fault bad unplug 1"));
  EXPECT_FALSE(In(*io, h, 1, 0, 0, word, n));
  EXPECT_FALSE(io->GetIds(h, vendor, product, revision));
  EXPECT_TRUE(io->DeviceNumbers().empty());
}

TEST_F(NativeUsbIO, APulledModuleStopsAnswering) {
  ASSERT_TRUE(emu.plug("pulled"));
  auto io = MakeIO();
  const int h = OpenNumber(*io, "0");
  ASSERT_NE(h, kClosedHandle);
  ASSERT_TRUE(emu.command("unplug pulled"));
  std::uint16_t vendor = 0, product = 0, revision = 0;
  EXPECT_FALSE(io->GetIds(h, vendor, product, revision));
  io->Close(h);
}

TEST_F(NativeUsbIO, ArrivalAndDepartureEachRefreshTheModulesOnce) {
  auto io = MakeIO();
  ASSERT_TRUE(io->HasHotplug());
  ASSERT_TRUE(emu.plug("hot"));
  ASSERT_TRUE(RefreshesReach(1));
  EXPECT_EQ(io->DeviceNumbers(), std::vector<int>{0});
  ASSERT_TRUE(emu.command("unplug hot"));
  ASSERT_TRUE(RefreshesReach(2));
  EXPECT_TRUE(io->DeviceNumbers().empty());
  // Only the modules were looked at: no analyzer open, no error box.
  EXPECT_TRUE(env.errors.empty());
  EXPECT_TRUE(env.instanceLog.empty());
  // Another maker's product is no module of ours.
  ASSERT_TRUE(emu.plug("other", 0, "OT000001", "product=1"));
  loop.processEvents(platform::Duration::zero());
  loop.processEvents(platform::Duration::zero());
  EXPECT_EQ(env.refreshes, 2);
  EXPECT_TRUE(io->DeviceNumbers().empty());
}

// The control file is taken when the first context starts and again whenever it changes; a
// host that watches libusb's descriptors sees the change as a hotplug while it idles.
TEST_F(NativeUsbIO, TheControlFilePlugsAndPullsModules) {
  TempDir folder("orbel-usb-emu");
  const std::string path = (folder / "modules.txt").string();
  auto write = [&](const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  };
  write("plug file-a type=2 serial=FA000001\nbusy file-a x\n");  // a refused line is skipped
  ScopedEnv control(platform::usb::kUsbEmulatorControlFileEnv, path);
  auto io = MakeIO();
  ASSERT_EQ(io->DeviceNumbers(), std::vector<int>{0});
  write("plug file-a type=2 serial=FA000001\nunplug file-a\n");
  ASSERT_TRUE(RefreshesReach(1));
  EXPECT_TRUE(io->DeviceNumbers().empty());
}

TEST_F(NativeUsbIO, WithoutAUsableLibraryThereAreNoModulesAndOneLogLine) {
  ASSERT_TRUE(emu.plug("unseen"));
  struct Case { std::string library; std::string said; };
  const Case cases[] = {
      {"/nonexistent/libusb-1.0.so.0", "/nonexistent/libusb-1.0.so.0"},
      {UsbEmulatorLibraryPath(true), "missing entry point libusb_bulk_transfer"},
  };
  for (const auto& c : cases) {
    log.clear();
    auto io = MakeIO(c.library);
    EXPECT_FALSE(io->Available());
    EXPECT_TRUE(io->DeviceNumbers().empty());
    EXPECT_EQ(OpenNumber(*io, "0"), kClosedHandle);
    std::uint16_t v = 0, p = 0, r = 0;
    EXPECT_FALSE(io->GetIds(0, v, p, r));
    ASSERT_EQ(log.size(), 1u) << c.library;
    EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
  }
}

TEST_F(NativeUsbIO, EzFirmwareGoesAsRamLoadRequests) {
  ASSERT_TRUE(emu.plug("ez"));
  auto io = MakeIO();
  const int h = OpenNumber(*io, "0");
  ASSERT_NE(h, kClosedHandle);
  ASSERT_TRUE(emu.command("log clear"));
  std::vector<std::uint8_t> big(5000, 0x11);
  std::vector<THexLine> records{{0x0000, {0x02, 0x00, 0x06}}, {0x0100, std::vector<std::uint8_t>(16, 0x22)}, {0, {}, 1}};
  ASSERT_TRUE(UploadEzFirmwareText(*io, h, IntelHexText(records)));
  EXPECT_EQ(emu.logOf("ez"), (std::vector<std::string>{
                                 "control 0x40 160 0xe600 0x0000 1",
                                 "control 0x40 160 0x0000 0x0000 3",
                                 "control 0x40 160 0x0100 0x0000 16",
                                 "control 0x40 160 0x0000 0x0000 0",
                                 "control 0x40 160 0xe600 0x0000 1",
                             }));
  // A long RAM load goes in pieces of at most 4096 bytes.
  ASSERT_TRUE(emu.command("log clear"));
  ASSERT_TRUE(io->WriteRam(h, big.data(), big.size(), 0x1000));
  EXPECT_EQ(emu.logOf("ez"), (std::vector<std::string>{"control 0x40 160 0x1000 0x0000 4096",
                                                       "control 0x40 160 0x2000 0x0000 904"}));
}

TEST_F(NativeUsbIO, MalformedEmulatorCommandsAreRefused) {
  const char* lines[] = {
      "plug", "plug x", "plug x type=20 serial=AB123456", "plug x type=1 serial=AB12", "plug x serial=AB123456 type=1",
      "plug x type=1 serial=AB12345!", "plug x type=1 serial=AB123456 product=zz", "plug x type=1 serial=AB123456 extra",
      "plug x type=-1 serial=AB123456", "unplug", "unplug nobody", "temperature x nan", "temperature x 200",
      "busy x -1", "fault x melt", "fault x short sometimes", "log", "frobnicate x", "",
      "fault x refuse after=-1", "fault x refuse 1 after=", "fault x refuse after=2 1", "fault x refuse 1 after=2 on",
      "fault x refuse 1 later=2",
      "plug x type=1 serial=AB123456 image=/nonexistent/image.bin",
  };
  for (const char* line : lines) EXPECT_FALSE(emu.command(line)) << line;
  ASSERT_TRUE(emu.plug("twice"));
  EXPECT_TRUE(emu.command("plug twice type=5 serial=ZZ999999"));  // changes nothing
  auto io = MakeIO();
  EXPECT_EQ(io->DeviceNumbers(), std::vector<int>{0});
}

}  // namespace
}  // namespace orbel::test
