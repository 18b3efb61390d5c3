// A block split into the caller's arrays as it arrives: pieces that end anywhere, inside a
// value too, give the same arrays; each array filled to its own size; a block that fails part
// way puts the arrays back, also when the two arrays are one.
#include "ividriver/frame/array_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

constexpr double kBefore = -777;

// The reals 1, 2, 3, ... n as the block's bytes.
std::string countingBlock(std::size_t n) {
  std::string bytes(8 * n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    const double v = double(i + 1);
    std::memcpy(bytes.data() + 8 * i, &v, 8);
  }
  return bytes;
}

// The block handed over in pieces of the given size; how many bytes went.
std::size_t feed(zelna::ArraySplit& split, const std::string& block, std::size_t piece, std::size_t upTo) {
  std::size_t at = 0;
  while (at < upTo) {
    const std::size_t n = std::min(piece, upTo - at);
    split.Piece(block.data() + at, n);
    at += n;
  }
  return at;
}

TEST(ArraySplitTest, PiecesEndingAnywhereFillEachArrayToItsSize) {
  struct Case {
    int width;
    std::size_t sizes[2];
    std::size_t records;
  };
  for (const Case& c : {Case{2, {3, 5}, 5}, Case{2, {5, 0}, 4}, Case{2, {2, 2}, 6}, Case{1, {4, 0}, 4}}) {
    for (const std::size_t piece : {1u, 5u, 8u, 15u, 16u, 17u, 1000u}) {
      const std::string what = "width " + std::to_string(c.width) + ", pieces of " + std::to_string(piece);
      const std::size_t capacity = std::max(c.sizes[0], c.sizes[1]);
      std::vector<double> first(capacity + 1, kBefore), second(capacity + 1, kBefore);
      std::vector<unsigned char> undo(16 * capacity);
      zelna::ArraySplit split(c.width, capacity, {first.data(), second.data()}, {c.sizes[0], c.sizes[1]}, undo.data());
      const std::string block = countingBlock(c.width * c.records);
      const std::size_t take = std::min<std::size_t>(split.Begin(block.size()), block.size());
      const std::size_t taken = feed(split, block, piece, take);
      ASSERT_FALSE(split.Malformed(taken)) << what;
      const std::size_t records = std::min(c.records, capacity);
      EXPECT_EQ(split.Records(), records) << what;
      for (std::size_t i = 0; i <= capacity; ++i) {
        const bool inFirst = i < std::min(records, c.sizes[0]);
        const bool inSecond = c.width == 2 && i < std::min(records, c.sizes[1]);
        EXPECT_EQ(first[i], inFirst ? double(c.width * i + 1) : kBefore) << what << " at " << i;
        EXPECT_EQ(second[i], inSecond ? double(2 * i + 2) : kBefore) << what << " at " << i;
      }
    }
  }
}

TEST(ArraySplitTest, BlocksOfNoWholeRecordAreRefusedBeforeAnythingIsWritten) {
  std::vector<double> first(4, kBefore), second(4, kBefore);
  std::vector<unsigned char> undo(64);
  struct Case {
    std::optional<std::uint64_t> length;
    bool refused;
  };
  // 24 bytes are a pair and a half; 1000 bytes are cut to the 64 the arrays hold.
  for (const Case& c : {Case{24, true}, Case{7, true}, Case{48, false}, Case{1000, false}, Case{std::nullopt, false}}) {
    zelna::ArraySplit split(2, 4, {first.data(), second.data()}, {4, 4}, undo.data());
    const std::size_t room = split.Begin(c.length);
    EXPECT_EQ(room, c.refused ? 0u : 64u) << (c.length ? *c.length : 0);
    EXPECT_EQ(split.Malformed(0), c.refused);
  }
  zelna::ArraySplit open(2, 4, {first.data(), second.data()}, {4, 4}, undo.data());
  open.Begin(std::nullopt);  // "#0": whole records are known only at the end
  EXPECT_TRUE(open.Malformed(40));
}

TEST(ArraySplitTest, AFailedBlockPutsTheArraysBack) {
  struct Case {
    const char* what;
    bool oneArray;
    std::size_t bytes;  // arrived before the failure
    std::size_t piece;
  };
  for (const Case& c : {Case{"two arrays, inside a value", false, 43, 7}, Case{"two arrays, whole pairs", false, 64, 16},
                        Case{"one array for both", true, 40, 3}}) {
    std::vector<double> first{10, 11, 12, 13, 14}, second{20, 21, 22, 23, 24};
    const std::vector<double> firstBefore = first, secondBefore = second;
    std::vector<unsigned char> undo(16 * 5);
    double* const other = c.oneArray ? first.data() : second.data();
    zelna::ArraySplit split(2, 5, {first.data(), other}, {5, 5}, undo.data());
    const std::string block = countingBlock(10);
    split.Begin(block.size());
    feed(split, block, c.piece, c.bytes);
    EXPECT_NE(first, firstBefore) << c.what;  // written as it arrived
    split.PutBack();
    EXPECT_EQ(first, firstBefore) << c.what;
    EXPECT_EQ(second, secondBefore) << c.what;
  }
}

}  // namespace
}  // namespace orbel::test
