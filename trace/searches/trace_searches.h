#pragma once
// The searches of a trace over its displayed values (TraceSearches, reached as
// TTrace::Searches()): maximum and minimum, targets, bandwidth and notch edges, peaks, the
// markers' searches, the statistics readouts, and the analysis function with its settings and
// results (not stored in state files). Stimulus ranges; false when nothing was found.
#include <string>
#include <vector>

#include "trace/searches/analysis_functions.h"

namespace orbel {

class TTrace;
class TMarker;

class TraceSearches {
public:
  explicit TraceSearches(TTrace& trace) : trace_(trace) {}
  TraceSearches(const TraceSearches&) = delete;
  TraceSearches& operator=(const TraceSearches&) = delete;

  // ---- searches and statistics
  bool SearchMaxMin(bool maximum, double start, double stop, double& stimulus, double& value) const;
  bool CalcStatistics(double start, double stop, double& mean, double& deviation, double& peakToPeak) const;
  bool CalcFlatness(double start, double stop, double& gain, double& slope, double& flatness) const;
  bool CalcRfFilterStats(double passStart, double passStop, bool withRejection, double stopStart, double stopStop,
                         double& loss, double& peakToPeak, double& rejection) const;
  bool SearchTargetLeft(int transition, double& x, double start, double stop, double target) const;
  bool SearchTargetRight(int transition, double& x, double start, double stop, double target) const;
  bool SearchBandwidthEdges(double level, double reference, double& upper, double& lower, double& refValue) const;
  bool SearchNotch(double level, double reference, double& upper, double& lower, double& refValue) const;
  int NextExtremumRight(int i, bool minima) const;
  int NextExtremumLeft(int i, bool minima) const;
  bool SearchPeakRight(bool positive, double start, double stop, double& position, double excursion) const;
  bool SearchPeakLeft(bool positive, double start, double stop, double& position, double excursion) const;
  bool SearchMarkerPeakRight(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerPeakLeft(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchPeakNearest(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchLargestPeak(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerTargetLeft(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerTargetRight(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchTargetNearest(const TMarker& marker, double& position, double start, double stop) const;
  bool RunMarkerSearch(TMarker& marker, double start, double stop);

  // ---- analysis function
  void SetFuncStart(double x);
  void SetFuncStop(double x);
  void SetFuncDomain(bool on);
  void SetFuncPeakExcursion(double excursion);
  void SetFuncPeakPolarity(int polarity);
  void SetFuncTarget(double target);
  void SetFuncTargetTransition(int transition);
  void SetFuncTypeText(const std::string& text);
  const std::string& GetFuncTypeText() const { return FuncType; }
  // The remote texts POS, NEG and BOTH of the peak polarity and the target transition; a text
  // that begins with none changes nothing, and a code outside them reads as the one it acts as.
  void SetFuncPeakPolarityText(const std::string& text);
  std::string GetFuncPeakPolarityText() const;
  void SetFuncTargetTransitionText(const std::string& text);
  std::string GetFuncTargetTransitionText() const;
  void ExecuteFunction();
  double GetFuncStart() const { return FuncStart; }
  double GetFuncStop() const { return FuncStop; }
  bool GetFuncUserRange() const { return FuncUserRange; }
  double GetFuncPeakExcursion() const { return FuncPeakExcursion; }
  int GetFuncPeakPolarity() const { return FuncPeakPolarity; }
  double GetFuncTarget() const { return FuncTarget; }
  int GetFuncTargetTransition() const { return FuncTargetTransition; }
  const std::vector<TFuncResult>& GetFuncResults() const { return FuncResults; }
  // The function range of another trace's searches (the channel's coupled range).
  void CopyFuncRange(const TraceSearches& from);

private:
  // Every displayed point's stimulus and searched value, as the analysis functions read them.
  void GetAnalysisPoints(std::vector<double>& stimulus, std::vector<double>& values) const;
  bool ClipRange(double& start, double& stop) const;
  // Peak searches by point index (-1 when none): from a stimulus to the right or left.
  bool IsPeak(int k, bool positive, double excursion) const;
  int FindPeakRight(bool positive, double start, double stop, double from, double excursion) const;
  int FindPeakLeft(bool positive, double start, double stop, double from, double excursion) const;
  int FindMarkerPeak(const TMarker& marker, bool right, double start, double stop, double from) const;

  TTrace& trace_;
  double FuncStart = 0.0, FuncStop = 0.0;
  bool FuncUserRange = false;
  double FuncPeakExcursion = 3.0;
  int FuncPeakPolarity = 0;  // TPeakPolarity
  double FuncTarget = 0.0;
  int FuncTargetTransition = 2;  // TTargetTransition
  std::string FuncType = "PTP";
  std::vector<TFuncResult> FuncResults;
};

}  // namespace orbel
