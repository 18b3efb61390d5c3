// The engine's memory operations over the link, against the scripted module's memory map:
// what is written with its CRC reads back, into the memory and selector it was meant for.
#include "foundation/files/crc32.h"
#include "support/link/scripted_scanner.h"

namespace orbel::test {
namespace {

class MemoryOnLink : public ScannerOnScriptedModule {};

std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return v;
}

std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> v) {
  const std::uint32_t crc = CalcCrc32(0, v.data(), static_cast<std::uint32_t>(v.size()));
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return v;
}

TEST_F(MemoryOnLink, ProtectedBlocksRoundTripInTheirOwnMemory) {
  TScanner& s = MakeScanner(7);
  ASSERT_TRUE(ConnectAndStart());
  TInstrumentMemory& m = s.Memory();
  // Across a 4 KiB page, and across a 256-byte page of the paged memory.
  const auto data = Pattern(5000, 3);
  std::uint32_t a = 3000;
  ASSERT_TRUE(m.WriteDeviceMemory(a, data));
  EXPECT_EQ(a, 3000u + 5004u);
  EXPECT_EQ(module->Memory(TScriptedMemory::Main, 0, 3000, 5004), WithCrc(data));

  const auto paged = Pattern(250, 9);
  std::uint16_t pa = 200;
  ASSERT_TRUE(m.WritePagedMemory(2, pa, paged));
  EXPECT_EQ(module->Memory(TScriptedMemory::Paged, 2, 200, 254), WithCrc(paged));
  EXPECT_EQ(module->Memory(TScriptedMemory::Paged, 0, 200, 254), std::vector<std::uint8_t>(254, 0));

  const auto selected = Pattern(300, 11);
  std::uint32_t sa = 0x1FFF0;  // across the 64 KiB boundary of the request value
  ASSERT_TRUE(m.WriteSelectedMemory(1, sa, selected));
  EXPECT_EQ(module->Memory(TScriptedMemory::Selected, 1, 0x1FFF0, 304), WithCrc(selected));

  std::vector<std::uint8_t> back(5000);
  a = 3000;
  EXPECT_TRUE(m.ReadDeviceMemory(a, back));
  EXPECT_EQ(back, data);
  // Every main-memory write came right after the guard request.
  const auto records = module->ControlRecords();
  for (std::size_t k = 0; k < records.size(); ++k)
    if (records[k].Request == request::WriteMemory) {
      ASSERT_GT(k, 0u);
      EXPECT_EQ(records[k - 1].Request, request::EnableMemoryWrite);
    }
}

TEST_F(MemoryOnLink, DamagedOrMissingBlocksReadAsFailures) {
  TScanner& s = MakeScanner(7);
  ASSERT_TRUE(ConnectAndStart());
  auto block = WithCrc(Pattern(64, 1));
  module->SetMemory(TScriptedMemory::Selected, 0, 100, block);
  std::vector<std::uint8_t> back(64);
  std::uint32_t a = 100;
  EXPECT_TRUE(s.Memory().ReadSelectedMemory(0, a, back));
  block[10] ^= 1;
  module->SetMemory(TScriptedMemory::Selected, 0, 100, block);
  a = 100;
  EXPECT_FALSE(s.Memory().ReadSelectedMemory(0, a, back));
  // Past the end of the memory the read comes back short; another selector holds nothing.
  a = 120;
  EXPECT_FALSE(s.Memory().ReadSelectedMemory(0, a, back));
  a = 100;
  EXPECT_FALSE(s.Memory().ReadSelectedMemory(1, a, back));
}

}  // namespace
}  // namespace orbel::test
