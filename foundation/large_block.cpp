/*
 * Hands out memory for big arrays, choosing by size between anonymous mappings and operator new.
 * Allocation and release both make that choice from the byte count alone, with nothing stored in
 * the block, so the caller must pass the same count to both.
 */
#include "foundation/large_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace orbel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
#else
constexpr bool kMapLargeBlocks = true;
#endif

// Rounds up to whole 2 MiB units: 3 MiB gives 4 MiB, and 4 MiB stays.
std::size_t MappedBytes(std::size_t bytes) {
  return (bytes + kLargeBlockAlignment - 1) / kLargeBlockAlignment * kLargeBlockAlignment;
}

}  // namespace

void* MapLargeBlock(std::size_t bytes) {
  // The upper limit keeps the rounding and the extra alignment below from wrapping around.
  if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() / 2 - kLargeBlockAlignment) throw std::bad_alloc();
  const std::size_t size = MappedBytes(bytes);
  // Map one alignment more and cut the ends off, so the block starts on a huge-page boundary.
  const std::size_t span = size + kLargeBlockAlignment;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // For 3 MiB asked, size is 4 MiB and span 6 MiB; a mapping that starts 1 MiB past a boundary
  // loses 1 MiB in front and 1 MiB at the tail.
  const std::uintptr_t aligned = (start + kLargeBlockAlignment - 1) & ~(kLargeBlockAlignment - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t tail = aligned + size;
  if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, size, MADV_HUGEPAGE);  // advice only: where it is refused, normal pages serve
  return block;
}

void UnmapLargeBlock(void* block, std::size_t bytes) noexcept {
  if (block) munmap(block, MappedBytes(bytes));
}

void* AllocateLargeBlock(std::size_t bytes) {
  if (kMapLargeBlocks && bytes >= kLargeBlockAlignment) return MapLargeBlock(bytes);
  return ::operator new(bytes);
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (kMapLargeBlocks && bytes >= kLargeBlockAlignment) UnmapLargeBlock(block, bytes);
  else ::operator delete(block);
}

}  // namespace orbel
