/*
 * Predicts the sweep time per point from bandwidth tables read at construction. Each table goes
 * from a resource to ini text to rows ordered widest first, and both the lookup and the limit term
 * rely on that order. A query picks a row, scales it to the requested bandwidth and, for CW
 * sweeps, adds the delay and a limit term.
 */
#include "sweep/adjust/point_time_model.h"

#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/str_mult.h"

#include <algorithm>
#include <array>
#include <string>

namespace orbel {

namespace {

// The IF bandwidths looked for, widest first.
constexpr std::array<double, 33> kBandwidths = {
    2e6, 1.5e6, 1e6, 700e3, 500e3, 300e3, 200e3, 150e3, 100e3, 70e3, 50e3, 30e3, 20e3, 15e3, 10e3, 7e3, 5e3,
    3e3, 2e3, 1.5e3, 1e3, 700, 500, 300, 200, 150, 100, 70, 50, 30, 20, 15, 10};

constexpr double kLimitWidth = 3.5e-7;  // s: how fast the limit term fades

TFastIni LoadResource(std::string_view name) {
  TFastIni ini;
  TResourceFile resource(name);
  if (resource.Exists()) ini.Parse(resource.ReadLines());
  return ini;
}

std::vector<TPointTimeModule::TRow> ReadTable(const TFastIni& ini, const std::string& section) {
  std::vector<TPointTimeModule::TRow> rows;
  for (double bw : kBandwidths) {
    const std::string key = PointTimeKey(bw);
    if (ini.ValueExists(section, key)) rows.push_back({bw, ini.ReadFloat(section, key, 1)});
  }
  // Keeps front() and back() valid in the lookups when nothing was found; this row alone gives
  // 1/ifbw seconds, so 1 ms at 1 kHz.
  if (rows.empty()) rows.push_back({1, 1});
  return rows;
}

// The time at ifbw from the first row not wider than it (else the last), scaled by width.
double ScaledTime(const std::vector<TPointTimeModule::TRow>& table, double ifbw) {
  const auto row = std::find_if(table.begin(), table.end(),
                                [&](const TPointTimeModule::TRow& r) { return r.Bandwidth <= ifbw; });
  const TPointTimeModule::TRow& r = row != table.end() ? *row : table.back();
  // At 1.2 kHz, between rows of 1.5 kHz and 1 kHz, the 1 kHz row is taken and its time multiplied
  // by 1000/1200.
  return r.Time * r.Bandwidth / ifbw;
}

}  // namespace

std::string PointTimeKey(double ifbw) {
  std::string key = "ifbw " + Str_Mult_en_only(ifbw) + "Hz";
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

TPointTimeModule::TPointTimeModule(std::string_view timeId) {
  const std::string id(timeId);
  const TFastIni cw = LoadResource("CWTimeData");
  const std::string cwSection = "CW time id=" + id;
  CwTable = ReadTable(cw, cwSection);
  PointTimeLimit = cw.ReadFloat(cwSection, "limit", 0);
  TypTable = ReadTable(LoadResource("TypTimeData"), "Typ time 201 points id=" + id);
}

double TPointTimeModule::CwPointTime(double delay, double ifbw) const {
  const double f = ScaledTime(CwTable, ifbw);
  const double h = CwTable.front().Time;
  double g = 0;
  if (PointTimeLimit != 0 && PointTimeLimit > h) {
    const double l = (f - h + delay) / kLimitWidth;
    // With no delay and the first row's bandwidth f equals h, so l is 0 and the sum comes to the
    // limit; at l = 1 half the added time is left.
    g = (PointTimeLimit - h) / (l * l + 1);
  }
  return delay + f + g;
}

double TPointTimeModule::TypicalPointTime(double /*frequencyStep*/, double ifbw) const {
  return ScaledTime(TypTable, ifbw);
}

}  // namespace orbel
