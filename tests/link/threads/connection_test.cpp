/*
 * Exercises the life of a TScannerThreads connection on a scripted module: opening, refusal,
 * failure, closing and reuse. Open takes a running mutex named after the resource and enters the
 * resource in the environment's instance table; Close and a failed Open must leave neither behind.
 * The tests read these effects from env and module, and use the loop where threads have to catch
 * up. The last two tests need no module and check the constructor's error and the naming helpers
 * directly.
 */
#include "link_fixture.h"

namespace orbel::test {
namespace {

using Connection = LinkFixture;

// The fixture's resource is PXI1Slot2; the mutex name carries it in upper case.
const std::string kMutex = "PxiKivarRunningMutex-PXI1SLOT2";

TEST_F(Connection, OpenHoldsTheMutexEntersTheTableAndCloseUndoesBoth) {
  std::vector<std::string> events;
  auto link = MakeLink();
  // The three handlers write to one list, so the comparison after Close checks their order and
  // also that the refused second Open fired none of them.
  link->OnDeviceFound = [&](TScannerThreads& l) { events.push_back("found " + l.SerialNumber()); };
  link->OnConnected = [&](TScannerThreads&) { events.push_back("connected"); };
  link->OnClosed = [&](TScannerThreads&) { events.push_back("closed"); };
  ASSERT_TRUE(link->Open());
  EXPECT_TRUE(link->Connected());
  EXPECT_TRUE(env.MutexHeld(kMutex));
  EXPECT_EQ(env.instances.at("PXI1Slot2"), "TCPIP0::127.0.0.1::hislip0::INSTR");
  EXPECT_EQ(link->SerialNumber(), "12345678");
  EXPECT_EQ(env.waits, (std::vector<int>{10}));
  EXPECT_FALSE(link->Open());  // already connected: no side effects
  link->Close();
  EXPECT_FALSE(env.MutexHeld(kMutex));
  EXPECT_TRUE(env.instances.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"found 12345678", "connected", "closed"}));
  EXPECT_EQ(link->DeviceHandle(), kClosedHandle);
  EXPECT_TRUE(link->Open());  // reusable
}

TEST_F(Connection, SecondInstanceOnTheSameResourceIsRefused) {
  auto first = MakeLink();
  ASSERT_TRUE(first->Open());
  auto second = MakeLink();
  EXPECT_FALSE(second->Open());
  EXPECT_EQ(env.errors, (std::vector<std::string>{"Error -- PXI resource is busy: PXI1Slot2"}));
  EXPECT_FALSE(second->Connected());
  // The refused link must not release a mutex that the first one holds.
  EXPECT_TRUE(env.MutexHeld(kMutex));
  first->Close();
  EXPECT_TRUE(second->Open());
}

TEST_F(Connection, FailedBootOrUploadReleasesEverything) {
  // Removed before Open so that the start fails partway; putting any content back is enough for
  // the same link to open.
  env.resources.erase("U7312FPGA");
  auto link = MakeLink();
  EXPECT_FALSE(link->Open());
  EXPECT_FALSE(env.MutexHeld(kMutex));
  EXPECT_EQ(link->DeviceHandle(), kClosedHandle);
  EXPECT_TRUE(env.instances.empty());
  env.resources["U7312FPGA"] = "x";
  EXPECT_TRUE(link->Open());
}

TEST_F(Connection, ResourceNamesThatCouldReachPathsAreRefused) {
  // Covers both slash kinds, dots alone and inside a name, an empty name and a control character.
  for (const char* name : {"a/b", "..", "PXI1..Slot", "x\\y", "", "bad\nname"}) {
    SCOPED_TRACE(name);
    env.errors.clear();
    env.resourceName = name;
    auto link = MakeLink();
    EXPECT_FALSE(link->Open());
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0], std::string("Error open PXI resource: ") + name);
    EXPECT_FALSE(link->HoldsRunningMutex());
    // No control transfer reached the module, so the name is rejected before any traffic.
    EXPECT_TRUE(module->Controls().empty());
  }
}

TEST_F(Connection, SerialNumberNeedsEightDigits) {
  // Replaces just the control transfer, with data, reported count and result set separately, so a
  // case can deliver eight good digits and still claim a short or failed transfer.
  struct FakeSerial final : TScriptedTransport {
    using TScriptedTransport::TScriptedTransport;
    std::string bytes;
    int count = 8;
    bool ok = true;
    bool ControlTransfer(int, std::uint8_t, std::uint16_t v, std::uint16_t i, std::uint8_t, void* b,
                         std::uint16_t len, int* t) override {
      // The index is the upper half of the address and the value the lower: 0x000F and 0x7FC8 give
      // 0xF7FC8.
      lastAddress = (std::uint32_t{i} << 16) | v;
      // Copies no more than the caller's length or the scripted bytes, whichever is smaller.
      std::memcpy(b, bytes.data(), std::min<std::size_t>(len, bytes.size()));
      if (t) *t = count;
      return ok;
    }
    std::uint32_t lastAddress = 0;
  };
  auto link = MakeLink();
  FakeSerial t(module);
  struct Case { const char* bytes; int count; bool ok; const char* expected; };
  // Leading zeros survive. A letter, a count of 7 or a failed transfer each give eight zeros
  // instead of a partial number.
  const Case cases[] = {
      {"00012345", 8, true, "00012345"},
      {"1234567A", 8, true, "00000000"},
      {"12345678", 7, true, "00000000"},
      {"12345678", 8, false, "00000000"},
  };
  for (const auto& c : cases) {
    t.bytes = c.bytes;
    t.count = c.count;
    t.ok = c.ok;
    EXPECT_EQ(link->ReadSerialNumber(t, 7, 41), c.expected) << c.bytes;
  }
  EXPECT_EQ(t.lastAddress, 0xF7FC8u);
  EXPECT_EQ(link->ReadSerialNumber(t, 7, 0), "00000000");  // no memory to read from
}

TEST_F(Connection, DeviceArrivalOpensAndRemovalRefreshesModules) {
  auto link = MakeLink();
  link->DeviceChange(TScannerThreads::kDeviceArrival);
  EXPECT_TRUE(link->Connected());
  // An arrival that opens the link does not refresh the modules as well.
  EXPECT_EQ(env.refreshes, 0);
  link->DeviceChange(TScannerThreads::kDeviceArrival);  // already open: only the modules
  EXPECT_EQ(env.refreshes, 1);
  link->DeviceChange(TScannerThreads::kDeviceRemoveComplete);
  EXPECT_EQ(env.refreshes, 2);
  // A notice code other than arrival or removal changes nothing.
  link->DeviceChange(0x1234);
  EXPECT_EQ(env.refreshes, 2);
}

TEST_F(Connection, DataNoticeWithoutHandlerDropsTheRecords) {
  auto link = MakeLink();
  link->OnData = nullptr;
  ASSERT_TRUE(link->Open());
  link->PushCommands(MakeList({PointCommand(1), PointCommand(2)}));
  // Waits until the module has both commands and is idle, so that RunPending afterwards can
  // deliver the data notice.
  ASSERT_TRUE(loop.RunUntil([&] { return module->Commands().size() == 2 && module->WaitIdle(); }));
  loop.RunPending();
  // If records were left, LockReplies would succeed, the comma expression would consume them and
  // yield true, and the check would fail.
  EXPECT_FALSE(link->LockReplies() && (link->ConsumeReplies(), true));
}

TEST(ConnectionWindow, MissingMainLoopRaisesTheWindowError) {
  TDevice device;
  TTestEnvironment env;
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  try {
    TScannerThreads link(std::move(ctx));
    // Reached only when the constructor does not throw; a link without a Poster must not come into
    // being.
    FAIL() << "no error";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Error -- AllocateHWnd(ThreadsWndProc);");
    EXPECT_EQ(e.HelpContext(), 300);
  }
}

TEST(ConnectionNames, HardwareIdFieldsAndMutexNames) {
  EXPECT_EQ(ParseHardwareIdField("USB\\VID_5C1D&PID_0146&REV_0101", "VID"), 0x5C1Du);
  // Field names match in either case and the digits are read as hexadecimal, so 0146 gives 0x146.
  // A field that is absent gives 0.
  EXPECT_EQ(ParseHardwareIdField("usb\\vid_5c1d&pid_0146&rev_0101", "PID"), 0x146u);
  EXPECT_EQ(ParseHardwareIdField("USB\\VID_5C1D&PID_0146&REV_0101", "REV"), 0x101u);
  EXPECT_EQ(ParseHardwareIdField("USB\\VID_5C1D", "PID"), 0u);
  EXPECT_EQ(RunningMutexName(TRunningMutexKind::Pxi, "pxi1slot2"), "PxiKivarRunningMutex-PXI1SLOT2");
  EXPECT_EQ(RunningMutexName(TRunningMutexKind::Demo, "Sim"), "DemoKivarRunningMutex-SIM");
  // Backslashes are dropped and, unlike the Pxi and Demo kinds, the case is kept.
  EXPECT_EQ(RunningMutexName(TRunningMutexKind::Device, "\\\\?\\usb#a"), "KivarRunningMutex-?usb#a");
  // Characters are replaced one for one: the leading dot, both slashes and the space become
  // underscores, while the second dot stays.
  EXPECT_EQ(SanitizedName("../a/b c"), "_._a_b_c");
  EXPECT_EQ(SanitizedName("PxiKivarRunningMutex-PXI1SLOT2"), "PxiKivarRunningMutex-PXI1SLOT2");
}

}  // namespace
}  // namespace orbel::test
