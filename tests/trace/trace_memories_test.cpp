// Memory traces: storing, the stack, erasing, the active memory, remote writes, and a memory
// stored in the middle of a sweep.
#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "trace/parameter_names.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Stores memories whose S11 is 1, 2, 3 ... at every point, newest last.
void StoreCounted(TraceFixture& f, int count) {
  for (int k = 1; k <= count; ++k) {
    // The data go in before Memorize, which stores what the trace holds at that moment. With count
    // 4 the stack ends up as 4, 3, 2, 1 from index 0.
    f.SetS(0, 0, std::vector<Complex>(static_cast<size_t>(f.Count()), Complex{double(k), 0}));
    f.Trace().Memories().Memorize();
  }
}

// Point 0 can stand for the whole memory because StoreCounted gives all points the same value. The
// caller keeps m below MemoryCount(); it is not checked here.
double FrontValue(const TTrace& t, int m) { return t.Memories().GetRawMemories()[static_cast<size_t>(m)][0].re; }

TEST(TraceMemories, TheStackKeepsTheEightNewest) {
  TraceFixture f(5);
  TTrace& t = f.Trace();
  t.Memories().SetStackMemory(true);
  StoreCounted(f, 9);
  EXPECT_EQ(t.Memories().MemoryCount(), 8);
  EXPECT_EQ(FrontValue(t, 0), 9);
  EXPECT_EQ(FrontValue(t, 7), 2) << "the first stored is gone";
  // Switching the stack off trims the eight memories at once to the newest, so value 9 stays at
  // index 0 and the active index has to point there.
  t.Memories().SetStackMemory(false);
  EXPECT_EQ(t.Memories().MemoryCount(), 1);
  EXPECT_EQ(FrontValue(t, 0), 9);
  EXPECT_EQ(t.Settings().ActiveMemory, 0);
  StoreCounted(f, 2);
  EXPECT_EQ(t.Memories().MemoryCount(), 1) << "without the stack the one memory is overwritten";
  EXPECT_EQ(FrontValue(t, 0), 2);
}

TEST(TraceMemories, ErasingKeepsTheActiveIndexOnAMemory) {
  struct Case {
    int active, erase, wantActive;
    double wantDivisor;  // the memory data math divides by afterwards
  };
  // Four memories 4, 3, 2, 1 (index 0 newest).
  const Case cases[] = {{3, 2, 2, 1}, {2, 2, 2, 1}, {1, 2, 1, 3}, {0, 3, 0, 4}};
  // Erasing below the active index shifts it: with 3 active, erasing 2 leaves 4, 3, 1 and index 2
  // still means value 1. Erasing the active memory itself (2, 2) hands its index to the next older
  // one, also 1. The last two rows erase behind the active memory, so nothing moves. Data of 12
  // then show 12, 12, 4 and 3.
  for (const Case& c : cases) {
    TraceFixture f(3);
    TTrace& t = f.Trace();
    t.Memories().SetStackMemory(true);
    StoreCounted(f, 4);
    f.SetS(0, 0, std::vector<Complex>(3, Complex{12, 0}));
    t.SetFormat(6);
    t.Memories().SetDataMath(kMathDivide);
    t.Memories().SetActiveMemory(c.active);
    t.Memories().EraseMemory(c.erase);
    EXPECT_EQ(t.Memories().MemoryCount(), 3);
    EXPECT_EQ(t.Settings().ActiveMemory, c.wantActive) << c.active << " " << c.erase;
    EXPECT_NEAR(t.GetDisplayData()[0].first, 12 / c.wantDivisor, 1e-12) << c.active << " " << c.erase;
  }
}

TEST(TraceMemories, ErasingTheLastMemoryLeavesTheMemoryDisplays) {
  // With no memory left, a memory-only display has nothing to draw and goes off, while
  // data-and-memory falls back to the data. The math has to go off too, as its operand is gone.
  for (auto [display, want] : {std::pair{kDisplayMemory, kDisplayOff}, std::pair{kDisplayDataAndMemory, kDisplayData}}) {
    TraceFixture f(3);
    TTrace& t = f.Trace();
    StoreCounted(f, 1);
    t.Memories().SetDataMath(kMathSubtract);
    t.SetTraceDisplay(display);
    t.Memories().EraseMemory(0);
    EXPECT_EQ(t.Memories().MemoryCount(), 0);
    EXPECT_EQ(t.Settings().TraceDisplay, want);
    EXPECT_EQ(t.Settings().DataMath, kMathOff);
  }
  TraceFixture f(3);
  StoreCounted(f, 2);
  // The stack is off here, so two stores left one memory and a count of 1 means nothing was
  // erased.
  f.Trace().Memories().EraseMemory(5);
  EXPECT_EQ(f.Trace().Memories().MemoryCount(), 1) << "an index beyond the memories changes nothing";
}

TEST(TraceMemories, RemoteWritesCheckTheirCountAndShowTheMemory) {
  TraceFixture f(2);
  TTrace& t = f.Trace();
  // Two points need four numbers, a real and an imaginary part each. Three are refused before any
  // memory is made.
  EXPECT_THROW(t.Memories().SetDataMemory({1, 2, 3}), EAbort);
  EXPECT_EQ(t.Memories().MemoryCount(), 0);
  t.Memories().SetDataMemory({0.5, 0, 0.25, 0});
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayDataAndMemory);
  EXPECT_NEAR(t.Memories().GetFormattedMemories()[0][1].first, 20 * std::log10(0.25), 1e-12);
  t.SetTraceDisplay(kDisplayData);
  t.Memories().SetDataMemory({1, 0, 1, 0});
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayData) << "only the first write switches the display";
  // A formatted memory has zero raw data: DIV by it shows zero data, -200 dB.
  t.Memories().SetFormattedMemory({-3, 0, -6, 0});
  EXPECT_EQ(t.Memories().GetFormattedMemories()[0][0].first, -3);
  f.SetS(0, 0, {{0.5, 0}, {0.5, 0}});
  t.Memories().SetDataMath(kMathDivide);
  EXPECT_EQ(t.GetDisplayData()[0].first, -200);
}

TEST(TraceMemories, AMemoryStoredMidSweepLeavesTheSweepsValues) {
  // Expanded phase continues from the previous batch; a memory recomputed between two batches
  // works in arrays of its own.
  TraceFixture f(20);
  TTrace& t = f.Trace();
  t.SetFormat(3);
  std::vector<Complex> points;
  // Each step of 2.5 rad is below pi, so unwrapping can follow it. The wrapped angle at point 10
  // is 25 - 8 pi, about -0.13 rad, so a second batch that did not continue from point 9 would be
  // off by whole turns.
  for (int i = 0; i < 20; ++i) points.push_back(Polar(1, std::remainder(2.5 * i, 2 * 3.141592653589793)));
  std::vector<int> first, second;
  for (int i = 0; i < 10; ++i) first.push_back(i);
  for (int i = 10; i < 20; ++i) second.push_back(i);
  f.Arrive(points, {first});
  // The 40 numbers make 20 points of equal phase. This write has to fall between the batches, when
  // the phase reached at point 9 is still needed.
  t.Memories().SetDataMemory(std::vector<double>(40, 0.3));
  f.Arrive(points, {second});
  const std::vector<double> perBatch = f.Firsts();
  // A recompute of the whole trace in one pass gives the reference for the values built batch by
  // batch.
  t.Recalculate();
  const std::vector<double> whole = f.Firsts();
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(perBatch[static_cast<size_t>(i)], whole[static_cast<size_t>(i)], 1e-9) << i;
}

}  // namespace
}  // namespace orbel
