// The factory table writers against a memory of bytes whose blocks carry zlib's CRC-32: what
// they write is read back by the sweep engine's readers and decoded from the layout, and a
// write that fails anywhere leaves the memory as it was.
#include "service/factory_table_writers.h"

#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_module2.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace orbel {
namespace {

namespace layout = factory_table_layout;

// Writes made-up calibration tables into ByteMemory, a byte vector, then checks them twice: at
// fixed offsets through U16, U32 and ZlibCrc, and through the readers, which build their values
// from the same bytes. Tables and Stamp make the input and ExpectTable compares within the packing
// tolerance of PackStep. Order matters where a second write meets the header the first one stored.
// The failure tests arm FailAt or pass one bad input, then compare the whole memory with a copy
// taken before.
std::uint32_t ZlibCrc(const std::uint8_t* p, std::size_t n) {
  return static_cast<std::uint32_t>(crc32(0, p, static_cast<uInt>(n)));
}
// Low byte first: the bytes 0x55, 0xAA read as 0xAA55. The caller keeps at + 1 inside the vector,
// as nothing is checked here.
std::uint16_t U16(const std::vector<std::uint8_t>& m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8);
}
// The upper half is widened to 32 unsigned bits before the shift; as a promoted int, a value of
// 0x8000 or more would be shifted into the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& m, std::size_t at) { return U16(m, at) | std::uint32_t(U16(m, at + 2)) << 16; }

// Bytes with checked blocks; the k-th block or raw write (counted from 1 since Arm) fails.
class ByteMemory final : public FactoryTableMemory {
public:
  // The size bounds the accesses, while the capacity is merely reported and not enforced here. A
  // test can therefore give plenty of bytes and a small capacity, and a refusal must then come
  // from the writer.
  explicit ByteMemory(std::size_t size, std::uint64_t capacity) : bytes(size, 0xFF), capacity_(capacity) {}
  // The address is moved past the data and its 4 CRC bytes, so that calls can be chained. It moves
  // even when the armed failure strikes, but stays put, and nothing is counted, when the block
  // doesn't fit.
  bool WriteBlock(std::uint32_t& address, std::span<const std::uint8_t> data) override {
    if (address + data.size() + 4 > bytes.size()) return false;
    const std::uint32_t at = address;
    address += static_cast<std::uint32_t>(data.size() + 4);
    ++blockWrites;
    if (Fails()) {
      // Flipping one bit leaves a trace of the failed write, 0xFF becoming 0xFE for instance. A
      // writer that just stopped at the error would leave a changed byte behind, and the
      // comparison with the stored bytes would show it.
      bytes[at] ^= 0x01;  // a half-done piece
      return false;
    }
    std::copy(data.begin(), data.end(), bytes.begin() + at);
    const std::uint32_t crc = ZlibCrc(data.data(), data.size());
    // The CRC is stored low byte first, the order in which U32 reads it back.
    for (int i = 0; i < 4; ++i) bytes[at + data.size() + static_cast<std::size_t>(i)] = std::uint8_t(crc >> (8 * i));
    return true;
  }
  // The buffer is filled and the address moved before the CRC decides the result, so after a
  // mismatch the caller holds the bad bytes and the next address. When the block is out of range,
  // neither is touched.
  bool ReadBlock(std::uint32_t& address, std::span<std::uint8_t> data) override {
    if (address + data.size() + 4 > bytes.size()) return false;
    std::copy_n(bytes.begin() + address, data.size(), data.begin());
    const bool ok = U32(bytes, address + data.size()) == ZlibCrc(data.data(), data.size());
    address += static_cast<std::uint32_t>(data.size() + 4);
    return ok;
  }
  bool ReadRaw(std::uint32_t address, std::span<std::uint8_t> data) override {
    if (address + data.size() > bytes.size()) return false;
    std::copy_n(bytes.begin() + address, data.size(), data.begin());
    return true;
  }
  // Raw writes carry no CRC and don't advance blockWrites, so FailAt counts blocks alone and bytes
  // put back this way still arrive after an armed failure.
  bool WriteRaw(std::uint32_t address, std::span<const std::uint8_t> data) override {
    if (address + data.size() > bytes.size()) return false;
    std::copy(data.begin(), data.end(), bytes.begin() + address);
    return true;
  }
  std::uint64_t Capacity() const override { return capacity_; }
  // Counts from the blocks already written: after 176 of them, FailAt(1) sets 177. Copying a
  // memory copies its counter too, so k keeps its meaning on the copy.
  void FailAt(int k) { failAt_ = blockWrites + k; }

  std::vector<std::uint8_t> bytes;
  int blockWrites = 0;

private:
  // The counter only grows, so the equality holds for a single block write and later ones succeed
  // again. The initial -1 matches no count, which means no failure until armed.
  bool Fails() const { return blockWrites == failAt_; }
  std::uint64_t capacity_;
  int failAt_ = -1;
};

constexpr std::uint32_t kPxiMemory = 1015808;

ByteMemory PxiMemory() { return ByteMemory(kPxiMemory, kPxiMemory - 6144); }

// The PXI module's service counts: format 12, sweep 33 up to 9 GHz, 62 steps, 7 settings.
PowerTableFormat PxiFormat(int format = 12, std::vector<int> steps = {0, 1, 3, 6, 10, 15, 21}) {
  // Filled by position, so the order must follow the members of PowerTableFormat. The header holds
  // the 9e9 as 9000 and the 15 as 15000, which the layout test decodes.
  return {format, 33, 9e9, 15, 62, std::move(steps), 6554};
}

std::vector<double> Grid(int plan = 33) {
  std::vector<double> g;
  BuildFrequencyPlan(plan, g, 9e9);
  return g;
}

// Tables whose every value tells its table and point.
PortPowerTables Tables(std::size_t n, std::size_t m, int port, std::size_t l = 62) {
  PortPowerTables t;
  // A ramp that starts at a and stops one step short of a + b, so that with n points the last
  // value is a + b * (n - 1) / n.
  const auto list = [n](double a, double b) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = a + b * static_cast<double>(i) / static_cast<double>(n);
    return v;
  };
  // Each table starts 1 below the one before and falls by less than 0.5, so tables of one port
  // can't be mistaken for each other: k = 1 on port 0 runs from 9 to just above 8.5. The port
  // shifts these tables, the receiver correction and StepCodeZeroAtten; the three sets of code
  // tables are equal for both ports.
  for (std::size_t k = 0; k < l; ++k) t.StepPower.push_back(list(10.0 - static_cast<double>(k) - port, -0.5));
  for (std::size_t j = 0; j < m; ++j) {
    t.HalfCode.push_back(list(1 + 0.1 * static_cast<double>(j), 0.2));
    t.FullCode.push_back(list(2 + 0.1 * static_cast<double>(j), 0.3));
    t.FixedCode.push_back(list(-3 - 0.1 * static_cast<double>(j), 0.4));
  }
  t.ReceiverCorrection = list(0.5 + port, 0.7);
  t.StepCodeZeroAtten = 2001 + port;
  t.StepCode = 3001;
  return t;
}

TableStamp Stamp(int day, std::int16_t temperature) {
  // The day also serves as the seconds and is not padded, so day 1 gives "2026/12/1" and
  // "10:20:1", strings shorter than a full date and time.
  return {"2026/12/" + std::to_string(day), "10:20:" + std::to_string(day), temperature};
}

// The largest error of a packed table: half its 16-bit step.
double PackStep(const std::vector<double>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // The range is widened outwards to whole hundredths: equal values of -12.345 span -12.35 to
  // -12.34, which gives 0.01 / 64000. The added 1e-12 keeps the tolerance above zero when equal
  // values fall exactly on a hundredth.
  return (std::ceil(*hi * 100) - std::floor(*lo * 100)) / 100 / 64000 + 1e-12;
}

void ExpectTable(const std::vector<double>& read, const std::vector<double>& written) {
  // The sizes are settled first so that the loop can't index past written. An ASSERT here leaves
  // this helper only; the calling test goes on.
  ASSERT_EQ(read.size(), written.size());
  const double step = PackStep(written);
  for (std::size_t i = 0; i < read.size(); ++i) ASSERT_NEAR(read[i], written[i], step) << i;
}

TPowerModule Read(const ByteMemory& memory) {
  // A new module for each call, so that what it reports comes from the bytes and not from an
  // earlier load.
  TPowerModule module(41);
  TMemoryImage image(memory.bytes);
  module.LoadFactoryTables(image, {21, true, false, kPxiMemory});
  return module;
}

TEST(PowerTableWriter, BothPortsInTheLayoutAndReadBack) {
  ByteMemory memory = PxiMemory();
  const std::size_t n = Grid().size();
  // The offsets below rest on this count: one packed table takes 2 * 394 + 8 = 796 bytes.
  ASSERT_EQ(n, 394u);
  const PortPowerTables port1 = Tables(n, 7, 0), port2 = Tables(n, 7, 1);
  ASSERT_EQ(WritePortPowerCalibration(memory, PxiFormat(), 0, port1, Stamp(1, 23)), TableWrite::Written);
  ASSERT_EQ(WritePortPowerCalibration(memory, PxiFormat(), 1, port2, Stamp(2, -4)), TableWrite::Written);

  // Decoded from the layout: directory, header, step list, both blocks' step codes.
  const auto& b = memory.bytes;
  EXPECT_EQ(U16(b, 0), 0xAA55);
  // The address directly behind both port blocks: 154 + 2 * 66876 = 133906. The capacity limits in
  // the failure test are set around the same number.
  EXPECT_EQ(U32(b, 4), 133906u);
  EXPECT_EQ(U32(b, 8), ZlibCrc(&b[0], 8));
  // The header's 68 bytes start at 64 and its CRC at 132. The step list follows at 136 with 7 * 2
  // bytes and a CRC of 4, which puts the first port block at 154.
  EXPECT_EQ(U32(b, 64 + 68), ZlibCrc(&b[64], 68));
  EXPECT_EQ((std::vector<int>{U16(b, 64), U16(b, 66), static_cast<int>(U32(b, 68)), static_cast<int>(U32(b, 72)),
                              U16(b, 76), U16(b, 78), U16(b, 80), b[82], b[83]}),
            (std::vector<int>{12, 33, 9000, 15000, 62, 7, 6554, 1, 1}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[84])), "2026/12/1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[96])), "2026/12/2");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[108])), "10:20:1");
  EXPECT_EQ(static_cast<std::int16_t>(U16(b, 130)), -4);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(U16(b, 136 + 2 * k), (std::array{0, 1, 3, 6, 10, 15, 21})[k]);
  // 12 bytes are the four step codes with their CRC. The 77 tables are 62 power steps, 7
  // half-code, 7 full-code and 1 receiver correction, and the last 7 are the fixed-code tables.
  const std::size_t block = 12 + 796 * 77 + 796 * 7;
  EXPECT_EQ(block, 66876u);
  for (int p = 0; p < 2; ++p) {
    const std::size_t at = 154 + static_cast<std::size_t>(p) * block;
    EXPECT_EQ((std::array{U16(b, at), U16(b, at + 2), U16(b, at + 4), U16(b, at + 6)}),
              (std::array<std::uint16_t, 4>{std::uint16_t(1000 + p), std::uint16_t(2001 + p), 1500, 3001}));
    EXPECT_EQ(U32(b, at + 8), ZlibCrc(&b[at], 8));
    // The last table (fixed code 7) ends the block with its CRC.
    const std::size_t last = at + block - 796;
    EXPECT_EQ(U32(b, last + 792), ZlibCrc(&b[last], 792));
  }

  const TPowerModule m = Read(memory);
  ASSERT_TRUE(m.AllRfPowerLoaded());
  EXPECT_EQ(m.CalibratedSteps, (std::vector<int>{0, 1, 3, 6, 10, 15, 21}));
  EXPECT_EQ(m.RfPowerDate(0), "2026/12/1");
  EXPECT_EQ(m.RfPowerTemperature(0), 23);
  EXPECT_EQ(m.RfPowerTemperature(1), -4);
  for (int p = 0; p < 2; ++p) {
    const PortPowerTables& t = p == 0 ? port1 : port2;
    const TRfPowerPort& r = m.RfPorts[static_cast<std::size_t>(p)];
    for (std::size_t k : {0u, 30u, 61u}) ExpectTable(r.StepPower[k], t.StepPower[k]);
    for (std::size_t j : {0u, 6u}) {
      ExpectTable(r.DacPowerA[j], t.HalfCode[j]);
      ExpectTable(r.DacPowerB[j], t.FullCode[j]);
      ExpectTable(r.LowLimitPower[j], t.FixedCode[j]);
    }
    ExpectTable(r.AmplitudeRow, t.ReceiverCorrection);
  }
}

// Port 2 after port 1 keeps port 1's stamps only while the stored header describes the same
// tables; any other format, sweep, frequency, power or count clears them.
TEST(PowerTableWriter, OtherPortStampsKeptOnlyForTheSameTables) {
  struct Case {
    const char* what;
    PowerTableFormat first;
    bool kept;
  };
  PowerTableFormat format = PxiFormat(), sweep = PxiFormat(), frequency = PxiFormat(), power = PxiFormat(),
                   steps = PxiFormat(), settings = PxiFormat(12, {0, 1, 3, 6, 10, 15, 22}),
                   fewer = PxiFormat(12, {0, 1, 3, 6, 10, 15}), dac = PxiFormat();
  format.Format = 11;
  sweep.SweepTable = 34;
  frequency.BaseFrequency = 8.5e9;
  power.MaxPower = 14.9;
  steps.PowerSteps = 61;
  dac.DacReference = 6553;
  // Here first is the format already stored for port 1; port 2 is then written with the plain
  // PxiFormat(). The settings case is kept although its last setting is 22 instead of 21: the
  // number of settings has to agree, not their values.
  const Case cases[] = {{"same", PxiFormat(), true},    {"format", format, false}, {"sweep", sweep, false},
                        {"frequency", frequency, false}, {"power", power, false},  {"steps", steps, false},
                        {"settings", settings, true},    {"fewer", fewer, false},  {"dac", dac, false}};
  const std::size_t n = Grid().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteMemory memory = PxiMemory();
    // Sized after the case's own format, with 61 step tables or 6 settings where it says so,
    // because the first write has to succeed before the second can clear anything.
    const PortPowerTables t = Tables(n, c.first.AttenSteps.size(), 0, static_cast<std::size_t>(c.first.PowerSteps));
    ASSERT_EQ(WritePortPowerCalibration(memory, c.first, 0, t, Stamp(1, 23)), TableWrite::Written);
    ASSERT_EQ(WritePortPowerCalibration(memory, PxiFormat(), 1, Tables(n, 7, 1), Stamp(2, 24)), TableWrite::Written);
    const TPowerModule m = Read(memory);
    EXPECT_TRUE(m.RfPowerLoaded(1));
    EXPECT_EQ(m.RfPowerLoaded(0), c.kept);
    EXPECT_EQ(m.RfPowerDate(0), c.kept ? "2026/12/1" : "0000/00/00");
    EXPECT_EQ(m.RfPowerTemperature(0), c.kept ? 23 : 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&memory.bytes[64 + 44])), c.kept ? "10:20:1" : "00:00:00");
  }
}

// A write failing at any block, from the first table to the directory, leaves every byte as it
// was; so does every refused input, before anything is written.
TEST(PowerTableWriter, FailureAnywhereLeavesTheMemoryAsItWas) {
  const std::size_t n = Grid().size();
  ByteMemory stored = PxiMemory();
  ASSERT_EQ(WritePortPowerCalibration(stored, PxiFormat(), 0, Tables(n, 7, 0), Stamp(1, 23)), TableWrite::Written);
  ASSERT_EQ(WritePortPowerCalibration(stored, PxiFormat(), 1, Tables(n, 7, 1), Stamp(2, 24)), TableWrite::Written);
  // Blocks of one port's write: step codes, 62 + 7 + 7 + 1 + 7 tables, step list, header, directory.
  const int blocks = 1 + 84 + 3;
  // The picks cover each kind of block: 1 the step codes, 2, 40 and 85 the first, a middle and the
  // last table, then 86 the step list, 87 the header and 88 the directory.
  for (int k : {1, 2, 40, 85, blocks - 2, blocks - 1, blocks}) {
    SCOPED_TRACE(k);
    ByteMemory memory = stored;
    memory.FailAt(k);
    EXPECT_EQ(WritePortPowerCalibration(memory, PxiFormat(), 1, Tables(n, 7, 0), Stamp(3, 30)), TableWrite::Failed);
    EXPECT_TRUE(memory.bytes == stored.bytes);
  }

  struct Bad {
    const char* what;
    PortPowerTables tables;
    PowerTableFormat format = PxiFormat();
    int port = 0;
  };
  std::vector<Bad> bad;
  // Starts from input that would be accepted and applies one change, so a refusal can be put down
  // to that change.
  const auto with = [&](const char* what, auto change) {
    Bad b{what, Tables(n, 7, 0)};
    change(b);
    bad.push_back(std::move(b));
  };
  with("a table short", [](Bad& b) { b.tables.HalfCode[3].pop_back(); });
  with("a table missing", [](Bad& b) { b.tables.StepPower.pop_back(); });
  with("no fixed-code tables", [](Bad& b) { b.tables.FixedCode.clear(); });
  with("NaN", [](Bad& b) { b.tables.FullCode[1][9] = std::numeric_limits<double>::quiet_NaN(); });
  with("1e999", [](Bad& b) { b.tables.StepPower[5][0] = std::strtod("1e999", nullptr); });
  with("-inf", [](Bad& b) { b.tables.ReceiverCorrection[0] = -std::numeric_limits<double>::infinity(); });
  // 400 is 40000 hundredths, above the 32767 of a signed 16-bit number, whereas the 300 at either
  // end of the wide case further down is 30000 and fits.
  with("beyond 16 bits", [](Bad& b) { b.tables.StepPower[0][0] = 400; });
  with("empty", [](Bad& b) { b.tables = {}; });
  with("port 3", [](Bad& b) { b.port = 2; });
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    ByteMemory memory = stored;
    EXPECT_EQ(WritePortPowerCalibration(memory, b.format, b.port, b.tables, Stamp(3, 30)), TableWrite::Failed);
    EXPECT_TRUE(memory.bytes == stored.bytes);
  }

  // An area that would reach the IF switching block: refused before any byte.
  ByteMemory small(200000, 133905);
  const auto before = small.bytes;
  EXPECT_EQ(WritePortPowerCalibration(small, PxiFormat(), 0, Tables(n, 7, 0), Stamp(3, 30)), TableWrite::Failed);
  // Unchanged bytes could also come from a write that was undone; a count of 0 shows that none was
  // begun.
  EXPECT_EQ(small.blockWrites, 0);
  EXPECT_TRUE(small.bytes == before);
  ByteMemory fits(200000, 133906);
  EXPECT_EQ(WritePortPowerCalibration(fits, PxiFormat(), 0, Tables(n, 7, 0), Stamp(3, 30)), TableWrite::Written);
}

// Packed tables read back within half their 16-bit step, down to a single value, equal values
// and a span of 600 dB.
TEST(PowerTableWriter, PackedValuesReadBackWithinTheStep) {
  const std::size_t n = Grid().size();
  struct Case {
    const char* what;
    std::vector<double> values;
  };
  std::vector<double> wide(n), equal(n, -12.345), single(n, 0);
  // Divided by n - 1 so that both ends, -300 and 300, are reached. The tolerance for this table is
  // 600 / 64000 = 0.009375.
  for (std::size_t i = 0; i < n; ++i) wide[i] = -300 + 600.0 * static_cast<double>(i) / static_cast<double>(n - 1);
  single[0] = 7.77;
  const Case cases[] = {{"wide", wide}, {"equal", equal}, {"one differs", single}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortPowerTables t = Tables(n, 7, 0);
    t.StepPower[4] = c.values;
    t.ReceiverCorrection = c.values;
    ByteMemory memory = PxiMemory();
    ASSERT_EQ(WritePortPowerCalibration(memory, PxiFormat(), 0, t, Stamp(1, 1)), TableWrite::Written);
    const TPowerModule m = Read(memory);
    ExpectTable(m.RfPorts[0].StepPower[4], c.values);
    ExpectTable(m.RfPorts[0].AmplitudeRow, c.values);
  }
}

// Formats 3 and 4 and 5 and up differ only in their fixed-code tables; without attenuator
// settings there is no step list; below format 3 nothing is written.
TEST(PowerTableWriter, FormatsAndCounts) {
  const std::size_t n = Grid().size();
  struct Case {
    int format;
    std::vector<int> steps;
    std::size_t fixedTables;
  };
  const Case cases[] = {{3, {0, 1, 3}, 0}, {4, {0, 1, 3}, 1}, {5, {0, 1, 3}, 3}, {12, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format * 10 + static_cast<int>(c.steps.size()));
    ByteMemory memory = PxiMemory();
    const PowerTableFormat format = PxiFormat(c.format, c.steps);
    const std::size_t m = c.steps.size();
    const PortPowerTables t = Tables(n, m, 0);
    ASSERT_EQ(WritePortPowerCalibration(memory, format, 0, t, Stamp(1, 1)), TableWrite::Written);
    // With three settings the port blocks start at 136 + 6 + 4 = 146; with none, the list and its
    // CRC both drop out and they start at 136.
    const std::size_t base = m > 0 ? 136 + 2 * m + 4 : 136, table = 2 * n + 8;
    // For format 4 that is 12 + 796 * (62 + 6 + 1 + 1) = 55732 bytes.
    const std::size_t blockSize = 12 + table * (62 + 2 * m + 1 + c.fixedTables);
    EXPECT_EQ(U32(memory.bytes, 4), base + 2 * blockSize);
    EXPECT_EQ(U16(memory.bytes, base + 2), 2001) << "port 1's block starts at Base";
    TPowerModule read(41);
    TMemoryImage image(memory.bytes);
    read.ReadRfPowerCalibration(image, 64, kPxiMemory);
    ASSERT_TRUE(read.RfPowerLoaded(0));
    EXPECT_EQ(read.CalibratedSteps.size(), m);
    ExpectTable(read.RfPorts[0].AmplitudeRow, t.ReceiverCorrection);
    // Format 4's single fixed-code table is the one of the last setting, index 2 of three.
    if (c.format == 4) ExpectTable(read.RfPorts[0].LowLimitPower[m - 1], t.FixedCode[m - 1]);
    if (c.format == 5) ExpectTable(read.RfPorts[0].LowLimitPower[0], t.FixedCode[0]);
  }
  ByteMemory memory = PxiMemory();
  const auto before = memory.bytes;
  EXPECT_EQ(WritePortPowerCalibration(memory, PxiFormat(2), 0, Tables(n, 7, 0), Stamp(1, 1)), TableWrite::NotStored);
  EXPECT_TRUE(memory.bytes == before);
}

// An extender unit's tables: stamps in port 1's slot, the step list, the one block behind it
// with every fixed-code table whatever the format, the directory behind the block; the head
// reader takes them.
TEST(PowerTableWriter, ExtenderUnitLayout) {
  const std::vector<int> steps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 20, 25, 30};
  const std::size_t n = Grid().size(), m = steps.size();
  const PowerTableFormat format{12, 33, 9e9, 15, 33, steps, 6554};
  const PortPowerTables t = Tables(n, m, 0, 33);
  ByteMemory memory(1 << 20, 0xFFFC0);
  ASSERT_EQ(WriteExtenderPowerCalibration(memory, format, t, Stamp(5, 31)), TableWrite::Written);
  const auto& b = memory.bytes;
  // One block instead of two: 33 + 3 * 19 + 1 = 91 tables behind base 178, which ends at 72626.
  const std::size_t base = 136 + 2 * m + 4, end = base + 12 + (2 * n + 8) * (33 + 3 * m + 1);
  EXPECT_EQ(U32(b, 4), end);
  EXPECT_EQ(U16(b, base + 2), 2001);
  EXPECT_EQ((std::array{int{b[82]}, int{b[83]}}), (std::array{1, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[96])), "0000/00/00");

  TPowerModule2 head(0, 9e9);
  TMemoryImage image({});
  image.SetHead(1, memory.bytes);
  head.ReadRfPowerCalibration(image, 1);
  ASSERT_TRUE(head.RfPowerLoaded(1));
  EXPECT_EQ(head.RfPowerDate(1), "2026/12/5");

  // Format 3 still writes every fixed-code table on a unit.
  ByteMemory three(1 << 20, 0xFFFC0);
  PowerTableFormat f3 = format;
  f3.Format = 3;
  ASSERT_EQ(WriteExtenderPowerCalibration(three, f3, t, Stamp(5, 31)), TableWrite::Written);
  EXPECT_EQ(U32(three.bytes, 4), end);
}

// The LO tables: 2 to 397 values at the family's address, read back by the engine's reader.
TEST(LoTableWriter, PointCountsFamiliesAndReadBack) {
  struct Case {
    int family;
    std::size_t points;
    TableWrite result;
    std::uint16_t address;
  };
  // 2 and 397 points are the accepted limits, 1 and 398 lie just outside. Rows that aren't written
  // carry address 0, which the loop never reaches.
  const Case cases[] = {{9, 2, TableWrite::Written, 2048},   {15, 397, TableWrite::Written, 2048},
                        {14, 51, TableWrite::Written, 2560}, {17, 51, TableWrite::Written, 2560},
                        {9, 1, TableWrite::Failed, 0},       {9, 398, TableWrite::Failed, 0},
                        {21, 51, TableWrite::NotStored, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family * 1000 + static_cast<int>(c.points));
    std::vector<std::vector<double>> tables(7, std::vector<double>(c.points));
    for (std::size_t k = 0; k < 7; ++k)
      for (std::size_t i = 0; i < c.points; ++i) tables[k][i] = -20.0 + 3.0 * static_cast<double>(k) + 0.01 * static_cast<double>(i);
    ByteMemory memory(65536, 65536);
    const auto before = memory.bytes;
    EXPECT_EQ(WriteLoPowerCalibration(memory, c.family, 3.9e9 + 6.04e6, 9e9 + 6.04e6, tables), c.result);
    if (c.result != TableWrite::Written) {
      EXPECT_TRUE(memory.bytes == before);
      continue;
    }
    EXPECT_EQ(U16(memory.bytes, c.address), 3);
    TPowerModule m(41);
    TMemoryImage image({});
    image.SetModule(0, memory.bytes);
    ASSERT_TRUE(m.ReadLoPowerTable(image, c.family));
    EXPECT_EQ(m.LoPowerKind, 3);
    EXPECT_NEAR(m.LoGrid.front(), 3.90604e9, 512);
    EXPECT_NEAR(m.LoGrid.back(), 9.00604e9, 512);
    for (std::size_t k = 0; k < 7; ++k) ExpectTable(m.LoRows[k], tables[k]);
  }
}

TEST(TableStamps, RoundingAndLimits) {
  EXPECT_EQ(StampNow(41.5).Temperature, 42);
  // Halves round away from zero; rounding to the even neighbour would give -2 here.
  EXPECT_EQ(StampNow(-2.5).Temperature, -3);
  EXPECT_EQ(StampNow(std::numeric_limits<double>::quiet_NaN()).Temperature, 0);
  // Cut to 16 bits after the 32-bit limit.
  EXPECT_EQ(StampNow(65536 + 7).Temperature, 7);
  // The limit is 2147483647, or 0x7FFFFFFF, whose low 16 bits are 0xFFFF and read as -1.
  EXPECT_EQ(StampNow(1e300).Temperature, static_cast<std::int16_t>(std::uint16_t(0xFFFF)));
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

// An extender unit's system calibration: kind 2, the stamps in port 1's slot (port 2's at their
// defaults), the table directly behind the header, and the reader takes it back as port 1's.
TEST(SystemCalWriters, AnExtenderUnitKeepsItsTermsInPortOnesSlotBehindTheHeader) {
  constexpr std::uint32_t kD = 0x2000;
  ByteMemory unit(0x100000, 0xFFFC0);
  // Bytes 4 to 7 hold 0x2000 low byte first, the same address as kD, where the calibration is then
  // expected.
  std::vector<std::uint8_t> directory{0x55, 0xAA, 0, 0, 0x00, 0x20, 0, 0};
  std::uint32_t a = 0;
  ASSERT_TRUE(unit.WriteBlock(a, directory));
  const std::vector<double> grid = Grid();
  std::vector<SystemCalPoint> points(grid.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i] = {{0.9, 0.001 * double(i)}, {0.01, -0.02}, {-0.03, 0.04}, {}};
  TableStamp stamp{"2026/12/29", "20:30:00", -3};
  ASSERT_EQ(WriteExtenderSystemCalibration(unit, {33, 9e9}, points, stamp), TableWrite::Written);
  const std::vector<std::uint8_t>& m = unit.bytes;
  EXPECT_EQ(U16(m, kD), 2);
  EXPECT_EQ(U16(m, kD + 2), 33);
  EXPECT_EQ(U32(m, kD + 4), 9000u);
  EXPECT_EQ(m[kD + 8], 1);
  EXPECT_EQ(m[kD + 9], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[kD + 10])), "2026/12/29");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[kD + 34])), "20:30:00");
  EXPECT_EQ(static_cast<std::int16_t>(U16(m, kD + 54)), -3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[kD + 22])), "0000/00/00");
  EXPECT_EQ(U16(m, kD + 56), 0);
  // The header is 58 bytes with its CRC behind it, so the points begin at kD + 62.
  EXPECT_EQ(U32(m, kD + 58), ZlibCrc(&m[kD], 58));
  const std::size_t s = 24 * grid.size();
  EXPECT_EQ(U32(m, kD + 62 + s), ZlibCrc(&m[kD + 62], s));
  float re;
  // Each point takes 24 bytes, and the real part of its first term comes first as a 32-bit float.
  // Copying the bytes avoids reading a float through a pointer that may not be aligned.
  std::memcpy(&re, &m[kD + 62 + 24 * 7], 4);
  EXPECT_FLOAT_EQ(re, 0.9f);
  // A term a float can't hold and an area past the capacity write nothing.
  const std::vector<std::uint8_t> before = m;
  points[3].Match = {std::numeric_limits<double>::infinity(), 0};
  EXPECT_EQ(WriteExtenderSystemCalibration(unit, {33, 9e9}, points, stamp), TableWrite::Failed);
  // Room for the header and the points but not for the 4 CRC bytes behind them.
  ByteMemory small(0x100000, kD + 62 + s);
  // The first WriteBlock moved the address to 12, so it has to go back to 0 for the directory.
  a = 0;
  ASSERT_TRUE(small.WriteBlock(a, directory));
  // The term is made finite again, which leaves the capacity as the reason for the refusal.
  points[3].Match = {};
  EXPECT_EQ(WriteExtenderSystemCalibration(small, {33, 9e9}, points, stamp), TableWrite::Failed);
  EXPECT_TRUE(unit.bytes == before);
}

}  // namespace
}  // namespace orbel
