#include "foundation/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace orbel {
namespace {

// The mapped path is taken directly: under AddressSanitizer the allocator itself uses
// operator new, so this is where the mapping is tried.
TEST(LargeBlock, MappedBlocksAreAlignedWritableAndFreedForAnySize) {
  for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, kLargeBlockAlignment - 1, kLargeBlockAlignment,
                            kLargeBlockAlignment + 1, 5 * kLargeBlockAlignment + 12345}) {
    void* block = MapLargeBlock(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargeBlockAlignment, 0u) << bytes;
    auto* bytesOf = static_cast<unsigned char*>(block);
    std::memset(bytesOf, 0xA5, bytes);
    EXPECT_EQ(bytesOf[0], 0xA5);
    EXPECT_EQ(bytesOf[bytes - 1], 0xA5);
    UnmapLargeBlock(block, bytes);
  }
  EXPECT_THROW(MapLargeBlock(0), std::bad_alloc);
}

TEST(LargeBlock, VectorsKeepTheirValuesAcrossGrowthAndSwap) {
  LargeVector<double> a(kLargeBlockAlignment / sizeof(double) + 3, 1.5), b(10, -2.0);
  a.push_back(7);
  a.swap(b);
  EXPECT_EQ(b.back(), 7);
  EXPECT_EQ(b.front(), 1.5);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(a[9], -2.0);
  EXPECT_THROW(LargeBlockAllocator<double>().allocate(std::numeric_limits<std::size_t>::max() / 4), std::bad_array_new_length);
}

}  // namespace
}  // namespace orbel
