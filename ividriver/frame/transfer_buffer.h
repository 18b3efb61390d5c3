#pragma once
// A session's growable buffer for list writes and binary block reads: 10,000,000 bytes when it
// is first needed, grown only when a call needs more and never shrunk. Sizes are computed in
// 64 bits; one beyond 32-bit sizes or the memory to be had gives VI_ERROR_ALLOC.
#include <cstdint>
#include <memory>

#include "ividriver/tables/status_codes.h"

namespace orbel::zelna {

inline constexpr std::uint64_t kTransferBufferFirstSize = 10'000'000;

class TransferBuffer {
public:
  Status Reserve(std::uint64_t bytes);
  unsigned char* data() { return bytes_.get(); }
  std::uint64_t size() const { return size_; }

private:
  std::unique_ptr<unsigned char[]> bytes_;
  std::uint64_t size_ = 0;
};

}  // namespace orbel::zelna
