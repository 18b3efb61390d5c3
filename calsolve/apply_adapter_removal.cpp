/*
 * Takes an adapter's effect out of an installed calibration, using short, open and load measured
 * at one port. The installed tables are copied, the standards are corrected with the port's own
 * present terms and solved as a one-port, and that solution describes the adapter. The copies are
 * then rewritten and put back within one range update. The refusals thrown here come before the
 * first table is replaced, and the port's measurements are cleared only after the last one is.
 */
#include "calsolve/apply_adapter_removal.h"

#include "calkit/cal_data.h"
#include "calkit/cal_data_parts.h"
#include "calkit/cal_kit.h"
#include "calkit/cal_kits_dm.h"
#include "calkit/cal_std.h"
#include "calsolve/adapter_removal.h"
#include "calsolve/calibration_inputs.h"
#include "calsolve/calibration_messages.h"
#include "foundation/abort.h"
#include "model/channel.h"
#include "model/scan_range.h"

#include <memory>
#include <utility>

namespace orbel {

namespace {

// Type 3 is later handled without a partner port and type 4 as one-path; a type not listed is
// refused.
bool BuildsOn(int type) { return type == 3 || type == 4 || type == 5 || type == 7 || type == 8; }

// The braces follow the record's order, ed, er, es, so tracking comes second here but first in
// TransmissionTerms.
std::vector<OnePortErrorTerms> ReflectionTerms(const TCorrRange& t) {
  std::vector<OnePortErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Directivity, t.Points[i].Tracking, t.Points[i].Match};
  return v;
}
std::vector<TransmissionErrorTerms> TransmissionTerms(const TCorrRange& t) {
  std::vector<TransmissionErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Tracking, t.Points[i].Directivity, t.Points[i].Match};
  return v;
}
void WriteReflection(TCorrRange& t, const std::vector<OnePortErrorTerms>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    t.Points[i].Tracking = v[i].er;
    t.Points[i].Directivity = v[i].ed;
    t.Points[i].Match = v[i].es;
  }
}
void WriteTransmission(TCorrRange& t, const std::vector<TransmissionErrorTerms>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    t.Points[i].Tracking = v[i].et;
    t.Points[i].Directivity = v[i].ex;
    t.Points[i].Match = v[i].el;
  }
}
std::unique_ptr<TCorrRange> Copy(const TCorrRange* t) { return t ? std::make_unique<TCorrRange>(*t) : nullptr; }

const TCalKit& SelectedKit() {
  const TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) throw EAbort("Standard does not exist", 261);
  return kits->SelectedKit();
}

}  // namespace

void ApplyAdapterRemoval(TChannel& channel, int port) {
  CheckCalPort(port);
  TScanRange& range = *channel.ScanRange;
  TCalData& data = GetTCalData(channel);
  const TCorrRange* installed = range.GetCorrRange(port, port);
  if (!installed) throw EAbort("Calibration is missed", 200);
  if (!BuildsOn(installed->Type)) throw EAbort("Calibration type is invalid", 200);
  if (range.GetCorrectionState(port, port) != 0) throw EAbort("Calibration is interpolated", 200);
  if (!data.IsShortMeasured(port)) throw EAbort("Short is missed", 200);
  if (!data.IsOpenMeasured(port)) throw EAbort("Open is missed", 200);
  if (!data.IsLoadMeasured(port)) throw EAbort("Load is missed", 200);

  // The calibration's tables, rewritten as copies and installed again as one set.
  const bool onePath = installed->Type == 4;
  const int q = 1 - port;
  // Tables that involve q belong to this calibration only if its CalPorts name q. For port 0, q is
  // 1: forward is then table (1, 0) and reverse is (0, 1).
  const bool hasPartner = installed->Type != 3 && (installed->CalPorts[0] == q || installed->CalPorts[1] == q);
  std::unique_ptr<TCorrRange> own = Copy(installed);
  std::unique_ptr<TCorrRange> forward = hasPartner ? Copy(range.GetCorrRange(q, port)) : nullptr;
  std::unique_ptr<TCorrRange> reverse = hasPartner ? Copy(range.GetCorrRange(port, q)) : nullptr;
  // The removal leaves the terms of (q, q) as they are; the table is copied only to be installed
  // again with the others.
  std::unique_ptr<TCorrRange> other = hasPartner && !onePath ? Copy(range.GetCorrRange(q, q)) : nullptr;

  const TCalKit& kit = SelectedKit();
  const std::vector<double> frequencies = SweepFrequencies(range);
  // The lambda below holds ownTerms by reference, so all three standards must be corrected before
  // RemoveAdapterTerms rewrites these terms.
  std::vector<OnePortErrorTerms> ownTerms = ReflectionTerms(*own);
  const auto corrected = [&](OnePortClass cls) {
    return CorrectStandard(ReadOnePortStandard(data, kit, port, cls, frequencies), ownTerms);
  };
  const SolvedTerms<OnePortErrorTerms> adapter =
      SolveOnePortExact(corrected(OnePortClass::Short), corrected(OnePortClass::Open),
                        corrected(OnePortClass::Load), frequencies.size());
  if (adapter.outcome == SolveOutcome::Degenerate) throw EAbort(DegenerateAtPortLine(port), 238);
  // Reflection passes the adapter twice and gives only the product of both transmissions, whose
  // root has two signs; the delay, and for waveguide the cutoff, serve to choose between them.
  const ThruRootChoice root{data.AdapterDelay, data.AdapterMedia == kMediaWaveguide, data.AdapterCutoff};
  const AdapterTerms terms = AdapterFromOnePortTerms(adapter.points, frequencies, root);

  std::vector<TransmissionErrorTerms> forwardTerms, reverseTerms;
  std::vector<AdapterPartnerTables> partners;
  if (hasPartner) {
    if (forward) forwardTerms = TransmissionTerms(*forward);
    if (reverse) reverseTerms = TransmissionTerms(*reverse);
    // A null pointer marks a table the range does not hold. The others point to the local vectors,
    // so the rewritten terms come back in them.
    partners.push_back({forward ? &forwardTerms : nullptr, reverse ? &reverseTerms : nullptr});
  }
  RemoveAdapterTerms(ownTerms, partners, onePath, terms);  // checks every table first

  WriteReflection(*own, ownTerms);
  if (forward) WriteTransmission(*forward, forwardTerms);
  if (reverse) WriteTransmission(*reverse, reverseTerms);
  // EndUpdate must run on both ways out, or the range would stay in its update.
  range.BeginUpdate();
  try {
    range.SetCorrection(port, port, std::move(own));
    if (forward) range.SetCorrection(q, port, std::move(forward));
    if (reverse) range.SetCorrection(port, q, std::move(reverse));
    if (other) range.SetCorrection(q, q, std::move(other));
  } catch (...) {
    range.EndUpdate();
    throw;
  }
  range.EndUpdate();
  data.ClearOnePortData(port);
}

}  // namespace orbel
