#pragma once
// The time domain of a trace: the transform's type, window and DC handling, the gate, the
// x-axis unit and reflection type, with their text forms and the alias-free range they are
// clamped to. The settings themselves are the trace's stored value (TraceSettings); this part
// checks and writes them, and the chain reads them.
#include <string>

namespace orbel {

class TTrace;

class TraceTimeDomain {
public:
  explicit TraceTimeDomain(TTrace& trace) : trace_(trace) {}
  TraceTimeDomain(const TraceTimeDomain&) = delete;
  TraceTimeDomain& operator=(const TraceTimeDomain&) = delete;

  void SetTransform(bool on);
  void SetGating(bool on);
  void SetTransformType(int type);
  void SetLowPass(bool on);
  bool IsLowPass() const;
  void SetKaiserBeta(double beta);
  double GetImpulseWidth() const;
  void SetImpulseWidth(double seconds);
  double GetImpulseWidthMin() const;
  double GetImpulseWidthMax() const;
  // Window positions in the x-axis unit.
  void SetTransformStart(double x);
  void SetTransformStop(double x);
  void SetTransformCenter(double x);
  void SetTransformSpan(double x);
  double GetTransformCenter() const;
  double GetTransformSpan() const;
  void SetExtrapolateDC(bool on);
  void SetDCValue(double value);
  void SetGatingType(int type);
  void SetGatingShape(int shape);
  void SetGatingStart(double x);
  void SetGatingStop(double x);
  void SetGatingCenter(double x);
  void SetGatingSpan(double x);
  double GetGatingCenter() const;
  double GetGatingSpan() const;
  void SetTransformUnit(int unit);
  std::string GetTransformUnitName() const;
  void SetReflectionType(int type);
  void SetTransformTypeText(const std::string& text);
  std::string GetTransformTypeText() const;
  void SetTransformStimulusText(const std::string& text);
  std::string GetTransformStimulusText() const;
  void SetTransformUnitText(const std::string& text);
  std::string GetTransformUnitText() const;
  void SetReflectionTypeText(const std::string& text);
  std::string GetReflectionTypeText() const;
  void SetGatingShapeText(const std::string& text);
  std::string GetGatingShapeText() const;
  void SetGatingTypeText(const std::string& text);
  std::string GetGatingTypeText() const;

  // The x-axis unit's conversions (seconds, or meters or feet at the cable's velocity).
  double SecondsToAxisUnit(double seconds) const;
  double AxisUnitToSeconds(double value) const;
  double GetAliasFreeRange() const;
  // Both windows clamped to the alias-free range (transform and gating off on a sweep that is
  // not a linear span); true when anything changed.
  bool ClampTimeRanges();

private:
  // The window setters over either window (start, stop); true when the window changed.
  enum class WindowEdit { Start, Stop, Center, Span };
  bool EditWindow(double& start, double& stop, WindowEdit edit, double x) const;
  void TransformWindowChanged();
  void GateWindowChanged();

  TTrace& trace_;
};

}  // namespace orbel
