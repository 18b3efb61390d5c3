// The board object's start on the emulated board: registers, serial number, geographic address,
// the published properties, and the open contexts that need a started board.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace orbel::korvex::test {
namespace {

using namespace rio;

// A property record reduced to plain text, so that a whole list can be compared in one
// expectation. The defaulted comparison covers the kind too, so a right value published under a
// wrong kind still fails.
struct Published {
  std::string name;
  std::uint32_t kind;
  std::string value;  // a number in decimal, a text as it is, "(null)" for no text
  bool operator==(const Published&) const = default;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the entries of a
  // mismatch readably.
  friend void PrintTo(const Published& p, std::ostream* os) { *os << p.name << " " << p.kind << " " << p.value; }
};

// Walks the board's array of record pointers up to its null terminator. The result keeps the
// board's order, which callers rely on when they index it or compare it as a list.
std::vector<Published> PropertiesOf(tDevicePci& board) {
  std::vector<Published> out;
  for (tPropertyRecord* const* p = board.getProperties(); *p; ++p) {
    const tPropertyRecord& r = **p;
    // The kind decides which member is read: number for kPropertyU32, text for any other. A null
    // text has to be replaced here, because building a std::string from a null pointer is
    // undefined.
    out.push_back({r.name, r.kind,
                   r.kind == kPropertyU32 ? std::to_string(r.number) : r.text ? std::string(r.text) : "(null)"});
  }
  // The terminator and the board's own count must describe the same list, so a property added to
  // one without the other fails in each test that calls this.
  EXPECT_EQ(out.size(), board.propertyCount());
  return out;
}

TEST(BoardStartTest, RegistersPropertiesAndReadyStateOfAGoodStart) {
  BoardOf f;
  ASSERT_EQ(f.AddAndStart(), kNtSuccess);
  const auto writes = f.board.writes();
  ASSERT_GE(writes.size(), 3u);
  // The writes are compared by position, so the order of the start's register accesses is checked
  // as well as the values. An extra write among them shifts the indices used further down.
  EXPECT_EQ((std::vector<std::pair<std::uint32_t, std::uint32_t>>(writes.begin(), writes.begin() + 3)),
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x444, 1}, {0xFF00, 0xC0000297}, {0x100, 0x00080092}}));
  // The geographic address is read through its window, which is then set back to window 4.
  EXPECT_EQ(writes[3], (std::pair<std::uint32_t, std::uint32_t>{kWindowSelectRegister, 2}));
  EXPECT_EQ(writes[4], (std::pair<std::uint32_t, std::uint32_t>{kWindowSelectRegister, 4}));
  // The start configuration of network target 1.
  EXPECT_EQ(writes[5], (std::pair<std::uint32_t, std::uint32_t>{kNetworkConfigurationBase + 0x10, 0x20000001}));
  EXPECT_EQ(writes[6], (std::pair<std::uint32_t, std::uint32_t>{kNetworkConfigurationBase + 0x14, 0x00000200}));

  // Order matters here as well. The serial number is published as hexadecimal text without leading
  // zeros: 0x0123456789ABCDEF becomes the 15 digits below.
  EXPECT_EQ(PropertiesOf(f.Board()), (std::vector<Published>{{"pxiGeographicAddress", 0x33, "11"},
                                                            {"serialNumber", 0x55, "123456789ABCDEF"},
                                                            {"manufacturerName", 0x55, "National Instruments"},
                                                            {"modelName", 0x55, "ZEL DEVo-Z7312"},
                                                            {"moduleRevision", 0x33, "3"},
                                                            {"oldestCompatibleModuleRevision", 0x33, "1"}}));
  EXPECT_EQ(f.Board().readyState(), tReadyState::Ready);
  EXPECT_TRUE(f.Board().enumerationPending());
  // The call to the physical device is the last thing logged, so the invalidation looked up below
  // came before it.
  EXPECT_EQ(f.platform.log().back(), "IofCallDriver " + f.physical->name);
  const auto log = f.platform.log();
  EXPECT_NE(std::find(log.begin(), log.end(), "IoInvalidateDeviceRelations 0"), log.end());
}

// Each case places an address in the emulated capability by window, width and shift, and expects
// it back in decimal as the first property. In the last case the board holds 5 but 31 is
// published, which is five one bits.
TEST(BoardStartTest, TheGeographicAddressFollowsTheCapabilitysWindowWidthAndShift) {
  struct Case {
    std::uint32_t window, width, shift, address;
    std::string published;
  } cases[] = {
      {2, 1, 3, 11, "11"}, {5, 2, 9, 29, "29"}, {7, 3, 20, 17, "17"}, {3, 0, 27, 31, "31"},
      {0, 2, 3, 5, "31"},  // window 0: nothing is read and all ones remain
  };
  for (const auto& c : cases) {
    emu::tBoardOptions o;
    o.geographicWindow = c.window;
    o.geographicWidth = c.width;
    o.geographicShift = c.shift;
    o.geographicAddress = c.address;
    BoardOf f(o);
    ASSERT_EQ(f.AddAndStart(), kNtSuccess);
    const auto props = PropertiesOf(f.Board());
    ASSERT_FALSE(props.empty());
    EXPECT_EQ(props[0], (Published{"pxiGeographicAddress", 0x33, c.published})) << c.window << " " << c.width;
    // Window 4 must be selected again after the start whichever window held the address, and also
    // when no window was read.
    EXPECT_EQ(f.board.selectedWindow(), 4u);
  }
}

// A change in either the device or the subsystem part of the hardware id leaves the model name
// null, yet the start succeeds and the other properties are still published.
TEST(BoardStartTest, OtherIdentitiesZeroSerialAndAMissingGeographicCapability) {
  struct Case {
    const char* what;
    std::string hardwareId;
    std::optional<std::uint64_t> serial;
    bool geographic;
    std::vector<std::string> names;
    std::string serialText, model;
  } cases[] = {
      {"other device", "PCI\\VEN_1093&DEV_C4C5&SUBSYS_7A361093&REV_01", 0x10, true, {}, "10", "(null)"},
      {"other subsystem", "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A371093&REV_01", 0x10, true, {}, "10", "(null)"},
      {"serial zero", "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_01", 0, true, {}, "0", "ZEL DEVo-Z7312"},
      {"no geographic address", "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_01", 0xFFFFFFFFFull, false,
       {"serialNumber", "manufacturerName", "modelName", "moduleRevision", "oldestCompatibleModuleRevision"},
       "FFFFFFFFF", "ZEL DEVo-Z7312"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emu::tBoardOptions o;
    o.hardwareId = c.hardwareId;
    // An optional holding 0 is a present capability with serial number zero, which starts normally
    // and publishes "0". Taking the capability away needs reset(), as the next test does.
    o.serialNumber = c.serial;
    o.geographicCapability = c.geographic;
    BoardOf f(o);
    ASSERT_EQ(f.AddAndStart(), kNtSuccess);
    const auto props = PropertiesOf(f.Board());
    std::vector<std::string> names;
    std::string serial, model;
    for (const auto& p : props) {
      names.push_back(p.name);
      if (p.name == "serialNumber") serial = p.value;
      if (p.name == "modelName") model = p.value;
    }
    EXPECT_EQ(names.size(), c.geographic ? 6u : 5u);
    // An empty list of names in a case means that the count above is the whole check. With the
    // geographic capability there are six properties, without it five.
    if (!c.names.empty()) {
      EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(serial, c.serialText);
    EXPECT_EQ(model, c.model);
    EXPECT_EQ(f.Board().readyState(), tReadyState::Ready);
  }
}

TEST(BoardStartTest, WithoutTheSerialCapabilityTheStartFailsAndTheBoardNeverBecomesReady) {
  emu::tBoardOptions o;
  o.serialNumber.reset();
  BoardOf f(o);
  EXPECT_EQ(f.AddAndStart(), kNtNoSuchDevice);
  EXPECT_EQ(f.Board().readyState(), tReadyState::NotReady);
  EXPECT_FALSE(f.Board().enumerationPending());
  // All ones is what the serial number holds when it could not be read, and it is published below
  // as sixteen F digits.
  EXPECT_EQ(f.Board().serialNumber(), ~std::uint64_t{0});
  // The geographic read runs under a copy of the failed status, so nothing is read or listed.
  const auto props = PropertiesOf(f.Board());
  ASSERT_EQ(props.size(), 5u);
  EXPECT_EQ(props[0], (Published{"serialNumber", 0x55, "FFFFFFFFFFFFFFFF"}));
  const auto log = f.platform.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "IoInvalidateDeviceRelations 0"), log.end());
  FakeRequest open(IRP_MJ_CREATE);
  // The refused open must also leave the file object without a context.
  EXPECT_EQ(f.Send(open), kNtUnsuccessful);
  EXPECT_EQ(open.file.fsContext, nullptr);
}

TEST(BoardOpenTest, AnOpenNeedsABoardOfAndEachOpenGetsItsOwnContext) {
  BoardOf f;
  ASSERT_EQ(f.Add(), kNtSuccess);
  FakeRequest early(IRP_MJ_CREATE);
  tRequest request = MakeRequest(early.irp);
  tStatus guard;
  // Called directly, openContext reports the board's own status code in the guard. The same
  // request sent through the dispatch table below yields an NT status instead.
  EXPECT_EQ(f.Board().openContext(request, nullptr, guard), nullptr);
  EXPECT_EQ(guard.code, kStatusDeviceNotReady);
  EXPECT_EQ(f.Send(early), kNtUnsuccessful);  // -52022, which the table does not list
  EXPECT_EQ(early.file.fsContext, nullptr);
  // The count covers both uses of this IRP. Windows treats completing an IRP twice as a fatal
  // error, so one completion in total is the rule.
  EXPECT_EQ(early.irp.completions, 1);

  ASSERT_EQ(f.Start(), kNtSuccess);
  FakeRequest a(IRP_MJ_CREATE), b(IRP_MJ_CREATE);
  EXPECT_EQ(f.Send(a), kNtSuccess);
  EXPECT_EQ(f.Send(b), kNtSuccess);
  ASSERT_NE(a.file.fsContext, nullptr);
  EXPECT_NE(a.file.fsContext, b.file.fsContext);
  EXPECT_EQ(f.Board().openContexts(), 2);
  // Two contexts are still open at this point, so a finished open does not go on counting as a
  // user of the guard.
  EXPECT_EQ(f.Board().guardUsers(), 0);
  FakeRequest closeA(IRP_MJ_CLOSE);
  // Every FakeRequest has a file object of its own, so the context of the open must be carried
  // over for the close to act on it.
  closeA.file.fsContext = a.file.fsContext;
  EXPECT_EQ(f.Send(closeA), kNtSuccess);
  EXPECT_EQ(f.Board().openContexts(), 1);

  // Stopped, the board is not ready again; a start makes it so once more.
  EXPECT_EQ(f.Send(FakeRequest(IRP_MJ_PNP, IRP_MN_STOP_DEVICE)), kNtSuccess);
  EXPECT_FALSE(f.Board().hasRegisterAccessor());
  FakeRequest stopped(IRP_MJ_CREATE);
  EXPECT_EQ(f.Send(stopped), kNtUnsuccessful);
  ASSERT_EQ(f.Start(), kNtSuccess);
  EXPECT_EQ(f.Send(FakeRequest(IRP_MJ_CREATE)), kNtSuccess);
}

TEST(BoardAllocationTest, AFaultAtEachAllocationLeavesNoLeakAndAFailedStatus) {
  // Allocations of a start and one open: the register accessor, the context, its event and mutex.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    BoardOf f;
    ASSERT_EQ(f.Add(), kNtSuccess);
    tAllocator& allocator = f.driver.kit->allocator();
    // Armed after Add, so counting begins with the start. With n = 3 the accessor and the context
    // are allocated and the event fails, so the open has to give the context back.
    allocator.failAllocation(n);
    const NtStatus started = f.Start();
    FakeRequest open(IRP_MJ_CREATE);
    const NtStatus opened = f.Send(open);
    if (n == 1) {
      EXPECT_EQ(started, kNtNoMemory);
      EXPECT_FALSE(f.Board().hasRegisterAccessor());
    } else {
      EXPECT_EQ(started, kNtSuccess);
      EXPECT_EQ(opened, kNtNoMemory);
      EXPECT_EQ(open.file.fsContext, nullptr);
      EXPECT_EQ(f.Board().openContexts(), 0);
    }
    // For n from 2 to 4 the failed open must release whatever it had allocated, which brings the
    // count back to the single accessor.
    EXPECT_EQ(allocator.live(), n == 1 ? 0 : 1) << "only the register accessor of a good start lives";
    // The stop is sent after a failed start too, where there is no accessor to release, and the
    // count must still end at zero.
    f.Send(FakeRequest(IRP_MJ_PNP, IRP_MN_STOP_DEVICE));
    EXPECT_EQ(allocator.live(), 0);
  }
}

}  // namespace
}  // namespace orbel::korvex::test
