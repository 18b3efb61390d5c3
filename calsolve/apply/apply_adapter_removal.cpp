/*
 * Moves a port's reference plane by solving an adapter from standards measured through the
 * installed calibration and folding it into that calibration's terms. The work is done on copies
 * of the tables, so a refusal on the way leaves the installed set as it was. The copies go back
 * within one plan update, and only then are the port's standards cleared.
 */
#include "calsolve/apply/apply_adapter_removal.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "calsolve/solvers/adapter_removal.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/apply/calibration_tables.h"
#include "calsolve/calibration_messages.h"
#include "foundation/errors.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"

#include <memory>
#include <utility>

namespace orbel {

namespace {

// Type 3 has no partner port and type 4 is treated as one-path; the other three may have tables
// for both directions.
bool BuildsOn(int type) { return type == 3 || type == 4 || type == 5 || type == 7 || type == 8; }

std::unique_ptr<TCorrRange> Copy(const TCorrRange* t) { return t ? std::make_unique<TCorrRange>(*t) : nullptr; }

}  // namespace

void ApplyAdapterRemoval(TChannel& channel, int port) {
  CheckCalPort(port);
  TScanRange& range = *channel.ScanRange;
  TCalData& data = GetTCalData(channel);
  const TCorrRange* installed = range.Corrections().GetCorrRange(port, port);
  if (!installed) throw CalibrationMissed();
  if (!BuildsOn(installed->Type)) throw InvalidCalibrationType();
  // A nonzero state means that the correction does not sit on the calibration's own points, so its
  // terms could not be rewritten point for point.
  if (range.Corrections().GetCorrectionState(port, port) != 0) throw CalibrationInterpolated();
  if (!data.IsModuleMeasured()) {
    if (!data.IsShortMeasured(port)) throw ShortMissed();
    if (!data.IsOpenMeasured(port)) throw OpenMissed();
    if (!data.IsLoadMeasured(port)) throw LoadMissed();
  }

  // The calibration's tables, rewritten as copies and installed again as one set.
  const bool onePath = installed->Type == 4;
  // With two ports the partner is the other one: port 0 gives 1, port 1 gives 0.
  const int q = 1 - port;
  const bool hasPartner = installed->Type != 3 && (installed->CalPorts[0] == q || installed->CalPorts[1] == q);
  std::unique_ptr<TCorrRange> own = Copy(installed);
  std::unique_ptr<TCorrRange> forward = hasPartner ? Copy(range.Corrections().GetCorrRange(q, port)) : nullptr;
  std::unique_ptr<TCorrRange> reverse = hasPartner ? Copy(range.Corrections().GetCorrRange(port, q)) : nullptr;
  // These terms are not rewritten; the copy goes back in with the rest of the set. A one-path
  // calibration leaves it out.
  std::unique_ptr<TCorrRange> other = hasPartner && !onePath ? Copy(range.Corrections().GetCorrRange(q, q)) : nullptr;

  const TCalKit& kit = CurrentKitLibrary().SelectedKit();
  const std::vector<double> frequencies = SweepFrequencies(range);
  std::vector<OnePortErrorTerms> ownTerms = ReflectionTermsOf(*own);
  // Holds ownTerms by reference, so it must be used before RemoveAdapterTerms rewrites them.
  const auto corrected = [&](OnePortClass cls) {
    return CorrectStandard(ReadOnePortStandard(data, kit, port, cls, frequencies), ownTerms);
  };
  SolvedTerms<OnePortErrorTerms> adapter;
  if (data.IsModuleMeasured()) {
    // Every subclass the module measured, corrected by the installed terms.
    adapter = SolveOnePortLeastSquares(ReadSubclassStandards(data, kit, port, frequencies), frequencies.size(),
                                       &ownTerms);
    // Tested apart from the degenerate case below, because only the least-squares solve is checked
    // for too few standards.
    if (adapter.outcome == SolveOutcome::NotEnoughStandards) throw AcmMeasurementError();
  } else {
    adapter = SolveOnePortExact(corrected(OnePortClass::Short), corrected(OnePortClass::Open),
                                corrected(OnePortClass::Load), frequencies.size());
  }
  if (adapter.outcome == SolveOutcome::Degenerate)
    throw CalibrationExecutionError(OneLineMessage(DegenerateAtPortLine(port)));
  const ThruRootChoice root{data.Setup().AdapterDelay, data.Setup().AdapterMedia == kMediaWaveguide, data.Setup().AdapterCutoff};
  const AdapterTerms terms = AdapterFromOnePortTerms(adapter.points, frequencies, root);

  std::vector<TransmissionErrorTerms> forwardTerms, reverseTerms;
  std::vector<AdapterPartnerTables> partners;
  if (hasPartner) {
    if (forward) forwardTerms = TransmissionTermsOf(*forward);
    if (reverse) reverseTerms = TransmissionTermsOf(*reverse);
    // A null pointer stands for a partner table that was not found, which leaves the verdict on it
    // to RemoveAdapterTerms.
    partners.push_back({forward ? &forwardTerms : nullptr, reverse ? &reverseTerms : nullptr});
  }
  RemoveAdapterTerms(ownTerms, partners, onePath, terms);  // checks every table first

  WriteReflectionTerms(*own, ownTerms);
  if (forward) WriteTransmissionTerms(*forward, forwardTerms);
  if (reverse) WriteTransmissionTerms(*reverse, reverseTerms);
  // The tables are exchanged inside one update of the plan, and EndUpdate runs on the failing path
  // too, so the bracket stays balanced.
  range.Plan().BeginUpdate();
  try {
    range.Corrections().SetCorrection(port, port, std::move(own));
    if (forward) range.Corrections().SetCorrection(q, port, std::move(forward));
    if (reverse) range.Corrections().SetCorrection(port, q, std::move(reverse));
    if (other) range.Corrections().SetCorrection(q, q, std::move(other));
  } catch (...) {
    range.Plan().EndUpdate();
    throw;
  }
  range.Plan().EndUpdate();
  // Cleared last: after any earlier error the measured standards are still there for another
  // attempt.
  data.ClearOnePortData(port);
}

}  // namespace orbel
