/*
 * Spreads a block of records over the caller's arrays while it arrives, and can undo that. Begin
 * comes first and tells the reader how many bytes to hand over; Piece cuts them at record borders
 * and passes whole records to emit, which saves the old values, writes the new ones and advances
 * records_. PutBack relies on records_ and the undo area, so nothing else may use that area until
 * the block's outcome is known. An object serves one block, as carried_ and refused_ are not
 * reset.
 */
#include "ividriver/frame/array_split.h"

#include <algorithm>
#include <cstring>

namespace orbel::zelna {

namespace {

// The pairs of a block into two arrays, in one pass the compiler vectorises: the block is the
// reader's own bytes and never overlaps the arrays; the two arrays may be one.
void splitPairs(const unsigned char* __restrict block, std::size_t n, double* first, double* second) {
  for (std::size_t i = 0; i < n; ++i) {
    double a, b;
    std::memcpy(&a, block + 16 * i, sizeof a);
    std::memcpy(&b, block + 16 * i + 8, sizeof b);
    first[i] = a;
    second[i] = b;
  }
}

}  // namespace

ArraySplit::ArraySplit(int width, std::size_t capacity, std::array<double*, 2> arrays,
                       std::array<std::size_t, 2> sizes, unsigned char* undo)
    : width_(width), recordBytes_(8 * static_cast<std::size_t>(width)), capacity_(capacity), arrays_(arrays),
      sizes_(sizes) {
  // A one-real record has nothing for the second array, whatever size was given.
  if (width_ < 2) sizes_[1] = 0;
  undo_[0] = reinterpret_cast<double*>(undo);
  // The undo area holds the first array's old values, then the second's.
  undo_[1] = undo_[0] + sizes_[0];
}

std::size_t ArraySplit::Begin(std::optional<std::uint64_t> length) {
  const std::size_t room = capacity_ * recordBytes_;
  // Width 2 and a length of 40 bytes leave 8 over, so the block is refused. A length above the
  // room counts as the room, which is whole records.
  if (length && std::min<std::uint64_t>(*length, room) % recordBytes_ != 0) {
    refused_ = true;
    return 0;
  }
  // An unknown length gets this far too; a partial record at its end shows up in Malformed.
  return room;
}

void ArraySplit::Piece(const char* data, std::size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  if (carried_ > 0) {
    // With 10 bytes of a 16-byte record carried, at most 6 are taken here.
    const std::size_t n = std::min(count, recordBytes_ - carried_);
    std::memcpy(carry_ + carried_, bytes, n);
    carried_ += n;
    bytes += n;
    count -= n;
    if (carried_ < recordBytes_) return;
    emit(carry_, 1);
    carried_ = 0;
  }
  const std::size_t whole = count / recordBytes_;
  if (whole > 0) emit(bytes, whole);
  carried_ = count - whole * recordBytes_;
  std::memcpy(carry_, bytes + whole * recordBytes_, carried_);
}

void ArraySplit::emit(const unsigned char* bytes, std::size_t records) {
  const std::size_t from = records_;
  const std::size_t to = from + records;
  std::array<std::size_t, 2> until{};
  for (int j = 0; j < width_; ++j) {
    // Records 10 to 20 and a size of 15 give 15, so five values are saved and written; a size of 4
    // gives 10, so none.
    until[j] = std::clamp(sizes_[j], from, to);
    // Both arrays' earlier values are copied before either is written, as they may be one.
    std::memcpy(undo_[j] + from, arrays_[j] + from, 8 * (until[j] - from));
  }
  records_ = to;
  if (width_ == 1) {
    std::memcpy(arrays_[0] + from, bytes, 8 * (until[0] - from));
    return;
  }
  const std::size_t both = std::min(until[0], until[1]);
  splitPairs(bytes, both - from, arrays_[0] + from, arrays_[1] + from);
  for (std::size_t i = both; i < until[0]; ++i) std::memcpy(arrays_[0] + i, bytes + 16 * (i - from), 8);
  for (std::size_t i = both; i < until[1]; ++i) std::memcpy(arrays_[1] + i, bytes + 16 * (i - from) + 8, 8);
}

void ArraySplit::PutBack() {
  // Only what was overwritten is restored, and clearing records_ makes a second call do nothing.
  for (int j = width_ - 1; j >= 0; --j)
    std::memcpy(arrays_[j], undo_[j], 8 * std::min(records_, sizes_[j]));
  records_ = 0;
}

}  // namespace orbel::zelna
