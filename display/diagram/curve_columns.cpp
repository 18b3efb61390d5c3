/*
 * Maps point indices to pixel columns and keeps the result until its key changes. Runs fills a
 * fresh key, compares it with the one the stored runs were built from, and calls Compute only on a
 * difference. Anything new that Compute depends on must therefore also go into the key, or stale
 * columns would be returned.
 */
#include "display/diagram/curve_columns.h"

#include "display/diagram/sub_view.h"
#include "foundation/numerics/numeric.h"
#include "model/scan_range.h"
#include "trace/trace.h"

#include <bit>
#include <cmath>
#include <utility>

namespace orbel {

namespace {

// Probe points besides the first and the last.
constexpr int kStimulusProbes = 30;

// Whether points stand evenly over the strip, whatever their stimulus: a zero-width axis, or
// segments spaced by their point counts.
bool EvenlySpaced(const TTrace& trace) {
  return IsSameDouble(trace.GetXAxisStart(), trace.GetXAxisStop()) ||
         (trace.GetXAxisKind() == kSweepSegm && DiagramSegmentSpacing(trace));
}

}  // namespace

void TCurveColumns::Fill(Key& key, const TSubView& diagram, const TTrace& trace, int count) const {
  const TRect& s = diagram.Areas().stimulusLabels;
  const TScanRange& range = trace.ScanRange();
  key.trace = &trace;
  key.count = count;
  key.left = s.left;
  key.right = s.right;
  key.axisKind = trace.GetXAxisKind();
  key.sweepType = range.Plan().SweepType;
  key.evenSpacing = EvenlySpaced(trace);
  key.transform = trace.Settings().Transform;
  key.axisStart = trace.GetXAxisStart();
  key.axisStop = trace.GetXAxisStop();
  key.stimulus.clear();
  // Compared as bits because a NaN never equals itself, so a NaN stimulus would otherwise force a
  // rebuild at each call.
  auto add = [&](double v) { key.stimulus.push_back(std::bit_cast<std::uint64_t>(v)); };
  if (count > 0) {
    for (int k = 0; k <= kStimulusProbes + 1; ++k)
      add(trace.GetStimulus(static_cast<int>(static_cast<long long>(count - 1) * k / (kStimulusProbes + 1))));
  }
  // The probes could miss a change confined to a short segment, so the whole table goes into the
  // key.
  if (range.Plan().SweepType == kSweepSegm) {
    for (int i = 0; i < range.Plan().GetSegmentCount(); ++i) {
      add(range.Plan().GetSegmentStart(i));
      add(range.Plan().GetSegmentStop(i));
      add(range.Plan().GetSegmentPoints(i));
    }
  }
}

void TCurveColumns::Compute(const TSubView& diagram, const TTrace& trace, int count) {
  runs_.clear();
  // Extends the last run or opens a new one, so the runs cover all indices without gaps, NaN
  // points included.
  auto put = [&](int x, int i) {
    if (!runs_.empty() && runs_.back().x == x) {
      runs_.back().end = i + 1;
    } else {
      runs_.push_back({x, i, i + 1});
    }
  };
  const int n = count;
  const TRect& s = diagram.Areas().stimulusLabels;
  // Must come before the mapping below, which would divide by zero on a zero-width axis.
  if (EvenlySpaced(trace)) {
    for (int i = 0; i < n; ++i) {
      // With a strip from 50 to 450 and 201 points, point 100 lands on 250. A single point goes to
      // the left end.
      const int x = n > 1 ? s.left + static_cast<int>(static_cast<long long>(i) * (s.right - s.left) / (n - 1)) : s.left;
      put(std::isnan(trace.GetStimulus(i)) ? kNoPoint : x, i);
    }
    return;
  }
  // The strip's mapping with its constants taken out of the loop.
  const double l = s.left, width = s.right - s.left - 1;
  const double xa = trace.GetXAxisStart(), xb = trace.GetXAxisStop();
  const bool log = trace.GetXAxisKind() == kSweepLog;
  const double decades = std::log10(xb / xa), logStart = std::log10(xa);
  for (int i = 0; i < n; ++i) {
    // The start of the axis maps to the left pixel and the stop to right - 1. On a log axis of
    // three decades and width 300, ten times the start lies 100 pixels in.
    const double x = trace.GetStimulus(i);
    const double v = log ? std::log10(x) * width / decades + l - logStart * width / decades
                         : x * width / (xb - xa) + l - width * xa / (xb - xa);
    put(std::isnan(x) ? kNoPoint : TruncSaturated<int>(v + 0.5), i);
  }
}

std::span<const ColumnRun> TCurveColumns::Runs(const TSubView& diagram, const TTrace& trace, int count) {
  count = std::max(count, 0);
  Fill(current_, diagram, trace, count);
  if (!valid_ || !(current_ == built_)) {
    Compute(diagram, trace, count);
    // Swapping rather than copying lets both keys reuse their vectors' storage. The returned span
    // views runs_, so a later rebuild invalidates it.
    std::swap(built_, current_);
    valid_ = true;
  }
  return runs_;
}

}  // namespace orbel
