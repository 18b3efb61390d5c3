// The calibration settings with their clamps and the questions about what is measured.
#include "calkit/data/cal_data.h"

#include "calkit/data/cal_index.h"
#include "calkit/kits/cal_kit.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace orbel {

namespace {

using cal_index::Index;

// The number of the unordered pair of two of four ports (a port with itself: 0).
int PortPairNumber(int receiver, int source) {
  // Symmetric, so (0, 1) and (1, 0) share number 0. The indexes are not checked here:
  // SetRTPairPorts clamps both ports first.
  static constexpr int kPairs[4][4] = {{0, 0, 1, 2}, {0, 0, 3, 4}, {1, 3, 0, 5}, {2, 4, 5, 0}};
  return kPairs[receiver][source];
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // Length is tested first, so text shorter than the specifier does not match: "SE" fails against
  // "SEC".
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// The code of the first specifier the text begins with, or -1.
int MatchToken(const std::string& text, std::initializer_list<std::string_view> tokens) {
  int code = 0;
  // The code is the position in the list, so the order of the tokens is the numbering. Longer text
  // passes: against SEC, MET, "METERS" gives 1, "met" also gives 1, and empty text gives -1.
  for (std::string_view t : tokens) {
    if (StartsWithNoCase(text, t)) return code;
    ++code;
  }
  return -1;
}

std::string TokenOf(int code, std::initializer_list<const char*> tokens) {
  // Some settings are stored without a clamp, AdapterUnit and VMCIFFrequency among them, so a code
  // may lie outside the list; the answer is then empty text. The negative test comes before the
  // comparison with an unsigned size.
  if (code < 0 || Index(code) >= tokens.size()) return {};
  return *(tokens.begin() + code);
}

}  // namespace

// Shared path of most setters: converts to the field's type, returns when nothing changes, and
// otherwise stores before it fires, so code run by FireChange finds the new value.
template <class T, class V>
void TCalData::SetField(T& field, V value) {
  const T v = static_cast<T>(value);
  if constexpr (std::is_floating_point_v<T>) {
    // Floating values go through IsSameDouble instead of ==; SetRcvPowerOffset bypasses this
    // template to get the exact comparison.
    if (IsSameDouble(field, v)) return;
  } else {
    if (field == v) return;
  }
  field = v;
  FireChange();
}

// Out-of-range ports are pulled to the nearest end, not refused: 5 becomes 1 and -1 becomes 0.
void TCalData::SetF1Port(int port) { SetField(setup_.F1Port, std::clamp(port, 0, 1)); }
void TCalData::SetRTPair(int pair) { SetField(setup_.RTPair, std::clamp(pair, 0, 1)); }

void TCalData::SetRTPairPorts(int receiver, int source) {
  receiver = std::clamp(receiver, 0, 1);
  source = std::clamp(source, 0, 1);
  // Packs pair and direction into one number: receiver 0, source 1 gives 2 * 0 + 1 = 1; receiver
  // 1, source 0 gives 0. Equal ports also give 0. The clamps above must come first, as the lookup
  // indexes a table.
  SetRTPair(2 * PortPairNumber(receiver, source) + (source > receiver ? 1 : 0));
}

// Two ports form a single pair, so the clamp from 0 to 0 turns every argument into 0.
void TCalData::SetF2Pair(int pair) { SetField(setup_.F2Pair, std::clamp(pair, 0, 0)); }
void TCalData::SetSMCPair(int pair) { SetField(smcPair_, std::clamp(pair, 0, 0)); }
void TCalData::SetSMCDirection(int direction) { SetField(smcDirection_, std::clamp(direction, 0, 2)); }
void TCalData::SetVMCPort(int port) { SetField(setup_.VMCPort, std::clamp(port, 0, 1)); }
void TCalData::SetVMCLOFrequency(double hz) { SetField(setup_.VMCLOFrequency, hz); }
// The rule is stored as given; SetVMCIFToken passes 0 to 2, and GetVMCIFToken returns empty text
// for other numbers.
void TCalData::SetVMCIFFrequency(int rule) { SetField(setup_.VMCIFFrequency, rule); }
void TCalData::SetVMCSetupOption(bool on) { SetField(setup_.VMCSetupOption, on); }
void TCalData::SetMultilineTRL(bool on) { SetField(setup_.MultilineTRL, on); }
void TCalData::SetAdapterMedia(int media) { SetField(setup_.AdapterMedia, media); }
void TCalData::SetAdapterDelay(double seconds) { SetField(setup_.AdapterDelay, seconds); }
void TCalData::SetAdapterUnit(int unit) { SetField(setup_.AdapterUnit, unit); }
void TCalData::SetAdapterCutoff(double hz) { SetField(setup_.AdapterCutoff, hz); }
// A NaN passes no clamp; it would turn every length into NaN, so it changes nothing.
void TCalData::SetAdapterEpsilon(double epsilon) {
  // Other values land between 1 and 1e6, so 0.5 is stored as 1.
  if (!std::isnan(epsilon)) SetField(setup_.AdapterEpsilon, std::clamp(epsilon, 1.0, 1e6));
}

void TCalData::SetActiveSubclass(int subclass) {
  // Refused with an exception rather than clamped, and stored without FireChange. Valid values run
  // from 0 to kCalSubclasses - 1.
  if (subclass < 0 || subclass >= kCalSubclasses) throw DataOutOfRange();
  activeSubclass_ = subclass;
}

void TCalData::SetCalMethod(CalMethod method) {
  if (calMethod_ == method) return;
  calMethod_ = method;
  FireChange();
}

void TCalData::SetPowerCalPort(int port) { SetField(setup_.PowerCalPort, std::clamp(port, 0, 1)); }
void TCalData::SetRcvCalPort(int port) { SetField(setup_.RcvCalPort, std::clamp(port, 0, 1)); }
void TCalData::SetRcvSourcePort(int port) { SetField(setup_.RcvSourcePort, std::clamp(port, 0, 1)); }

void TCalData::SetRcvPowerOffset(double db) {
  // A plain comparison: a change in the last bit is a change.
  if (std::isnan(db)) return;
  // A NaN would pass the clamp and differ from any stored value in the test below, so it is turned
  // away first. Numbers are held to -100 to 100: 150 becomes 100.
  const double v = std::clamp(db, -100.0, 100.0);
  if (v == setup_.RcvPowerOffset) return;
  setup_.RcvPowerOffset = v;
  FireChange();
}

// ---- remote specifiers

void TCalData::SetAdapterUnitToken(const std::string& text) {
  // The same list, in the same order, stands in GetAdapterUnitToken; both must change together or
  // a unit would read back as another. Text that matches nothing throws before the setting is
  // touched.
  const int code = MatchToken(text, {"SEC", "MET"});
  if (code < 0) throw IllegalParameterValue();
  SetAdapterUnit(code);
}
std::string TCalData::GetAdapterUnitToken() const { return TokenOf(setup_.AdapterUnit, {"SEC", "MET"}); }

void TCalData::SetAdapterMediaToken(const std::string& text) {
  const int code = MatchToken(text, {"COAX", "WAV"});
  if (code < 0) throw IllegalParameterValue();
  SetAdapterMedia(code);
}
std::string TCalData::GetAdapterMediaToken() const { return TokenOf(setup_.AdapterMedia, {"COAX", "WAV"}); }

void TCalData::SetVMCIFToken(const std::string& text) {
  // Positions in this list are the rule numbers kept in VMCIFFrequency, so inserting a token in
  // the middle would renumber the ones after it. A mismatch has its own error here, not the one
  // the other specifiers share.
  const int code = MatchToken(text, {"RFPLO", "RFMLO", "LOMRF"});
  if (code < 0) throw IllegalVmcIfValue();
  SetVMCIFFrequency(code);
}
std::string TCalData::GetVMCIFToken() const { return TokenOf(setup_.VMCIFFrequency, {"RFPLO", "RFMLO", "LOMRF"}); }

void TCalData::SetSMCDirectionToken(const std::string& text) {
  // Matching by prefix also admits long forms: "FORWARD" gives 0 and "reverse" gives 1.
  const int code = MatchToken(text, {"FORW", "REV", "BOTH"});
  if (code < 0) throw IllegalParameterValue();
  SetSMCDirection(code);
}
std::string TCalData::GetSMCDirectionToken() const { return TokenOf(smcDirection_, {"FORW", "REV", "BOTH"}); }

// ---- kit standard used at a point

int TCalData::GetMeasuredOpenStd(int port, int point) const {
  // The block names the subclass that supplied this point and the kit turns it into a standard
  // number, so two points of one sweep may give different standards.
  return Kit().GetOpenStd(port, standards_.Get(PortKey(StdClass::Open, port)).GetPointSubclass(point));
}
int TCalData::GetMeasuredShortStd(int port, int point) const {
  return Kit().GetShortStd(port, standards_.Get(PortKey(StdClass::Short, port)).GetPointSubclass(point));
}
int TCalData::GetMeasuredLoadStd(int port, int point) const {
  return Kit().GetLoadStd(port, standards_.Get(PortKey(StdClass::Load, port)).GetPointSubclass(point));
}
int TCalData::GetMeasuredThruStd(int r, int s, int point) const {
  return Kit().GetThruStd(r, s, standards_.Get(PairKey(StdClass::ThruTrans, r, s)).GetPointSubclass(point));
}
int TCalData::GetMeasuredTRLThruStd(int r, int s, int point) const {
  return Kit().GetTRLThruStd(r, s, standards_.Get(PairKey(StdClass::TRLThruTrans, r, s)).GetPointSubclass(point));
}
int TCalData::GetMeasuredTRLReflStd(int port, int point) const {
  return Kit().GetTRLReflStd(port, standards_.Get(PortKey(StdClass::TRLRefl, port)).GetPointSubclass(point));
}

// ---- subclass queries

bool TCalData::IsOpenSubclassUsed(int port, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::Open, port), k));
}
bool TCalData::IsShortSubclassUsed(int port, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::Short, port), k));
}
bool TCalData::IsLoadSubclassUsed(int port, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::Load, port), k));
}
bool TCalData::IsThruSubclassUsed(int r, int s, int k) const {
  return standards_.IsMeasured(SubclassKey(PairKey(StdClass::ThruTrans, r, s), k));
}
bool TCalData::IsTRLThruSubclassUsed(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLThruTrans, r, s));
  const TClassData& b = standards_.Get(PairKey(StdClass::TRLThruRawTrans, r, s));
  // A thru subclass needs both its TRLThruTrans and its raw data. With MultilineTRL on, being
  // defined is enough; with it off, the subclass must be in use. The TRL span and class queries
  // below switch on the same setting.
  if (setup_.MultilineTRL) return a.IsSubclassDefined(k) && b.IsSubclassDefined(k);
  return a.IsSubclassUsed(k) && b.IsSubclassUsed(k);
}
bool TCalData::IsTRLReflSubclassUsed(int port, int k) const {
  const TClassData& a = standards_.Get(PortKey(StdClass::TRLRefl, port));
  return setup_.MultilineTRL ? a.IsSubclassDefined(k) : a.IsSubclassUsed(k);
}
bool TCalData::IsTRLLineSubclassUsed(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLLineTrans, r, s));
  return setup_.MultilineTRL ? a.IsSubclassDefined(k) : a.IsSubclassUsed(k);
}
bool TCalData::IsLoadSlidingMeasured(int port, int k, int position) const {
  return standards_.Get(PortKey(StdClass::Load, port)).IsSlidingMeasured(k, position);
}
bool TCalData::IsTRLMatchSlidingMeasured(int r, int s, int k, int position) const {
  // Sliding positions are looked up in the line's match class, while the other line queries read
  // TRLLineTrans.
  return standards_.Get(PairKey(StdClass::TRLLineMatch, r, s)).IsSlidingMeasured(k, position);
}

// ---- frequency span of a subclass

double TCalData::GetOpenMinFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Open, port)).GetMinUsedFrequency(k);
}
double TCalData::GetOpenMaxFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Open, port)).GetMaxUsedFrequency(k);
}
double TCalData::GetShortMinFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Short, port)).GetMinUsedFrequency(k);
}
double TCalData::GetShortMaxFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Short, port)).GetMaxUsedFrequency(k);
}
double TCalData::GetLoadMinFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Load, port)).GetMinUsedFrequency(k);
}
double TCalData::GetLoadMaxFrequency(int port, int k) const {
  return standards_.Get(PortKey(StdClass::Load, port)).GetMaxUsedFrequency(k);
}
double TCalData::GetThruMinFrequency(int r, int s, int k) const {
  return standards_.Get(PairKey(StdClass::ThruTrans, r, s)).GetMinUsedFrequency(k);
}
double TCalData::GetThruMaxFrequency(int r, int s, int k) const {
  return standards_.Get(PairKey(StdClass::ThruTrans, r, s)).GetMaxUsedFrequency(k);
}
double TCalData::GetTRLThruMinFrequency(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLThruTrans, r, s));
  // Multiline takes the subclass's start frequency, in line with the defined test above; otherwise
  // the lowest frequency in use counts. The raw thru is not consulted for the span.
  return setup_.MultilineTRL ? a.GetStartFrequency(k) : a.GetMinUsedFrequency(k);
}
double TCalData::GetTRLThruMaxFrequency(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLThruTrans, r, s));
  return setup_.MultilineTRL ? a.GetStopFrequency(k) : a.GetMaxUsedFrequency(k);
}
double TCalData::GetTRLReflMinFrequency(int port, int k) const {
  const TClassData& a = standards_.Get(PortKey(StdClass::TRLRefl, port));
  return setup_.MultilineTRL ? a.GetStartFrequency(k) : a.GetMinUsedFrequency(k);
}
double TCalData::GetTRLReflMaxFrequency(int port, int k) const {
  const TClassData& a = standards_.Get(PortKey(StdClass::TRLRefl, port));
  return setup_.MultilineTRL ? a.GetStopFrequency(k) : a.GetMaxUsedFrequency(k);
}
double TCalData::GetTRLLineMinFrequency(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLLineTrans, r, s));
  return setup_.MultilineTRL ? a.GetStartFrequency(k) : a.GetMinUsedFrequency(k);
}
double TCalData::GetTRLLineMaxFrequency(int r, int s, int k) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLLineTrans, r, s));
  return setup_.MultilineTRL ? a.GetStopFrequency(k) : a.GetMaxUsedFrequency(k);
}

// ---- class queries

bool TCalData::IsOpenMeasured(int port) const {
  return standards_.IsMeasured(PortKey(StdClass::Open, port));
}
bool TCalData::IsShortMeasured(int port) const {
  return standards_.IsMeasured(PortKey(StdClass::Short, port));
}
bool TCalData::IsLoadMeasured(int port) const {
  return standards_.IsMeasured(PortKey(StdClass::Load, port));
}
bool TCalData::IsThruMeasured(int r, int s) const {
  return standards_.IsMeasured(PairKey(StdClass::ThruTrans, r, s));
}
bool TCalData::HasIsolationData(int r, int s) const {
  // Isolation is a plain vector without subclasses, so its presence comes from vectors_ and not
  // from standards_.
  return vectors_.IsMeasured(PairKey(CalVector::Isolation, r, s));
}
bool TCalData::IsTRLThruMeasured(int r, int s) const {
  const TClassData &a = standards_.Get(PairKey(StdClass::TRLThruTrans, r, s)), &b = standards_.Get(PairKey(StdClass::TRLThruRawTrans, r, s));
  // The conditional binds more loosely than &&, so each arm is a full test of both classes:
  // multiline asks whether both are Measured, the other mode whether both are Complete.
  return setup_.MultilineTRL ? a.Measured && b.Measured : a.Complete && b.Complete;
}
bool TCalData::IsTRLReflMeasured(int port) const {
  const TClassData& a = standards_.Get(PortKey(StdClass::TRLRefl, port));
  // The reflect is judged by one block, with no raw class to agree with it as the thru has.
  return setup_.MultilineTRL ? a.Measured : a.Complete;
}
bool TCalData::IsTRLLineMeasured(int r, int s) const {
  const TClassData& a = standards_.Get(PairKey(StdClass::TRLLineTrans, r, s));
  // Judged by TRLLineTrans alone; the line's match and switch classes are not examined.
  return setup_.MultilineTRL ? a.Measured : a.Complete;
}

}  // namespace orbel
