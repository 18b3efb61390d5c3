/*
 * Grows a session's byte buffer while keeping its contents; a failed call leaves the old buffer in
 * place.
 */
#include "ividriver/frame/transfer_buffer.h"

#include "platform/visa/visa_status.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace orbel::zelna {

Status TransferBuffer::Reserve(std::uint64_t bytes) {
  // The pointer test makes a first call for 0 bytes allocate too. Growth moves the buffer, so
  // pointers taken from data() before it no longer hold.
  if (bytes <= size_ && bytes_) return kSuccess;
  if (bytes > std::numeric_limits<std::int32_t>::max()) return platform::visa::VI_ERROR_ALLOC;
  const std::uint64_t want = std::max(bytes, kTransferBufferFirstSize);
  std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[want]);
  if (!grown) return platform::visa::VI_ERROR_ALLOC;
  if (bytes_) std::memcpy(grown.get(), bytes_.get(), size_);
  bytes_ = std::move(grown);
  size_ = want;
  return kSuccess;
}

}  // namespace orbel::zelna
