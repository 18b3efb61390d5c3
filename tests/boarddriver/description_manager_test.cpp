// The board description's answers and the board manager's bring-up and download hooks, on a
// started emulated board.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"
#include "boarddriver/board_description.h"
#include "boarddriver/board_manager.h"

namespace orbel::korvex::test {
namespace {

using namespace rio;
using Writes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Turns a null answer into text, so that a missing name can stand in the case table beside real
// ones.
std::string Text(const char* t) { return t ? t : "(null)"; }

// The two ids differ in the subsystem part, 7A36 against 7A37. The numeric product id follows the
// hardware id on both boards, while names, product text and capacity are given for the supported
// one.
TEST(BoardDescriptionTest, TheSupportedBoardAndAnotherSubsystemAnswerAsTheyShould) {
  struct Case {
    std::string hardwareId;
    std::string targetClass, model, productText;
    std::uint16_t productId;
    std::uint32_t capacity;
    bool supported;
  } cases[] = {
      {"PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_01", "Vu03ZAZ Gpio", "ZEL DEVo-Z7312", "0x7A36", 0x7A36, 16, true},
      {"PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A371093&REV_01", "(null)", "(null)", "(null)", 0x7A37, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hardwareId);
    emu::tBoardOptions o;
    o.hardwareId = c.hardwareId;
    BoardOf f(o);
    ASSERT_EQ(f.AddAndStart(), kNtSuccess);
    tBoardDescription d(&f.Board());
    // Presence and support are separate answers: the unsupported board is present as well.
    EXPECT_TRUE(d.present());
    EXPECT_EQ(d.productId(), c.productId);
    EXPECT_EQ(d.serialNumber(), 0x0123456789ABCDEFull);
    EXPECT_EQ(Text(d.targetClass()), c.targetClass);
    EXPECT_EQ(Text(d.modelName()), c.model);
    EXPECT_EQ(Text(d.productIdText()), c.productText);
    EXPECT_EQ(d.one(), 1u);
    EXPECT_TRUE(d.fixedTrue());
    EXPECT_FALSE(d.fixedFalse());
    EXPECT_EQ(d.zero(), 0u);
    EXPECT_EQ(d.capacity(), c.capacity);
    EXPECT_EQ(d.supported(), c.supported);
    EXPECT_TRUE(d.secondTrue());
    EXPECT_EQ(d.four(), 4u);
    // The word set through the description is read back through the board object, which shows that
    // the two share it.
    d.boardWord(0xA5A5A5A5);
    std::uint32_t word = 0;
    FakeRequest r(IRP_MJ_DEVICE_CONTROL);
    tRequest request = MakeRequest(r.irp);
    tStatus status;
    f.Board().getBoardWord(request, &word, status);
    EXPECT_EQ(word, 0xA5A5A5A5u);
  }
}

TEST(BoardDescriptionTest, TheSerialNumberReadsAllOnesAfterAStartThatCouldNotReadIt) {
  emu::tBoardOptions o;
  o.serialNumber.reset();
  BoardOf f(o);
  // This start fails for want of the serial capability, but Add has already succeeded, so there is
  // a board object to describe.
  f.AddAndStart();
  EXPECT_EQ(tBoardDescription(&f.Board()).serialNumber(), ~std::uint64_t{0});
}

TEST(PciDeviceInfoTest, LocationRangesAndAccessors) {
  BoardOf f;
  ASSERT_EQ(f.AddAndStart(), kNtSuccess);
  tAllocator& allocator = f.driver.kit->allocator();
  tPciDeviceInfo info(&f.Board(), allocator);
  EXPECT_EQ(info.vendor(), 0x1093);
  EXPECT_EQ(info.busNumber(), 3);
  EXPECT_EQ(info.deviceNumber(), 12);
  EXPECT_EQ(info.functionNumber(), 1);
  EXPECT_TRUE(info.pciExpress());
  EXPECT_EQ(info.interruptLevel(), 11);
  ASSERT_EQ(info.memoryRangeCount(), 1);
  EXPECT_TRUE(info.fixedTrue());
  tStatus status;
  EXPECT_EQ(info.memoryRangeAddress(0, status), emu::tEmulatedBoard::kBar0Address);
  EXPECT_EQ(info.memoryRangeLength(0, status), emu::tEmulatedBoard::kBar0Length);
  EXPECT_EQ(status.code, 0);
  // The baseline is taken after the start because the board's own accessor is already live. Later
  // checks compare with this count and not with zero.
  const int live = allocator.live();
  auto accessor = info.createAccessor(0, status);
  ASSERT_TRUE(accessor);
  accessor->write32(0x3000, 0x1234, status);
  // Reading the emulated BAR directly proves that the accessor's write reached the board at the
  // same offset.
  EXPECT_EQ(f.board.readBar0(0x3000, 4), 0x1234u);
  info.deleteAccessor(std::move(accessor));
  info.deleteAccessor({nullptr, {&allocator}});  // none is ignored
  EXPECT_EQ(allocator.live(), live);

  // An index at or above the count, a failed status and a failed allocation.
  tStatus badAddress, badLength, badAccessor;
  EXPECT_EQ(info.memoryRangeAddress(1, badAddress), 0u);
  EXPECT_EQ(info.memoryRangeLength(1, badLength), 0u);
  EXPECT_FALSE(info.createAccessor(1, badAccessor));
  for (const tStatus* bad : {&badAddress, &badLength, &badAccessor}) EXPECT_EQ(bad->code, kStatusInvalidParameter);
  // The count of allocations made is compared here, since an allocation freed again at once would
  // leave the live count unchanged.
  const int made = allocator.made();
  tStatus failed(kStatusDeviceNotReady);
  EXPECT_FALSE(info.createAccessor(0, failed));
  EXPECT_EQ(allocator.made(), made) << "nothing allocated under a failed status";
  // The status that came in is kept and not replaced by a new error.
  EXPECT_EQ(failed.code, kStatusDeviceNotReady);
  allocator.failAllocation(1);
  tStatus good;
  EXPECT_FALSE(info.createAccessor(0, good));
  EXPECT_EQ(good.code, kStatusMemoryFull);
  EXPECT_EQ(allocator.live(), live);
}

class BoardManagerTest : public ::testing::Test {
protected:
  // The writes to board-window registers the manager made (the start's own left out).
  static Writes ManagerWrites(BoardOf& f, std::size_t from) {
    // One copy supplies both iterators, so they belong to the same container. The caller notes the
    // size beforehand as from, which must not exceed the present size.
    const auto all = f.board.writes();
    return Writes(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  }
};

TEST_F(BoardManagerTest, InitialisingWithAndWithoutADesignInTheFpgaAndWithAnStc3ThatNeverConfigures) {
  // The writes of the post-download hook in order: twice a word to 0x68C followed by a command to
  // 0x688, then IO port 2 on. The two commands are the words checked in ConfigurationBusTest.
  const Writes bus = {{0x68C, 0x03010070}, {0x688, 0x08000201}, {0x68C, 2}, {0x688, 0x0C000201}, {kIoPort2Register, 1}};
  struct Case {
    bool design, stc3;
    std::int32_t code;
  } cases[] = {{false, true, 0}, {true, true, 0}, {false, false, kStatusHardwareFault}};
  for (const auto& c : cases) {
    // The label reads as two digits: 11 is a design with a configuring STC3, 1 is the STC3 alone
    // and 0 is neither.
    SCOPED_TRACE(c.design * 10 + c.stc3);
    emu::tBoardOptions o;
    o.fpgaHasDesign = c.design;
    o.stc3Configures = c.stc3;
    BoardOf f(o);
    ASSERT_EQ(f.AddAndStart(), kNtSuccess);
    tStatus status;
    tRioChBoardManagerRiziVudovurer manager(f.Board(), status);
    // Taken after the manager is constructed, so that what follows is the work of initialise
    // alone.
    const std::size_t from = f.board.writes().size();
    manager.initialise(status);
    EXPECT_EQ(status.code, c.code);
    Writes expected;
    // On a hardware fault the expected list stays empty: initialise must stop before its first
    // write. Otherwise there are three writes without a design and eight with one.
    if (c.code == 0) {
      expected.push_back({0xA4, 0x8000C000});
      // The post-download hook runs once, before the bits of 0x500 and 0x504 change.
      if (c.design) expected.insert(expected.end(), bus.begin(), bus.end());
      expected.push_back({0x500, 0});
      expected.push_back({0x504, 0x40});
    }
    EXPECT_EQ(ManagerWrites(f, from), expected);
  }
}

TEST_F(BoardManagerTest, DownloadHooksSignatureReadsAndRegisterLayout) {
  emu::tBoardOptions o;
  o.fpgaHasDesign = true;
  BoardOf f(o);
  ASSERT_EQ(f.AddAndStart(), kNtSuccess);
  tStatus status;
  tRioChBoardManagerRiziVudovurer manager(f.Board(), status);
  // The offset is the signature register of the layout checked below: 0x7FF4 + 0x18000 = 0x1FFF4.
  const std::uint32_t signature = kFpgaWindowOffset + 0x1FFF4;
  manager.signatureReads(status);
  EXPECT_EQ(f.board.readsOf(signature), 4);
  // The pre-download check on a programmed FPGA: the signature reads, then IO port 2 off.
  const std::size_t from = f.board.writes().size();
  manager.preDownloadCheck(status);
  // The read counter is cumulative, so 8 means four further reads by the pre-download check.
  EXPECT_EQ(f.board.readsOf(signature), 8);
  EXPECT_EQ(ManagerWrites(f, from), (Writes{{kIoPort2Register, 0}}));
  manager.selectWindow(0x1FF, 0x25, status);
  // Starting at from + 1 skips the IO port 2 write already checked above.
  EXPECT_EQ(ManagerWrites(f, from + 1), (Writes{{0xC0, 0x185}, {0xE0, 0}}));
  EXPECT_EQ(status.code, 0);

  const tRegisterLayout& layout = manager.registerLayout();
  EXPECT_EQ(layout.first(), 0u);
  EXPECT_EQ(layout.resetRegister(), 0x7FFCu + 0x18000);
  EXPECT_EQ(layout.third(), 32u);
  EXPECT_EQ(layout.controlRegister(), 0x7FF8u + 0x18000);
  EXPECT_EQ(layout.signatureRegister(), 0x7FF4u + 0x18000);
  EXPECT_EQ(layout.interruptEnableRegister(), 0x7FE4u + 0x18000);
  EXPECT_EQ(manager.fpgaRegisterWindow(status), manager.fpgaRegisterWindow(status));
  tStatus failed(-1);
  EXPECT_EQ(manager.boardRegisterWindow(failed), nullptr);
  // This FPGA does hold a design, so the false answer comes from the failed status.
  EXPECT_FALSE(manager.fpgaProgrammed(failed));
}

// The command number sits from bit 24 up and the low bit is set in all three words. For command 8
// with a 2 in the second field: 8 << 24 | 2 << 8 | 1 = 0x08000201.
TEST(ConfigurationBusTest, CommandWordsOfTheIoPort2SetUp) {
  EXPECT_EQ(ConfigurationBusCommandWord(8, {0, 2, 0, 0, 0}), 0x08000201u);
  EXPECT_EQ(ConfigurationBusCommandWord(12, {0, 2, 0, 0, 0}), 0x0C000201u);
  // Sets fields the words above leave at zero. The shifts put ones at bits 24, 20, 17 and 0, which
  // gives 0x01120001.
  EXPECT_EQ(ConfigurationBusCommandWord(1, {1, 0, 0, 0, 1}), ((((1u << 4 | 1) << 3 | 1) << 9) << 8) | 1);
}

}  // namespace
}  // namespace orbel::korvex::test
