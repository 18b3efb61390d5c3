/*
 * Calibrates a list of ports by gathering two-port results in one NPortTerms table, indexed by
 * position in the list, not by port number. Pair solves or installed sets go in first, thrus are
 * then solved against the one-port terms already stored, and Complete derives the pairs still
 * unknown. That order matters, since each stage reads what the earlier ones left in the table.
 */
#include "calsolve/solvers/n_port_solt.h"

#include "calsolve/calibration_messages.h"
#include "calsolve/solve_values.h"
#include "foundation/localisation/translate_hook.h"

namespace orbel {

namespace {

constexpr int kTestPorts = 2;
using solve_values::Index;

// The first index of pair is the receiving port and the second the source, so forward, driven from
// a, lands in [b][a]. Both directions become known together.
void SetPair(NPortTerms& t, int a, int b, const std::vector<TransmissionErrorTerms>& forward,
             const std::vector<TransmissionErrorTerms>& reverse) {
  t.pair[Index(b)][Index(a)] = forward;
  t.pair[Index(a)][Index(b)] = reverse;
  t.known[Index(a)][Index(b)] = t.known[Index(b)][Index(a)] = true;
}

// The load matches, then up to three tracking passes: the completed terms, or the failure's
// message.
NPortSolve Complete(NPortTerms t, const char* loadMatchText, const char* thruText) {
  // Load matches come before tracking because a derived pair can be a link for the next one, and
  // its el is read then. Run afterwards, this step would count derived pairs as known and average
  // their unfilled el.
  if (!CompleteLoadMatch(t)) return {std::nullopt, TranslateText(loadMatchText)};
  // A later pass can use pairs derived by an earlier one. With thrus 0-3, 3-2 and 2-1, the first
  // pass visits (0,1) before (0,2) exists and reports incomplete; the second reaches it through 2.
  for (int pass = 0; pass < 3; ++pass)
    if (CompleteTransmissionTracking(t)) return {std::move(t), {}};
  return {std::nullopt, TranslateText(thruText)};
}

NPortSolve Failed(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

NPortSolve SolveFullNPortSolt(NPortSoltData& data, const std::vector<int>& ports,
                              const std::vector<double>& frequencies) {
  const int n = static_cast<int>(ports.size());
  const std::size_t points = frequencies.size();
  NPortTerms t(n, points);
  std::vector<bool> calibrated(Index(n), false);
  // Each solved pair overwrites the one-port terms of both its ports, so the last one wins. Three
  // ports run (1,2), (0,2), (0,1): if all solve, ports 0 and 1 keep the terms of (0,1) and port 2
  // those of (0,2).
  for (int b = n - 1; b >= 1; --b)
    for (int a = b - 1; a >= 0; --a) {
      const auto solved = data.SolvePair(a, b);
      if (!solved) continue;
      std::vector<TransmissionErrorTerms> forward(points), reverse(points);
      for (std::size_t i = 0; i < points; ++i) {
        t.port[Index(a)][i] = (*solved)[i].a;
        t.port[Index(b)][i] = (*solved)[i].b;
        forward[i] = (*solved)[i].forward;
        reverse[i] = (*solved)[i].reverse;
      }
      SetPair(t, a, b, forward, reverse);
      calibrated[Index(a)] = calibrated[Index(b)] = true;
    }
  // A port in no solved pair still holds the constructor's ideal terms, which the fallback below
  // would take as real, so the solve stops here.
  for (int p = 0; p < n; ++p)
    if (!calibrated[Index(p)])
      return Failed(FormatPorts(TranslateText("Port %d is not calibrated by SOL method\n"), {ports[Index(p)] + 1}));
  for (int d = 0; d < n; ++d)
    for (int e = d + 1; e < n; ++e) {
      if (t.known[Index(d)][Index(e)]) continue;
      const auto thru = data.FallbackThru(d, e);
      if (!thru) continue;
      const UnknownThruTerms u = SolveUnknownThru(false, 0, points, points, thru->first, thru->second, frequencies,
                                                  t.port[Index(d)], t.port[Index(e)]);
      SetPair(t, d, e, u.forward, u.reverse);
    }
  return Complete(std::move(t), "Full N-Port calibration Load Match calculation error.\n",
                  "Not enough THRU connections to complete Full N-Port calibration.\n");
}

NPortSolve SolveNPortThruAddition(NPortThruAdditionData& data, const std::vector<int>& ports,
                                  const std::vector<double>& frequencies) {
  const int n = static_cast<int>(ports.size());
  const std::size_t points = frequencies.size();
  NPortTerms t(n, points);
  for (int p = 0; p < n; ++p) {
    auto installed = data.InstalledPort(p);
    if (!installed) return Failed(FormatPorts(TranslateText("Port %d is not calibrated\n"), {ports[Index(p)] + 1}));
    // The loops below index by sweep point, so a set of another length is refused, not cut or
    // stretched.
    if (installed->size() != points) return Failed(TranslateText("Internal Error\n"));
    t.port[Index(p)] = std::move(*installed);
  }
  for (int d = 0; d < n; ++d)
    for (int x = d + 1; x < n; ++x) {
      if (!data.HasInstalledPair(d, x)) continue;
      const auto pair = data.InstalledPair(d, x);
      if (!pair || pair->first.size() != points || pair->second.size() != points)
        return Failed(TranslateText("Internal Error\n"));
      SetPair(t, d, x, pair->first, pair->second);
    }
  const TComplexMatrix2x2 flush{{}, {1.0, 0.0}, {1.0, 0.0}, {}};
  // Additions run after the installed pairs, so a thru measured now replaces both directions of an
  // installed set.
  for (int f = 0; f < n; ++f)
    for (int e = f + 1; e < n; ++e) {
      const auto thru = data.AdditionThru(f, e);
      if (!thru) continue;
      if (thru->second) {
        const UnknownThruTerms u = SolveUnknownThru(false, 0, points, points, thru->first,
                                                    ThruRootChoice{0, false, 1e9}, frequencies, t.port[Index(f)],
                                                    t.port[Index(e)]);
        SetPair(t, f, e, u.forward, u.reverse);
        continue;
      }
      const ThruMeasurement& m = thru->first;
      for (const auto* v : {&m.fromA.match, &m.fromA.transmission, &m.fromB.match, &m.fromB.transmission})
        RequirePoints(v->size(), points, InvalidThruMeasurementData);
      std::vector<TransmissionErrorTerms> forward(points), reverse(points);
      for (std::size_t i = 0; i < points; ++i) {
        // Each direction takes the one-port terms of its own source: f for forward, e for reverse.
        forward[i] = SolveThruTerms(m.fromA.match[i], m.fromA.transmission[i], {}, flush, t.port[Index(f)][i]);
        reverse[i] = SolveThruTerms(m.fromB.match[i], m.fromB.transmission[i], {}, flush, t.port[Index(e)][i]);
      }
      SetPair(t, f, e, forward, reverse);
    }
  return Complete(std::move(t), "N-Port calibration Load Match calculation error.\n",
                  "Not enough THRU connections to complete N-Port calibration.\n");
}

// With kTestPorts at 2 the bounds exclude each other: n = 2 fails the first, n = 3 the second.
bool SolveNPortTrl(int n) { return n >= 3 && n <= kTestPorts; }

}  // namespace orbel
