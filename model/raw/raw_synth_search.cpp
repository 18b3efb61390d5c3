/*
 * Looks for a source word and an LO word that fit together at each frequency. The list form first
 * marks runs of equal frequencies, since these decide how far a point may search, then searches
 * point by point, and last copies settings into the gaps. Each attempt sets the search window on
 * the service before it asks for words.
 */
#include "model/raw/raw_synth_search.h"

#include <algorithm>
#include <cmath>

namespace orbel {

namespace {
constexpr int kAlternatives = 12;
constexpr double kWindowSteps = 1000;
}  // namespace

bool TryPointSetting(ISweepServices& synth, TSynthSetting& setting, double f, double below, double above) {
  below = std::max(below, 0.0);
  above = std::max(above, 0.0);
  if (!(below > 0) && !(above > 0)) return false;
  synth.SetSearchWindow(above, below);
  if (!synth.CalcSourceWords(setting.Rf, f)) return false;
  if (synth.CalcLoWords(setting.Lo, f, synth.SourceFrequency(setting.Rf))) return true;
  // The LO is calculated against the frequency the source word really gives, so a source word
  // without a matching LO is passed over for up to 12 further ones.
  for (int k = 0; k < kAlternatives; ++k) {
    if (!synth.NextSourceWords(setting.Rf, f)) return false;
    if (synth.CalcLoWords(setting.Lo, f, synth.SourceFrequency(setting.Rf))) return true;
  }
  return false;
}

// Requires s above 0, or the loop never ends. With f = 100, lower = 3, upper = 1, s = 1 it tries
// 100 (one step each way), 99 and 98 downward; 101 lies on the edge, has no room left and fails at
// once.
bool FindSynthSetting(ISweepServices& synth, TSynthSetting& setting, double f, double lower, double upper, double s) {
  const double lo = f - lower, hi = f + upper;
  double d = std::max(f - s, lo);
  double u = std::min(f + s, hi);
  if (TryPointSetting(synth, setting, f, f - d, u - f)) return true;
  // Each direction moves by one step per attempt; the window holds at most 1000 steps.
  for (;;) {
    const double x = d;
    d -= s;
    const bool downDone = x < lo;
    if (!downDone && TryPointSetting(synth, setting, x, x - std::max(d, lo), 0)) return true;
    const double y = u;
    u += s;
    const bool upDone = y > hi;
    if (!upDone && TryPointSetting(synth, setting, y, 0, std::min(u, hi) - y)) return true;
    if (downDone && upDone) return false;
  }
}

void BuildSynthSettings(ISweepServices& synth, std::span<const double> F, double s, std::vector<TSynthSetting>& settings) {
  TSynthSearchLists lists;
  BuildSynthSettings(synth, F, s, settings, lists);
}

void BuildSynthSettings(ISweepServices& synth, std::span<const double> F, double s, std::vector<TSynthSetting>& settings,
                        TSynthSearchLists& lists) {
  const std::size_t n = F.size();
  settings.assign(n, TSynthSetting{});
  if (n == 0) return;
  const double cap = kWindowSteps * s;
  const bool flat = std::fabs(F[0] - F[n - 1]) <= s;
  const bool falling = F[0] > F[n - 1];

  // The first and last index of the run of equal frequencies each point belongs to.
  std::vector<std::size_t>& runFirst = lists.RunFirst;
  std::vector<std::size_t>& runLast = lists.RunLast;
  runFirst.assign(n, 0);
  runLast.assign(n, 0);
  // Members are compared with the run's first point, so a slow drift still splits: with s = 1, 10
  // and 10.4 share a run and 10.8 starts another. Without runs, a repeated frequency would get a
  // zero window.
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && std::fabs(F[j] - F[i]) <= s / 2) ++j;
    for (std::size_t k = i; k < j; ++k) runFirst[k] = i, runLast[k] = j - 1;
    i = j;
  }

  std::vector<char>& valid = lists.Valid;
  valid.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    double lower = cap, upper = cap;
    if (!flat) {
      if (runFirst[i] > 0) lower = std::min(std::fabs(F[i] - F[runFirst[i] - 1]) / 2, cap);
      if (runLast[i] + 1 < n) upper = std::min(std::fabs(F[i] - F[runLast[i] + 1]) / 2, cap);
    }
    // Lower came from the previous index, which is the higher frequency in a falling list. For
    // 100, 90, 60 the middle point gets 5 and 15, swapped to 15 below and 5 above.
    if (falling) std::swap(lower, upper);
    valid[i] = FindSynthSetting(synth, settings[i], F[i], lower, upper, s) ? 1 : 0;
  }

  // The nearest valid point below and above each point; borrowed settings stay invalid.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t>& below = lists.Below;
  below.assign(n, kNone);
  std::size_t last = kNone;
  for (std::size_t i = 0; i < n; ++i) {
    below[i] = last;
    if (valid[i]) last = i;
  }
  if (last == kNone) return;  // no point has a setting: each keeps what its last attempt left
  std::size_t next = kNone;
  for (std::size_t i = n; i-- > 0;) {
    if (valid[i]) {
      next = i;
      continue;
    }
    const std::size_t b = below[i], c = next;
    std::size_t from = c;
    // The early return guarantees that b or c exists. The strict comparison gives a tie to the
    // later index.
    if (c == kNone || (b != kNone && std::fabs(F[i] - F[c]) > std::fabs(F[i] - F[b]))) from = b;
    settings[i] = settings[from];
  }
}

}  // namespace orbel
