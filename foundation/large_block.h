#pragma once
// Memory for large arrays that are made anew again and again (a range's points, a
// calibration's tables). Blocks of 2 MiB and more come straight from the kernel, aligned to
// 2 MiB and marked for transparent huge pages: touching fresh memory then costs one fault per
// 2 MiB instead of one per 4 KiB page, which on a virtual machine is most of the price of a
// fresh array. Smaller blocks, and every block under AddressSanitizer (so that overruns stay
// caught), come from operator new.
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace orbel {

inline constexpr std::size_t kLargeBlockAlignment = std::size_t{2} << 20;

// At least `bytes` of memory aligned to kLargeBlockAlignment, mapped for huge pages where the
// system allows it (any bytes > 0). Raises std::bad_alloc when the kernel refuses.
void* MapLargeBlock(std::size_t bytes);
// Gives back a block of MapLargeBlock with the same byte count.
void UnmapLargeBlock(void* block, std::size_t bytes) noexcept;

// The block for `bytes` as LargeBlockAllocator takes it (operator new below the threshold).
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need their own allocator");
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace orbel
