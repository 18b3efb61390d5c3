#pragma once
// A block of 64-bit reals (little-endian, the PC's own) split into the caller's arrays as it
// arrives: records of one or two reals, the j-th real of record i into array j when i is below
// that array's size. Pieces may end inside a value. Before a piece's values overwrite the
// arrays, what they held there is copied to the undo area (the session's transfer buffer), so
// that a block that fails part way puts the arrays back as they were.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/visa/formatted_io.h"

namespace orbel::zelna {

class ArraySplit final : public platform::visa::BlockSink {
public:
  // width reals a record, at most capacity records taken; arrays[j] of sizes[j] values (j below
  // width; the two arrays may be one). undo holds sizes[0] + sizes[1] reals.
  ArraySplit(int width, std::size_t capacity, std::array<double*, 2> arrays, std::array<std::size_t, 2> sizes,
             unsigned char* undo);

  // A block that is no whole number of records is refused (nothing taken, the rest read away).
  std::size_t Begin(std::optional<std::uint64_t> length) override;
  void Piece(const char* bytes, std::size_t count) override;

  // Whether the block was refused, or taken bytes end inside a record.
  bool Malformed(std::size_t taken) const { return refused_ || taken % recordBytes_ != 0; }
  std::size_t Records() const { return records_; }
  // The arrays as they were before the block (after a failure).
  void PutBack();

private:
  void emit(const unsigned char* bytes, std::size_t records);

  int width_;
  std::size_t recordBytes_;
  std::size_t capacity_;
  std::array<double*, 2> arrays_;
  std::array<std::size_t, 2> sizes_;
  std::array<double*, 2> undo_;
  std::size_t records_ = 0;
  bool refused_ = false;
  unsigned char carry_[16] = {};  // a record begun in one piece and ended in the next
  std::size_t carried_ = 0;
};

}  // namespace orbel::zelna
