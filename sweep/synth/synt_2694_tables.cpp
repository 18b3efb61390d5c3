#include "sweep/synth/synt_2694_tables.h"

#include <cmath>
#include <vector>

namespace orbel::synt2694 {

namespace {

// The 10-MHz rows between these lie on the straight lines joining them (6.31 GHz is the
// maximum, 12.01 GHz the last row).
constexpr TFrequencyCode kKv[] = {
    {6.0e9, 470.2},  {6.1e9, 466.1},  {6.2e9, 469.0},  {6.3e9, 470.2},  {6.31e9, 470.8}, {6.4e9, 468.8},
    {6.5e9, 469.2},  {6.6e9, 467.0},  {6.7e9, 467.6},  {6.8e9, 466.0},  {6.9e9, 465.7},  {7.0e9, 463.4},
    {7.1e9, 462.1},  {7.2e9, 459.2},  {7.3e9, 457.3},  {7.4e9, 454.3},  {7.5e9, 454.4},  {7.6e9, 448.3},
    {7.7e9, 447.2},  {7.8e9, 450.0},  {7.9e9, 455.6},  {8.0e9, 443.4},  {8.1e9, 429.1},  {8.2e9, 425.7},
    {8.3e9, 424.9},  {8.4e9, 423.9},  {8.5e9, 424.2},  {8.6e9, 422.7},  {8.7e9, 417.4},  {8.8e9, 410.1},
    {8.9e9, 404.4},  {9.0e9, 398.3},  {9.1e9, 392.9},  {9.2e9, 388.6},  {9.3e9, 384.6},  {9.4e9, 379.3},
    {9.5e9, 373.6},  {9.6e9, 369.6},  {9.7e9, 365.6},  {9.8e9, 356.6},  {9.9e9, 350.7},  {10.0e9, 344.0},
    {10.1e9, 337.9}, {10.2e9, 332.1}, {10.3e9, 328.4}, {10.4e9, 325.0}, {10.5e9, 323.0}, {10.6e9, 323.2},
    {10.7e9, 323.4}, {10.8e9, 320.3}, {10.9e9, 313.8}, {11.0e9, 306.3}, {11.1e9, 285.2}, {11.2e9, 255.6},
    {11.3e9, 236.0}, {11.4e9, 227.5}, {11.5e9, 221.2}, {11.6e9, 213.7}, {11.7e9, 214.7}, {11.8e9, 187.6},
    {11.9e9, 173.1}, {12.0e9, 161.6}, {12.01e9, 154.9},
};

constexpr TFrequencyCode kLoLevel[] = {
    {0, 12000},      {1e9, 16500},    {2e9, 20000},    {3e9, 20000},    {4e9, 12500},    {4.5e9, 15000},
    {5e9, 25000},    {5.5e9, 40000},  {6e9, 55000},    {6e9, 24000},    {7e9, 29000},    {8e9, 33000},
    {9e9, 37000},    {10e9, 40000},   {11e9, 40000},   {12e9, 44000},   {13e9, 47000},   {14e9, 51000},
    {15e9, 51000},   {16e9, 51000},   {17e9, 52000},   {18e9, 53000},   {19e9, 54000},   {20e9, 55000},
};

constexpr TFrequencyCode kHighBandLevel[] = {
    {12e9, 18350},   {12.5e9, 20971}, {13e9, 23593},   {13.5e9, 24903}, {14e9, 30146},   {14.5e9, 31457},
    {15e9, 34078},   {15.5e9, 36699}, {16e9, 38010},   {16.5e9, 44564}, {17e9, 45874},   {17.5e9, 51117},
    {18e9, 55049},   {18.5e9, 49806}, {19e9, 65535},   {19.5e9, 60292}, {20e9, 65535},
};

constexpr TFrequencyCode kFastSwitching[] = {
    {1e8, 0}, {2e8, 1.9e-6}, {3e8, 3.9e-6}, {5e8, 7.7e-6}, {1e9, 1.73e-5},
    {1.4e9, 2.5e-5}, {2e9, 2.5e-5}, {2.4e9, 2.5e-5}, {6e9, 3.5e-5},
};
constexpr TFrequencyCode kNormalSwitching[] = {{1e8, 0}, {4.2e9, 1.8e-4}, {6e9, 2e-4}};

// The multiplier table's ends as the hardware was characterised.
constexpr TFrequencyCode kMultiplierHead[] = {
    {6000000000, 58}, {6000217900, 57}, {6000447200, 56}, {6000805000, 57}, {6002879100, 58},
};
constexpr TFrequencyCode kMultiplierTail[] = {{12005758200, 116}, {12005952900, 114}, {12007469600, 116}};

// How close the strongest aliased DDS harmonics (2nd to 8th) come to the carrier v: the
// PLL multiplies what it cannot filter, so the wider this distance the cleaner the VCO.
double DdsSpurDistance(double v) {
  double distance = v;
  for (int k = 2; k <= 8; ++k) {
    const double alias = std::abs(k * v - std::round(k * v / kDdsClock) * kDdsClock);
    distance = std::min(distance, std::abs(alias - v));
  }
  return distance;
}

// Between the ends: in 100-kHz steps of the VCO, the multiplier whose DDS output lies within
// its range with the widest spur distance (the smaller multiplier on a tie); an entry where
// the choice changes.
std::vector<TFrequencyCode> BuildMultiplierTable() {
  std::vector<TFrequencyCode> table(std::begin(kMultiplierHead), std::end(kMultiplierHead));
  constexpr double kStep = 1e5;
  const double first = kMultiplierHead[std::size(kMultiplierHead) - 1].Frequency + kStep;
  const double last = kMultiplierTail[0].Frequency;
  for (int i = 0;; ++i) {
    const double fvco = first + i * kStep;
    if (fvco >= last) break;
    double best = -1;
    int chosen = 0;
    for (int u = static_cast<int>(std::ceil(fvco / kHighestDdsOutput)); fvco / u >= kLowestDdsOutput; ++u) {
      const double distance = DdsSpurDistance(fvco / u);
      if (distance > best) {
        best = distance;
        chosen = u;
      }
    }
    if (chosen != 0 && chosen != table.back().Code) table.push_back({fvco, double(chosen)});
  }
  table.insert(table.end(), std::begin(kMultiplierTail), std::end(kMultiplierTail));
  return table;
}

}  // namespace

std::span<const TFrequencyCode> KvTable() { return kKv; }
std::span<const TFrequencyCode> LoLevelTable() { return kLoLevel; }
std::span<const TFrequencyCode> HighBandLevelTable() { return kHighBandLevel; }
std::span<const TFrequencyCode> FastSwitchingTable() { return kFastSwitching; }
std::span<const TFrequencyCode> NormalSwitchingTable() { return kNormalSwitching; }

std::span<const TFrequencyCode> MultiplierTable() {
  static const std::vector<TFrequencyCode> table = BuildMultiplierTable();
  return table;
}

}  // namespace orbel::synt2694
