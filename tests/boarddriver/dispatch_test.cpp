// The entry module: device addition on the recording platform, and the routing of fake requests
// to the kit object that owns the target device.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace orbel::korvex::test {
namespace {

using namespace rio;

// Drives the driver's entry points on a recording platform and checks where each request ends up.
// DriverEntry fills the routine table, AddDevice stacks a function device on the physical one, and
// Send then passes fake requests to a device. A test reads the outcome from three places: the
// operations noted in childCalls, the final state of the request (status, completions, passedTo)
// and the platform's log. The remove lock ties the paths together, since a handled request has to
// give back its hold and a lock in removal turns requests away. Add has to succeed before Board or
// device is used.
TEST(DriverEntryTest, RegistersItsRoutinesAndLeavesTheOthersToThePlatform) {
  tPlatform platform;
  tDriverObject driver(platform);
  EXPECT_EQ(DriverEntry(&driver, u"\\Registry"), kNtSuccess);
  ASSERT_TRUE(driver.kit);
  const std::pair<std::uint8_t, tDispatchRoutine> routines[] = {
      {IRP_MJ_CREATE, DispatchCreate},       {IRP_MJ_CLOSE, DispatchClose},
      {IRP_MJ_READ, DispatchReadWrite},      {IRP_MJ_WRITE, DispatchReadWrite},
      {IRP_MJ_DEVICE_CONTROL, DispatchDeviceControl}, {IRP_MJ_INTERNAL_DEVICE_CONTROL, DispatchDeviceControl},
      {IRP_MJ_CLEANUP, DispatchCleanup},     {IRP_MJ_POWER, DispatchPower},
      {IRP_MJ_SYSTEM_CONTROL, DispatchSystemControl}, {IRP_MJ_PNP, DispatchPnp},
  };
  int registered = 0;
  // Walks the whole table rather than the ten listed entries, so a routine registered in an
  // unexpected slot fails as well as a missing one.
  for (std::size_t m = 0; m < driver.majorFunction.size(); ++m) {
    tDispatchRoutine expected = DefaultDispatch;
    for (const auto& [major, routine] : routines)
      if (major == m) expected = routine;
    EXPECT_EQ(driver.majorFunction[m], expected) << m;
    // Counts the listed slots that were really met. A listed major code beyond the end of the
    // table would never be compared above, and the total of 10 catches that.
    registered += expected != DefaultDispatch;
  }
  EXPECT_EQ(registered, 10);
  EXPECT_EQ(driver.addDevice, AddDevice);
  EXPECT_EQ(driver.unload, DriverUnload);
  DriverUnload(&driver);
  EXPECT_FALSE(driver.kit);
}

class AddDeviceTest : public BoardFixture {};

TEST_F(AddDeviceTest, TheIdentityComesFromTheHardwareIdentifierBusNumberAndAddress) {
  ASSERT_EQ(Add(), kNtSuccess);
  const tPciIdentity& id = Board().description().identity;
  EXPECT_EQ(id.pciVendorID, 0x1093);
  EXPECT_EQ(id.pciDeviceID, 0xC4C4);
  EXPECT_EQ(id.pciSubsystemID, 0x7A36);
  EXPECT_EQ(id.pciSubsystemVendorID, 0x1093);
  EXPECT_EQ(id.pciRevision, 1);
  EXPECT_EQ(id.pciBusNumber, 3);
  EXPECT_EQ(id.pciDeviceNumber, 12);
  EXPECT_EQ(id.pciFunctionNumber, 1);
  EXPECT_EQ(Board().description().kind, 1u);
  EXPECT_EQ(Board().stackLink().nextLowerDevice, physical);
  // Masking both flags and comparing with one checks two things at once: power-pagable is set, and
  // the initializing flag is cleared, which a WDM driver must do once its AddDevice has finished.
  EXPECT_EQ(device->flags & (DO_POWER_PAGABLE | DO_DEVICE_INITIALIZING), DO_POWER_PAGABLE);
  EXPECT_EQ(device->type(), FILE_DEVICE_UNKNOWN);
  EXPECT_EQ(device->characteristics(), FILE_DEVICE_SECURE_OPEN);
  EXPECT_TRUE(ExtensionOf(device).removeLock.initialized());
  EXPECT_EQ(ExtensionOf(device).removeLock.tag(), kRemoveLockTag);
  EXPECT_EQ(ExtensionOf(device).isChild, 0);
}

// Identifiers the board might report, and the identity they give (a missing field stays 0).
TEST(AddDeviceIdentifiersTest, IdentifiersWithoutPartsOrDigitsStillCreateTheDevice) {
  // SUBSYS holds two values, subsystem first: 7A361093 gives 0x7A36 and vendor 0x1093. Letter case
  // must not matter, and a field without digits counts as 0, just like one that is absent.
  struct Case {
    std::string id;
    std::uint16_t vendor, device, subsystem, subsystemVendor;
    std::uint8_t revision;
  } cases[] = {
      {"PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_02", 0x1093, 0xC4C4, 0x7A36, 0x1093, 2},
      {"pci\\ven_1093&dev_c4c4&subsys_7a361093&rev_02", 0x1093, 0xC4C4, 0x7A36, 0x1093, 2},
      {"PCI\\VEN_1093&DEV_C4C4", 0x1093, 0xC4C4, 0, 0, 0},
      {"PCI\\VEN_&DEV_", 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    emu::tBoardOptions options;
    options.hardwareId = c.id;
    // The identifier is an option of the emulated board, so each row needs a board of its own.
    BoardOf f(options);
    ASSERT_EQ(f.Add(), kNtSuccess);
    const tPciIdentity& id = f.Board().description().identity;
    EXPECT_EQ(id.pciVendorID, c.vendor);
    EXPECT_EQ(id.pciDeviceID, c.device);
    EXPECT_EQ(id.pciSubsystemID, c.subsystem);
    EXPECT_EQ(id.pciSubsystemVendorID, c.subsystemVendor);
    EXPECT_EQ(id.pciRevision, c.revision);
  }
}

// The faults follow the order of the steps: three property reads, then device creation, then
// attachment. Comparing the device count after each one shows that no half-built device stays
// behind.
TEST_F(AddDeviceTest, AFailingStepCreatesNoDeviceAndUndoesWhatWasDone) {
  const std::size_t before = platform.deviceCount();
  for (int property = 0; property < 3; ++property) {
    platform.failProperty[property] = true;
    EXPECT_EQ(AddDevice(&driver, physical), kNtInsufficientResources) << property;
    EXPECT_EQ(platform.deviceCount(), before);
  }
  platform.failCreateDevice = true;
  EXPECT_EQ(AddDevice(&driver, physical), kNtInsufficientResources);
  EXPECT_EQ(platform.deviceCount(), before);
  // Attachment has its own result code. Reaching it shows that the faults set above no longer act,
  // because a property read or a creation that still failed would return kNtInsufficientResources
  // first.
  platform.failAttach = true;
  EXPECT_EQ(AddDevice(&driver, physical), kNtDeviceRemoved);
  EXPECT_EQ(platform.deviceCount(), before);
  // Here the device already existed when the step failed, so undoing means deleting it, and that
  // has to be the last thing the platform saw.
  EXPECT_EQ(platform.log().back(), "IoDeleteDevice " + platform.lastCreatedDevice()->name);
}

TEST(AddDeviceLongIdentifierTest, IdentifiersBeyondTheBufferFailTheRead) {
  emu::tBoardOptions options;
  // The front of this identifier is well formed. The result therefore shows that an oversized
  // value fails the addition as a whole instead of being cut short and parsed.
  options.hardwareId = "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_01" + std::string(2000, 'X');
  BoardOf f(options);
  const std::size_t before = f.platform.deviceCount();
  EXPECT_EQ(AddDevice(&f.driver, f.physical), kNtInsufficientResources);
  EXPECT_EQ(f.platform.deviceCount(), before);
}

class DispatchTest : public BoardFixture {
protected:
  // The board is added but not started, so a test that needs a running board calls Start itself.
  void SetUp() override {
    ASSERT_EQ(Add(), kNtSuccess);
    child = AddChild();
  }
  tDeviceObject* child = nullptr;
};

TEST_F(DispatchTest, EachRequestKindReachesItsOperationOnTheChild) {
  struct Case {
    std::uint8_t major;
    std::uint32_t controlCode;
    const char* operation;  // null: the kit object is not called
    NtStatus result;
  } cases[] = {
      {IRP_MJ_CREATE, 0, "create", kNtSuccess},
      {IRP_MJ_CLOSE, 0, "close", kNtSuccess},
      {IRP_MJ_READ, 0, "read", kNtSuccess},
      {IRP_MJ_WRITE, 0, "write", kNtSuccess},
      {IRP_MJ_CLEANUP, 0, "cleanup", kNtSuccess},
      {IRP_MJ_POWER, 0, "power", kNtSuccess},
      {IRP_MJ_PNP, 0x7F, "plugAndPlay", kNtSuccess},
      {IRP_MJ_DEVICE_CONTROL, 0x222000 | METHOD_BUFFERED, "deviceControl", kNtSuccess},
      {IRP_MJ_DEVICE_CONTROL, 0x222000 | METHOD_IN_DIRECT, nullptr, kNtNotSupported},
      {IRP_MJ_DEVICE_CONTROL, 0x222000 | METHOD_OUT_DIRECT, nullptr, kNtNotSupported},
      {IRP_MJ_DEVICE_CONTROL, 0x222000 | METHOD_NEITHER, nullptr, kNtNotSupported},
      {IRP_MJ_INTERNAL_DEVICE_CONTROL, 0x222000 | METHOD_BUFFERED, "deviceControl", kNtSuccess},
      {IRP_MJ_INTERNAL_DEVICE_CONTROL, 0x222000 | METHOD_NEITHER, nullptr, kNtNotSupported},
      {IRP_MJ_SYSTEM_CONTROL, 0, nullptr, 0x00001234},  // completed with the status it carries
      {IRP_MJ_FLUSH_BUFFERS, 0, nullptr, kNtInvalidDeviceRequest},  // the platform's default
      {IRP_MJ_SHUTDOWN, 0, nullptr, kNtInvalidDeviceRequest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.major));
    // The record of calls is shared by all rows, so it is emptied to let each row see just its own
    // operation.
    childCalls.clear();
    FakeRequest r(c.major, c.major == IRP_MJ_PNP ? 0x7F : 0);
    // The low two bits of a control code name the transfer method. 0x222000 | METHOD_NEITHER is
    // 0x222003 and is refused, while the buffered form with both bits clear reaches the kit
    // object.
    r.irp.stack.ioControlCode = c.controlCode;
    // A recognizable status set beforehand shows whether a path completes the request with the
    // status it carries, as system control does on a child, or puts its own result there.
    r.irp.status = 0x00001234;
    EXPECT_EQ(Send(r, child), c.result);
    EXPECT_EQ(childCalls, c.operation ? std::vector<std::string>{c.operation} : std::vector<std::string>{});
    EXPECT_EQ(r.irp.completions, 1);
    EXPECT_EQ(r.irp.boost, IO_NO_INCREMENT);
    // A refused request must carry the refusal in its own status too, not just in the routine's
    // return value, and must report no bytes transferred. System control is left out because it
    // keeps the status it came with.
    if (!c.operation && c.result != 0x00001234) {
      EXPECT_EQ(r.irp.status, c.result);
      EXPECT_EQ(r.irp.information, 0u);
    }
    // Zero holders after each row means the refusing paths release the lock as well. A hold left
    // behind would make a later removal wait forever.
    EXPECT_EQ(ExtensionOf(child).removeLock.holders(), 0);
  }
}

TEST_F(DispatchTest, TheFunctionDevicePassesSystemControlAndPowerDown) {
  platform.lowerResult = 0x00000042;
  for (std::uint8_t major : {IRP_MJ_SYSTEM_CONTROL, IRP_MJ_POWER}) {
    FakeRequest r(major);
    EXPECT_EQ(Send(r), 0x00000042u) << int(major);
    EXPECT_EQ(r.irp.passedTo, physical);
    EXPECT_TRUE(r.irp.stackSkipped);
    // Once passed down, the request belongs to the lower driver. Completing it here as well would
    // complete it twice.
    EXPECT_EQ(r.irp.completions, 0);
    EXPECT_EQ(ExtensionOf(device).removeLock.holders(), 0) << "the power operation released it";
  }
}

TEST_F(DispatchTest, PlugAndPlayBeforeAddDeviceEndsGoesDownOrIsCompletedUnchanged) {
  // Add has already cleared this flag, so it is set again by hand to bring back the state in which
  // a request arrives before AddDevice ends.
  device->flags |= DO_DEVICE_INITIALIZING;
  child->flags |= DO_DEVICE_INITIALIZING;
  FakeRequest down(IRP_MJ_PNP, IRP_MN_START_DEVICE);
  platform.lowerResult = kNtSuccess;
  EXPECT_EQ(Send(down), kNtSuccess);
  EXPECT_EQ(down.irp.passedTo, physical);
  EXPECT_EQ(Board().readyState(), tReadyState::NotReady) << "the board was not started";
  FakeRequest kept(IRP_MJ_PNP, IRP_MN_START_DEVICE);
  // The child has no lower device to pass the request to, so it is completed with the status
  // already in it.
  kept.irp.status = 0x00001234;
  EXPECT_EQ(Send(kept, child), 0x00001234u);
  EXPECT_EQ(kept.irp.completions, 1);
  EXPECT_TRUE(childCalls.empty());
  device->flags &= ~DO_DEVICE_INITIALIZING;
  child->flags &= ~DO_DEVICE_INITIALIZING;
}

TEST_F(DispatchTest, RequestsAfterRemovalBeganAreRefusedByTheRemoveLock) {
  ExtensionOf(child).removeLock.acquire(nullptr);
  // Gives back the hold taken just above and marks the lock as being removed. With no other holder
  // the wait ends at once, and later attempts to acquire the lock fail.
  ExtensionOf(child).removeLock.releaseAndWait(nullptr);
  for (std::uint8_t major : {IRP_MJ_CREATE, IRP_MJ_READ, IRP_MJ_DEVICE_CONTROL, IRP_MJ_POWER, IRP_MJ_PNP,
                             IRP_MJ_SYSTEM_CONTROL}) {
    FakeRequest r(major);
    EXPECT_EQ(Send(r, child), kNtDeletePending) << int(major);
    EXPECT_EQ(r.irp.status, kNtDeletePending);
    EXPECT_EQ(r.irp.completions, 1);
  }
  EXPECT_TRUE(childCalls.empty());
  ExtensionOf(child).childDeletable = 0;
  children.clear();  // its lock refuses the fixture's removal too; the platform frees it
}

TEST_F(DispatchTest, AChildIsDestroyedOnRemovalOnlyWhenDeletable) {
  FakeRequest keep(IRP_MJ_PNP, IRP_MN_REMOVE_DEVICE);
  // The child is not marked deletable, so the removal reaches its operation but neither destroys
  // the object nor closes its lock. The create request below depends on both.
  Send(keep, child);
  EXPECT_EQ(childCalls, (std::vector<std::string>{"plugAndPlay"}));
  EXPECT_TRUE(platform.exists(child));
  Send(FakeRequest(IRP_MJ_CREATE), child);
  EXPECT_EQ(childCalls.back(), "create") << "further requests still reach it";

  ExtensionOf(child).childDeletable = 1;
  childCalls.clear();
  Send(FakeRequest(IRP_MJ_PNP, IRP_MN_REMOVE_DEVICE), child);
  // The order matters: the object handles its removal first and is destroyed afterwards.
  EXPECT_EQ(childCalls, (std::vector<std::string>{"plugAndPlay", "destroyed"}));
  EXPECT_FALSE(platform.exists(child));
  // The device is gone, so the fixture must not keep a pointer to it for its own removal.
  children.clear();
}

TEST_F(DispatchTest, RemovingTheFunctionDeviceDetachesDestroysAndDeletesIt) {
  ASSERT_EQ(Start(), kNtSuccess);
  platform.clearLog();
  EXPECT_EQ(Send(FakeRequest(IRP_MJ_PNP, IRP_MN_REMOVE_DEVICE)), kNtSuccess);
  const auto log = platform.log();
  // Stops the test before the subtractions below, which would wrap around on a shorter log.
  ASSERT_GE(log.size(), 3u);
  // The lower driver gets the removal while the device is still attached. Detaching and then
  // deleting come after it, since the pointer to the lower device is needed until then.
  EXPECT_EQ(log[log.size() - 3], "IofCallDriver " + physical->name);
  EXPECT_EQ(log[log.size() - 2], "IoDetachDevice " + physical->name);
  EXPECT_EQ(log.back(), "IoDeleteDevice " + device->name);
  EXPECT_FALSE(platform.exists(device));
}

}  // namespace
}  // namespace orbel::korvex::test
