#pragma once
// A trace's eight analysis functions (PTP, STDEV, MEAN, MAX, MIN, PEAK, APE, ATAR) as free
// functions over its displayed points: a statistic or a search over a stimulus range, giving
// records of (value, stimulus). Points whose stimulus or value is not finite are passed over,
// and the repeated peak and target searches go on from the point after the last find, so they
// end on any axis, dense segments and zero-width axes included.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

enum class TAnalysisFunction { PTP = 0, STDEV = 1, MEAN = 2, MAX = 3, MIN = 4, PEAK = 5, APE = 6, ATAR = 7 };
enum class TPeakPolarity { Positive = 0, Negative = 1, Both = 2 };
enum class TTargetTransition { Positive = 0, Negative = 1, Both = 2 };

// The type text as stored: the name of the first function (in the order above) that the
// text begins with, any case ("maxim" is "MAX"); other texts unchanged.
std::string NormalizeFuncTypeText(std::string_view text);
// The function that a type text names by the same test; nothing for other texts, whose
// execution leaves the results as they were.
std::optional<TAnalysisFunction> FindAnalysisFunction(std::string_view text);

struct TAnalysisSettings {
  double Start = 0;
  double Stop = 0;
  bool Domain = false;  // on: [Start, Stop]; off: the x-axis
  double PeakExcursion = 3;
  TPeakPolarity PeakPolarity = TPeakPolarity::Positive;
  double Target = 0;
  TTargetTransition TargetTransition = TTargetTransition::Both;
};

// The trace as the functions read it: per point its x-axis value (in increasing order along
// the axis) and its searched value (the first readout value of its format); values between
// points are interpolated linearly, and beyond the ends by at most one interval.
struct TAnalysisTrace {
  std::span<const double> Stimulus;
  std::span<const double> Values;
  double AxisStart = 0;
  double AxisStop = 0;
};

struct TFuncResult {
  double Value = 0;
  double Stimulus = 0;
  friend constexpr bool operator==(const TFuncResult&, const TFuncResult&) = default;
};

struct TTraceStatistics {
  double Mean = 0;
  double Deviation = 0;  // the sample deviation (n - 1)
  double PeakToPeak = 0;
};

// The statistics of the finite points over [start, stop] clipped to the x-axis, the range's
// ends interpolated; nothing for an empty range or a trace without a finite point. The
// marker statistics and the PTP, STDEV and MEAN functions both read this one.
std::optional<TTraceStatistics> CalcTraceStatistics(const TAnalysisTrace& trace, double start, double stop);

// Runs one function over the function range (the user range with the domain on, else the
// x-axis, clipped to the x-axis). The statistics and extremes give one record, or none for
// an empty range; APE one per peak and ATAR one per crossing, in stimulus order; PEAK the
// highest peak (the lowest for negative polarity). A peak's value is its searched value.
std::vector<TFuncResult> ExecuteAnalysisFunction(TAnalysisFunction function, const TAnalysisTrace& trace,
                                                 const TAnalysisSettings& settings);

}  // namespace orbel
