/*
 * Supplies the spur lists and default calibration tables that the family 23 model looks up by
 * frequency. Values are written in GHz, MHz or kHz for reading and converted to Hz by the
 * builders. Except for the VCO table, which is a constant array, each table is built once on the
 * first call of its accessor and kept in a static vector, so the returned spans stay valid while
 * the program runs. The down-mixer tables are partly computed: BuildDmxTable fills the gaps
 * between given rows.
 */
#include "sweep/synth/synt_7614_tables.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// Each row is a centre with a half width: 3.7812 GHz with 2.5 MHz covers 3.7787 to 3.7837 GHz.
// IsListedSpur tests every row until one matches, so neither the order nor a repeated centre
// matters.
std::vector<TSpurWindow> BuildSpurList() {
  std::vector<TSpurWindow> list;
  list.reserve(80);
  auto add = [&](std::initializer_list<double> centresGHz, double halfWidthMHz) {
    for (double c : centresGHz) list.push_back({c * kGHz, halfWidthMHz * kMHz});
  };
  add({3.7812, 3.8227, 3.857, 3.9325, 3.974, 4.0082, 4.04943, 4.08376, 4.1251, 4.15936, 4.23503}, 2.5);
  add({7.4527, 7.56236, 7.60403, 7.7137, 7.7552, 7.86495, 7.906533, 8.05763, 8.16746, 8.20903, 8.3187, 8.36013,
       8.46986},
      5);
  add({15.0152, 15.125, 15.31777, 15.42753, 15.6202, 15.72997, 16.032533, 16.2252, 16.335033, 16.5277, 16.637533,
       16.8302, 16.940033},
      10);
  add({19.55287, 19.662533, 19.855367, 19.965033}, 5);
  add({20.0567, 20.0567, 20.16666, 20.460367, 20.5702, 20.9732, 24.0902, 24.2, 25.0067, 25.41, 25.8133, 26.5103,
       26.62, 29.3841, 29.8377},
      6);
  const std::array<std::pair<double, double>, 24> tail = {{{30.14026, 8}, {30.25, 25}, {30.745, 9}, {30.855, 25},
                                                           {31.46, 25},   {32.065, 25}, {32.67, 25}, {33.275, 25},
                                                           {33.88, 25},   {35.695, 10}, {36.1902, 10}, {36.3, 8},
                                                           {36.905, 10},  {37.4, 10},   {37.51, 10}, {39.325, 10},
                                                           {39.8202, 10}, {39.93, 10},  {40.425, 10}, {40.3333, 15},
                                                           {41.0302, 10}, {41.14, 12},  {41.94666, 12}, {42.75325, 12}}};
  for (const auto& [c, w] : tail) list.push_back({c * kGHz, w * kMHz});
  return list;
}

// Ours between the quoted rows: the down mixer's products fall near the fractions n/m of
// its 1.3 GHz oscillator; each generated row is one such crossing, with widths and channels
// taken in turn. `quoted` holds the lowest row first and the highest last; rows within 1 MHz of
// a quoted row are left to the quoted one.
std::vector<TDmxSpurRow> BuildDmxTable(std::vector<TDmxSpurRow> quoted, std::size_t rows) {
  // Between the quoted first and last rows.
  const double lowest = quoted.front().Centre + 1 * kMHz, highest = quoted.back().Centre - 1 * kMHz;
  // Small denominators come first, so where two fractions fall within 1 MHz of each other the
  // simpler one is kept. Equal ones such as 1/4 and 2/8 collapse the same way.
  std::vector<double> centres;
  for (int m = 3; m <= 160; ++m)
    for (int n = 1; n < m; ++n) {
      const double c = 1300 * kMHz * n / m;
      if (c <= lowest || c >= highest) continue;
      const bool nearQuoted = std::any_of(quoted.begin(), quoted.end(),
                                          [&](const TDmxSpurRow& q) { return std::abs(q.Centre - c) < 1 * kMHz; });
      const bool nearOther =
          std::any_of(centres.begin(), centres.end(), [&](double o) { return std::abs(o - c) < 1 * kMHz; });
      if (!nearQuoted && !nearOther) centres.push_back(c);
    }
  std::sort(centres.begin(), centres.end());
  std::size_t quotedRows = quoted.size();
  // The subtraction is unsigned, so rows must not be smaller than the number of quoted rows. The
  // quoted list must not be empty either, since its first and last rows set the range.
  const std::size_t wanted = rows - quotedRows;
  std::vector<TDmxSpurRow> table = std::move(quoted);
  for (std::size_t i = 0; i < wanted && !centres.empty(); ++i) {
    // Steps through the sorted centres at an even stride, so the chosen rows spread over the whole
    // range instead of crowding at the low end.
    const double c = centres[i * centres.size() / wanted];
    // Here m is only a counter of period 7 and no longer the denominator. For i = 5 the row gets a
    // width of 75 kHz and channel bits 3, which is both channels.
    const int m = static_cast<int>(i % 7);
    table.push_back({c, (50 + 25 * (m % 4)) * 1e3, 1 + m % 3});
  }
  // The sort must be stable: the two halves of an asymmetric window share one centre, and
  // DmxUpperChoice needs the negative-width row directly before its partner. Generated rows keep
  // at least 1 MHz from quoted ones, so none lands between them.
  std::stable_sort(table.begin(), table.end(), [](const TDmxSpurRow& a, const TDmxSpurRow& b) {
    return a.Centre < b.Centre;
  });
  return table;
}

// The channel bits are 1 for the LO, 2 for the RF and 3 for both. Seven rows are given, so 112 of
// the 119 are generated.
std::vector<TDmxSpurRow> BuildDmxTableRevision1() {
  return BuildDmxTable({{10.704545 * kMHz, 100e3, 1},
                        {31.225 * kMHz, 50e3, 2},
                        {32.5 * kMHz, -16e3, 1},
                        {32.5 * kMHz, 50e3, 1},
                        {44.7 * kMHz, 125e3, 3},
                        {433.33333 * kMHz, 3 * kMHz, 2},
                        {595.125 * kMHz, 300e3, 2}},
                       119);
}

// The pair at 109.10712 MHz forms one window from 108.50712 to 109.30712 MHz. Five rows are given
// and 69 generated.
std::vector<TDmxSpurRow> BuildDmxTableLater() {
  return BuildDmxTable({{13.083333 * kMHz, 125e3, 1},
                        {109.10712 * kMHz, -600e3, 1},
                        {109.10712 * kMHz, 200e3, 1},
                        {194.0625 * kMHz, 200e3, 3},
                        {595.125 * kMHz, 350e3, 2}},
                       74);
}

// Frequencies in MHz at which the LO channel's automatic choice falls back to f1, whatever the
// spur table says. IsClearOfDmxList applies them with 10 kHz to either side: 124.995 MHz is caught
// by the entry 125.
constexpr std::array<double, 75> kClearList = {
    12.7,      13.3,      15.2,      18,        18.5,      21.666667, 22.5,      23.3,      23.333333, 32.8,
    33.3,      35.033333, 35.5,      38,        40.5,      43.3,      47.2,      47.5,      49.666667, 53.64,
    59.6,      63.3,      67.2,      73.3,      74.233333, 76.4,      77.2,      87.2,      94.333333, 95.333333,
    97.86,     98.8,      106.64,    107.2,     107.5,     112,       114.5,     118.5,     125,       127.833333,
    128.666667, 133.3,    137.2,     145.333333, 150.86,   159.64,    162.566667, 172.5,    173.3,     178.66667,
    183.3,     200.5,     203.86,    212,       212.64,    236.266667, 237.833333, 250.9,   273.5,     284.5,
    289.5,     295.333333, 301.833333, 324.6,   339.233333, 362,      378.666667, 398.3,    412.933333, 427.566667,
    442.2,     491.333333, 502.5,     515.9,     555.5};

std::vector<double> BuildClearList() {
  std::vector<double> hz;
  for (double mhz : kClearList) hz.push_back(mhz * kMHz);
  return hz;
}

// Each core has one row at each end of its range, holding the frequency, the core plus capacitor
// code / 1000, and the DAC code. The capacitor code falls as the frequency rises. Neighbouring
// cores share a frequency, so the value jumps there: at 8.6 GHz core 1 ends with code 12 and core
// 2 starts with 165. Interpolating across cores without that double row would yield meaningless
// codes.
constexpr std::array<TFrequencyCodeEx, 14> kVco = {{{7.5e9, 1.164, 299},
                                                    {8.6e9, 1.012, 240},
                                                    {8.6e9, 2.165, 356},
                                                    {9.8e9, 2.016, 247},
                                                    {9.8e9, 3.158, 324},
                                                    {10.8e9, 3.019, 224},
                                                    {10.8e9, 4.14, 383},
                                                    {12e9, 4, 244},
                                                    {12e9, 5.183, 205},
                                                    {12.9e9, 5.036, 146},
                                                    {12.9e9, 6.155, 242},
                                                    {13.9e9, 6.006, 163},
                                                    {13.9e9, 7.175, 323},
                                                    {15e9, 7.019, 244}}};

// Rows given as (GHz, value).
std::vector<TFrequencyCode> Rows(std::initializer_list<std::pair<double, double>> rows) {
  std::vector<TFrequencyCode> t;
  for (const auto& [g, v] : rows) t.push_back({g * kGHz, v});
  return t;
}

// These are levels before the inversion in LoDacCode. The double row at 9 GHz makes a step from
// 10000 to 30000, at the default RcvLowBandFrequency where the LO changes to its high band.
std::vector<TFrequencyCode> BuildLoDac() {
  std::vector<TFrequencyCode> t = Rows({{0.01, 10000}, {9, 10000}, {9, 30000}});
  for (int g = 10; g <= 21; ++g) t.push_back({g * kGHz, 25000});
  for (const auto& row : Rows({{22, 30000}, {23, 30000}, {24, 35000}, {25, 35000}, {26, 35000}, {27, 35000},
                               {27, 35000}, {28, 35000}, {29, 30000}, {30, 25000}, {31, 20000}, {32, 20000},
                               {33, 20000}, {34, 20000}, {35, 25000}}))
    t.push_back(row);
  for (int g = 36; g <= 42; ++g) t.push_back({g * kGHz, 30000});
  t.push_back({43.5 * kGHz, 30000});
  t.push_back({44 * kGHz, 30000});
  return t;
}

// The columns are frequency in GHz, code A and code B. Two rows at one frequency make a step: at
// 15 GHz code A goes from 225 to 240 and code B from 255 to 254. A pair with equal codes makes no
// step and only marks a band edge.
std::vector<TFrequencyCodeEx> BuildAlc() {
  std::vector<TFrequencyCodeEx> t;
  auto add = [&](double g, double a, double b) { t.push_back({g * kGHz, a, b}); };
  add(0.01, 220, 255); add(0.6, 220, 255); add(0.6, 215, 255); add(1.3, 215, 255); add(1.3, 220, 255);
  add(2.3, 220, 255); add(2.3, 230, 255); add(3.5, 230, 255); add(3.5, 230, 255); add(5.5, 230, 255);
  add(5.5, 225, 255); add(9, 225, 255); add(9, 228, 254); add(13.3, 228, 254); add(13.3, 228, 254);
  add(14.3, 228, 254); add(14.3, 225, 255); add(15, 225, 255); add(15, 240, 254); add(27, 240, 254);
  add(27, 245, 240); add(30, 245, 240); add(30, 248, 240);
  for (int g = 31; g <= 38; ++g) {
    add(g, 248, 240);
    add(g, 248, 240);
  }
  add(39, 248, 240); add(39, 249, 170);
  for (int g = 40; g <= 41; ++g) {
    add(g, 249, 170);
    add(g, 249, 170);
  }
  add(42, 249, 170); add(42, 252, 150); add(43, 252, 150); add(43, 250, 150); add(44, 250, 150);
  return t;
}

}  // namespace

std::span<const TSpurWindow> Family23SpurList() {
  static const std::vector<TSpurWindow> list = BuildSpurList();
  return list;
}

// The first call builds both tables, whichever revision asks. Revision 1 and below use the first
// one.
std::span<const TDmxSpurRow> DmxSpurTable(int hardwareRevision) {
  static const std::vector<TDmxSpurRow> first = BuildDmxTableRevision1();
  static const std::vector<TDmxSpurRow> later = BuildDmxTableLater();
  return hardwareRevision <= 1 ? std::span<const TDmxSpurRow>(first) : std::span<const TDmxSpurRow>(later);
}

std::span<const double> DmxClearList() {
  static const std::vector<double> list = BuildClearList();
  return list;
}

std::span<const TFrequencyCodeEx> Synt7614DefaultVcoTable() { return kVco; }

// A step needs two rows, and their order decides which value holds on which side. The row at
// 5.500000001 GHz lies 1 Hz above the one at 5.5 GHz, so the code changes practically at once
// there.
std::span<const TFrequencyCode> Synt7614DefaultRfPowerTable(int modelType) {
  static const std::vector<TFrequencyCode> first =
      Rows({{0.01, 29}, {0.6, 29},  {0.6, 34},  {1.3, 34},  {1.3, 22},  {1.8, 29},  {1.8, 29},  {2.3, 24},
            {2.3, 22},  {2.6, 21},  {3.5, 29},  {5.5, 31},  {5.500000001, 29}, {7.5, 34}, {7.5, 29}, {8, 34},
            {12.8, 34}, {12.8, 29}, {13.9, 29}, {13.9, 29}, {14.3, 29}, {14.3, 31}, {15, 31},   {15, 34},
            {25.6, 34}, {25.6, 29}, {28, 25},   {28, 29},   {28.6, 29}, {28.6, 31}, {30, 31},   {30, 34},
            {40, 34},   {40, 31},   {43.5, 31}, {45, 31},   {45, 34}});
  static const std::vector<TFrequencyCode> other =
      Rows({{0.01, 15}, {0.6, 15},  {0.6, 15},  {1.3, 15},  {1.3, 15},  {1.8, 15},  {2.3, 15},  {2.3, 15},
            {2.6, 15},  {3.5, 15},  {5.5, 15},  {5.500000001, 31}, {7.5, 31}, {7.5, 31}, {8, 31},  {8, 15},
            {13.3, 15}, {13.3, 15}, {14.3, 15}, {14.3, 31}, {15, 31},   {15, 15},   {26.6, 15}, {26.6, 15},
            {27, 15},   {27, 20},   {28.6, 20}, {28.6, 31}, {30, 31},   {30, 15},   {40, 15},   {40, 15},
            {43.5, 15}, {44, 15}});
  const bool firstTable = modelType == 46 || modelType == 52 || modelType == 53;
  return firstTable ? std::span<const TFrequencyCode>(first) : std::span<const TFrequencyCode>(other);
}

// The model test differs from that of the RF table: type 53 takes the first RF table but the
// second LO table. All codes lie within 0..63, so the clamp in PowerCode leaves them unchanged.
std::span<const TFrequencyCode> Synt7614DefaultLoPowerTable(int modelType) {
  static const std::vector<TFrequencyCode> first =
      Rows({{0.01, 34}, {13.3, 34}, {13.3, 15}, {14.3, 15}, {14.3, 31}, {15, 31}, {15, 34}, {39.9, 34},
            {39.9, 15}, {42.9, 15}, {42.9, 31}, {43.5, 31}, {45, 31}, {45, 34}});
  static const std::vector<TFrequencyCode> other =
      Rows({{0.01, 34}, {12.86, 34}, {12.86, 15}, {14.3, 15}, {14.3, 31}, {15, 31}, {15, 34}, {25.72, 15},
            {27, 15},   {27, 34},    {38.6, 34},  {38.6, 15}, {39.9, 15}, {39.9, 15}, {42.9, 15}, {42.9, 31},
            {43.5, 31}});
  const bool firstTable = modelType == 46 || modelType == 52;
  return firstTable ? std::span<const TFrequencyCode>(first) : std::span<const TFrequencyCode>(other);
}

std::span<const TFrequencyCode> Synt7614DefaultLoDacTable() {
  static const std::vector<TFrequencyCode> table = BuildLoDac();
  return table;
}

std::span<const TFrequencyCodeEx> Synt7614DefaultRfAlcTable() {
  static const std::vector<TFrequencyCodeEx> table = BuildAlc();
  return table;
}

}  // namespace orbel
