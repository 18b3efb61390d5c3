/*
 * Checks how a client rectangle is split into the cells of a numbered layout: how many there are,
 * their order and their exact pixel edges. The count function and the cell list are held to one
 * table, so they cannot drift apart unnoticed.
 */
#include "display/layout_cells.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(LayoutCells, CountsOfEveryIndexAndNoneOutside) {
  const int counts[kLayoutCount] = {1, 2, 2, 3, 3, 3, 4, 4, 6, 6, 8, 8, 9, 12, 12, 16};
  for (int i = 0; i < kLayoutCount; ++i) {
    EXPECT_EQ(LayoutCellCount(i), counts[i]) << i;
    EXPECT_EQ(static_cast<int>(LayoutCells(i, {0, 0, 800, 600}).size()), counts[i]) << i;
  }
  // Probes just outside both ends: 16 is the first index past the table above.
  for (int i : {-1, 16, 1000}) {
    EXPECT_EQ(LayoutCellCount(i), 0);
    EXPECT_TRUE(LayoutCells(i, {0, 0, 800, 600}).empty());
  }
}

TEST(LayoutCells, CellsRowByRowWithTheRemainderInTheLastColumnAndRow) {
  struct Case {
    int layout;
    TRect client;
    std::size_t cell;
    TRect expected;
  };
  // Sizes divide as integers and the last cell takes the rest: 1001 over three columns gives 333,
  // 333 and 335.
  const Case cases[] = {
      {4, {0, 0, 1001, 993}, 0, {0, 0, 333, 993}},
      {4, {0, 0, 1001, 993}, 1, {333, 0, 666, 993}},
      {4, {0, 0, 1001, 993}, 2, {666, 0, 1001, 993}},
      {15, {0, 0, 1200, 1200}, 5, {300, 300, 600, 600}},
      {15, {0, 0, 1200, 1200}, 15, {900, 900, 1200, 1200}},
      {15, {0, 0, 1001, 1200}, 3, {750, 0, 1001, 300}},  // the last column is 251 wide
      {5, {0, 0, 801, 601}, 0, {0, 0, 801, 300}},
      {5, {0, 0, 801, 601}, 1, {0, 300, 400, 601}},
      {5, {0, 0, 801, 601}, 2, {400, 300, 801, 601}},
      {1, {0, 0, 100, 101}, 1, {0, 50, 100, 101}},
      {7, {10, 20, 110, 120}, 3, {60, 70, 110, 120}},  // an offset client keeps its origin
  };
  for (const Case& c : cases) {
    const auto cells = LayoutCells(c.layout, c.client);
    // Stops the test before the index below could read past the end.
    ASSERT_LT(c.cell, cells.size());
    EXPECT_EQ(cells[c.cell], c.expected) << c.layout << " cell " << c.cell;
  }
}

}  // namespace
}  // namespace orbel
