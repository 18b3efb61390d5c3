// Fixture simulator settings of the scan range, its network files and resampled networks,
// and the operations that put measured data into the range from outside a sweep.
#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "model/plan/model_numeric.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
// Ports are counted from 0, so 0 and 1 pass and -1 or 2 throws. Callers run this before they index
// a per-port array, since the arrays here have two entries and no bounds check of their own.
void CheckPort(int p) {
  if (p < 0 || p > 1) throw InvalidPortIndex();
}
// The type and user-file settings say "Execution error", the values and queries "Execution
// Error", as remote programs have always read them.
void CheckBalancedPort(int b, const char* message = "Execution error") {
  if (b < 0 || b > 1) throw ExecutionError(message);
}
// Index of the first specifier the text begins with, or -1.
int MatchSpecifier(const std::string& text, std::initializer_list<const char*> specs) {
  // The position in the list is the result, so the order of the specifiers is part of each
  // caller's contract. Only the start of the text has to match, in either case: "travelling"
  // against {"TRAV", "POW"} gives 0.
  int k = 0;
  for (const char* s : specs) {
    if (StartsWithNoCase(text, s)) return k;
    ++k;
  }
  return -1;
}
}  // namespace

// Each setter made here returns early when the value is already set, so listeners hear only of
// real changes. The field is written before Notify because whoever recomputes from the settings
// must find the new value in place.
#define ORBEL_FLAG_SETTER(name, field)  \
  void TScanRange::name(bool on) {      \
    if (on == field) return;            \
    field = on;                         \
    plan_.Notify(kChangeSetting);             \
  }
ORBEL_FLAG_SETTER(SetZConvEnabled, fixture_.ZConvEnabled)
ORBEL_FLAG_SETTER(SetDmbEnabled, fixture_.DmbEnabled)
ORBEL_FLAG_SETTER(SetEmbEnabled, fixture_.EmbEnabled)
ORBEL_FLAG_SETTER(SetDmbS4pEnabled, fixture_.DmbS4pEnabled)
ORBEL_FLAG_SETTER(SetDifMatchEnabled, fixture_.DifMatchEnabled)
ORBEL_FLAG_SETTER(SetDifZConvEnabled, fixture_.DifZConvEnabled)
ORBEL_FLAG_SETTER(SetCmnZConvEnabled, fixture_.CmnZConvEnabled)
ORBEL_FLAG_SETTER(SetMatrixConvEnabled, fixture_.MatrixConvEnabled)
#undef ORBEL_FLAG_SETTER

#define ORBEL_INT_SETTER(name, field) \
  void TScanRange::name(int v) {      \
    if (v == field) return;           \
    field = v;                        \
    plan_.Notify(kChangeSetting);           \
  }
ORBEL_INT_SETTER(SetRenormalizationTheory, fixture_.RenormalizationTheory)
ORBEL_INT_SETTER(SetDmbPortsA, fixture_.DmbPortsA)
ORBEL_INT_SETTER(SetDmbPortsB, fixture_.DmbPortsB)
ORBEL_INT_SETTER(SetDmbPortsC, fixture_.DmbPortsC)
#undef ORBEL_INT_SETTER

void TScanRange::SetMatrixConvType(unsigned type) {
  // Written out by hand because the setting is unsigned, while the integer setters made by the
  // macro above take an int.
  if (type == fixture_.MatrixConvType) return;
  fixture_.MatrixConvType = type;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetRenormalizationTheoryText(const std::string& text) {
  // The index goes to the setter unchanged, so the list has to stay in the order of the theory
  // constants.
  const int k = MatchSpecifier(text, {"TRAV", "POW"});
  if (k < 0) throw IllegalParameterValue();
  SetRenormalizationTheory(k);
}

std::string TScanRange::GetRenormalizationTheoryText() const {
  // The integer setter stores any number without a range check, so a value that is neither theory
  // reads back as an empty text.
  return fixture_.RenormalizationTheory == kRenormTravellingWaves ? "TRAV" : fixture_.RenormalizationTheory == kRenormPowerWaves ? "POW" : "";
}

void TScanRange::SetZConvValueRe(int port, double re) {
  CheckPort(port);
  if (!std::isfinite(re)) return;  // std::clamp would store NaN
  // Clamping comes before the comparison, so a repeated out-of-range request is no change: 0 is
  // stored as 0.001, and a second 0 returns at the next line without a notification. Infinity
  // never gets this far, so it is ignored and not clamped to 1e10.
  re = std::clamp(re, 0.001, 1e10);
  if (IsSameDouble(re, fixture_.ZConvValue[port].re)) return;
  fixture_.ZConvValue[port].re = re;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetZConvResistance(int port, double re) {
  CheckPort(port);
  // Tested here as well because the real-part setter returns silently on such a value, and the
  // imaginary part would then still be set to 0.
  if (!std::isfinite(re)) return;
  // The two setters notify separately, so listeners may hear two changes, and during the first the
  // old imaginary part is still in place.
  SetZConvValueRe(port, re);
  SetZConvValueIm(port, 0);
}

void TScanRange::SetZConvValueIm(int port, double im) {
  CheckPort(port);
  if (IsSameDouble(im, fixture_.ZConvValue[port].im)) return;
  fixture_.ZConvValue[port].im = im;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetDmbEnabledPort(int port, bool on) {
  CheckPort(port);
  // A port without a loaded network can't be switched on: the request turns into off, and if the
  // switch was off already nothing is notified.
  if (!DmbNetwork[port].IsLoaded()) on = false;
  if (on == fixture_.DmbEnabledPort[port]) return;
  fixture_.DmbEnabledPort[port] = on;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetEmbEnabledPort(int port, bool on) {
  CheckPort(port);
  if (!EmbNetwork[port].IsLoaded()) on = false;
  if (on == fixture_.EmbEnabledPort[port]) return;
  fixture_.EmbEnabledPort[port] = on;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetDMCType(int bport, int type) {
  CheckBalancedPort(bport);
  // The user type needs a loaded matching network. Without one the request becomes "none", which
  // also replaces a type such as PLPC that was set before.
  if (type == kDmcUser && !DifMatchNetwork[bport].IsLoaded()) type = kDmcNone;
  if (type == fixture_.DMCType[bport]) return;
  fixture_.DMCType[bport] = type;
  ClearDmcNetwork(bport);
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetDMCTypeText(int bport, const std::string& text) {
  // The text is checked before the port, so a call with both wrong raises the parameter error. The
  // index serves directly as the type: "PLPC" is 1, and the getter below reads its table by the
  // same numbering.
  const int k = MatchSpecifier(text, {"NONE", "PLPC", "USER"});
  if (k < 0) throw IllegalParameterValue();
  SetDMCType(bport, k);
}

std::string TScanRange::GetDMCTypeText(int bport) const {
  CheckBalancedPort(bport, "Execution Error");
  static const char* t[] = {"NONE", "PLPC", "USER"};
  return fixture_.DMCType[bport] >= kDmcNone && fixture_.DMCType[bport] <= kDmcUser ? t[fixture_.DMCType[bport]] : "";
}

// Here too the value is clamped before it is compared, so asking again for a value beyond a limit
// changes nothing once the limit is stored. The last argument says whether the value belongs to
// the matching circuit, whose network then has to be cleared; the two conversion impedances pass
// false.
#define ORBEL_DMC_SETTER(name, field, lo, hi, clear) \
  void TScanRange::name(int b, double v) {           \
    CheckBalancedPort(b, "Execution Error");         \
    v = std::clamp(v, lo, hi);                       \
    if (IsSameDouble(v, field[b])) return;           \
    field[b] = v;                                    \
    if (clear) ClearDmcNetwork(b);                   \
    plan_.Notify(kChangeSetting);                          \
  }
ORBEL_DMC_SETTER(SetDmcR, fixture_.DMC_R, -1e18, 1e18, true)
ORBEL_DMC_SETTER(SetDmcL, fixture_.DMC_L, -1e18, 1e18, true)
ORBEL_DMC_SETTER(SetDmcC, fixture_.DMC_C, -1e18, 1e18, true)
ORBEL_DMC_SETTER(SetDmcG, fixture_.DMC_G, -1e18, 1e18, true)
ORBEL_DMC_SETTER(SetDifConvZ, fixture_.DifConvZ, 0.001, 1e7, false)
ORBEL_DMC_SETTER(SetCmnConvZ, fixture_.CmnConvZ, 0.001, 1e7, false)
#undef ORBEL_DMC_SETTER

void TScanRange::SetDmbTopology(int t) {
  if (t == fixture_.DmbTopology) return;
  fixture_.DmbTopology = t;
  // Topologies A and B leave the second network unused. The field is written directly so that one
  // notification covers both changes, and going back to C does not bring the earlier type back.
  if (t == kDmbTopologyA || t == kDmbTopologyB) fixture_.DmbNtwkType[1] = kDmbNetworkNone;
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetDmbTopologyText(const std::string& text) {
  const int k = MatchSpecifier(text, {"A", "B", "C"});
  if (k < 0) throw IllegalParameterValue();
  SetDmbTopology(k);
}

std::string TScanRange::GetDmbTopologyText() const {
  static const char* t[] = {"A", "B", "C"};
  return fixture_.DmbTopology >= kDmbTopologyA && fixture_.DmbTopology <= kDmbTopologyC ? t[fixture_.DmbTopology] : "";
}

void TScanRange::SetDmbNtwkType(int network, int type) {
  // An index outside 0..1 is moved to the nearest network and not refused: 5 means network 1.
  network = std::clamp(network, 0, 1);
  if (!S4pNetwork[network].IsLoaded()) type = kDmbNetworkNone;
  // Keeps the rule set by SetDmbTopology: under A or B the second network stays at none, whatever
  // is asked. Both forced cases come before the comparison, so a refused request on a network
  // already at none notifies nobody.
  if (network == 1 && (fixture_.DmbTopology == kDmbTopologyA || fixture_.DmbTopology == kDmbTopologyB)) type = kDmbNetworkNone;
  if (type == fixture_.DmbNtwkType[network]) return;
  fixture_.DmbNtwkType[network] = type;
  ClearDmbNtwkCache(network);
  plan_.Notify(kChangeSetting);
}

void TScanRange::SetDmbNtwkTypeText(int network, const std::string& text) {
  const int k = MatchSpecifier(text, {"EMB", "DEEM", "NONE"});
  if (k < 0) throw IllegalParameterValue();
  // The indexes are translated by name here, so the order of this list is free of the constants'
  // values.
  SetDmbNtwkType(network, k == 0 ? kDmbNetworkEmbed : k == 1 ? kDmbNetworkDeembed : kDmbNetworkNone);
}

std::string TScanRange::GetDmbNtwkTypeText(int network) const {
  const int t = fixture_.DmbNtwkType[std::clamp(network, 0, 1)];
  return t == kDmbNetworkEmbed ? "EMB" : t == kDmbNetworkDeembed ? "DEEM" : "NONE";
}

void TScanRange::SetBalTopologyText(const std::string& text) {
  const int k = MatchSpecifier(text, {"SBAL", "BBAL", "SSB", "BAL"});
  if (k >= 0) SetBalTopology(k);
}

std::string TScanRange::GetBalTopologyText() const {
  static const char* t[] = {"SBAL", "BBAL", "SSB", "BAL"};
  return fixture_.BalTopology >= kBalTopologySbal && fixture_.BalTopology <= kBalTopologyBal ? t[fixture_.BalTopology] : "";
}

void TScanRange::ClearDmcNetwork(int bport) { CheckBalancedPort(bport); }
void TScanRange::ClearDmbNtwkCache(int) {}

// ---- network files

// One loader for both directions. The network, its switch and its file name change only once
// the file was read; a refused file raises its error and leaves all three as they were.
void TScanRange::LoadPortNetwork(TFixtParam& network, bool& enabled, std::string& file,
                                 std::unique_ptr<TFixtRange>& resampled, const std::string& name) {
  // Remembered before the load, because removing a network that was never there must not count as
  // a change.
  const bool before = network.IsLoaded();
  network.LoadFromFile(name);
  // The resampled copy belongs to the old network, so it goes as soon as the read succeeds. If
  // LoadFromFile throws, this line isn't reached and the copy still fits the network that was
  // kept.
  resampled.reset();
  const bool now = network.IsLoaded();
  if (!before && !now) return;
  // A successful load also switches the port on, and an empty name switches it off and clears the
  // file name. Loading the same file again still notifies, since its contents may differ.
  enabled = now;
  file = now ? name : std::string();
  plan_.Notify(kChangeSetting);
}

const TFixtParam& TScanRange::GetDmbNetwork(int port) const {
  CheckPort(port);
  return DmbNetwork[port];
}
const TFixtParam& TScanRange::GetEmbNetwork(int port) const {
  CheckPort(port);
  return EmbNetwork[port];
}
const TFixtParam& TScanRange::GetDifMatchNetwork(int bport) const {
  CheckPort(bport);
  return DifMatchNetwork[bport];
}

void TScanRange::LoadDmbFile(int port, const std::string& name) {
  CheckPort(port);
  LoadPortNetwork(DmbNetwork[port], fixture_.DmbEnabledPort[port], fixture_.DmbFile[port], DmbRanges[port], name);
}

void TScanRange::LoadEmbFile(int port, const std::string& name) {
  CheckPort(port);
  LoadPortNetwork(EmbNetwork[port], fixture_.EmbEnabledPort[port], fixture_.EmbFile[port], EmbRanges[port], name);
}

void TScanRange::LoadDifMatchFile(int bport, const std::string& name) {
  CheckBalancedPort(bport);
  const bool before = DifMatchNetwork[bport].IsLoaded();
  // Read before any setting is touched, so an exception leaves the type and the file name alone.
  DifMatchNetwork[bport].LoadFromFile(name);
  ClearDmcNetwork(bport);
  const bool now = DifMatchNetwork[bport].IsLoaded();
  if (!before && !now) return;
  if (now) {
    // Loading a file selects the user type at once. The field is set directly, which leaves the
    // single notification at the end to announce type and file together.
    fixture_.DMCType[bport] = kDmcUser;
    fixture_.DifMatchFile[bport] = name;
  } else {
    // Only the user type depends on the file, so a PLPC circuit stays selected when the network is
    // removed.
    if (fixture_.DMCType[bport] == kDmcUser) fixture_.DMCType[bport] = kDmcNone;
    fixture_.DifMatchFile[bport].clear();
  }
  plan_.Notify(kChangeSetting);
}

void TScanRange::LoadDmbNtwkFile(int network, const std::string& name) {
  network = std::clamp(network, 0, 1);
  ClearDmbNtwkCache(network);
  S4pNetwork[network].LoadFromFile(name);
}

std::unique_ptr<TFixtRange> TScanRange::ResampleFixtParam(const TFixtParam& network,
                                                          std::unique_ptr<TFixtRange> room) const {
  std::unique_ptr<TFixtRange> r = std::move(room);
  // A range handed in is fitted to the present points again; otherwise a new one is made. Either
  // way the loop below needs one entry per plan point in Points and Cascades.
  if (r) r->ResetOnPlan(plan_);
  else r = std::make_unique<TFixtRange>(plan_);
  // One cache serves the whole loop, so the interval found for one point is at hand for the next.
  TFixtParam::IntervalCache interval;
  for (int i = 0; i < plan_.Count(); ++i) {
    TFixtPoint& p = r->Points[static_cast<size_t>(i)];
    network.Interpolate(plan_.Point(i)->Stimulus, p.S11, p.S21, p.S12, p.S22, interval);
    // The cascade form is worked out once per point here, so the simulator needn't convert the
    // S-parameters at every arrival.
    r->Cascades[static_cast<size_t>(i)] = MakePortCascade(p.S11, p.S21, p.S12, p.S22);
  }
  return r;
}

const TFixtRange* TScanRange::BuildDmbRange(int port) {
  CheckPort(port);
  // Reached from the inline getter when nothing is built yet or the port is out of range, which
  // the check above refuses. The retired range is moved into the resampling, so its blocks have
  // one owner at a time.
  if (!DmbRanges[port] && DmbNetwork[port].IsLoaded())
    DmbRanges[port] = ResampleFixtParam(DmbNetwork[port], std::move(retiredDmbRanges_[port]));
  // The network decides the answer: without one the result is null, even if a range were still
  // held.
  return DmbNetwork[port].IsLoaded() ? DmbRanges[port].get() : nullptr;
}

const TFixtRange* TScanRange::BuildEmbRange(int port) {
  CheckPort(port);
  if (!EmbRanges[port] && EmbNetwork[port].IsLoaded())
    EmbRanges[port] = ResampleFixtParam(EmbNetwork[port], std::move(retiredEmbRanges_[port]));
  return EmbNetwork[port].IsLoaded() ? EmbRanges[port].get() : nullptr;
}

void TScanRange::ClearDmbRange(int port) {
  CheckPort(port);
  // The test matters when the range is cleared twice before it is built again: moving an empty
  // pointer would throw away the retired range and the blocks kept for reuse.
  if (DmbRanges[port]) retiredDmbRanges_[port] = std::move(DmbRanges[port]);
}

void TScanRange::ClearEmbRange(int port) {
  CheckPort(port);
  if (EmbRanges[port]) retiredEmbRanges_[port] = std::move(EmbRanges[port]);
}

void TScanRange::DropFixtureRanges(int port) {
  ClearDmbRange(port);
  ClearEmbRange(port);
}

// ---- data from outside

void TScanRange::SetMeasuredData(int r, int s, std::span<const double> values) {
  CheckPort(r);
  CheckPort(s);
  // Values come as real and imaginary pairs, so 201 points need exactly 402 numbers. Nothing is
  // written when the size is wrong.
  if (values.size() != 2 * static_cast<size_t>(plan_.Count())) throw ExecutionError();
  // The path's own run of ScanPoint(i)->Data[r][s], in point order.
  Complex* const run = values_.data() + static_cast<size_t>(2 * r + s) * valueStride_;
  // Only the corrected values are stored; the plan is not notified and no ready list is filled
  // here.
  for (size_t i = 0; i < values.size() / 2; ++i) run[i] = Complex{values[2 * i], values[2 * i + 1]};
}

bool TScanRange::SetParamFromTouchstone(const std::vector<double>& f, const std::vector<Complex>& v, int source,
                                        int receiver) {
  // The interval search needs ascending frequencies; a list out of order is a damaged file.
  if (f.size() != v.size() || f.empty() || !std::is_sorted(f.begin(), f.end())) return false;
  // Asked once for the whole path, so every point is treated alike. Without a callback no balanced
  // copy is made.
  const bool balanced = OnNeedBalancedCopy && OnNeedBalancedCopy();
  for (int k = 0; k < plan_.Count(); ++k) {
    const double x = plan_.Point(k)->Stimulus;
    Complex value;
    // Points outside the file's span take its first or last value; nothing is extrapolated. A file
    // with a single frequency always ends in one of these two branches, so the search below has at
    // least two entries.
    if (x <= f.front()) value = v.front();
    else if (x >= f.back()) value = v.back();
    else {
      // The first frequency above x, kept within 1..n-1, by binary search as the fixture
      // networks find theirs.
      const size_t i = static_cast<size_t>(std::upper_bound(f.begin() + 1, f.end() - 1, x) - f.begin());
      // For frequencies 1, 2, 3 and x = 2.5 the search gives i = 2 and t = 0.5, halfway between
      // v[1] and v[2]. Frequencies that count as the same give t = 0, which avoids dividing by a
      // vanishing difference.
      const double t = IsSameDouble(f[i - 1], f[i]) ? 0.0 : (x - f[i - 1]) / (f[i] - f[i - 1]);
      value = InterpolateComplex(v[i - 1], v[i], t);
    }
    ScanPoint(k)->Data[receiver][source] = value;
    if (balanced) ScanPoint(k)->BalancedData[receiver][source] = value;
  }
  return true;
}

bool TScanRange::SetDataFromTouchstone(const std::vector<double>& frequencies,
                                       const std::vector<std::vector<Complex>>& params, int port, int portCount) {
  if (portCount != 1 && portCount != 2) return false;
  const int map1[1] = {port};
  const int map2[2] = {0, 1};
  const int* map = portCount == 1 ? map1 : map2;
  // The port matters only for one-port data, which goes to that port's own reflection; two-port
  // data always fills ports 0 and 1.
  if (portCount == 1) CheckPort(port);
  for (int r = 0; r < portCount; ++r)
    for (int c = 0; c < portCount; ++c) {
      // The lists run receiver by receiver: r = 1, c = 0 is list 2 and goes to receiver 1, source
      // 0. A missing list ends the import with false.
      const size_t list = static_cast<size_t>(r * portCount + c);
      if (list >= params.size() || !SetParamFromTouchstone(frequencies, params[list], map[c], map[r])) return false;
    }
  // Reached only when every list was stored, so a failed import neither holds the trigger nor
  // notifies. The trigger is put on hold before listeners hear of the change.
  raw_.SetTriggerMode(kTriggerHold);
  plan_.Notify(kChangePointList);
  return true;
}

}  // namespace orbel
