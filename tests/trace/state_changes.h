#pragma once
// Trace and marker settings away from their defaults, as the state tests and the state file
// fixture change them.
#include "model/media_code.h"
#include "trace/trace.h"

namespace orbel::test {

// The trace's settings that the state section carries, each away from its default (the
// parameter becomes S12 and the format the phase).
inline void ChangeTraceSettings(TTrace& t) {
  t.SetMeasParameter(1, 1, 0);
  t.SetPhaseOffset(12.5);
  t.SetElectricalDelay(1.5e-9);
  t.SetEDMedia(kMediaWaveguide);
  t.SetEDCutoff(3e8);
  t.SetConvFunction(3);
  t.SetConversion(true);
  t.SetFormat(2);
  t.SetScaleDiv(7.5);
  t.SetSmoothAperture(5);
  t.SetSmoothing(true);
  t.TimeDomain().SetTransformUnit(1);
  t.TimeDomain().SetTransformStart(-0.5);
  t.TimeDomain().SetTransformStop(1.25);
  t.TimeDomain().SetKaiserBeta(9);
  t.TimeDomain().SetTransformType(1);
  t.TimeDomain().SetExtrapolateDC(false);
  t.TimeDomain().SetDCValue(0.25);
  t.TimeDomain().SetTransform(true);
  t.TimeDomain().SetGatingStart(0.1);
  t.TimeDomain().SetGatingStop(0.3);
  t.TimeDomain().SetGatingShape(3);
  t.TimeDomain().SetGatingType(1);
  t.TimeDomain().SetGating(true);
  t.SetHoldType(1);
  t.SetMarkerXPos(0.25);
}

// Every key of the marker set and of markers 0..3 and 15 away from its default.
inline void ChangeMarkerSettings(TMarkers& set) {
  for (int i : {0, 1, 2, 3, 15}) set.Marker(i).SetEnabled(true);
  TMarker& m = set.Marker(2);
  m.SetPosition(0.25);
  m.SetTracking(true);
  m.SetTargetLine(true);
  m.SetSearchType(kSearchTargetLeft);
  m.SetTargetValue(-6.5);
  m.SetTargetTransition(kTransitionNegative);
  m.SetPeakPolarity(kTransitionBoth);
  m.SetPeakExcursion(2.5);
  set.Marker(15).SetPosition(0.75);
  set.SetBandwidthSearch(true);
  set.SetBandwidthValue(-6);
  set.SetBandwidthType(kBandwidthNotch);
  set.SetActiveMarker(3);
  set.SetBandwidthRef(kBandwidthRefMarker);
  set.SetSearchMin(1.2e9);
  set.SetSearchMax(1.8e9);
  set.SetSearchRange(true);
  set.SetSearchRangeLines(true);
  set.SetStatistics(true);
  set.SetStatStart(2);
  set.SetStatStop(3);
  set.SetStatRange(true);
  set.SetFlatnessStart(1);
  set.SetFlatnessStop(15);
  set.SetFlatness(true);
  set.SetPassbandStart(3);
  set.SetPassbandStop(0);
  set.SetStopbandStart(1);
  set.SetStopbandStop(2);
  set.SetRFFilterStats(true);
  set.SetDiscrete(true);
  set.SetMemoryValue(true);
}

}  // namespace orbel::test
