// The board's device interface: the four methods on a started emulated board, their size and
// argument checks, the caller's status passed back, and block transfers of two threads at once.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "board_fixture.h"

namespace orbel::korvex::test {
namespace {

using namespace rio;

// Calls the four methods of the board's device interface with hand-built byte buffers and checks
// the bytes that come back. Words lays values down low byte first to form inputs and expected
// outputs, and Call passes them to methodCall. Failures travel on two separate ways: a wrong size
// or an unknown method fails the kit's status and returns no bytes, while a failed operation
// leaves that status at 0 and puts its code in the last word of the output. Block methods receive
// the address of a caller's buffer, which must be made known to the platform first.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> b;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  return b;
}

// The status code is the last word of each method's output, so this works for four and for eight
// bytes. The output must hold at least four bytes, so a call that returned nothing must not be
// passed in.
std::int32_t Code(const std::vector<std::uint8_t>& out) {
  std::uint32_t v = 0;
  std::memcpy(&v, out.data() + out.size() - 4, 4);
  return static_cast<std::int32_t>(v);
}

// The input of a block method: space, offset, the 64-bit buffer address, size, status code.
std::vector<std::uint8_t> BlockInput(std::uint32_t space, std::uint32_t offset, const void* buffer, std::uint32_t size,
                                     std::int32_t code = 0) {
  // The address travels as two words, low half first: 0x00007F1234567890 becomes 0x34567890 and
  // 0x00007F12. The six words make up the 24 bytes the block methods insist on.
  const auto address = reinterpret_cast<std::uint64_t>(buffer);
  return Words({space, offset, static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32), size,
                static_cast<std::uint32_t>(code)});
}

class InterfaceMethodsTest : public BoardFixture {
protected:
  void SetUp() override {
    ASSERT_EQ(Add(), kNtSuccess);
    ASSERT_EQ(Start(), kNtSuccess);
  }
  // Calls a method with an output of outSize bytes; the output's bytes, or empty when none came.
  std::vector<std::uint8_t> Call(std::uint32_t method, const std::vector<std::uint8_t>& in, std::uint32_t outSize,
                                 tStatus& kit) {
    // Filled with 0xEE so that a byte the method claims to return but never wrote does not pass
    // for a zero.
    std::vector<std::uint8_t> out(outSize, 0xEE);
    tRequest request = MakeRequest(open.irp);
    const std::uint32_t n = Board().deviceInterface().methodCall(request, method, in.data(),
                                                                 static_cast<std::uint32_t>(in.size()), out.data(),
                                                                 outSize, kit);
    // Keeps just the bytes the method reported, so a refused call yields an empty vector.
    out.resize(n);
    return out;
  }
  // For calls that are well formed: the kit's status must stay clean even when the operation
  // itself fails and says so in the output.
  std::vector<std::uint8_t> Call(std::uint32_t method, const std::vector<std::uint8_t>& in, std::uint32_t outSize) {
    tStatus kit;
    auto out = Call(method, in, outSize, kit);
    EXPECT_EQ(kit.code, 0);
    return out;
  }
  FakeRequest open{IRP_MJ_CREATE};
};

TEST_F(InterfaceMethodsTest, TheInterfaceIsRegisteredWithItsClassAndIndex) {
  tInterface* const* list = Board().getInterfaces();
  // The list ends with a null entry. The first one is asserted because the lines below dereference
  // it.
  ASSERT_NE(list[0], nullptr);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(GuidText(list[0]->interfaceClass()), "{B7D2055B-938A-4CA5-8FA3-C7578C85FE12}");
  EXPECT_EQ(list[0]->referenceString, u"0");
  EXPECT_FALSE(list[0]->linkName.empty());
  EXPECT_EQ(list[0]->properties(), nullptr);
}

TEST_F(InterfaceMethodsTest, TheBoardWordIsReadAndSetOnlyByTheDescription) {
  // The 7 sent in the first word is overwritten by the board word, which reads 0xFFFFFFFF until it
  // has been set.
  EXPECT_EQ(Call(kMethodReadBoardWord, Words({7, 0}), 8), Words({0xFFFFFFFF, 0}));
  Board().setBoardWord(0x12345678);
  EXPECT_EQ(Call(kMethodReadBoardWord, Words({7, 0}), 8), Words({0x12345678, 0}));
  // A caller's failed code comes back, with the first field untouched.
  EXPECT_EQ(Call(kMethodReadBoardWord, Words({7, static_cast<std::uint32_t>(-52010)}), 8),
            Words({7, static_cast<std::uint32_t>(-52010)}));
}

TEST_F(InterfaceMethodsTest, ABlockWrittenIsReadBackIntoTheCallersBuffer) {
  std::vector<std::uint8_t> data(300), back(300, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13);
  // The method gets only a number for an address, so each buffer must be registered before the
  // call that uses it.
  platform.addCallerMemory(data.data(), data.size());
  platform.addCallerMemory(back.data(), back.size());
  EXPECT_EQ(Code(Call(kMethodWriteCalEeprom, BlockInput(kCalEepromSpace, 0x1000, data.data(), 300), 4)), 0);
  // Looks into the emulated memory directly. Otherwise a write and a read that were wrong in the
  // same way could cancel out.
  EXPECT_EQ(board.eeprom(0x1000, 300), data);
  EXPECT_EQ(board.finalWrites(), 1);
  EXPECT_EQ(Code(Call(kMethodReadCalEeprom, BlockInput(kCalEepromSpace, 0x1000, back.data(), 300), 4)), 0);
  EXPECT_EQ(back, data);
}

TEST_F(InterfaceMethodsTest, BlockArgumentsAreCheckedInOrderBeforeAnythingMoves) {
  // One byte larger than the window, so the oversized row is refused for its size and not because
  // the buffer is too short.
  std::vector<std::uint8_t> buffer(kBlockWindowSize + 1, 0x5A);
  platform.addCallerMemory(buffer.data(), buffer.size());
  // The end of a block must be computed without wrapping: 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits and
  // would seem to lie inside the window. Starting at the window size minus 4, five bytes end one
  // past it. A failed caller code prevents the transfer, whereas the warning 52011 lets it run and
  // is handed back.
  struct Case {
    const char* what;
    std::uint32_t space, offset, size;
    bool nullBuffer;
    std::int32_t callerCode, result;
  } cases[] = {
      {"whole window", kCalEepromSpace, 0, kBlockWindowSize, false, 0, 0},
      {"one byte over", kCalEepromSpace, 0, kBlockWindowSize + 1, false, 0, kStatusInvalidParameter},
      {"end past the window", kCalEepromSpace, kBlockWindowSize - 4, 5, false, 0, kStatusInvalidParameter},
      {"last byte", kCalEepromSpace, kBlockWindowSize - 1, 1, false, 0, 0},
      {"wrap-around", kCalEepromSpace, 0xFFFFFFF0u, 0x20, false, 0, kStatusInvalidParameter},
      {"offset near 2^32", kCalEepromSpace, 0xFFFFFFFFu, 1, false, 0, kStatusInvalidParameter},
      {"space 0xC40", 0xC40, 0, 4, false, 0, kStatusInvalidParameter},
      {"space 0xC42", 0xC42, 0, 4, false, 0, kStatusInvalidParameter},
      {"size 0", kCalEepromSpace, 0, 0, false, 0, kStatusInvalidParameter},
      {"null buffer", kCalEepromSpace, 0, 4, true, 0, kStatusInvalidParameter},
      {"caller failed", kCalEepromSpace, 0, 4, false, -52010, -52010},
      {"caller warned", kCalEepromSpace, 0, 4, false, 52011, 52011},
  };
  for (std::uint32_t method : {kMethodWriteCalEeprom, kMethodReadCalEeprom}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const int writesBefore = board.finalWrites();
      const auto out =
          Call(method, BlockInput(c.space, c.offset, c.nullBuffer ? nullptr : buffer.data(), c.size, c.callerCode), 4);
      ASSERT_EQ(out.size(), 4u);
      EXPECT_EQ(Code(out), c.result);
      if (method == kMethodWriteCalEeprom) {
        // A result of 0 or a warning means exactly one finished write, and a refusal means none.
        // The count before the call is needed because the rows share one board.
        EXPECT_EQ(board.finalWrites() - writesBefore, c.result >= 0 ? 1 : 0);
      }
    }
  }
  // A buffer the caller did not make known is not followed.
  std::uint8_t stray[8];
  EXPECT_EQ(Code(Call(kMethodReadCalEeprom, BlockInput(kCalEepromSpace, 0, stray, 8), 4)), kStatusInvalidParameter);
}

TEST_F(InterfaceMethodsTest, NetworkTargetsTakeTheBoardsEncodingAndRefuseValuesOutOfRange) {
  // In the first row, word0 0x20100207 starts with the low half of the fourth input word, 0x2010,
  // and ends with the 7 of the second, while word1 ends with 0x30 from the fourth. The target and
  // each selector have one row that is just out of range.
  struct Case {
    std::uint32_t target, selectorA, selectorB, selectorC, selectorD;
    std::int32_t result;
    std::uint32_t word0, word1;  // what target's registers hold afterwards
  } cases[] = {
      {0, 1, 0, 2, 3, 0, 0x20100207, 0x02030230},
      {2, 0, 3, 1, 0, 0, 0x20100007, 0x00010130},
      {3, 0, 0, 0, 0, kStatusInvalidParameter, 0, 0},
      {1, 2, 0, 0, 0, kStatusInvalidParameter, 0, 0},
      {0, 0, 4, 0, 0, kStatusInvalidParameter, 0, 0},
      {0, 0, 0, 4, 0, kStatusInvalidParameter, 0, 0},
      {0, 0, 0, 0, 4, kStatusInvalidParameter, 0, 0},
  };
  for (const auto& c : cases) {
    // Builds a decimal label from the row's values: target 2 with selectors 0, 3, 1, 0 shows up as
    // 20310.
    SCOPED_TRACE(c.target * 10000 + c.selectorA * 1000 + c.selectorB * 100 + c.selectorC * 10 + c.selectorD);
    const auto before = board.writes().size();
    // The upper bits added to the first two words are noise. The expected registers show that only
    // the low byte of each is used.
    const auto in = Words({c.target | 0xAABBCC00u, 7 | 0x11223300u, c.selectorA, 0x40302010u, c.selectorB,
                           c.selectorC, c.selectorD, 0});
    EXPECT_EQ(Code(Call(kMethodConfigureNetwork, in, 4)), c.result);
    const auto writes = board.writes();
    if (c.result != 0) {
      // The arguments are all checked before the first register write, so a refused configuration
      // changes nothing.
      EXPECT_EQ(writes.size(), before);
      continue;
    }
    ASSERT_EQ(writes.size(), before + 2);
    // Each target has its own registers 0x10 apart, so target 2 is written at the base plus 0x20.
    EXPECT_EQ(writes[before], (std::pair<std::uint32_t, std::uint32_t>{kNetworkConfigurationBase + 0x10 * c.target,
                                                                         c.word0}));
    EXPECT_EQ(writes[before + 1].second, c.word1);
  }
}

TEST_F(InterfaceMethodsTest, WrongSizesAndUnservedMethodsFailInTheKitsStatusAndWriteNothing) {
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
      {kMethodReadBoardWord, 8}, {kMethodReadCalEeprom, 24}, {kMethodWriteCalEeprom, 24}, {kMethodConfigureNetwork, 32}};
  const std::uint32_t outputs[] = {8, 4, 4, 4};
  for (std::size_t m = 0; m < 4; ++m) {
    const auto [method, inSize] = sizes[m];
    // The sizes just below and just above the right one show that the input must match exactly; a
    // longer input is not accepted with its tail ignored.
    for (std::uint32_t in : {0u, 4u, inSize - 1, inSize + 1, 64u}) {
      tStatus kit;
      EXPECT_TRUE(Call(method, std::vector<std::uint8_t>(in), outputs[m], kit).empty()) << std::hex << method;
      EXPECT_EQ(kit.code, kStatusInvalidParameter);
    }
    for (std::uint32_t out : {0u, 4u, 7u, 9u, 12u}) {
      // Four bytes is the right output size for three of the methods and wrong only for the board
      // word, so it is skipped where it is valid.
      if (out == outputs[m]) continue;
      tStatus kit;
      EXPECT_TRUE(Call(method, std::vector<std::uint8_t>(inSize), out, kit).empty()) << std::hex << method;
      EXPECT_EQ(kit.code, kStatusInvalidParameter);
    }
  }
  for (std::uint32_t method : {0x80012005u, 0x80012007u, 0x80012009u, 0x8001200Bu, 0x8001200Du, 0x8001200Fu}) {
    tStatus kit;
    EXPECT_TRUE(Call(method, std::vector<std::uint8_t>(8), 8, kit).empty());
    // An unserved method has a code of its own, so a caller can tell it from a wrong size.
    EXPECT_EQ(kit.code, kStatusNotSupported) << std::hex << method;
  }
}

TEST(InterfaceNotStartedTest, TheMethodsOfABoardNotStartedCarryTheReadyGuardsCode) {
  BoardOf f;
  ASSERT_EQ(f.Add(), kNtSuccess);
  std::uint8_t buffer[8];
  f.platform.addCallerMemory(buffer, sizeof buffer);
  FakeRequest open(IRP_MJ_CREATE);
  tRequest request = MakeRequest(open.irp);
  tStatus kit;
  std::vector<std::uint8_t> out(8);
  const auto word = Words({7, 0});
  // The call itself succeeds with all 8 bytes returned. The guard's code is in the last word, and
  // the first still holds the caller's 7.
  ASSERT_EQ(f.Board().deviceInterface().methodCall(request, kMethodReadBoardWord, word.data(), 8, out.data(), 8, kit), 8u);
  EXPECT_EQ(out, Words({7, static_cast<std::uint32_t>(kStatusDeviceNotReady)}));
  const auto block = BlockInput(kCalEepromSpace, 0, buffer, 8);
  ASSERT_EQ(f.Board().deviceInterface().methodCall(request, kMethodReadCalEeprom, block.data(), 24, out.data(), 4, kit),
            4u);
  // Only four of the eight bytes belong to this answer, so they are cut out before Code looks at
  // the last word.
  EXPECT_EQ(Code(std::vector<std::uint8_t>(out.begin(), out.begin() + 4)), kStatusDeviceNotReady);
  EXPECT_EQ(kit.code, 0);
}

TEST_F(InterfaceMethodsTest, TwoThreadsTransferringBlocksAtOnceEachGetTheirOwnData) {
  constexpr std::uint32_t kSize = 4096;
  // The two threads use separate ranges, 4096 bytes from 0 and from 0x10000. Data found in the
  // wrong place therefore comes from state shared between the transfers, not from overlapping
  // blocks.
  auto worker = [&](std::uint8_t seed, std::uint32_t offset, bool& ok) {
    std::vector<std::uint8_t> mine(kSize, seed), back(kSize);
    platform.addCallerMemory(mine.data(), kSize);
    platform.addCallerMemory(back.data(), kSize);
    ok = true;
    for (int round = 0; round < 50 && ok; ++round) {
      // Changes one more byte in each round after the first, so data left over from the round
      // before no longer matches.
      mine[static_cast<std::size_t>(round)] = static_cast<std::uint8_t>(seed + round);
      tStatus kit;
      ok = Code(Call(kMethodWriteCalEeprom, BlockInput(kCalEepromSpace, offset, mine.data(), kSize), 4, kit)) == 0 &&
           Code(Call(kMethodReadCalEeprom, BlockInput(kCalEepromSpace, offset, back.data(), kSize), 4, kit)) == 0 &&
           back == mine;
    }
    // Unregistered before the vectors are freed, so the platform does not keep addresses of dead
    // memory.
    platform.removeCallerMemory(mine.data());
    platform.removeCallerMemory(back.data());
  };
  bool okA = false, okB = false;
  std::thread a(worker, std::uint8_t{0x11}, 0u, std::ref(okA));
  std::thread b(worker, std::uint8_t{0x77}, 0x10000u, std::ref(okB));
  // Both flags are written by the threads and may be read only after the joins.
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}

}  // namespace
}  // namespace orbel::korvex::test
