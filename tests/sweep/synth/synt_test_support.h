#pragma once
// Checks shared by the synthesizer model suites: RF words that decode to the requested
// frequency within one step of the word's fraction.
#include "sweep/synth/synth_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace orbel {

// Where a layout keeps its fraction: the first byte and the byte count (little-endian).
struct TFractionField {
  int First = 0;
  int Bytes = 4;
};

// The output frequency that one more unit of the word's fraction adds.
inline double FractionStep(const TSynthModel& model, TSynthWord word, TFractionField fraction) {
  const double before = model.SourceFrequency(word);
  for (int i = fraction.First; i < fraction.First + fraction.Bytes; ++i)
    if (++word[static_cast<std::size_t>(i)] != 0) break;
  return std::abs(model.SourceFrequency(word) - before);
}

inline void ExpectRfWordsDecode(TSynthModel& model, TFractionField fraction, std::initializer_list<double> frequencies) {
  for (double f : frequencies) {
    TSynthWord rf;
    ASSERT_TRUE(model.CalcSourceWords(rf, f));
    const double step = FractionStep(model, rf, fraction);
    EXPECT_GT(step, 0) << f;
    EXPECT_NEAR(model.SourceFrequency(rf), f, step) << f;
  }
}

}  // namespace orbel
