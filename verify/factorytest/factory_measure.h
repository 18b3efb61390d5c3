#pragma once
// What the factory test pages measure with: the session's active channel and its traces, the
// standard power set-up, one sweep, the statistics of a trace (none over a range without points)
// and the receiver labels' measurement parameters.
#include <optional>
#include <string_view>

namespace orbel {

class TChannel;
class TFactoryTest;
class TTrace;

// Null where the session has no channels.
TChannel* FactoryChannel(const TFactoryTest& form);
// Trace i of the active channel; only with channels.
TTrace& FactoryTrace(const TFactoryTest& form, int i);

// The session's analyzer preset (nothing without one).
void PresetAnalyzer(TFactoryTest& form);
// Preset, then manual source power: attenuator code 10 and the DAC at the model's minimum
// power code; factorySweepFirst: the factory sweep right after the preset (page 7).
void StandardPowerSetUp(TFactoryTest& form, bool factorySweepFirst = false);
// One sweep of the active channel through the main window's wait; false when cancelled or
// there is nothing to measure with.
bool FactorySweep(TFactoryTest& form);

struct TraceStatistics {
  double mean = 0, deviation = 0, peakToPeak = 0;
};
// Over start..stop; none when the range holds no point (a zero that would pass every limit).
std::optional<TraceStatistics> StatisticsOf(const TTrace& trace, double start, double stop);
// Over the whole sweep.
std::optional<TraceStatistics> StatisticsOf(const TTrace& trace);
// The larger of |minimum| and |maximum| of the trace's shown values (data over memory in dB).
double LargestDeviation(const TTrace& trace);

// "A(1)", "B(2)", "R1", "R2", "S11", "S22" choose trace 1's measurement parameter; any other
// text leaves it as it is.
void SelectMeasParameter(TTrace& trace, std::string_view label);

// The measurement kind of a port's reference receiver (TTrace::SetMeasParameter).
inline constexpr int kMeasReference = 2;
// Trace data math: data divided by memory.
inline constexpr int kDataDivMemory = 0;

}  // namespace orbel
