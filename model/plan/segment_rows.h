#pragma once
// The rules of one segment-table row on plain values: what each row setter stores, given the
// row's neighbours (the lower and upper frequency limits) and the model's steps. The table's
// setters and the whole-list replacement share them, so a list sent at once stores what the
// same rows typed one by one would. Each returns whether the row changed.
#include "model/plan/model_limits.h"
#include "model/stimulus_range.h"

namespace orbel {

// The row a fresh table holds: 2 points at the lowest frequency.
SweepSegment DefaultSweepSegment(const ModelLimits& m);

// n already clamped to the row's allowed count; a 1-point row's stop follows its start.
bool PlaceSegmentPoints(SweepSegment& s, int n);
bool PlaceSegmentStart(SweepSegment& s, double x, double lower, double upper, double frequencyStep);
bool PlaceSegmentStop(SweepSegment& s, double x, double lower, double upper, double frequencyStep);
bool PlaceSegmentCenter(SweepSegment& s, double c, double lower, double upper, double frequencyStep);
bool PlaceSegmentSpan(SweepSegment& s, double span, double lower, double upper, double frequencyStep);
bool PlaceSegmentPower(SweepSegment& s, double p, double powerStep, double minPower, double maxPower);
bool PlaceSegmentIFBW(SweepSegment& s, double x, const ModelLimits& m);
bool PlaceSegmentDelay(SweepSegment& s, double d, const ModelLimits& m);

}  // namespace orbel
