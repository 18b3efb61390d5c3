/*
 * Solves the forward and reverse terms of a port pair by cutting the sweep into runs of points
 * that share a forward thru standard. A run of an unknown thru goes to SolveUnknownThru as a
 * whole, because the sign of its transmission may have to be followed from point to point; a
 * defined thru is reduced one point at a time. Each solved point is rated for finiteness and
 * handed on through a callback, which SolveSoltPair uses to collect the points into a list.
 */
#include "calsolve/solvers/solt_pair.h"

namespace orbel {

TwoPortErrorTerms SolveDefinedThruPoint(const ThruPointData& thru, const TComplexMatrix2x2& model,
                                        const OnePortErrorTerms& portA, const OnePortErrorTerms& portB) {
  TwoPortErrorTerms p;
  p.a = portA;
  p.b = portB;
  p.forward = SolveThruTerms(thru.matchFromA, thru.transFromA, thru.isolationFromA, model, portA);
  // The reverse direction has port b as its source, and SolveThruTerms wants the source at port 1
  // of the thru, hence the swapped model.
  p.reverse = SolveThruTerms(thru.matchFromB, thru.transFromB, thru.isolationFromB, SwapPortsMatrix2x2(model), portB);
  return p;
}

SoltPairResult SolveSoltPairInto(bool secondTier, const std::vector<double>& frequencies,
                                 const std::vector<OnePortErrorTerms>& portA,
                                 const std::vector<OnePortErrorTerms>& portB, const ThruMeasurement& thru,
                                 const std::vector<ThruStandardAt>& standards,
                                 const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store) {
  const std::size_t n = frequencies.size();
  for (std::size_t have : {portA.size(), portB.size(), standards.size(), thru.fromA.match.size(),
                           thru.fromA.transmission.size(), thru.fromB.match.size(),
                           thru.fromB.transmission.size()})
    RequirePoints(have, n, InvalidThruMeasurementData);

  SoltPairResult result;
  // Isolation counts only when both directions have a value per point; with just one full list,
  // both directions are solved with isolation 0.
  result.isolation = thru.isolationFromA.size() == n && thru.isolationFromB.size() == n;
  for (const ThruStandardAt& s : standards) {
    if (!s.unknown) continue;
    result.unknownThru = true;
    // This loop covers the whole sweep before anything is solved, so a refused pair never reaches
    // store.
    if (s.reverseStandard != s.standard) {
      result.terms.outcome = SolveOutcome::ForwardReverseThruDiffer;
      return result;
    }
  }

  FinitenessRating rating;
  TwoPortErrorTerms p;
  const auto put = [&](std::size_t i) {
    p.a = portA[i];
    p.b = portB[i];
    rating.Note(i, p);
    store(i, p);
  };
  for (std::size_t first = 0; first < n;) {
    // Only a change of the standard index ends a run: indices 3, 3, 5, 5, 5 give the runs 0..1 and
    // 2..4. The unknown flag and the root choice are read from the run's first point alone, so
    // points sharing an index must agree on them, while the model is read per point.
    std::size_t end = first + 1;
    while (end < n && standards[end].standard == standards[first].standard) ++end;
    const ThruStandardAt& run = standards[first];
    if (run.unknown) {
      const UnknownThruTerms u =
          SolveUnknownThru(secondTier, first, end, n, thru, run.root, frequencies, portA, portB);
      for (std::size_t i = first; i < end; ++i) {
        // The solver's lists start at the run, not at the sweep: in a run from point 5, point 7 is
        // entry 2.
        p.forward = u.forward[i - first];
        p.reverse = u.reverse[i - first];
        put(i);
      }
    } else {
      for (std::size_t i = first; i < end; ++i) {
        const ThruPointData at{thru.fromA.match[i],
                               thru.fromA.transmission[i],
                               result.isolation ? thru.isolationFromA[i] : Complex{},
                               thru.fromB.match[i],
                               thru.fromB.transmission[i],
                               result.isolation ? thru.isolationFromB[i] : Complex{}};
        p = SolveDefinedThruPoint(at, standards[i].model, portA[i], portB[i]);
        put(i);
      }
    }
    first = end;
  }
  rating.Into(result.terms);
  return result;
}

SoltPairResult SolveSoltPair(bool secondTier, const std::vector<double>& frequencies,
                             const std::vector<OnePortErrorTerms>& portA,
                             const std::vector<OnePortErrorTerms>& portB,
                             const ThruMeasurement& thru,
                             const std::vector<ThruStandardAt>& standards) {
  std::vector<TwoPortErrorTerms> points(frequencies.size());
  SoltPairResult result = SolveSoltPairInto(secondTier, frequencies, portA, portB, thru, standards,
                                            [&](std::size_t i, const TwoPortErrorTerms& t) { points[i] = t; });
  // A refused pair returns an empty list, not default-valued points that could pass for solved
  // ones.
  if (result.terms.outcome != SolveOutcome::ForwardReverseThruDiffer) result.terms.points = std::move(points);
  return result;
}

}  // namespace orbel
