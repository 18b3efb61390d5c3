/*
 * Checks that ExploreTerms copies one error-correction term of a chosen receiver and source port
 * pair into the active trace's memory. Correction tables filled with values computed from
 * receiver, source, field and point go into the scan range, so a term taken from the wrong place
 * shows up as a wrong number. The other tests cover a trace that gets no memory and port numbers
 * that abort.
 */
#include "service/error_terms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/measurement_kind.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"
#include "power_sensor_seam.h"
#include "support/expect_abort.h"
#include "trace/trace_memories.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace {

using test::PowerSensorTraceSeam;

// Terms that tell every table, field and point apart.
Complex TermAt(int r, int s, int field, int i) { return {10.0 * r + s + 0.1 * field, 0.001 * i}; }

std::unique_ptr<TCorrRange> TermTable(const TScanRange& range, int r, int s) {
  // The source port comes first here, while SetCorrection and TermAt take the receiver first.
  const int ports[2] = {s, r};
  auto t = std::make_unique<TCorrRange>(static_cast<int>(r == s ? CalMethod::OnePort : CalMethod::TwoPort), ports,
                                        range.Plan());
  for (std::size_t i = 0; i < t->Points.size(); ++i) {
    const int at = static_cast<int>(i);
    // Fields 0, 1 and 2 follow the term numbers passed to ExploreTerms; in a table of two
    // different ports, Directivity holds the isolation and Match the load match.
    t->Points[i].Tracking = TermAt(r, s, 0, at);
    t->Points[i].Directivity = TermAt(r, s, 1, at);
    t->Points[i].Match = TermAt(r, s, 2, at);
  }
  return t;
}

TEST_F(PowerSensorTraceSeam, ExploreTermsLoadsTheTermOfThePortPairIntoTheMemory) {
  struct Case {
    const char* what;
    bool tables;
    int term, receiver, source;
  };
  for (const Case& c : {
           Case{"no correction: zero", false, 0, 1, 1},
           Case{"no correction, match: zero", false, 2, 2, 1},
           Case{"reflection tracking of port 1", true, 0, 1, 1},
           Case{"isolation of ports 2/1", true, 1, 2, 1},
           Case{"load match of ports 1/2", true, 2, 1, 2},
           Case{"source match of port 2", true, 2, 2, 2},
       }) {
    Range().Corrections().ClearCorrections();
    if (c.tables)
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) Range().Corrections().SetCorrection(r, s, TermTable(Range(), r, s));
    TTrace& trace = ActiveTrace();
    trace.SetMeasParameter(kMeasSParameter, 0, 0);
    // Back to data only, as the previous case left the memory shown and would hide a missing
    // switch.
    trace.SetTraceDisplay(kDisplayData);
    service.SetExploreRcvPort(c.receiver);
    service.SetExploreSrcPort(c.source);
    service.ExploreTerms(c.term);
    EXPECT_EQ(trace.Settings().TraceDisplay, kDisplayDataAndMemory) << c.what;
    ASSERT_FALSE(trace.Memories().GetRawMemories().empty()) << c.what;
    const std::vector<Complex>& memory = trace.Memories().GetRawMemories().front();
    ASSERT_EQ(memory.size(), 201u) << c.what;
    for (int i = 0; i < 201; ++i) {
      // Ports count from 1, tables from 0: receiver 1, source 2, term 2 gives TermAt(0, 1, 2, i),
      // so 1.2 + 0.001i j at point i. Without tables the memory is still filled, with 201 zeros.
      const Complex want = c.tables ? TermAt(c.receiver - 1, c.source - 1, c.term, i) : Complex{};
      EXPECT_NEAR(memory[std::size_t(i)].re, want.re, 1e-12) << c.what << " " << i;
      EXPECT_NEAR(memory[std::size_t(i)].im, want.im, 1e-12) << c.what << " " << i;
    }
  }
}

TEST_F(PowerSensorTraceSeam, ExploreTermsOnATraceWithoutMemoryChangesNothing) {
  Range().Corrections().SetCorrection(0, 0, TermTable(Range(), 0, 0));
  TTrace& trace = ActiveTrace();
  trace.SetMeasParameter(kMeasPowerSensor, 0, 0);
  trace.SetTraceDisplay(kDisplayData);
  service.ExploreTerms(0);
  EXPECT_EQ(trace.Settings().TraceDisplay, kDisplayData);
  EXPECT_TRUE(trace.Memories().GetRawMemories().empty());
}

TEST_F(PowerSensorTraceSeam, AnErrorTermOfAPortOutsideOneAndTwoIsRefused) {
  Range().Corrections().SetCorrection(0, 0, TermTable(Range(), 0, 0));
  // Each pair keeps one port at 1 and puts the other just outside the range, at 0 or 3.
  for (const std::pair<int, int>& ports : {std::pair{0, 1}, std::pair{3, 1}, std::pair{1, 0}, std::pair{1, 3}})
    test::ExpectAbort([&] { ErrorTermOf(Range(), ErrorTerm::Tracking, ports.first, ports.second); }, 221,
                      "Invalid port index");
}

}  // namespace
}  // namespace orbel
