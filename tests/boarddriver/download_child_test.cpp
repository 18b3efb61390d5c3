// The download attributes, the FPGA child made once per start with its parent, and the parent's
// interface directory.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace orbel::korvex::test {
namespace {

using namespace rio;

// Brings an emulated board up to the point where it has its FPGA child, then checks the objects
// behind that child. Add, Start and Enumerate must run in this order, and the child is there only
// after the last one. From the child the tests reach its parent, whose lookup hands out interfaces
// by identifier and whose download manager takes attributes by name. The board's recorded writes
// and downloads add up over a test, so a count taken before a step is compared with the one after
// it. The last two tests build their own boards, for a different subsystem and for failing
// allocations.
class FpgaChildTest : public BoardFixture {
protected:
  explicit FpgaChildTest(emu::tBoardOptions o = {}) : BoardFixture(std::move(o)) {}
  void SetUp() override {
    ASSERT_EQ(Add(), kNtSuccess);
    ASSERT_EQ(Start(), kNtSuccess);
    Enumerate();
    // Parent and Download follow this pointer without a check. A fatal failure in SetUp keeps the
    // test body from running, so they are never called on a missing child.
    ASSERT_NE(Board().childObject(), nullptr);
  }
  tFpgaParent& Parent() { return *Board().childObject()->parent(); }
  tFpgaDownloadManagerRizi& Download() { return *Parent().downloadManager(); }
};

TEST_F(FpgaChildTest, OneChildPerBoardWithItsRecordAndDescription) {
  tFpgaChildDevice* child = Board().childObject();
  // The locator packs bus 3, device 12 and function 1 into one word: 0x30000 | 0xC00 | 1 =
  // 0x30C01.
  EXPECT_EQ(child->record().locator, (3u << 16) | (12u << 8) | 1u);
  EXPECT_EQ(child->record().tag, 0x2072696Fu);
  EXPECT_EQ(child->record().className, "fpga");
  tChildDescription d;
  child->describe(d);
  EXPECT_EQ(d.identifier, u"{5E9419D9-6DDE-45BD-81E3-03EB116C8AD5}\\VEN_1093&DEV_0001");
  EXPECT_EQ(d.description, u"NI-RIO Fpga Device");
  EXPECT_EQ(GuidText(d.interfaceId), "{5E9419D9-6DDE-45BD-81E3-03EB116C8AD5}");
  EXPECT_EQ(d.values, (std::array<std::uint32_t, 3>{0x12345, 0, 0}));
  EXPECT_EQ(d.kitFlags, (std::array<std::uint8_t, 3>{1, 1, 0}));
  EXPECT_EQ(ExtensionOf(child->device()).isChild, 1);
  EXPECT_EQ(Parent().fixedValue(), 1u);

  const std::size_t devices = platform.deviceCount();
  Enumerate();
  EXPECT_EQ(platform.deviceCount(), devices) << "a second enumeration makes no second child";
  // A start lets enumeration make a child again, but not while one exists. The pointer comparison
  // below shows that the old child was kept, not replaced by a new one.
  ASSERT_EQ(Start(), kNtSuccess);
  Enumerate();
  EXPECT_EQ(platform.deviceCount(), devices) << "nor does a second start while the child exists";
  EXPECT_EQ(Board().childObject(), child);
}

TEST_F(FpgaChildTest, TheDirectoryAnswersEachIdentifierAndRefusesAnyOther) {
  namespace g = interface_id;
  tStatus status;
  EXPECT_EQ(Parent().lookup(g::kBoardManager, status), Parent().boardManager());
  EXPECT_EQ(Parent().lookup(g::kRegisterLayout, status),
            static_cast<void*>(&Parent().boardManager()->registerLayout()));
  EXPECT_NE(Parent().lookup(g::kFifoManager, status), nullptr);
  // Two identifiers lead to one FIFO manager, so callers using either of them share the same
  // object.
  EXPECT_EQ(Parent().lookup(g::kFifoManager, status), Parent().lookup(g::kFifoManager2, status));
  EXPECT_NE(Parent().lookup(g::kInterruptManager, status), nullptr);
  EXPECT_EQ(Parent().lookup(g::kDeviceInfo, status), &Parent().deviceInfo());
  EXPECT_EQ(Parent().lookup(g::kDownloadAttributes, status),
            static_cast<void*>(&Parent().downloadManager()->attributeInterface()));
  EXPECT_EQ(Parent().lookup(g::kBoardDescription, status), &Parent().description());
  EXPECT_EQ(Parent().lookup(g::kBoardDescription2, status), &Parent().description());
  EXPECT_EQ(status.code, 0);
  for (tGuid id : {g::kBoardManager, g::kDeviceInfo, g::kBoardDescription2}) {
    // Flips one bit in the last byte, so a comparison that looked at only part of the identifier
    // would wrongly find a match.
    id.data4[7] ^= 1;
    tStatus other;
    EXPECT_EQ(Parent().lookup(id, other), nullptr);
    EXPECT_EQ(other.code, kStatusFeatureNotSupported);
    EXPECT_EQ(other.line, 162);
  }
  // A status that has already failed stops the lookup, even for a known identifier, and the
  // earlier code stays in place.
  tStatus failed(-1);
  EXPECT_EQ(Parent().lookup(g::kBoardManager, failed), nullptr);
  EXPECT_EQ(failed.code, -1);
}

TEST_F(FpgaChildTest, TheBitfileReachesTheSinkBetweenTheHooksAndOtherAttributesAreRefused) {
  const std::vector<std::uint8_t> bits = {1, 2, 3, 4, 5, 6, 7, 8};
  // Starting the board has already recorded writes, so the comparison begins at this position.
  const std::size_t from = board.writes().size();
  tStatus status;
  Download().setAttribute("fpga/bitfile", bits.data(), bits.size(), status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(board.bitstream(), bits);
  EXPECT_EQ(board.downloads(), 1);
  // No design before: no pre-download hook; a design after: the post-download hook.
  const auto all = board.writes();
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> after(all.begin() + static_cast<std::ptrdiff_t>(from),
                                                                   all.end());
  // The sequence is compared as a whole, so order counts: IO port 2 is switched on last, after the
  // writes that surround the transfer.
  EXPECT_EQ(after, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                       {0x68C, 0x03010070}, {0x688, 0x08000201}, {0x68C, 2}, {0x688, 0x0C000201}, {kIoPort2Register, 1}}));
  // A second download: the pre-download hook first (four signature reads, IO port 2 off).
  const int reads = board.readsOf(kFpgaWindowOffset + 0x1FFF4);
  const std::size_t second = board.writes().size();
  Download().setAttribute("fpga/bitfile", bits.data(), bits.size(), status);
  EXPECT_EQ(board.readsOf(kFpgaWindowOffset + 0x1FFF4), reads + 4);
  // The first write of the second download turns port 2 off, so it is not left on while the design
  // is being replaced.
  EXPECT_EQ(board.writes()[second], (std::pair<std::uint32_t, std::uint32_t>{kIoPort2Register, 0}));
  EXPECT_EQ(board.downloads(), 2);

  const std::uint8_t one = 1, two[2] = {1, 2};
  struct Case {
    const char* name;
    const void* data;
    std::size_t size;
    std::int32_t code;
    int line;
  } cases[] = {
      {"FPGA/bitfile", bits.data(), bits.size(), kStatusFeatureNotSupported, 109},
      {"fpga/Bitfile", bits.data(), bits.size(), kStatusFeatureNotSupported, 109},
      {"flash/bitfile", bits.data(), bits.size(), kStatusFeatureNotSupported, 149},
      {"flash/autoLoad", &one, 1, kStatusFeatureNotSupported, 203},
      {"flash/autoLoad", two, 2, kStatusInvalidParameter, 101},
      {"flash/autoLoad", nullptr, 1, kStatusInvalidParameter, 101},
      {"fpga/bitfile", bits.data(), 0, kStatusInvalidParameter, 0},  // an empty bitstream
  };
  for (const auto& c : cases) {
    tStatus s;
    Download().setAttribute(c.name, c.data, c.size, s);
    EXPECT_EQ(s.code, c.code) << c.name << " " << c.size;
    // A line of 0 in the table means that the place is not checked.
    if (c.line) {
      EXPECT_EQ(s.line, c.line) << c.name;
    }
  }
  // None of the refused rows, the empty bitstream included, started a download.
  EXPECT_EQ(board.downloads(), 2);
}

TEST_F(FpgaChildTest, GettingAttributes) {
  std::uint8_t byte = 0;
  std::size_t size = 0;
  tStatus autoLoad;
  Download().getAttribute("flash/autoLoad", &byte, 1, &size, autoLoad);
  // The byte and its size are filled in even though the call reports an unsupported feature, so
  // these outputs alone do not show success.
  EXPECT_EQ(byte, 0xFF);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(autoLoad.code, kStatusFeatureNotSupported);
  EXPECT_EQ(autoLoad.line, 232);
  // The buffer must be exactly one byte for flash/autoLoad: four bytes are refused, although the
  // value would fit.
  struct Case {
    const char* name;
    bool buffer, sizeOut;
    std::size_t bufferSize;
    std::int32_t code;
    int line;
  } cases[] = {
      {"flash/autoLoad", true, false, 1, kStatusInvalidParameter, 121},
      {"flash/autoLoad", false, true, 1, kStatusInvalidParameter, 121},
      {"flash/autoLoad", true, true, 4, kStatusInvalidParameter, 129},
      {"fpga/bitfile", true, true, 1, kStatusFeatureNotSupported, 137},
  };
  for (const auto& c : cases) {
    // The marks 7 and 9 would change if a refused call wrote to either output.
    std::uint8_t b = 7;
    std::size_t n = 9;
    tStatus s;
    Download().getAttribute(c.name, c.buffer ? &b : nullptr, c.bufferSize, c.sizeOut ? &n : nullptr, s);
    EXPECT_EQ(s.code, c.code) << c.name;
    EXPECT_EQ(s.line, c.line) << c.name;
    EXPECT_EQ(b, 7) << "nothing written";
    EXPECT_EQ(n, 9u);
  }
}

TEST(FpgaChildOtherBoardTest, AnotherSubsystemGetsNoChildAndNoComponents) {
  emu::tBoardOptions o;
  // Differs from the supported board only in the subsystem, 7A37 in place of 7A36. The board
  // itself still adds and starts.
  o.hardwareId = "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A371093&REV_01";
  BoardOf f(o);
  ASSERT_EQ(f.AddAndStart(), kNtSuccess);
  const std::size_t devices = f.platform.deviceCount();
  f.Enumerate();
  EXPECT_EQ(f.Board().childObject(), nullptr);
  EXPECT_EQ(f.platform.deviceCount(), devices);
  tStatus status;
  // Built directly, because enumeration makes no parent for this board. The constructor reports
  // the refusal through the status and leaves an object without components.
  tFpgaParent parent(f.Board(), f.driver.kit->allocator(), status);
  EXPECT_EQ(status.code, kStatusInvalidParameter);
  EXPECT_EQ(status.line, 206);
  EXPECT_EQ(parent.boardManager(), nullptr);
  tStatus lookup;
  EXPECT_EQ(parent.lookup(interface_id::kRegisterLayout, lookup), nullptr);
  EXPECT_EQ(parent.lookup(interface_id::kDownloadAttributes, lookup), nullptr);
  // A missing component gives a null pointer but no failure, so a caller of lookup has to check
  // the pointer as well as the status.
  EXPECT_EQ(lookup.code, 0);
  EXPECT_EQ(f.driver.kit->allocator().live(), 1) << "only the start's register accessor";
}

TEST(FpgaChildAllocationTest, AFaultAtEachAllocationOfTheEnumerationLeavesNoLeakAndNoChild) {
  // The parent, its board manager, interrupt manager, download manager and FIFO manager.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    BoardOf f;
    ASSERT_EQ(f.AddAndStart(), kNtSuccess);
    tAllocator& allocator = f.driver.kit->allocator();
    // Taken after the start, so whatever the start itself holds is not mistaken for a leak.
    const int live = allocator.live();
    allocator.failAllocation(n);
    f.Enumerate();
    EXPECT_EQ(f.Board().childObject(), nullptr);
    // With n = 5 the first four objects exist when the last allocation fails, and all four must be
    // freed again.
    EXPECT_EQ(allocator.live(), live);
    // The next start may try again.
    ASSERT_EQ(f.Start(), kNtSuccess);
    f.Enumerate();
    EXPECT_NE(f.Board().childObject(), nullptr);
  }
}

}  // namespace
}  // namespace orbel::korvex::test
