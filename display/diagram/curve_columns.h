#pragma once
// The pixel columns of a rectangular trace's points, kept from paint to paint: working them out
// asks the trace for every point's stimulus (a power and a logarithm each on a LOG axis), and
// the view clock repaints far more often than the stimulus changes. They are worked out again
// whenever what they follow from differs: the trace, its point count, the stimulus strip, the
// axis (kind, ends, segment spacing), the sweep type, the time-domain state, the segment table
// and the stimulus at a few probe points. (A point's stimulus follows from the sweep type, the
// first and last point's stimulus and the count, or from the segment table.)
#include "controls/canvas.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbel {

class TSubView;
class TTrace;

// A curve point that is not drawn (its value is no number): the pixel buffer keeps one point
// per index, so failed points are found by index.
inline constexpr int kNoPoint = -2147483647 - 1;

// Consecutive points [begin, end) on one pixel column; x is kNoPoint where the stimulus is no
// number. Neighbouring runs differ in x.
struct ColumnRun {
  int x = 0;
  int begin = 0, end = 0;
  bool operator==(const ColumnRun&) const = default;
};

class TCurveColumns {
public:
  // The runs of the trace's first `count` points on the diagram's stimulus strip.
  std::span<const ColumnRun> Runs(const TSubView& diagram, const TTrace& trace, int count);

private:
  struct Key {
    const TTrace* trace = nullptr;
    int count = 0, left = 0, right = 0, axisKind = 0, sweepType = 0;
    bool evenSpacing = false, transform = false;
    double axisStart = 0, axisStop = 0;
    std::vector<std::uint64_t> stimulus;  // probe stimuli and the segment table, as bits
    bool operator==(const Key&) const = default;
  };
  void Fill(Key& key, const TSubView& diagram, const TTrace& trace, int count) const;
  void Compute(const TSubView& diagram, const TTrace& trace, int count);

  Key built_, current_;
  bool valid_ = false;
  std::vector<ColumnRun> runs_;
};

// The y and row of each point of the column being mapped.
struct ColumnScratch {
  std::vector<double> y;
  std::vector<int> rows;
};

// What a diagram's curves reuse from paint to paint.
struct CurveBuffers {
  // The last curve's pixel point per index (for the failed-point marks) or the circular
  // curve's polyline.
  std::vector<TPoint> points;
  // The points of the curve stretch being drawn.
  std::vector<TPoint> stretch;
  // The column being mapped.
  ColumnScratch column;
  // Each row's columns.
  std::vector<TCurveColumns> rows;
};

}  // namespace orbel
