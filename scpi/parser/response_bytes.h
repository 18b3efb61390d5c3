#pragma once
// The storage of a response: one allocation that grows only when asked to, whose new room is
// left unwritten. A block read or written in place then touches its memory once; zeroing
// 16 MB before reading a file into it costs about as much again as the read.
#include <cassert>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace orbel {

class ResponseBytes {
public:
  ResponseBytes() = default;
  ResponseBytes(ResponseBytes&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
  ResponseBytes& operator=(ResponseBytes&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  char* Data() { return data_.get(); }
  std::string_view View() const { return {data_.get(), size_}; }

  // Room for `capacity` bytes in all, the bytes held kept; throws std::bad_alloc (nothing
  // changed then). A smaller capacity than the present one does nothing.
  void Reserve(std::size_t capacity);
  // Within the capacity; bytes past the old size are the caller's to write.
  void SetSize(std::size_t size) {
    assert(size <= capacity_);
    size_ = size;
  }

private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace orbel
