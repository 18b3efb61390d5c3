/*
 * Turns two ports with installed reflection terms into a full two-port calibration by sweeping a
 * thru between them. MeasureTwoPortCompletionThru starts a four-trace sweep with
 * TwoPortThruAdditionDone as its completion, which stores the thru and calls
 * ApplyTwoPortThruAddition to solve it and install four tables. The lower port is the source s and
 * the higher one the receiver r throughout, so s takes the place of port a in the solver.
 */
#include "calsolve/solvers/thru_addition.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_std.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/apply/calibration_tables.h"
#include "calsolve/calibration_messages.h"
#include "calsolve/solve_values.h"
#include "calsolve/solvers/thru_terms.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"

#include <algorithm>

namespace orbel {

namespace {


// The one-port terms of the port's installed table; refused unless it is a full one-port or
// two-port table with one point per sweep point.
std::vector<OnePortErrorTerms> InstalledOnePortTerms(const TScanRange& range, int port) {
  const TCorrRange* t = range.Corrections().GetCorrRange(port, port);
  // The terms are later paired with the thru data by point index, so a table of another length
  // cannot be used. The message counts ports from 1: port 0 is reported as port 1.
  if (!t || t->Count() != range.Plan().Count() || (t->Method() != CalMethod::OnePort && t->Method() != CalMethod::TwoPort))
    throw ExecutionError(FormatPorts(TranslateText("Port %d is not calibrated"), {port + 1}));
  return ReflectionTermsOf(*t);
}

ThruDirectionData Direction(const DataVector& match, const DataVector& transmission) { return {match, transmission}; }

}  // namespace

std::string ApplyTwoPortThruAddition(TChannel& channel, int a, int b) {
  CheckCalPair(a, b);
  const int s = std::min(a, b), r = std::max(a, b);
  TScanRange& range = *channel.ScanRange;
  const TCalData& data = GetTCalData(channel);
  const std::vector<OnePortErrorTerms> source = InstalledOnePortTerms(range, s);
  const std::vector<OnePortErrorTerms> receiver = InstalledOnePortTerms(range, r);

  ThruMeasurement thru;
  const auto direction = [&](CalVector match, CalVector trans, int from, int to) {
    return Direction(data.Vectors().Get(PairKey(match, from, to)), data.Vectors().Get(PairKey(trans, from, to)));
  };
  // PairKey is given the receiving port first, so (r, s) is the direction with source s, which is
  // the solver's fromA. The isolation lists stay empty.
  thru.fromA = direction(CalVector::AdditionThruMatch, CalVector::AdditionThruTrans, r, s);
  thru.fromB = direction(CalVector::AdditionThruMatch, CalVector::AdditionThruTrans, s, r);
  thru.correctedFromA = direction(CalVector::AdditionThruMatchCorrected, CalVector::AdditionThruTransCorrected, r, s);
  thru.correctedFromB = direction(CalVector::AdditionThruMatchCorrected, CalVector::AdditionThruTransCorrected, s, r);
  const ThruRootChoice root{data.Setup().AdapterDelay, data.Setup().AdapterMedia == kMediaWaveguide, data.Setup().AdapterCutoff};
  const std::vector<double> frequencies = SweepFrequencies(range);
  const std::size_t n = frequencies.size();
  // The whole sweep is one run, from 0 to n. The false selects the switch-corrected lists for
  // deriving the thru; the plain ones are still needed for the reduction.
  const UnknownThruTerms u = SolveUnknownThru(false, 0, n, n, thru, root, frequencies, source, receiver);

  SolvedTerms<TwoPortErrorTerms> solved;
  solved.points.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // No isolation: the thru addition measures none.
    solved.points[i] = {source[i], receiver[i], u.forward[i], u.reverse[i]};
    solved.points[i].forward.ex = solved.points[i].reverse.ex = Complex{};
  }
  RateFiniteness(solved);
  // Rated before any table is touched, so a solve without a usable point throws while the
  // installed calibration is still in place.
  if (solved.outcome == SolveOutcome::Degenerate)
    throw CalibrationExecutionError(OneLineMessage(DegenerateBetweenPortsLine(s, r)));

  const int ports[2] = {s, r};
  auto t = MakePairTables(CalMethod::TwoPort, ports, range.Plan(), solved.points, false);  // (s,s), (r,s), (s,r), (r,r)
  // The bracket must be closed on both ways out, hence the catch that ends the update and
  // rethrows.
  range.Plan().BeginUpdate();
  try {
    range.Corrections().SetCorrection(s, s, std::move(t[0]));
    range.Corrections().SetCorrection(r, r, std::move(t[3]));
    range.Corrections().SetCorrection(r, s, std::move(t[1]));
    range.Corrections().SetCorrection(s, r, std::move(t[2]));
  } catch (...) {
    range.Plan().EndUpdate();
    throw;
  }
  range.Plan().EndUpdate();
  // The test is for the presence of an index, not its value, so a non-finite point 0 gives a
  // warning too.
  return solved.firstNonFinitePoint ? NonFiniteWarning(frequencies[*solved.firstNonFinitePoint]) : std::string{};
}

std::uint64_t MeasureTwoPortCompletionThru(CalMeasureState& state, TChannel& channel, int a, int b,
                                           std::uint64_t owner) {
  CheckCalPair(a, b);
  CheckCalEngineReady(state);
  const int s = std::min(a, b), r = std::max(a, b);
  // Both ports checked before a running measurement ends: a refused start changes nothing.
  InstalledOnePortTerms(*channel.ScanRange, s);
  InstalledOnePortTerms(*channel.ScanRange, r);
  // A measurement still running is ended before the new one takes over the shared state.
  if (state.State == 1) EndCalSweep(state);
  const std::uint64_t number = BeginCalMeasurement(state, owner);
  FillCalRecord(state, channel, r, s, kCalBothDirections, false);
  state.StdClass = kCalAdditionThru;
  state.Subclass = 0;
  state.SecondPass = 0;
  // Tells the rollback how far the start got: it stays false when PrepareCalSweep itself throws
  // and is true for a failure in the trace setup or the sweep request.
  bool prepared = false;
  try {
    PrepareCalSweep(state, false, 0, false);
    prepared = true;
    // For ports 0 and 1 the traces 0 to 3 become S11, S21, S12 and S22, so one calibration sweep
    // covers both source directions.
    const int paths[4][2] = {{s, s}, {r, s}, {s, r}, {r, r}};  // [receiver, source]
    for (int k = 0; k < 4; ++k) channel.SetTraceMeasurement(k, kMeasSParameter, paths[k][0], paths[k][1]);
    channel.SetTraceCount(4);
    RequestCalSweep(state, 1, TwoPortThruAdditionDone);
  } catch (...) {
    RollBackCalStart(state, prepared);
    throw;
  }
  return number;
}

void TwoPortThruAdditionDone(CalMeasureState& state) {
  try {
    TChannel& channel = *state.Channel;
    const int r = state.RcvPort, s = state.SrcPort;
    // Switch-corrected with the raw paths, as the derivation reads them.
    GetTCalData(channel).StoreAdditionThruCorrected(s, r, *channel.ScanRange);
    // The thru has been stored while the calibration sweep was still set up. The solve follows
    // EndCalSweep, reads the thru back from the calibration data and installs its tables in the
    // restored channel.
    state.State = 0;
    EndCalSweep(state);
    ApplyTwoPortThruAddition(channel, s, r);
    MarkCalStored(state);
  } catch (...) {
    // Errors of storing, solving or installing all end here and do not leave the completion; the
    // early return skips the beep and the normal end report.
    FailCalCompletion(state);
    return;
  }
  BeepCalComplete();
  ReportCalMeasurementEnd(state);
}

}  // namespace orbel
