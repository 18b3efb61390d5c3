/*
 * Grows a response's storage by copying its bytes into a larger block.
 */
#include "scpi/parser/response_bytes.h"

#include <cstring>

namespace orbel {

void ResponseBytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity);
  // Must come before the move below, which frees the old block.
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
}

}  // namespace orbel
