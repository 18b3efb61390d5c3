#pragma once
// Calibrations over a list of n ports: full N-port SOLT from every pair's two-port solve with
// an unknown-thru fallback, and the N-port thru addition over the installed calibrations; both
// complete the pairs without a thru through the port-pair graph. The data come through small
// interfaces so that the solvers serve any port count (this system's tables hold two ports).
#include "calsolve/solvers/port_pair_graph.h"
#include "calsolve/solvers/thru_terms.h"

#include <optional>
#include <string>
#include <vector>

namespace orbel {

// What the full N-port SOLT reads, by positions in the port list.
class NPortSoltData {
public:
  virtual ~NPortSoltData() = default;
  // The two-port SOLT/SOLR of positions a < b; nothing when its standards are incomplete.
  virtual std::optional<std::vector<TwoPortErrorTerms>> SolvePair(int a, int b) = 0;
  // The thru of (d, e) as the unknown-thru fallback takes it: nothing when the pair has no
  // switch-corrected thru subclass of a thru or unknown thru.
  virtual std::optional<std::pair<ThruMeasurement, ThruRootChoice>> FallbackThru(int d, int e) = 0;
};

// What the N-port thru addition reads.
class NPortThruAdditionData {
public:
  virtual ~NPortThruAdditionData() = default;
  // The installed one-port terms of the position, nothing when it has no reflection
  // calibration; terms of another length than the sweep fail the solve ("Internal Error").
  virtual std::optional<std::vector<OnePortErrorTerms>> InstalledPort(int p) = 0;
  // An installed full two-port set between d and x, and its transmission terms.
  virtual bool HasInstalledPair(int d, int x) = 0;
  virtual std::optional<std::pair<std::vector<TransmissionErrorTerms>, std::vector<TransmissionErrorTerms>>>
  InstalledPair(int d, int x) = 0;  // [x][d], [d][x]
  // The thru addition measured between f and e: switch-corrected (an unknown thru) or plain
  // (a flush thru); nothing when none was measured.
  virtual std::optional<std::pair<ThruMeasurement, bool>> AdditionThru(int f, int e) = 0;
};

// The terms of a solve, or the message that says why it failed (empty on success).
struct NPortSolve {
  std::optional<NPortTerms> terms;
  std::string message;
};

// ports: the port numbers of the list, for the messages (counted from 1 there).
NPortSolve SolveFullNPortSolt(NPortSoltData& data, const std::vector<int>& ports,
                              const std::vector<double>& frequencies);
NPortSolve SolveNPortThruAddition(NPortThruAdditionData& data, const std::vector<int>& ports,
                                  const std::vector<double>& frequencies);

// TRL over n ports: refused for every n, the tables hold two test ports.
bool SolveNPortTrl(int n);

}  // namespace orbel
