// The re-correction of drifted calibrations with the in-line modules: each port's standards
// measured again give its new one-port terms and its drift against the reference tables; the
// drift of both ports and the reference transmission tables give the new transmission terms.
// A channel's ports and pair are all computed first and installed together, so a channel that
// fails part-way keeps its former terms whole.
#include <cmath>
#include <string>
#include <vector>

#include "calkit/cal_abort.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/root_choice.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/icm_config.h"
#include "vovizor/in_line/recorrection_terms.h"

namespace orbel {
namespace icm_recorrection {

constexpr double kSameFrequencyHz = 1e-6;

// The new terms of a channel, installed only once all of them are computed.
struct ChannelRewrite {
  std::vector<TCorrPoint> port[2];      // the one-port terms of (p, p); empty: not re-corrected
  std::vector<DriftRoot> drift[2];      // per port, per point
  std::vector<TCorrPoint> ji, ij;       // the transmission tables (1, 0) and (0, 1); empty: not
};

// The terms of the four active tables as they were (empty where none).
struct ChannelTerms {
  std::vector<TCorrPoint> table[2][2];
};

void KeepTerms(const ErrorCorrectionStage& c, ChannelTerms& out) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s)
      if (const TCorrRange* t = c.GetCorrRange(r, s)) out.table[r][s].assign(t->Points.begin(), t->Points.end());
}

void PutBackTerms(ErrorCorrectionStage& c, const ChannelTerms& kept) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const TCorrRange* t = c.GetCorrRange(r, s);
      const std::vector<TCorrPoint>& k = kept.table[r][s];
      if (!t || k.empty() || static_cast<std::size_t>(t->Count()) != k.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < k.size() && same; ++i) same = t->Points[i].IsEqual(k[i]);
      if (!same) c.RewriteCorrectionTerms(r, s, k);
    }
}

OnePortErrorTerms TermsOf(const TCorrPoint& p) { return {p.Directivity, p.Tracking, p.Match}; }

// The port's readings and terms at every point; the drift roots chosen over the sweep.
void ComputePort(TChannel& channel, const TCalKit& kit, int p, const TCorrRange& reference, ChannelRewrite& out) {
  const TScanRange& range = *channel.ScanRange;
  const TCalData& cal = GetTCalData(channel);
  const int n = range.Plan().Count();
  const auto& shorts = cal.GetShortSubclass(p, 0);
  const auto& opens = cal.GetOpenSubclass(p, 0);
  const auto& loads = cal.GetLoadSubclass(p, 0);
  std::vector<Complex> tracking(static_cast<std::size_t>(n));
  std::vector<double> frequencies(static_cast<std::size_t>(n));
  out.port[p].resize(static_cast<std::size_t>(n));
  out.drift[p].resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const double f = range.Plan().GetPointFrequency(i);
    frequencies[at] = f;
    StandardReadings readings;
    readings.measured[0] = shorts.at(at);
    readings.measured[1] = opens.at(at);
    readings.measured[2] = loads.at(at);
    readings.actual[0] = kit.CalcOnePortStdGamma(p, cal.GetMeasuredShortStd(p, i), f);
    readings.actual[1] = kit.CalcOnePortStdGamma(p, cal.GetMeasuredOpenStd(p, i), f);
    readings.actual[2] = kit.CalcOnePortStdGamma(p, cal.GetMeasuredLoadStd(p, i), f);
    const PortDrift drift = PortDriftAt(readings, TermsOf(reference.Points[at]));
    out.drift[p][at] = {drift.d, {}, drift.s};
    tracking[at] = drift.t;
    const OnePortErrorTerms e = PortTermsAt(readings);
    TCorrPoint& terms = out.port[p][at];
    terms.Stimulus = f;
    terms.Directivity = e.ed;
    terms.Tracking = e.er;
    terms.Match = e.es;
  }
  ComplexSqrtWithRootChoice(tracking, frequencies, false, 0, 0);
  for (int i = 0; i < n; ++i) out.drift[p][static_cast<std::size_t>(i)].r = tracking[static_cast<std::size_t>(i)];
}

// The pair's step: the count of pairs not re-corrected (0 or 1).
int ComputePair(const ErrorCorrectionStage& c, int n, ChannelRewrite& out) {
  const int i = 0, j = 1;
  const TCorrRange* refJi = c.GetReferenceCorrRange(j, i);
  const TCorrRange* actJi = c.GetCorrRange(j, i);
  const TCorrRange* refIj = c.GetReferenceCorrRange(i, j);
  const TCorrRange* actIj = c.GetCorrRange(i, j);
  const TCorrRange* refI = c.GetReferenceCorrRange(i, i);
  const TCorrRange* refJ = c.GetReferenceCorrRange(j, j);
  if (!refJi && !actJi && !refIj && !actIj) return 0;
  const TCorrRange* six[] = {refI, refJ, refJi, actJi, refIj, actIj};
  for (const TCorrRange* t : six)
    if (!t || t->Count() != n) return 1;
  if (!IcmSameFrequencies(refJi, actJi)) return 1;
  out.ji.assign(actJi->Points.begin(), actJi->Points.end());
  out.ij.assign(actIj->Points.begin(), actIj->Points.end());
  for (int k = 0; k < n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const TCorrPoint& rji = refJi->Points[at];
    const TCorrPoint& rij = refIj->Points[at];
    TransmissionTerms ji, ij;
    RecorrectTransmissionAt(out.drift[i][at], out.drift[j][at], refI->Points[at].Match, refJ->Points[at].Match,
                            {rji.Tracking, rji.Match}, {rij.Tracking, rij.Match}, ji, ij);
    out.ji[at].Tracking = ji.tracking;
    out.ji[at].Match = ji.match;
    out.ij[at].Tracking = ij.tracking;
    out.ij[at].Match = ij.match;
  }
  return 0;
}

}  // namespace icm_recorrection
using namespace icm_recorrection;

bool IcmSameFrequencies(const TCorrRange* a, const TCorrRange* b) {
  if (!a || !b || a->Count() != b->Count()) return false;
  for (int i = 0; i < a->Count(); ++i)
    if (!(std::fabs(a->StimulusAt(i) - b->StimulusAt(i)) <= kSameFrequencyHz)) return false;
  return true;
}

ProcedureTask<int> TInLineModuleConfig::RecorrectChannel(TChannel& channel) {
  TScanRange& range = *channel.ScanRange;
  TRawScanRange& raw = range.Raw();
  ErrorCorrectionStage& c = range.Corrections();
  const int savedTrigger = raw.CalTrigSource;
  // The standards' measurements give the channel back from a snapshot, whose text rounds the
  // terms: the channel's own terms are put back bit for bit before anything new is written.
  ChannelTerms former;
  KeepTerms(c, former);
  bool installed = false;
  ProcedureGuard finish([&] {
    AbortCalMeasurement();
    raw.SetCalTrigSource(savedTrigger);
    if (!installed) PutBackTerms(c, former);
  });
  const int n = range.Plan().Count();
  int notCorrected = 0;
  bool anyPort = false;
  ChannelRewrite rewrite;
  for (int p = 0; p < 2; ++p) {
    const TCorrRange* reference = c.GetReferenceCorrRange(p, p);
    const TCorrRange* active = c.GetCorrRange(p, p);
    if (!reference && !active) continue;
    if (!reference || !active || c.GetCorrectionState(p, p) != kOnPoints || !IcmSameFrequencies(reference, active) ||
        active->Count() != n) {
      ++notCorrected;
      continue;
    }
    const std::string suffix = std::to_string(p + 1);
    if (!ports_[p].assigned || !ports_[p].present) {
      SetError(IcmConfigurationInvalid.number, TranslateText(IcmConfigurationInvalid.text) + suffix);
      co_return -1;
    }
    double fmin = 0, fmax = 0;
    if (!LoadModuleKit(p, fmin, fmax)) co_return -1;
    if (range.Plan().GetFirstFrequency() < fmin || range.Plan().GetLastFrequency() > fmax) {
      SetError(IcmFrequencyRangeExceeds.number, TranslateText(IcmFrequencyRangeExceeds.text));
      co_return -1;
    }
    const bool measured = co_await MeasureModule(channel, p, IcmPortExecutionError, suffix);
    if (!measured) co_return -1;
    // The reference may have gone while the module was measured (a preset, a recall).
    reference = c.GetReferenceCorrRange(p, p);
    if (!reference || reference->Count() != n) {
      SetError(IcmPortExecutionError.number, TranslateText(IcmPortExecutionError.text) + suffix);
      co_return -1;
    }
    ComputePort(channel, context_->kits->SelectedKit(), p, *reference, rewrite);
    anyPort = true;
  }
  if (!rewrite.drift[0].empty() && !rewrite.drift[1].empty()) notCorrected += ComputePair(c, n, rewrite);
  // All or nothing: every table of the channel checked before the first is written.
  const bool sizes = (rewrite.port[0].empty() || (c.GetCorrRange(0, 0) && c.GetCorrRange(0, 0)->Count() == n)) &&
                     (rewrite.port[1].empty() || (c.GetCorrRange(1, 1) && c.GetCorrRange(1, 1)->Count() == n)) &&
                     (rewrite.ji.empty() || (c.GetCorrRange(1, 0) && c.GetCorrRange(0, 1)));
  if (!sizes) {
    SetError(IcmExecutionError.number, TranslateText(IcmExecutionError.text));
    co_return -1;
  }
  PutBackTerms(c, former);
  installed = true;
  for (int p = 0; p < 2; ++p)
    if (!rewrite.port[p].empty()) c.RewriteCorrectionTerms(p, p, rewrite.port[p]);
  if (!rewrite.ji.empty()) {
    c.RewriteCorrectionTerms(1, 0, rewrite.ji);
    c.RewriteCorrectionTerms(0, 1, rewrite.ij);
  }
  if (!anyPort) ++notCorrected;
  co_return notCorrected;
}

ProcedureTask<bool> TInLineModuleConfig::RecorrectionTask() {
  if (!AnalyzerReady() || !context_->kits || !setting_.calMeasure) {
    SetError(AnalyzerNotReady.number, TranslateText(AnalyzerNotReady.text));
    co_return false;
  }
  TCalKitsDM& kits = *context_->kits;
  BeginIcmProcedure(TranslateText("Re-correction"), "");
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  ProcedureGuard guard([&] {
    if (kitLent_) kits.RestoreSelectedKit();
    kitLent_ = false;
    engine.EndUpdate();
    EndIcmProcedure();
  });
  if (autoConfig_) {
    const bool configured = co_await AutoConfigure(*ActiveChannel());
    if (!configured) co_return false;
  }
  if (scope_ == kRecorrectAllChannels) {
    const std::vector<TChannel*> channels = ScopeChannels();
    int count = 0;
    for (TChannel* channel : channels) {
      const int rc = co_await RecorrectChannel(*channel);
      if (rc < 0) co_return false;
      if (rc > 0) ++count;
    }
    if (count > 0)
      SetError(IcmPortExecutionError.number, TranslateText("Warning") + ": " + std::to_string(count) + " of " +
                                                 std::to_string(channels.size()) + " " +
                                                 TranslateText("channels not re-corrected"));
    co_return true;
  }
  const int rc = co_await RecorrectChannel(*ActiveChannel());
  if (rc < 0) co_return false;
  if (rc > 0) SetError(IcmPortExecutionError.number, TranslateText("Warning: channel not re-corrected"));
  co_return true;
}

}  // namespace orbel
