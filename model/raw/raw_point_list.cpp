// The point list of the raw scan range: port frequencies and synthesizer words of every point
// (searched with the analyzer's synthesizer model), then the source power settings, the
// receiver factors and the factory one-port terms from the factory tables.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/abort.h"
#include "model/raw/raw_scan_range.h"
#include "model/raw/raw_synth_search.h"

namespace orbel {

void TRawScanRange::RebuildPoints() {
  BuildPointList();
  plan_.RecalcPointPowers();
  plan_.RecalcPointIFBW();
  plan_.RecalcPointDelays();
  RecalcPowerPlan();
}

void TRawScanRange::ComputePointFrequencies() {
  const int n = std::max(plan_.GetPointCount(), 0);
  const auto count = static_cast<std::size_t>(n);
  const double s = SweepServices().FrequencyTolerance();
  const ModelLimits m = CurrentModelLimits();
  auto round = [s](double f) { return s > 0 ? std::floor(f / s + 0.5) * s : f; };

  std::vector<double>& stimulus = pointListLists_.Stimulus;
  stimulus.resize(count);
  for (int i = 0; i < n; ++i) stimulus[static_cast<std::size_t>(i)] = plan_.GetPointFrequency(i);

  const int ports = FomState ? 2 : 1;
  for (int p = 0; p < ports; ++p) {
    std::vector<double>& F = pointListLists_.Frequencies[p];
    F.resize(count);
    const double adjust = FomState ? GetFomAdjValueFor(p) : 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      double f = stimulus[i];
      if (FomState) f = std::clamp(GetFomPortFrequency(p, f) + adjust, m.minFrequency, m.maxFrequency);
      F[i] = round(f);
    }
  }
}

bool TRawScanRange::WouldBuildPointsOf(const TRawScanRange& built) {
  ComputePointFrequencies();
  const std::vector<double>& stimulus = pointListLists_.Stimulus;
  const std::vector<double>& first = pointListLists_.Frequencies[0];
  const std::vector<double>& second = pointListLists_.Frequencies[FomState ? 1 : 0];
  if (static_cast<std::size_t>(built.plan_.Count()) != stimulus.size()) return false;
  for (std::size_t i = 0; i < stimulus.size(); ++i) {
    const TRawScanPoint& p = *built.RawPoint(static_cast<int>(i));
    if (p.Stimulus != stimulus[i] || p.PortFrequency[0] != first[i] || p.PortFrequency[1] != second[i]) return false;
  }
  return true;
}

void TRawScanRange::BuildPointList() {
  ISweepServices& synth = SweepServices();
  ComputePointFrequencies();
  const std::vector<double>& stimulus = pointListLists_.Stimulus;
  const auto count = stimulus.size();
  const double s = synth.FrequencyTolerance();

  // Without offset mode port 1 runs as port 0: its lists are port 0's.
  std::vector<double>* frequencies = pointListLists_.Frequencies;
  std::vector<TSynthSetting>* settings = pointListLists_.Settings;
  const int ports = FomState ? 2 : 1;
  for (int p = 0; p < ports; ++p) {
    synth.SetOffsetMode(FomState);
    BuildSynthSettings(synth, frequencies[p], s, settings[p], pointListLists_.Search);
    synth.SetOffsetMode(false);
  }
  const int second = FomState ? 1 : 0;
  const int n = static_cast<int>(count);

  plan_.points_.clear();
  plan_.points_.reserve(count);
  host_.ResetPointStorage(n);
  columns_.Reset(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double pf[2] = {frequencies[0][i], frequencies[second][i]};
    TRawScanPoint* point = host_.CreatePoint(pf, stimulus[i]);
    plan_.points_.push_back(point);
    for (int p = 0; p < 2; ++p) {
      const TSynthSetting& set = settings[p == 0 ? 0 : second][i];
      point->RfWords[p] = set.Rf;
      point->LoWords[p] = set.Lo;
    }
  }
}

double TRawScanRange::SourceFrequency(int port, int i) const {
  return RawPoint(i)->PortFrequency[OffsetType == kOffsetSrcR ? 0 : port];
}

double TRawScanRange::ReceiverFrequency(int port, int i) const {
  return RawPoint(i)->PortFrequency[OffsetType == kOffsetSrcR ? 1 : port];
}

TPointSynthWord TRawScanRange::GetLoWords(int port, int i) const {
  CheckIndex(port);
  return RawPoint(i)->LoWords[port];
}

TPointSynthWord TRawScanRange::GetRfWords(int port, int i) const {
  CheckIndex(port);
  return RawPoint(i)->RfWords[port];
}

double TRawScanRange::GetPointSourcePower(int port, int i) {
  double power = plan_.Point(i)->SourcePower[port];
  if (plan_.PowerSlopeEnable) power += plan_.PowerSlope * SourceFrequency(port, i) * 1e-9;
  return power + host_.PointPowerCorrection(port, i);
}

// The power words follow every change of the point powers (a power correction switched on
// included), not only a new power plan; the limits then take the largest correction in use.
void TRawScanRange::RecalcPowerWords() {
  host_.ResetPowerCorrectionState();
  for (int i = 0; i < plan_.Count(); ++i) CalcPointPowerWord(i);
  plan_.ReapplyPowerLimits();
}

// With an extender in use the analyzer's source drives it as the extender settings say; the
// channel's port power and power calibration play no part.
void TRawScanRange::CalcPointPowerWord(int i) {
  const ISweepServices& tables = SweepServices();
  const bool extender = tables.ExtenderType() != 0;
  TRawScanPoint* p = RawPoint(i);
  for (int port = 0; port < 2; ++port) {
    const double f = SourceFrequency(port, i);
    TSourceDrive drive{0, f};
    if (extender) drive = tables.ExtenderSourceDrive(f);
    else drive.Power = GetPointSourcePower(port, i);
    p->ProgrammedPower[port] = drive.Power;
    p->PowerWord[port] = tables.GetPowerWord(port, drive.Power, drive.Frequency);
  }
}

void TRawScanRange::RecalcPowerPlan() {
  for (int i = 0; i < plan_.Count(); ++i) CalcPointFactoryData(i);
}

// Receiver factors at the receiver frequency, factory terms at the source frequency. The
// extender whose heads carry their own tables answers the magnitude factor, factor A and the
// terms (the gain-range factors stay neutral); with any other extender all stay neutral.
void TRawScanRange::CalcPointFactoryData(int i) {
  const ISweepServices& tables = SweepServices();
  const int extender = tables.ExtenderType();
  const bool own = extender == 0;
  const bool tabled = own || extender == kHeadTablesExtender;
  TRawScanPoint* p = RawPoint(i);
  p->ResetReceiverFactors();
  p->ResetSystemTerms();
  for (int port = 0; port < 2; ++port) {
    if (!RcvCorrection || !tabled) continue;
    const double fr = ReceiverFrequency(port, i);
    p->RcvMagFactor[port] = tables.GetRcvMagFactor(port, fr);
    p->RcvFactorA[port] = tables.GetRcvFactorA(port, fr);
    if (!own) continue;
    p->RcvFactorB[port] = tables.GetRcvFactorB(port, fr);
    p->RcvFactorC[port] = tables.GetRcvFactorC(port, fr);
  }
  if (!SystemCorrection || !tabled) return;
  for (int port = 0; port < 2; ++port) {
    const TSysCorrTerms t = tables.GetSysCorrTerms(port, SourceFrequency(port, i));
    p->SysTracking[port] = t.Tracking;
    p->SysDirectivity[port] = t.Directivity;
    p->SysMatch[port] = t.SourceMatch;
    // The terms apply to waves already scaled on arrival. A magnitude factor of 0 (a table
    // clipped to nothing) would make them infinite: they then stay as the table gives them.
    const double mag = p->RcvMagFactor[port];
    if (mag != 0 && std::isfinite(mag)) {
      const Complex k = p->RcvFactorA[port] / Complex{mag, 0};
      p->SysTracking[port] = p->SysTracking[port] * k;
      p->SysDirectivity[port] = p->SysDirectivity[port] * k;
    }
  }
}

}  // namespace orbel
