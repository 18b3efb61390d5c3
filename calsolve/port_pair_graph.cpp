/*
 * Holds the error terms of n ports and their ordered pairs and derives pairs not marked known from
 * those that are. CompleteLoadMatch belongs before CompleteTransmissionTracking: it fills only
 * pairs still unmarked, and the tracking step can read those load matches and marks the pairs it
 * completes.
 */
#include "calsolve/port_pair_graph.h"

#include "foundation/fitting.h"

namespace orbel {

namespace {
std::size_t At(int i) { return static_cast<std::size_t>(i); }
}  // namespace

NPortTerms::NPortTerms(int count, std::size_t points)
    : n(count),
      port(At(count), std::vector<OnePortErrorTerms>(points, OnePortErrorTerms{{}, {1.0, 0.0}, {}})),
      pair(At(count), std::vector<std::vector<TransmissionErrorTerms>>(At(count),
                                                                          std::vector<TransmissionErrorTerms>(points))),
      known(At(count), std::vector<bool>(At(count), false)) {}

bool NPortTerms::AllPairsKnown() const {
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < n; ++s)
      if (r != s && !known[At(r)][At(s)]) return false;
  return true;
}

// The missing load matches of a row become the robust mean of its known pairs, point by point. The
// pairs stay unmarked, as their tracking is still open; a row without a known pair returns false.
bool CompleteLoadMatch(NPortTerms& t) {
  for (int r = 0; r < t.n; ++r) {
    const std::size_t m = t.port[At(r)].size();
    std::vector<std::vector<Complex>> lists(m);
    for (int s = 0; s < t.n; ++s)
      if (s != r && t.known[At(r)][At(s)])
        for (std::size_t i = 0; i < m; ++i) lists[i].push_back(t.pair[At(r)][At(s)][i].el);
    for (int s = 0; s < t.n; ++s) {
      if (s == r || t.known[At(r)][At(s)]) continue;
      for (std::size_t i = 0; i < m; ++i) {
        if (lists[i].empty()) return false;
        t.pair[At(r)][At(s)][i].el = RobustComplexMean(lists[i]);
      }
    }
  }
  return true;
}

bool CompleteTransmissionTracking(NPortTerms& t) {
  bool complete = true;
  for (int c = 0; c < t.n; ++c)
    for (int x = 0; x < t.n; ++x) {
      if (c == x || t.known[At(c)][At(x)]) continue;
      int k = 0;
      while (k < t.n && (k == c || k == x || !t.known[At(c)][At(k)] || !t.known[At(k)][At(x)])) ++k;
      if (k == t.n) {
        complete = false;
        continue;
      }
      // The pair is chained through the first port k with both legs known; with ideal terms at k,
      // et of 0.5 and 0.8 give 0.4.
      const auto& ck = t.pair[At(c)][At(k)];
      const auto& kx = t.pair[At(k)][At(x)];
      const auto& pk = t.port[At(k)];
      auto& cx = t.pair[At(c)][At(x)];
      for (std::size_t i = 0; i < pk.size(); ++i)
        cx[i].et = ck[i].et * kx[i].et / (pk[i].er + (kx[i].el - pk[i].es) * pk[i].ed);
      // Marked at once, so later pairs in this pass can chain through it.
      t.known[At(c)][At(x)] = true;
    }
  return complete;
}

}  // namespace orbel
