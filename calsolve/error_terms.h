#pragma once
// The error terms that the calibration solvers produce, one record per sweep point, and the
// verdict on a solved set: a set whose terms are non-finite at every point is a failed solve;
// one with some non-finite points is installed with a warning naming the first of them.
#include "foundation/errors.h"
#include "foundation/numerics/complex.h"
#include "foundation/numerics/one_port.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

// Terms of a transmission table (receiver r, source s): tracking, isolation, load match, in
// the table's term order. A fresh point holds (1, 0), (0, 0), (0, 0).
struct TransmissionErrorTerms {
  Complex et{1.0, 0.0};  // transmission tracking
  Complex ex;            // isolation
  Complex el;            // load match
};

// The four tables of a port pair (a, b) at one point.
struct TwoPortErrorTerms {
  OnePortErrorTerms a{{}, {1.0, 0.0}, {}};  // table [a][a]
  OnePortErrorTerms b{{}, {1.0, 0.0}, {}};  // table [b][b]
  TransmissionErrorTerms forward;           // table [b][a]: source a
  TransmissionErrorTerms reverse;           // table [a][b]: source b
};

enum class SolveOutcome {
  Solved,
  Degenerate,             // the terms are non-finite at every point
  NotEnoughStandards,     // fewer standards than the method needs
  ForwardReverseThruDiffer,  // an unknown thru recorded with different standards per direction
  NotEnoughLines,         // multiline TRL: fewer than three distinct lengths
};

template <class Terms>
struct SolvedTerms {
  SolveOutcome outcome = SolveOutcome::Solved;
  std::vector<Terms> points;
  // The first point with a non-finite term; set on a solved set that is still installed.
  std::optional<std::size_t> firstNonFinitePoint;

  bool ok() const { return outcome == SolveOutcome::Solved; }
};

bool IsFinite(const OnePortErrorTerms& t);
bool IsFinite(const TransmissionErrorTerms& t);
bool IsFinite(const TwoPortErrorTerms& t);

// Sets firstNonFinitePoint, and the outcome to Degenerate when no point is finite (a set of
// zero points stays solved).
template <class Terms>
void RateFiniteness(SolvedTerms<Terms>& solved);

// The same verdict for terms rated one point at a time as they are solved, where no list of
// them is kept (a solve that writes straight into its tables).
class FinitenessRating {
public:
  template <class Terms>
  void Note(std::size_t point, const Terms& terms) {
    ++count_;
    if (IsFinite(terms)) return;
    if (!first_) first_ = point;
    ++bad_;
  }
  // The verdict on what was noted, into a set whose points are not kept.
  template <class Terms>
  void Into(SolvedTerms<Terms>& solved) const {
    if (first_) solved.firstNonFinitePoint = first_;
    if (bad_ != 0 && bad_ == count_) solved.outcome = SolveOutcome::Degenerate;
  }

private:
  std::size_t count_ = 0, bad_ = 0;
  std::optional<std::size_t> first_;
};

template <class Terms>
void RateFiniteness(SolvedTerms<Terms>& solved) {
  FinitenessRating rating;
  for (std::size_t i = 0; i < solved.points.size(); ++i) rating.Note(i, solved.points[i]);
  rating.Into(solved);
}

// Refuses input that holds fewer values than the sweep has points, before anything is solved:
// the error given.
void RequirePoints(std::size_t have, std::size_t points, const ErrorKind& error);

}  // namespace orbel
