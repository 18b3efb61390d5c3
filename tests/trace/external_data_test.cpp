// External data brought onto a sweep's points, and the Touchstone parameter a trace takes.
#include <gtest/gtest.h>

#include <limits>

#include "trace/external_data.h"

namespace orbel {
namespace {

// Checks how data from a file are fitted to the points of a sweep, and which list of a Touchstone
// file belongs to a trace. ResampleExternalData takes the sweep, the file's frequencies and its
// values, and returns one value per sweep point or no result when the lists are unusable.
// FindTouchstoneParameter returns a pointer to the list for a receive and source port, or null
// when the file has none. The two functions are tested independently on plain lists.
TEST(ExternalData, HeldAtTheEndsInterpolatedInside) {
  const std::vector<double> file = {1e9, 1.5e9, 2e9};
  const std::vector<Complex> values = {{1, 0}, {0, 0}, {-1, 0}};
  // The points lie outside the file's range, on its entries and halfway between them. At 0.5 and 3
  // GHz the end values 1 and -1 are held. At 1.25 GHz, halfway from 1 to 0, the result is 0.5.
  const std::vector<double> sweep = {0.5e9, 1e9, 1.25e9, 1.5e9, 1.75e9, 2e9, 3e9};
  const auto got = ResampleExternalData(sweep, file, values);
  ASSERT_TRUE(got);
  const std::vector<Complex> want = {{1, 0}, {1, 0}, {0.5, 0}, {0, 0}, {-0.5, 0}, {-1, 0}, {-1, 0}};
  ASSERT_EQ(got->size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR((*got)[i].re, want[i].re, 1e-15) << i;
    EXPECT_NEAR((*got)[i].im, want[i].im, 1e-15) << i;
  }
  // Between non-zero values magnitude and phase are interpolated: 1 and -1 meet at j.
  const auto arc = ResampleExternalData(std::vector<double>{1.5e9}, std::vector<double>{1e9, 2e9},
                                        std::vector<Complex>{{1, 0}, {-1, 0}});
  ASSERT_TRUE(arc);
  EXPECT_NEAR((*arc)[0].re, 0, 1e-15);
  EXPECT_NEAR((*arc)[0].im, 1, 1e-15);
  // Equal neighbours make a step; one entry holds everywhere.
  const auto step = ResampleExternalData(std::vector<double>{1.5e9, 2e9, 2.5e9}, std::vector<double>{1e9, 2e9, 2e9, 3e9},
                                         std::vector<Complex>{{1, 0}, {1, 0}, {5, 0}, {5, 0}});
  ASSERT_TRUE(step);
  // The file lists 2 GHz twice, with 1 and then 5. Below it the value stays 1 and above it 5, with
  // no slope between them.
  EXPECT_EQ((*step)[0], (Complex{1, 0}));
  EXPECT_EQ((*step)[2], (Complex{5, 0}));
  const auto single =
      ResampleExternalData(std::vector<double>{1, 2}, std::vector<double>{1.5}, std::vector<Complex>{{3, 4}});
  ASSERT_TRUE(single);
  EXPECT_EQ(*single, (std::vector<Complex>{{3, 4}, {3, 4}}));
}

TEST(ExternalData, RefusedLists) {
  // A valid sweep of two points, so a refusal can come only from the file's lists.
  const std::vector<double> sweep = {1e9, 2e9};
  const std::vector<Complex> two = {{1, 0}, {2, 0}};
  const struct Case {
    const char* what;
    std::vector<double> frequencies;
    std::vector<Complex> values;
  } cases[] = {
      {"empty", {}, {}},
      {"lengths differ", {1e9, 2e9}, {{1, 0}}},
      {"unsorted", {2e9, 1e9}, two},
      {"not a number", {1e9, std::numeric_limits<double>::quiet_NaN()}, two},
      {"infinite", {1e9, std::numeric_limits<double>::infinity()}, two},
  };
  for (const Case& c : cases) EXPECT_FALSE(ResampleExternalData(sweep, c.frequencies, c.values)) << c.what;
}

TEST(ExternalData, TouchstoneParameterOfATrace) {
  TTouchstoneData two;
  two.Ports = 2;
  two.Frequencies = {1e9};
  // The values repeat the parameter's own indices, so the number found names the list it came
  // from.
  two.S11 = {{11, 0}};
  two.S21 = {{21, 0}};
  two.S12 = {{12, 0}};
  two.S22 = {{22, 0}};
  TTouchstoneData one;
  one.Ports = 1;
  one.Frequencies = {1e9};
  one.S11 = {{11, 0}};
  TTouchstoneData none;  // three or four ports: nothing read
  const struct Case {
    const TTouchstoneData* file;
    // The index says at which port a one-port file applies. Its S11 is found only when receive and
    // source both equal that index, so with index 1 it serves ports 1 and 1 but not 0 and 0. The
    // two-port cases go by receive and source, and receive port 2 is beyond such a file.
    int onePortIndex, receive, source;
    double want;  // 0: refused
  } cases[] = {
      {&two, 0, 1, 0, 21}, {&two, 0, 0, 1, 12}, {&two, 0, 1, 1, 22}, {&two, 0, 2, 0, 0},
      {&one, 0, 0, 0, 11}, {&one, 0, 1, 0, 0},  {&one, 1, 1, 1, 11}, {&one, 1, 0, 0, 0},
      {&none, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Complex>* p = FindTouchstoneParameter(*c.file, c.onePortIndex, c.receive, c.source);
    if (c.want == 0) {
      EXPECT_EQ(p, nullptr) << c.receive << c.source;
    } else {
      // Ends the test on a null pointer, which the next line would otherwise follow.
      ASSERT_NE(p, nullptr) << c.receive << c.source;
      EXPECT_EQ((*p)[0].re, c.want);
    }
  }
}

}  // namespace
}  // namespace orbel
