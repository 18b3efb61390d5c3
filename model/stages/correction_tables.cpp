/*
 * Keeps error-correction tables as points along a stimulus axis, interpolates between them and
 * stores them in ini sections. Points come from a sweep plan, from given lists or from a load; the
 * code here that adds points itself calls DetectOrder after the last one. A lookup first locates
 * the interval around the stimulus, which turns the caller's x into a fraction of that interval,
 * and then blends the two end points with it. Save and Load of each table must agree on keys,
 * defaults and the count of numbers per data line, because a line of another width ends the
 * reading.
 */
#include "model/stages/correction_tables.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/localisation/temperature_units.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"
#include "model/raw/raw_scan_range.h"
#include "model/plan/sweep_services.h"
#include "platform/system_clock.h"

namespace orbel {

void TSRange::Stamp() {
  // The installed clock, so that a test's fake one fixes the stamp.
  const platform::LocalDateTime now = platform::InstalledSystemClock().Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", now.year, now.month, now.day);
  DateText = buf;
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  TimeText = buf;
  // Rounds to one decimal, halves upward: 23.46 becomes 234.6, then floor(235.1) = 235, then 23.5.
  // The conversion to the display unit comes first, so the rounding applies to the number that is
  // shown.
  const double t = std::floor(ToDisplayTemperature(AnalyzerTemperature()) * 10 + 0.5) * 0.1;
  TemperatureText = FormatGeneral(t, 15) + " " + GetTemperatureUnitText();
}

// Every sweep type other than the power sweep counts as frequency.
bool TSRange::PlanIsFrequency(const TStimulusRange& plan) { return plan.SweepType != kSweepPow; }

// On a power sweep the axis is the source power of port 0. The power correction table below builds
// its own axis from the power of its own port instead.
double TSRange::PlanStimulus(const TStimulusRange& plan, int i, bool frequencyFlag) {
  return frequencyFlag ? plan.Point(i)->Stimulus : plan.Point(i)->SourcePower[0];
}

int TSRange::PlanCount(const TStimulusRange& plan) { return plan.Count(); }

// ---- TCorrRange

TCorrRange::TCorrRange(int type, const int ports[2], const TStimulusRange& plan) { ResetOnPlan(type, ports, plan); }

void TCorrRange::ResetOnPlan(int type, const int ports[2], const TStimulusRange& plan) {
  Type = type;
  CalPorts[0] = ports[0];
  CalPorts[1] = ports[1];
  MakeOnPlan(plan);
}

// For a single lookup: the cache lives for this call only, so nothing is reused. A caller that
// walks through many stimuli should keep a cache and use the overload below.
void TCorrRange::InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match) const {
  IntervalCache cache;
  InterpolateAt(x, tracking, directivity, match, cache);
}

void TCorrRange::InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match,
                               IntervalCache& cache) const {
  // A table that is not usable leaves x and the three results untouched, so the caller must set
  // them beforehand to what should hold without a correction.
  if (!IsUsable()) return;
  // x goes in as a stimulus and comes out as the fraction within the interval; r is the index of
  // the interval's upper point. A caller that needs the stimulus again must keep a copy.
  const int r = LocateStimulus(x, cache.interval);
  // Only the interval number is compared, not the table or its values. A cache must therefore stay
  // with one table and be dropped when the points change, or old coefficients would be used.
  if (r != cache.interval) {
    const TCorrPoint& a = Points[static_cast<size_t>(r - 1)];
    const TCorrPoint& b = Points[static_cast<size_t>(r)];
    // The interval after the cached one starts where that one ended.
    if (cache.interval >= 1 && r == cache.interval + 1)
      cache = {r, cache.tracking.Next(b.Tracking), cache.directivity.Next(b.Directivity), cache.match.Next(b.Match)};
    else
      cache = {r, ComplexInterval(a.Tracking, b.Tracking), ComplexInterval(a.Directivity, b.Directivity),
               ComplexInterval(a.Match, b.Match)};
  }
  tracking = cache.tracking.Walk(x);
  directivity = cache.directivity.Walk(x);
  match = cache.match.Walk(x);
}

std::string TCorrRange::GetTypeLabel() const {
  static const char* labels[] = {"RT", "RO", "RS", "F1", "OP", "F2", "TRL", "F3", "F4"};
  // The range test guards the array; a code outside 0..8 gives an empty label.
  return Type >= 0 && Type <= 8 ? labels[Type] : "";
}

std::string TCorrRange::GetDescriptionText() const {
  std::string t = DateText + " " + TimeText + ", " + GetTypeLabel();
  // The order of this list is the order in the text. Empty fields are left out together with their
  // comma, so a table with only a bandwidth and a kit label shows just those two after the type.
  for (const std::string* s : {&CalTypeEx, &CalIFBW, &CalPower, &TemperatureText, &KitLabel, &KitDescription})
    if (!s->empty()) t += ", " + *s;
  return t;
}

// ---- TFOMCorrRange

TFOMCorrRange::TFOMCorrRange(const TRawScanRange& range, int port, const int ports[2]) {
  CalPorts[0] = ports[0];
  CalPorts[1] = ports[1];
  FrequencyFlag = range.Plan().SweepType != kSweepPow;
  // With kOffsetSrcR the axis is entry 1 of PortFrequency whatever the port, while the power table
  // further down takes entry 0 in that mode. Mixing up the two would place the points on the wrong
  // frequencies.
  const int k = range.OffsetType == kOffsetSrcR ? 1 : port;
  Points.reserve(static_cast<size_t>(range.Plan().Count()));
  for (int i = 0; i < range.Plan().Count(); ++i) CreatePoint(range.RawPoint(i)->PortFrequency[k]);
  // Has to follow the last CreatePoint, since the order can only be judged over the complete list.
  DetectOrder();
}

void TFOMCorrRange::InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match,
                                  double& factor) const {
  if (!IsUsable()) return;
  // From here on x is the fraction between a and b, no longer the stimulus. The three complex
  // terms go through InterpolateComplex, the real factor is blended linearly: 2 and 4 at a
  // fraction of 0.25 give 2.5.
  const int r = LocateStimulus(x);
  const TFOMCorrPoint& a = Points[static_cast<size_t>(r - 1)];
  const TFOMCorrPoint& b = Points[static_cast<size_t>(r)];
  tracking = InterpolateComplex(a.Tracking, b.Tracking, x);
  directivity = InterpolateComplex(a.Directivity, b.Directivity, x);
  match = InterpolateComplex(a.Match, b.Match, x);
  factor = a.Factor + (b.Factor - a.Factor) * x;
}

// ---- TRcvCorrRange

TRcvCorrRange::TRcvCorrRange(const TStimulusRange& plan) { MakeOnPlan(plan); }

void TRcvCorrRange::InterpolateAt(double& x, double& value) const {
  // Without a usable table value keeps what the caller put there.
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const double a = Points[static_cast<size_t>(r - 1)].Factor, b = Points[static_cast<size_t>(r)].Factor;
  value = a + (b - a) * x;
}

// ---- TPowerCorrRange

TPowerCorrRange::TPowerCorrRange(const TRawScanRange& range, int port) {
  FrequencyFlag = range.Plan().SweepType != kSweepPow;
  const int k = range.OffsetType == kOffsetSrcR ? 0 : port;
  Points.reserve(static_cast<size_t>(range.Plan().Count()));
  // A frequency axis uses the frequency at the port, which can differ from the plan's stimulus
  // when an offset is set; a power axis uses this port's own source power.
  for (int i = 0; i < range.Plan().Count(); ++i)
    CreatePoint(FrequencyFlag ? range.RawPoint(i)->PortFrequency[k] : range.Plan().Point(i)->SourcePower[port]);
  DetectOrder();
}

TPowerCorrRange::TPowerCorrRange(const std::vector<double>& frequencies, const std::vector<double>& corrections) {
  // Lists of different length give an empty table rather than one with guessed pairs.
  if (frequencies.size() == corrections.size())
    for (size_t i = 0; i < frequencies.size(); ++i) CreatePoint(frequencies[i]).Correction = corrections[i];
  DetectOrder();
}

void TPowerCorrRange::InterpolateAt(double& x, double& value) const {
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const double a = Points[static_cast<size_t>(r - 1)].Correction, b = Points[static_cast<size_t>(r)].Correction;
  value = a + (b - a) * x;
}

// ---- TFixtRange

void TFixtRange::ResetOnPlan(const TStimulusRange& plan) {
  // The points must be made first, because Cascades takes its size from them and runs parallel to
  // Points, one entry for each index.
  MakeOnPlan(plan);
  Cascades.resize(Points.size());
}

}  // namespace orbel

// ---- file form

namespace orbel {

namespace {
// The points get a section of their own, for example "Corr\Data" for "Corr", so that reading all
// its lines never meets the keys of the table itself.
std::string DataSection(const std::string& section) { return section + "\\Data"; }

// The stimulus with 12 significant digits, every value with 10, as older files have them,
// unless the number would not read back as the same double: then with the digits that do. A
// table saved and loaded again (a standard's snapshot of the channel, a stored calibration)
// corrects exactly as before, and a table loaded from an older file saves the same text.
std::string DataLine(double stimulus, std::initializer_list<double> values) {
  // The digits are chosen for each number separately: 0.5 stays at the short form, while 1.0 / 3
  // needs more than 10 digits to come back unchanged.
  std::string line;
  AppendExpNumber(line, stimulus, DigitsToReadBack(stimulus, 12));
  for (double v : values) AppendSignedExpNumber(line, v, DigitsToReadBack(v, 10));
  return line;
}

// Calls take(numbers) for each data line in order while it holds exactly `count` numbers;
// the first line of another count ends the list.
template <class Take>
void ReadDataLines(const TFastIni& store, const std::string& section, size_t count, Take take) {
  std::vector<std::string> lines;
  store.ReadSectionValues(DataSection(section), lines);
  for (const std::string& line : lines) {
    const std::vector<double> v = ParseDoubleList(line);
    // Stops instead of skipping, so a damaged line shortens the table and does not leave a hole
    // that interpolation would bridge unnoticed. Lines after it are ignored even when they are
    // well formed.
    if (v.size() != count) break;
    take(v);
  }
}

// The data section of a table without points still exists, so that the next load finds the
// table as this one holds it (the loads keep a table only where its data section exists).
void KeepEmptyDataSection(TFastIni& store, const std::string& section, bool empty) {
  // Only for an empty table: a blank line ahead of real points holds no numbers and would end the
  // reading before the first of them.
  if (empty) store.AddLine(DataSection(section), "");
}

// Any port other than 0 or 1 is written as 0.
int PortOrZero(int p) { return p == 0 || p == 1 ? p : 0; }

void SaveCalPorts(TFastIni& store, const std::string& section, const int ports[2]) {
  for (int k = 0; k < 2; ++k) store.WriteInteger(section, IndexedKey("CalPorts", k), PortOrZero(ports[k]));
}

void LoadCalPorts(const TFastIni& store, const std::string& section, int ports[2]) {
  for (int k = 0; k < 2; ++k) ports[k] = store.ReadInteger(section, IndexedKey("CalPorts", k), 0);
}
}  // namespace

// The defaults given here equal those in LoadStamps, so an empty text reads back as empty whether
// or not its key is in the store.
void TSRange::SaveStamps(TFastIni& store, const std::string& section) const {
  WriteIniString(store, section, "Calyyyymmdd", "", DateText);
  WriteIniString(store, section, "Calhhmmss", "", TimeText);
  WriteIniString(store, section, "VNATemperature", "", TemperatureText);
}

void TSRange::LoadStamps(const TFastIni& store, const std::string& section) {
  // Each Load starts with this call. CreatePoint adds to the list, so without the clearing a
  // second load into the same table would append to the old points, and the old order flags would
  // remain.
  ClearPoints();
  Ascending = Descending = false;
  DateText = store.ReadString(section, "Calyyyymmdd", "");
  TimeText = store.ReadString(section, "Calhhmmss", "");
  TemperatureText = store.ReadString(section, "VNATemperature", "");
}

void TCorrRange::Save(TFastIni& store, const std::string& section) const {
  SaveStamps(store, section);
  store.WriteInteger(section, "Type", Type);
  WriteIniBool(store, section, "FrequencyFlag", true, FrequencyFlag);
  WriteIniBool(store, section, "Isol", false, Isol);
  WriteIniString(store, section, "CalTypeEx", "", CalTypeEx);
  WriteIniString(store, section, "KitLabel", "", KitLabel);
  WriteIniString(store, section, "KitDescription", "", KitDescription);
  WriteIniString(store, section, "CalIFBW", "", CalIFBW);
  WriteIniString(store, section, "CalPower", "", CalPower);
  SaveCalPorts(store, section, CalPorts);
  KeepEmptyDataSection(store, section, Points.empty());
  const std::string data = DataSection(section);
  for (const TCorrPoint& p : Points)
    store.AddLine(data, DataLine(p.Stimulus, {p.Tracking.re, p.Tracking.im, p.Directivity.re, p.Directivity.im,
                                              p.Match.re, p.Match.im}));
}

void TCorrRange::Load(const TFastIni& store, const std::string& section) {
  LoadStamps(store, section);
  // A missing key reads as -1, which the range test below turns away. By then the old points are
  // gone and the stamps replaced, while the other fields keep their earlier values.
  Type = store.ReadInteger(section, "Type", -1);
  if (Type < static_cast<int>(CalMethod::ResponseThru) || Type > static_cast<int>(CalMethod::FourPort))
    return;  // no method of ours: an empty table that corrects nothing
  FrequencyFlag = store.ReadBool(section, "FrequencyFlag", true);
  // Any number other than zero counts as true.
  Isol = store.ReadInteger(section, "Isol", 0) != 0;
  CalTypeEx = store.ReadString(section, "CalTypeEx", "");
  KitLabel = store.ReadString(section, "KitLabel", "");
  KitDescription = store.ReadString(section, "KitDescription", "");
  CalIFBW = store.ReadString(section, "CalIFBW", "");
  CalPower = store.ReadString(section, "CalPower", "");
  LoadCalPorts(store, section, CalPorts);
  // Seven numbers: the stimulus, then real and imaginary parts of tracking, directivity and match,
  // in the order Save writes them. A new coefficient needs the count, the indexes and Save changed
  // together.
  ReadDataLines(store, section, 7, [this](const std::vector<double>& v) {
    TCorrPoint& p = CreatePoint(v[0]);
    p.Tracking = {v[1], v[2]};
    p.Directivity = {v[3], v[4]};
    p.Match = {v[5], v[6]};
  });
  DetectOrder();
}

void TFOMCorrRange::Save(TFastIni& store, const std::string& section) const {
  SaveStamps(store, section);
  WriteIniBool(store, section, "FrequencyFlag", true, FrequencyFlag);
  SaveCalPorts(store, section, CalPorts);
  KeepEmptyDataSection(store, section, Points.empty());
  const std::string data = DataSection(section);
  // The match and the factor stand twice: the line keeps the width older files have.
  for (const TFOMCorrPoint& p : Points)
    store.AddLine(data, DataLine(p.Stimulus, {p.Tracking.re, p.Tracking.im, p.Directivity.re, p.Directivity.im,
                                              p.Match.re, p.Match.im, p.Match.re, p.Match.im, p.Factor, p.Factor}));
}

void TFOMCorrRange::Load(const TFastIni& store, const std::string& section) {
  LoadStamps(store, section);
  FrequencyFlag = store.ReadBool(section, "FrequencyFlag", true);
  LoadCalPorts(store, section, CalPorts);
  // Eleven numbers: the stimulus and the ten that Save writes. Match is taken from its second copy
  // (7 and 8) and the factor from its second (10); entries 5, 6 and 9 are read but not used. In
  // lines written by Save the copies are equal.
  ReadDataLines(store, section, 11, [this](const std::vector<double>& v) {
    TFOMCorrPoint& p = CreatePoint(v[0]);
    p.Tracking = {v[1], v[2]};
    p.Directivity = {v[3], v[4]};
    p.Match = {v[7], v[8]};
    p.Factor = v[10];
  });
  DetectOrder();
}

namespace {
// Receiver and power tables: stamps, the flag and pairs of stimulus and value.
template <class Table, class Field>
void SaveValueTable(const Table& t, Field field, TFastIni& store, const std::string& section) {
  t.SaveStamps(store, section);
  WriteIniBool(store, section, "FrequencyFlag", true, t.FrequencyFlag);
  KeepEmptyDataSection(store, section, t.Points.empty());
  const std::string data = DataSection(section);
  // field is a pointer to the member that holds the value, which lets one template serve both
  // point types.
  for (const auto& p : t.Points) store.AddLine(data, DataLine(p.Stimulus, {p.*field}));
}

template <class Table, class Field>
void LoadValueTable(Table& t, Field field, const TFastIni& store, const std::string& section) {
  t.LoadStamps(store, section);
  t.FrequencyFlag = store.ReadBool(section, "FrequencyFlag", true);
  // The reference from CreatePoint is used at once and not kept, as adding the next point may move
  // the list.
  ReadDataLines(store, section, 2, [&](const std::vector<double>& v) { t.CreatePoint(v[0]).*field = v[1]; });
  t.DetectOrder();
}
}  // namespace

void TRcvCorrRange::Save(TFastIni& store, const std::string& section) const {
  // Receiver and power tables share one stored form with nothing in it that tells them apart, so
  // the caller must give each its own section. Save and Load have to name the same member.
  SaveValueTable(*this, &TRcvCorrPoint::Factor, store, section);
}
void TRcvCorrRange::Load(const TFastIni& store, const std::string& section) {
  LoadValueTable(*this, &TRcvCorrPoint::Factor, store, section);
}
void TPowerCorrRange::Save(TFastIni& store, const std::string& section) const {
  SaveValueTable(*this, &TPowerCorrPoint::Correction, store, section);
}
void TPowerCorrRange::Load(const TFastIni& store, const std::string& section) {
  LoadValueTable(*this, &TPowerCorrPoint::Correction, store, section);
}

}  // namespace orbel
