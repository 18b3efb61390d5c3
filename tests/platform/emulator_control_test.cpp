// The emulated analyzer module, driven through its library as the PXI transport drives it.
#include "platform/fpga/emulator_control.h"

#include "support/platform/emulated_module_client.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

namespace orbel::test {
namespace {

using namespace platform::fpga;

// The name comes from the running test, so each test of the fixture addresses a module of its own.
// current_test_info() is null while no test runs, so this may be called only from within a test or
// its fixture's construction. The suite name is not part of the result: a second suite with an
// equal test name would get the same resource.
std::string testResource() {
  return std::string("EMU-") + testing::UnitTest::GetInstance()->current_test_info()->name();
}

// GoogleTest builds a new fixture object for each test, so no test sees the session or client of
// the one before.
class EmulatedModuleTest : public testing::Test {
protected:
  EmulatedModuleClient m{testResource()};
};

TEST_F(EmulatedModuleTest, BootSequenceIsRecordedInOrder) {
  m.bootToRunning();
  // The list spans two sessions: the boot bitfile is opened to read the information block and
  // closed with a reset, and only then is the main bitfile opened. The FIFO is configured before
  // the DSP image starts, and the FPGA image comes last.
  EXPECT_TRUE(LogHasInOrder(m.callLog(), {"open boot", "reset", "run", "power off", "power on", "dsp boot image started",
                                    "read information block", "close (reset)", "open main rev 1", "reset", "run",
                                    "power off", "power on", "configure fifo 0 8192", "dsp image started",
                                    "fpga image loaded"}))
      << m.callLog();
}

TEST_F(EmulatedModuleTest, InformationBlockAndMemoryNeedTheBootImage) {
  ASSERT_EQ(m.open(kBootBitfile, kBootBitfileSignature), 0);
  ASSERT_FALSE(IsError(m.start()));
  std::vector<std::uint8_t> info;
  // The boot loader answers nothing but image pieces.
  auto header = PackControlHeader({1, kRequestReadMemory, kInfoBlockAddress & 0xFFFF, kInfoBlockAddress >> 16, 64});
  // The request goes straight to the FIFO in two 32-bit elements, which separates the write, which
  // must succeed, from the reply, which must not come. 16 elements of 4 bytes would be the 64
  // bytes asked for.
  ASSERT_EQ(m.api().writeFifoU32(m.session(), kControlOutFifo, header.data(), 2, 0, nullptr), 0);
  std::uint32_t e[16];
  EXPECT_EQ(m.api().readFifoU32(m.session(), kControlInFifo, e, 16, 5, nullptr), kStatusFifoTimeout);
  ASSERT_TRUE(m.uploadDsp(std::string(kDspBootImage) + ".txt"));  // requests are handled in order
  // The log can be searched without waiting: the upload was acknowledged, and it was queued behind
  // the ignored request.
  EXPECT_NE(m.callLog().find("request 3 in ignored by the boot loader"), std::string::npos);
  ASSERT_TRUE(m.command("serial 12345678"));
  ASSERT_TRUE(m.command("revision 2"));
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, kInfoBlockAddress & 0xFFFF, kInfoBlockAddress >> 16, info, 64));
  // Only the low four bits of this byte are compared with the revision.
  EXPECT_EQ(info[kInfoBlockRevisionByte] & 0x0F, 2);
  // The serial number is eight characters at bytes 8 to 15 of the block, with no terminator. The
  // read further down finds the same characters at an address of their own. Requests carry a
  // 32-bit address as two halves, the low 16 bits first.
  EXPECT_EQ(std::string(info.begin() + 8, info.begin() + 16), "12345678");
  std::vector<std::uint8_t> serial;
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, kSerialNumberAddress & 0xFFFF, kSerialNumberAddress >> 16, serial, 8));
  EXPECT_EQ(std::string(serial.begin(), serial.end()), "12345678");
}

TEST_F(EmulatedModuleTest, WrongImagesAreRejected) {
  ASSERT_EQ(m.open(kMainBitfile, kMainBitfileSignature), 0);
  ASSERT_FALSE(IsError(m.start()));
  ASSERT_TRUE(m.uploadDsp(std::string(kDspImageRev2) + ".txt"));  // acknowledged, but of the other revision
  EXPECT_NE(m.callLog().find("dsp image rejected"), std::string::npos);
  // A rejected image does not end the session: the matching one can follow at once. Since
  // uploadDsp returns true for both, only the log tells them apart.
  ASSERT_TRUE(m.uploadDsp(std::string(kDspImage) + ".txt"));
  ASSERT_TRUE(m.uploadFpga(std::string(kFpgaImageRev2) + ".bin"));
  EXPECT_NE(m.callLog().find("fpga image rejected"), std::string::npos);
  // Sending succeeds because the command only has to fit in the FIFO. The missing record is what
  // shows that nothing interprets it.
  ASSERT_TRUE(m.sendCommand(PointCommand(0, 0)));
  std::array<std::uint8_t, 48> r;
  EXPECT_FALSE(m.readRecord(r, 5));  // no interpreter without the FPGA image
}

TEST_F(EmulatedModuleTest, OpenChecksBitfileSignatureAndResource) {
  EXPECT_EQ(m.open(kMainBitfile, kBootBitfileSignature), kStatusSignatureMismatch);
  EXPECT_EQ(m.open("missing", kBootBitfileSignature), kStatusBitfileReadError);
  Session s = 0;
  // While this variable is set, only the listed names can be opened. The checks up to unsetenv are
  // EXPECTs, which carry on after a failure; an ASSERT here could return early and leave the
  // variable set for later tests in the process.
  setenv(kEmulatedModulesEnv, "PXI1Slot2, PXI1Slot3", 1);
  EXPECT_EQ(m.api().open(FpgaResourcePath("voRazEvaVuveduvu.lvbitx").c_str(), kMainBitfileSignature, "PXI1Slot4",
                         kOpenNoRun, &s), kStatusInvalidResourceName);
  // The match ignores case as well as the blank after the comma in the list.
  EXPECT_EQ(m.api().open(FpgaResourcePath("voRazEvaVuveduvu.lvbitx").c_str(), kMainBitfileSignature, "pxi1slot3",
                         kOpenNoRun, &s), 0);
  unsetenv(kEmulatedModulesEnv);
  EXPECT_EQ(m.api().close(s, 0), 0);
  // The first close ends the handle, so using it again is an error and not a silent success.
  EXPECT_EQ(m.api().close(s, 0), kStatusInvalidSession);
}

TEST_F(EmulatedModuleTest, FifoDepthTimeOutAndElementsRemaining) {
  ASSERT_EQ(m.open(kMainBitfile, kMainBitfileSignature), 0);
  ASSERT_FALSE(IsError(m.start()));
  std::size_t depth = 0;
  ASSERT_EQ(m.api().configureFifo2(m.session(), kCommandFifo, 64, &depth), 0);
  EXPECT_EQ(depth, 64u);
  // 65 elements are one more than the depth. Such a write could never fit, so it is refused as a
  // bad parameter and not as a time-out.
  std::vector<std::uint32_t> e(65, 7);
  std::size_t empty = 99;
  // Nothing consumes commands before the firmware runs, so the FIFO fills up.
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kCommandFifo, e.data(), 65, 0, &empty), kStatusInvalidParameter);
  // 64 - 40 = 24 places stay free. The 25 elements that follow time out without a partial write,
  // so 24 are still free afterwards, and a write of exactly 24 then fills the FIFO.
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kCommandFifo, e.data(), 40, 0, &empty), 0);
  EXPECT_EQ(empty, 24u);
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kCommandFifo, e.data(), 25, 2, &empty), kStatusFifoTimeout);
  EXPECT_EQ(empty, 24u);
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kCommandFifo, e.data(), 24, 0, &empty), 0);
  EXPECT_EQ(empty, 0u);
  // The FIFO is full and has no consumer, so a write with an infinite time-out would block the
  // test for good. The fault makes this one call return at once.
  ASSERT_TRUE(m.command("fault instant-timeout 1"));
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kCommandFifo, e.data(), 1, kInfiniteTimeout, &empty),
            kStatusFifoTimeout);
  // Reading: nothing is taken on a time-out; a read of 0 elements reports what waits.
  std::size_t remaining = 99;
  std::uint32_t r[12];
  EXPECT_EQ(m.api().readFifoU32(m.session(), kDataFifo, r, 12, 0, &remaining), kStatusFifoTimeout);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(m.api().readFifoU32(m.session(), kDataFifo, nullptr, 0, 0, &remaining), 0);
  // Each FIFO has one direction. Using it the other way reports a resource that does not exist,
  // not a time-out.
  EXPECT_EQ(m.api().readFifoU32(m.session(), kCommandFifo, r, 1, 0, &remaining), kStatusResourceNotFound);
  EXPECT_EQ(m.api().writeFifoU32(m.session(), kDataFifo, r, 1, 0, &remaining), kStatusResourceNotFound);
}

TEST_F(EmulatedModuleTest, ControlRequestsAnswerExactlyTheirLength) {
  m.bootToRunning();
  // The cases sit on the end of the memory: 4 bytes from size - 4 end with the last byte, while 4
  // bytes from size - 3 run one past it and fail as a whole. In the last case address plus length
  // is 0x80000007, which no longer fits a signed 32-bit integer.
  struct Case { std::uint32_t address; std::uint16_t length; bool ok; } cases[] = {
      {0, 6, true}, {42, 18, true}, {kModuleMemorySize - 4, 4, true}, {kModuleMemorySize - 3, 4, false},
      {kModuleMemorySize, 1, false}, {0x7FFFFFFF, 8, false}};
  for (auto c : cases) {
    std::vector<std::uint8_t> data;
    EXPECT_EQ(m.controlIn(kRequestReadMemory, c.address & 0xFFFF, c.address >> 16, data, c.length), c.ok) << c.address;
    if (c.ok) {
      EXPECT_EQ(data.size(), c.length);
    }
  }
  // Writing needs the unlock request first, once per write.
  std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5}, other{9, 9, 9, 9, 9}, back;
  EXPECT_TRUE(m.controlOut(kRequestWriteMemory, 0x2000, 0, bytes));  // acknowledged, not written
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 0x2000, 0, back, 5));
  // The acknowledgement says nothing about the write itself, so only reading back shows whether
  // the bytes arrived.
  EXPECT_NE(back, bytes);
  EXPECT_TRUE(m.controlOut(kRequestUnlockWrite, kUnlockWriteValue, kUnlockWriteIndex, {}));
  EXPECT_TRUE(m.controlOut(kRequestWriteMemory, 0x2000, 0, bytes));
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 0x2000, 0, back, 5));
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(m.controlOut(kRequestWriteMemory, 0x2000, 0, other));
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 0x2000, 0, back, 5));
  EXPECT_EQ(back, bytes);  // the unlock served one write only
  EXPECT_TRUE(m.controlOut(kRequestResync, 7, 0, {}));
  EXPECT_NE(m.callLog().find("resync 7"), std::string::npos);
}

TEST_F(EmulatedModuleTest, FactoryTablesCarryValidCrcs) {
  m.bootToRunning();
  // Reference CRC-32, bitwise, independent of the module's.
  auto crc32 = [](const std::vector<std::uint8_t>& d, std::size_t n) {
    // This is the reflected CRC-32: it starts from all ones and ends with the complement. The term
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so it applies the
    // polynomial without a branch.
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= d[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  auto protectedOk = [&](std::uint32_t address, std::uint16_t n) {
    std::vector<std::uint8_t> d;
    if (!m.controlIn(kRequestReadMemory, address & 0xFFFF, address >> 16, d, n + 4)) return false;
    // The checksum follows the n data bytes, least significant byte first. The top byte is widened
    // to unsigned before the shift, because a set high bit would otherwise land in the sign bit of
    // an int.
    std::uint32_t stored = d[n] | d[n + 1] << 8 | d[n + 2] << 16 | std::uint32_t(d[n + 3]) << 24;
    return stored == crc32(d, n);
  };
  // The four blocks adjoin, each being its data plus 4 checksum bytes: 14 + 2 + 4 = 20, 20 + 8 + 4
  // = 32 and 32 + 6 + 4 = 42. Changing the length of one moves all that follow.
  EXPECT_TRUE(protectedOk(14, 2));
  EXPECT_TRUE(protectedOk(20, 8));
  EXPECT_TRUE(protectedOk(32, 6));
  EXPECT_TRUE(protectedOk(42, 14));
  for (int k = 0; k < 4; ++k) {
    // The four tables lie 1024 bytes apart and are counted down from the end of the memory; the
    // first starts 2048 bytes below it.
    std::uint32_t at = kModuleMemorySize - 2048 - 1024 * k;
    std::vector<std::uint8_t> h;
    ASSERT_TRUE(m.controlIn(kRequestReadMemory, at & 0xFFFF, at >> 16, h, 6));
    EXPECT_EQ(Get16(h.data()), 0x9547);
    EXPECT_TRUE(protectedOk(at, 6));
    // A table has a 6-byte header, the header's checksum in bytes 6 to 9, and entries of 8 bytes
    // from byte 10 with a checksum of their own. The entry count is at byte 4 of the header, so a
    // count of 3 would mean 24 protected bytes.
    EXPECT_TRUE(protectedOk(at + 10, std::uint16_t(8 * Get16(h.data() + 4))));
  }
  std::vector<std::uint8_t> date;
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 42, 0, date, 10));
  EXPECT_EQ(std::string(date.begin(), date.end()), "2024/03/15");
}

TEST_F(EmulatedModuleTest, PointCommandGivesOneRecordWithEchoedCodeAndWord) {
  m.bootToRunning();
  auto step = ControlCommand(0xFFFC);
  step[8] = 10;  // IFBW code: 10 x 10^3 Hz
  step[9] = 3;
  ASSERT_TRUE(m.sendCommand(step));
  auto point = PointCommand(0x20305, 1);
  ASSERT_TRUE(m.sendCommand(point));
  std::array<std::uint8_t, 48> r;
  std::size_t remaining = 99;
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout, &remaining));
  // The step record sent first answers nothing: the only record in the FIFO is the point's.
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(Get16(r.data()), Get16(point.data()));
  // The word at bytes 30 and 31 of the command comes back at bytes 2 and 3 of the record, so a
  // host can match a record to its command by more than the code.
  EXPECT_EQ(Get16(r.data() + 2), Get16(point.data() + 30));
  EXPECT_NEAR(GetFloat(r.data() + 28), 1.0, 0.01);  // reference wave of the driving port 1
  // The value is a little-endian 32-bit number with 16 fraction bits: 1.25 x 65536 = 81920.
  EXPECT_EQ(r[36] | r[37] << 8 | r[38] << 16 | r[39] << 24, 81920);  // 1.25 V
}

TEST_F(EmulatedModuleTest, ControlCodesAnswerAsLaidOut) {
  m.bootToRunning();
  for (auto cmd : {ControlCommand(0xFFFB, 0x1234), ControlCommand(0xFFF2, 1), ControlCommand(0xFFF4),
                   ControlCommand(0xFFFF)})
    ASSERT_TRUE(m.sendCommand(cmd));
  std::array<std::uint8_t, 48> r;
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  EXPECT_EQ(Get16(r.data()), 0xFFFB);
  EXPECT_EQ(Get16(r.data() + 4), 0x1234);
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));  // 0xFFF2 answers nothing
  EXPECT_EQ(Get16(r.data()), 0xFFF4);
  // The temperature has 8 fraction bits: 41.5 x 256 is 0x2980, so the first byte is 41 and the
  // second is 0x80, one half.
  EXPECT_EQ(r[4], 41);  // 41.5 degrees, most significant byte first
  EXPECT_EQ(r[5], 0x80);
  EXPECT_EQ(Get16(r.data() + 12), 1520);
  std::size_t remaining = 9;
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout, &remaining));
  EXPECT_EQ(Get16(r.data()), 0xFFFF);
  EXPECT_EQ(remaining, 0u);
}

TEST_F(EmulatedModuleTest, WavesFollowWhatIsConnected) {
  m.bootToRunning();
  ASSERT_TRUE(m.command("noise 0"));
  // Start and stop are equal and there is one point, so index 0 of every measurement below lies at
  // 2 GHz.
  ASSERT_TRUE(m.command("sweep 2e9 2e9 1"));
  auto measure = [&](const std::string& connect, int source) {
    EXPECT_TRUE(m.command(connect));
    EXPECT_TRUE(m.sendCommand(PointCommand(0, source)));
    std::array<std::uint8_t, 48> r{};
    EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
    auto wave = [&](int at) { return std::complex<double>(GetFloat(r.data() + at), GetFloat(r.data() + at + 4)); };
    // Test waves start at byte 4 and reference waves at byte 20, 8 bytes a port. Both ratios are
    // taken over the reference of the driving port: the first is its reflection, the second the
    // transmission to the other port. With source 1 they are the waves at 12 and 4, each over the
    // one at 28.
    return std::array<std::complex<double>, 2>{wave(4 + 8 * source) / wave(20 + 8 * source),
                                               wave(4 + 8 * (1 - source)) / wave(20 + 8 * source)};
  };
  EXPECT_GT(std::abs(measure("connect port1=open port2=load", 0)[0]), 0.8);
  EXPECT_LT(std::abs(measure("connect port1=load port2=load", 0)[0]), 0.05);  // directivity only
  auto shortWave = measure("connect port1=short port2=short", 0)[0];
  auto openWave = measure("connect port1=open port2=open", 0)[0];
  // A short and an open reflect with opposite sign, so their difference comes close to 2.
  // Magnitudes alone could not tell them apart.
  EXPECT_GT(std::abs(shortWave - openWave), 1.5);
  EXPECT_GT(std::abs(measure("connect thru", 1)[1]), 0.8);
  EXPECT_GT(std::abs(measure("connect dut", 0)[1]), 0.7);  // in the pass band
  ASSERT_TRUE(m.command("sweep 100e6 100e6 1"));
  EXPECT_LT(std::abs(measure("connect dut", 0)[1]), 0.05);  // far below it
  EXPECT_FALSE(m.command("connect port1=lid port2=open"));
}

// The bench's drift: a port's test receiver gain moves by its dB per degree of the temperature
// since the command; the other port and the reference receivers stay.
TEST_F(EmulatedModuleTest, TestReceiverGainDriftsWithTheTemperature) {
  m.bootToRunning();
  ASSERT_TRUE(m.command("noise 0"));
  ASSERT_TRUE(m.command("sweep 2e9 2e9 1"));
  ASSERT_TRUE(m.command("connect port1=open port2=open"));
  auto waves = [&](int source) {
    EXPECT_TRUE(m.sendCommand(PointCommand(0, source)));
    std::array<std::uint8_t, 48> r{};
    EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
    auto wave = [&](int at) { return std::abs(std::complex<double>(GetFloat(r.data() + at), GetFloat(r.data() + at + 4))); };
    return std::array<double, 2>{wave(4 + 8 * source), wave(20 + 8 * source)};  // test, reference of the source
  };
  // These readings are taken before any drift is set, and every later check compares with them.
  const auto before1 = waves(0), before2 = waves(1);
  ASSERT_TRUE(m.command("temperature 30"));
  // The drift command comes after the temperature is set to 30, so 30 degrees is its zero point.
  // At 32 degrees the gain has moved by 2 x 0.5 dB = 1 dB.
  ASSERT_TRUE(m.command("drift port1 0.5"));
  EXPECT_NEAR(waves(0)[0], before1[0], 1e-6 * before1[0]) << "counted from the temperature of the command";
  ASSERT_TRUE(m.command("temperature 32"));
  const auto after1 = waves(0), after2 = waves(1);
  EXPECT_NEAR(20 * std::log10(after1[0] / before1[0]), 1.0, 1e-4);
  EXPECT_NEAR(after1[1], before1[1], 1e-6 * before1[1]);
  EXPECT_NEAR(after2[0], before2[0], 1e-6 * before2[0]);
  ASSERT_TRUE(m.command("drift port1 0"));
  // The temperature is still 32 here, so it is the zero slope alone that brings the first reading
  // back.
  EXPECT_NEAR(waves(0)[0], before1[0], 1e-6 * before1[0]);
  for (const char* refused : {"drift port3 0.1", "drift port1 nan", "drift port1 11", "drift port1", "drift"})
    EXPECT_FALSE(m.command(refused)) << refused;
}

TEST_F(EmulatedModuleTest, NoiseIsSeededAndGrowsWithBandwidth) {
  m.bootToRunning();
  ASSERT_TRUE(m.command("connect port1=load port2=load"));
  // Returns the mean distance of port 0's reference wave from its ideal value 1 over 50 points.
  // The low byte of the code is the mantissa and the high byte the power of ten: 0x0201 is 1 x
  // 10^2 Hz.
  auto spread = [&](std::uint16_t ifbwCode) {
    auto step = ControlCommand(0xFFFC);
    step[8] = std::uint8_t(ifbwCode);
    step[9] = std::uint8_t(ifbwCode >> 8);
    EXPECT_TRUE(m.sendCommand(step));
    double sum = 0;
    for (int i = 0; i < 50; ++i) {
      EXPECT_TRUE(m.sendCommand(PointCommand(7, 0)));
      std::array<std::uint8_t, 48> r{};
      EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
      sum += std::abs(std::complex<double>(GetFloat(r.data() + 20), GetFloat(r.data() + 24)) - 1.0);
    }
    return sum / 50;
  };
  double narrow = spread(0x0201), wide = spread(0x0601);  // 100 Hz and 1 MHz
  // Noise amplitude follows the square root of the bandwidth. The limits are wide because 50
  // points give only an estimate and any fixed offset from 1 enters both means.
  EXPECT_GT(wide / narrow, 30.0);   // sqrt(10^4) = 100 in theory
  EXPECT_LT(wide / narrow, 300.0);
}

TEST_F(EmulatedModuleTest, RecordFaults) {
  m.bootToRunning();
  std::array<std::uint8_t, 48> r;
  std::size_t remaining = 0;
  ASSERT_TRUE(m.command("fault drop-record 1"));
  ASSERT_TRUE(m.sendCommand(PointCommand(1, 0)));
  ASSERT_TRUE(m.sendCommand(PointCommand(2, 0)));
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout, &remaining));
  // The record of point 1 is lost without a trace, so the first one read belongs to point 2 and
  // nothing follows it.
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(remaining, 0u);

  ASSERT_TRUE(m.command("fault partial-record 1"));
  ASSERT_TRUE(m.sendCommand(PointCommand(3, 0)));
  ASSERT_TRUE(m.sendCommand(ControlCommand(0xFFFF)));
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout, &remaining));
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(Get16(r.data() + 24), 0xFFFF);  // the next record starts half-way
  // Half a record is 6 elements and the next whole one 12, so 18 are waiting. Reading 12 leaves 6.
  EXPECT_EQ(remaining, 6u);
  std::uint32_t rest[6];
  // The leftover half must be drained, or every later record would be read from its middle.
  ASSERT_EQ(m.api().readFifoU32(m.session(), kDataFifo, rest, 6, 0, nullptr), 0);

  // Without noise, equal commands give records equal to the byte, which the memcmp checks below
  // depend on.
  ASSERT_TRUE(m.command("noise 0"));
  ASSERT_TRUE(m.sendCommand(PointCommand(4, 0)));
  std::array<std::uint8_t, 48> good;
  ASSERT_TRUE(m.readRecord(good, kInfiniteTimeout));
  ASSERT_TRUE(m.command("fault garbage-record 1"));
  ASSERT_TRUE(m.sendCommand(PointCommand(4, 0)));
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  EXPECT_NE(std::memcmp(r.data(), good.data(), 48), 0);
  ASSERT_TRUE(m.sendCommand(PointCommand(4, 0)));
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  EXPECT_EQ(std::memcmp(r.data(), good.data(), 48), 0);  // one occurrence only
}

TEST_F(EmulatedModuleTest, StallAndPowerFaults) {
  m.bootToRunning();
  std::array<std::uint8_t, 48> r;
  ASSERT_TRUE(m.command("fault stall on"));
  ASSERT_TRUE(m.sendCommand(PointCommand(1, 0)));
  EXPECT_FALSE(m.readRecord(r, 3));
  ASSERT_TRUE(m.command("fault stall off"));
  // No new command is sent: the point held back by the stall is answered once it ends.
  EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));

  ASSERT_TRUE(m.command("fault power-off"));
  EXPECT_NE(m.callLog().find("power lost"), std::string::npos);
  std::vector<std::uint8_t> d;
  // Without this the control request would wait out its time-out for an answer that cannot come.
  ASSERT_TRUE(m.command("fault instant-timeout on"));
  EXPECT_FALSE(m.controlIn(kRequestReadMemory, 0, 0, d, 4));  // nobody answers
  ASSERT_TRUE(m.command("fault clear"));
  // Power is back, but the DSP starts again from its boot loader.
  ASSERT_TRUE(m.sendCommand(PointCommand(1, 0)));
  EXPECT_FALSE(m.readRecord(r, 3));
  EXPECT_TRUE(m.uploadDsp(std::string(kDspImage) + ".txt"));
  EXPECT_TRUE(m.uploadFpga(std::string(kFpgaImage) + ".bin"));
  // This answers the point sent before the uploads. It waited in the command FIFO while the boot
  // loader ran, and the session stayed usable without a new open.
  EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
}

TEST_F(EmulatedModuleTest, WrongSignatureFault) {
  ASSERT_TRUE(m.command("fault wrong-signature 1"));
  EXPECT_EQ(m.open(kMainBitfile, kMainBitfileSignature), kStatusSignatureMismatch);
  // The fault was armed for one open, so the second passes with the same arguments.
  EXPECT_EQ(m.open(kMainBitfile, kMainBitfileSignature), 0);
  EXPECT_FALSE(m.command("fault unknown-thing"));
}

TEST_F(EmulatedModuleTest, StateSurvivesReleaseWithoutClose) {
  m.bootToRunning();
  m.releaseLibrary();  // no close: the module keeps running its firmware
  m.reloadLibrary();
  // Opening without running attaches to the module as it stands. No image is uploaded afterwards,
  // so the record read below can come only from firmware that kept running.
  ASSERT_EQ(m.open(kMainBitfile, kMainBitfileSignature, kOpenNoRun), 0);
  EXPECT_NE(m.callLog().find("open main rev 1 (attached)"), std::string::npos);
  ASSERT_TRUE(m.sendCommand(PointCommand(9, 0)));
  std::array<std::uint8_t, 48> r;
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  EXPECT_EQ(r[0], 9);
}

TEST_F(EmulatedModuleTest, ThreeHostThreadsAtOnce) {
  m.bootToRunning();
  constexpr int kPoints = 500;
  std::thread out([&] {
    for (int i = 0; i < kPoints; ++i) EXPECT_TRUE(m.sendCommand(PointCommand(i, 0)));
  });
  // Only the reading thread changes this counter, and the main thread looks at it after the join,
  // so it needs no lock. A failed read ends the loop early, and the final count then shows the
  // loss.
  int received = 0;
  std::thread in([&] {
    std::array<std::uint8_t, 48> r;
    for (; received < kPoints; ++received) {
      if (!m.readRecord(r, kInfiniteTimeout)) break;
      // The first byte holds only the low 8 bits of the index: point 256 reads as 0 again.
      // Comparing each record with the running count also proves that none is lost or swapped.
      EXPECT_EQ(r[0], received & 0xFF);
    }
  });
  // Control requests run while the other two threads keep the command and data FIFOs busy, so a
  // lock held across a blocking read would show up here.
  for (int i = 0; i < 20; ++i) {
    std::vector<std::uint8_t> d;
    EXPECT_TRUE(m.controlIn(kRequestReadMemory, kSerialNumberAddress & 0xFFFF, kSerialNumberAddress >> 16, d, 8));
  }
  out.join();
  in.join();
  EXPECT_EQ(received, kPoints);
}

}  // namespace
}  // namespace orbel::test

namespace orbel::platform::fpga {
namespace {

// The bench's analyzer temperature and memory faults: each fault fires once, on the k-th
// request of its kind; commands out of form are refused.
TEST(EmulatedModuleBench, TemperatureAndOneShotMemoryFaults) {
  test::EmulatedModuleClient m{"EMU-bench-memory"};
  m.bootToRunning();
  ASSERT_TRUE(m.command("temperature -12.25"));
  ASSERT_TRUE(m.sendCommand(test::ControlCommand(0xFFF4)));
  std::array<std::uint8_t, 48> r{};
  ASSERT_TRUE(m.readRecord(r, kInfiniteTimeout));
  // -12.25 x 256 = -3136, sent as the bytes 0xF3 and 0xC0. Together they read 62400 as an int, and
  // the cast to 16 bits restores the sign.
  EXPECT_EQ(static_cast<std::int16_t>(r[4] << 8 | r[5]), -12 * 256 - 64);  // signed 8.8

  std::vector<std::uint8_t> good, data;
  // The reference bytes are read before a fault is armed, so this read does not count towards the
  // k-th request.
  ASSERT_TRUE(m.controlIn(kRequestReadMemory, 64, 0, good, 16));
  const struct {
    const char* command;
    bool read;  // the faulty request reads (else it writes)
    bool ok;    // the faulty request succeeds (with wrong data)
  } cases[] = {
      {"memory fault read-fail 2", true, false},
      {"memory fault read-short 2", true, false},
      {"memory fault bad-readback 2", true, true},
      {"memory fault write-fail 4", false, false},  // two writes a request
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(m.command(c.command));
    // One call is one counted read, or two counted writes. With write-fail 4 the first call uses
    // writes 1 and 2; in the second, write 3 stores the zeros and write 4 is lost, so the zeros
    // are read back and the call returns false.
    auto request = [&] {
      if (c.read) return m.controlIn(kRequestReadMemory, 64, 0, data, 16);
      // A refused write is acknowledged all the same: what counts is what was written.
      const std::vector<std::uint8_t> bytes{1, 2, 3, 4}, zeros(4, 0);
      std::vector<std::uint8_t> back;
      EXPECT_TRUE(m.controlOut(kRequestUnlockWrite, kUnlockWriteValue, kUnlockWriteIndex, {}));
      EXPECT_TRUE(m.controlOut(kRequestWriteMemory, 0x3000, 0, zeros));
      EXPECT_TRUE(m.controlOut(kRequestUnlockWrite, kUnlockWriteValue, kUnlockWriteIndex, {}));
      EXPECT_TRUE(m.controlOut(kRequestWriteMemory, 0x3000, 0, bytes));
      return m.controlIn(kRequestReadMemory, 0x3000, 0, back, 4) && back == bytes;
    };
    EXPECT_TRUE(request()) << "the first request passes";
    EXPECT_EQ(request(), c.ok);
    if (c.ok) EXPECT_NE(data, good);
    // The short answer's elements stay in the FIFO after the time-out; a host drops them.
    std::uint32_t left[8] = {};
    std::size_t remaining = 0;
    // A read of 0 elements takes nothing and only reports how many wait. Left in place, they would
    // be taken for the start of the next answer.
    m.api().readFifoU32(m.session(), kControlInFifo, left, 0, 0, &remaining);
    if (remaining > 0 && remaining <= 8) m.api().readFifoU32(m.session(), kControlInFifo, left, remaining, 0, nullptr);
    EXPECT_TRUE(request()) << "once";
    if (c.read) EXPECT_EQ(data, good);
  }
  for (const char* understood : {"compression reference port1 -20 0.5", "compression test port2 -25.5 1", "compression off"})
    EXPECT_TRUE(m.command(understood)) << understood;
  for (const char* refused : {"temperature 200", "temperature nan", "memory fault read-fail 0", "memory fault melt 1",
                              "source error port3", "source error port1 step 300 1", "source error port1 scale inf",
                              "source error port1 offset", "compression test port1 -20 0",
                              "compression test port1 -20 1.5", "compression reference port3 -20 0.5",
                              "compression test port1 nan 0.5", "compression test port1 -20", "compression"})
    EXPECT_FALSE(m.command(refused)) << refused;
}

// A step record: the IF bandwidth code and the settling delay in ticks of 100 ns.
void SendStep(test::EmulatedModuleClient& m, std::uint16_t ifbwCode, std::uint32_t ticks = 0) {
  auto step = test::ControlCommand(0xFFFC);
  // The delay goes into bytes 2 to 5, least significant first: 420 ticks are 0x01A4, stored as A4
  // 01 00 00.
  for (int b = 0; b < 4; ++b) step[2 + b] = std::uint8_t(ticks >> (8 * b));
  step[8] = std::uint8_t(ifbwCode);
  step[9] = std::uint8_t(ifbwCode >> 8);
  EXPECT_TRUE(m.sendCommand(step));
}

// The settling bench: the noise of a point whose step record's delay is shorter than the
// bench's time grows by the factor; at or above it the noise stays.
TEST(EmulatedModuleBench, SettleMultipliesTheNoiseOfPointsSettledTooShort) {
  test::EmulatedModuleClient m{"EMU-bench-settle"};
  m.bootToRunning();
  ASSERT_TRUE(m.command("connect port1=load port2=load"));
  ASSERT_TRUE(m.command("settle 42e-6 10"));
  auto spread = [&](std::uint32_t ticks) {
    SendStep(m, 0x031E, ticks);  // 30 kHz
    double sum = 0;
    for (int i = 0; i < 50; ++i) {
      EXPECT_TRUE(m.sendCommand(test::PointCommand(7, 0)));
      std::array<std::uint8_t, 48> r{};
      EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
      sum += std::abs(std::complex<double>(test::GetFloat(r.data() + 20), test::GetFloat(r.data() + 24)) - 1.0);
    }
    return sum / 50;
  };
  // 420 ticks of 100 ns are exactly the 42 us set above and already count as settled; 419 ticks
  // are 41.9 us and get the tenfold noise.
  const double settled = spread(420), longer = spread(900), shorter = spread(419);  // ticks of 100 ns
  EXPECT_GT(shorter / settled, 5.0);
  EXPECT_LT(longer / settled, 2.0);
  EXPECT_GT(longer / settled, 0.5);
  for (const char* refused : {"settle -1 2", "settle 1e-5 -2", "settle nan 2", "settle 1e-5", "settle 1e-5 inf"})
    EXPECT_FALSE(m.command(refused)) << refused;
}

// The transient bench: a point whose source port, frequency, attenuator or DAC word differs from
// the point before reads high on the reference receivers; all but the port only above 100 Hz.
TEST(EmulatedModuleBench, TransientsRaiseTheReferenceReadingAfterAChange) {
  test::EmulatedModuleClient m{"EMU-bench-transient"};
  m.bootToRunning();
  ASSERT_TRUE(m.command("noise 0"));
  // Two points give index 0 at 1 GHz and index 1 at 2 GHz, so changing the index is what changes
  // the frequency.
  ASSERT_TRUE(m.command("sweep 1e9 2e9 2"));
  struct Point {
    std::uint32_t index;
    int source;
    std::uint8_t att, dac;
  };
  // The reference reading of the driving port (dB) after each point of the list.
  auto levels = [&](std::uint16_t ifbwCode, std::initializer_list<Point> points) {
    // The step record applies to all points after it, so the bandwidth is sent once, ahead of the
    // list.
    SendStep(m, ifbwCode);
    std::vector<double> dB;
    for (const Point& p : points) {
      auto cmd = test::PointCommand(p.index, p.source);
      cmd[24] = p.att;
      cmd[22] = p.dac;
      EXPECT_TRUE(m.sendCommand(cmd));
      std::array<std::uint8_t, 48> r{};
      EXPECT_TRUE(m.readRecord(r, kInfiniteTimeout));
      // The reading follows the driving port: byte 20 for port 0, byte 28 for port 1.
      const int at = 20 + 8 * p.source;
      dB.push_back(20 * std::log10(std::abs(std::complex<double>(test::GetFloat(r.data() + at),
                                                                 test::GetFloat(r.data() + at + 4)))));
    }
    return dB;
  };
  const std::uint16_t wide = 0x031E, narrow = 0x010A;  // 30 kHz, 100 Hz
  const struct {
    const char* command;
    std::uint16_t ifbw;
    double high;  // dB on the points after a change
  } cases[] = {
      {"transient port 0.5", wide, 0.5},       {"transient port 0.5", narrow, 0.5},
      {"transient frequency 0.3", wide, 0.3},  {"transient frequency 0.3", narrow, 0},
      {"transient attenuator 0.6", wide, 0.6}, {"transient attenuator 0.6", narrow, 0},
      {"transient dac 0.2", wide, 0.2},        {"transient dac 0.2", narrow, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.ifbw == wide ? " wide" : " narrow"));
    // Settings outlive a case, so all four kinds go back to zero before the one under test is set.
    for (const char* kind : {"port", "frequency", "attenuator", "dac"})
      ASSERT_TRUE(m.command(std::string("transient ") + kind + " 0"));
    ASSERT_TRUE(m.command(c.command));
    // The kind is the word after the 10 characters of "transient ": in "transient port 0.5" the
    // next blank is at 14, which gives 4 characters, "port".
    const std::string kind = std::string(c.command).substr(10, std::string(c.command).find(' ', 10) - 10);
    // A point, its repeat (settled), a change of the kind under test, and its repeat.
    Point changed{0, 0, 1, 1};
    if (kind == "port") changed.source = 1;
    if (kind == "frequency") changed.index = 1;
    if (kind == "attenuator") changed.att = 2;
    if (kind == "dac") changed.dac = 2;
    // The first point may itself differ from the last one of the case before; its repeat settles
    // that, so the third point carries only the change under test.
    const std::vector<double> dB = levels(c.ifbw, {{0, 0, 1, 1}, {0, 0, 1, 1}, changed, changed});
    // The changed point is compared with its own repeat and not with the point before the change,
    // since a new port, frequency, attenuator or DAC word may move the settled level too.
    EXPECT_NEAR(dB[2] - dB[3], c.high, 1e-4) << "the repeated point has settled";
  }
  for (const char* refused : {"transient power 1", "transient port", "transient dac nan", "transient port 1 2"})
    EXPECT_FALSE(m.command(refused)) << refused;
}

}  // namespace
}  // namespace orbel::platform::fpga
