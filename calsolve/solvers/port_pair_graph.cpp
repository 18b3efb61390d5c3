/*
 * Holds the error terms of n ports and fills in pairs without a thru from pairs that have one.
 * CompleteLoadMatch supplies el and leaves the known flags alone; CompleteTransmissionTracking
 * then supplies et through an intermediate port and sets the flag.
 */
#include "calsolve/solvers/port_pair_graph.h"

#include "calsolve/solve_values.h"
#include "foundation/numerics/fitting.h"

namespace orbel {

namespace {
using solve_values::Index;
}  // namespace

NPortTerms::NPortTerms(int count, std::size_t points)
    : n(count),
      port(Index(count), std::vector<OnePortErrorTerms>(points, OnePortErrorTerms{{}, {1.0, 0.0}, {}})),
      pair(Index(count), std::vector<std::vector<TransmissionErrorTerms>>(Index(count),
                                                                          std::vector<TransmissionErrorTerms>(points))),
      known(Index(count), std::vector<bool>(Index(count), false)) {}

bool NPortTerms::AllPairsKnown() const {
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < n; ++s)
      if (r != s && !known[Index(r)][Index(s)]) return false;
  return true;
}

// The load match belongs to the receiving port r, so its known pairs stand in for the missing
// ones. The lists are complete before any filling, which keeps filled values out of the mean. On
// false, earlier rows may already be filled.
bool CompleteLoadMatch(NPortTerms& t) {
  for (int r = 0; r < t.n; ++r) {
    const std::size_t m = t.port[Index(r)].size();
    std::vector<std::vector<Complex>> lists(m);
    for (int s = 0; s < t.n; ++s)
      if (s != r && t.known[Index(r)][Index(s)])
        for (std::size_t i = 0; i < m; ++i) lists[i].push_back(t.pair[Index(r)][Index(s)][i].el);
    for (int s = 0; s < t.n; ++s) {
      if (s == r || t.known[Index(r)][Index(s)]) continue;
      for (std::size_t i = 0; i < m; ++i) {
        if (lists[i].empty()) return false;
        t.pair[Index(r)][Index(s)][i].el = RobustComplexMean(lists[i]);
      }
    }
  }
  return true;
}

bool CompleteTransmissionTracking(NPortTerms& t) {
  bool complete = true;
  for (int c = 0; c < t.n; ++c)
    for (int x = 0; x < t.n; ++x) {
      if (c == x || t.known[Index(c)][Index(x)]) continue;
      // Takes the lowest k that links x to c; others are not averaged in. Two ports leave no
      // candidate, so an unknown pair stays incomplete.
      int k = 0;
      while (k < t.n && (k == c || k == x || !t.known[Index(c)][Index(k)] || !t.known[Index(k)][Index(x)])) ++k;
      if (k == t.n) {
        complete = false;
        continue;
      }
      const auto& ck = t.pair[Index(c)][Index(k)];
      const auto& kx = t.pair[Index(k)][Index(x)];
      const auto& pk = t.port[Index(k)];
      auto& cx = t.pair[Index(c)][Index(x)];
      for (std::size_t i = 0; i < pk.size(); ++i)
        cx[i].et = ck[i].et * kx[i].et / (pk[i].er + (kx[i].el - pk[i].es) * pk[i].ed);
      // Set at once, so later pairs in this pass can use it; the opposite direction is derived on
      // its own turn.
      t.known[Index(c)][Index(x)] = true;
    }
  return complete;
}

}  // namespace orbel
