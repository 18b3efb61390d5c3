#pragma once
// The response settings of a trace (TraceResponse, reached as TTrace::Response()): electrical
// delay (as a time or a distance, its media, cutoff and velocity factor), phase offset,
// conversion, smoothing and hold, with their text forms. The settings are the trace's stored
// value (TraceSettings); this part checks and writes them, and the chain reads them.
#include <string>

namespace orbel {

class TTrace;

class TraceResponse {
public:
  explicit TraceResponse(TTrace& trace) : trace_(trace) {}
  TraceResponse(const TraceResponse&) = delete;
  TraceResponse& operator=(const TraceResponse&) = delete;

  void SetElectricalDelay(double seconds);
  void SetElectricalDistance(double distance);
  double GetElectricalDistance() const;
  void SetVelocityFactor(double factor);
  void SetEDCutoff(double hz);
  void SetEDDistUnits(int units);
  void SetEDMedia(int media);
  void SetEDMediaText(const std::string& text);
  std::string GetEDMediaText() const;
  void SetEDDistUnitsText(const std::string& text);
  std::string GetEDDistUnitsText() const;
  void SetPhaseOffset(double degrees);
  void SetConvFunction(int function);
  void SetConvFunctionText(const std::string& text);
  std::string GetConvFunctionText() const;
  void SetConversion(bool on);
  void SetSmoothing(bool on);
  void SetSmoothAperture(double percent);
  void SetHoldType(int type);
  void SetHoldTypeText(const std::string& text);
  std::string GetHoldTypeText() const;

private:
  TTrace& trace_;
};

}  // namespace orbel
