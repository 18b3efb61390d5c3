#pragma once
// The formats and scales of a trace (TraceScales, reached as TTrace::Scales()): the format
// chosen, the current format's scale per division and reference value, the units it reads in,
// reference tracking, auto scale, and the x-axis edits. Each format keeps its own scale (the
// trace's TFormat children); this part checks and writes them.
#include <string>

namespace orbel {

class TTrace;

class TraceScales {
public:
  explicit TraceScales(TTrace& trace) : trace_(trace) {}
  TraceScales(const TraceScales&) = delete;
  TraceScales& operator=(const TraceScales&) = delete;

  void SetFormat(int index);
  void SetFormatText(const std::string& text);
  std::string GetFormatText() const;
  std::string GetFormatName() const;
  // NaN is ignored, the rest clamped to 1e-17..1e20.
  void SetScaleDiv(double value);
  // A value that is not finite is ignored.
  void SetRefValue(double value);
  std::string GetMarkerUnitsRe() const;
  bool GetMarkerReUsesPrefix() const;
  std::string GetMarkerUnitsIm() const;
  bool GetMarkerImUsesPrefix() const;
  std::string GetTraceUnits() const;
  std::string GetScaleUnits() const;
  std::string GetStimulusUnits() const;

  // ---- reference tracking and scaling
  void SetRefTrackMethod(int method);
  void SetRefLevelTrack(bool on);
  void TrackReferenceLevel();
  void AutoReference();
  void AutoScale();
  void StepResponseValue(double& value, int n) const;

  // ---- x-axis edits: the transform window while transformed, nothing on a CW time axis, else
  // the channel's sweep
  void SetAxisStart(double x);
  void SetAxisStop(double x);
  void SetAxisCenter(double x);
  void SetAxisSpan(double x);
  double GetAxisCenter() const;
  double GetAxisSpan() const;
  bool IsAxisFrequencyLike() const;

private:
  TTrace& trace_;
};

}  // namespace orbel
