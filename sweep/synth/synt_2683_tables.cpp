#include "sweep/synth/synt_2683_tables.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kHighestDds = 107.75 * kMHz;

// The first row of each factor 23..46.
constexpr std::array<double, 24> kFirstRowOfFactor = {
    2.4,       2.4781277, 2.581383,  2.6846384, 2.787913,  2.891149,  2.9944043, 3.0976596,
    3.2012079, 3.304202,  3.4074256, 3.5110647, 3.56,      3.7171916, 3.8235565, 3.9241442,
    4.0269575, 4.1302128, 4.2335724, 4.3367235, 4.4399788, 4.5432615, 4.6493695, 4.7497448};
constexpr double kLastRow = 4.798021 * kGHz;  // factor 45 again
constexpr std::size_t kRows = 883;

// Ours: after the first row of a factor the choice alternates with the factor below in a
// few narrow steps (spur avoidance) before it settles. Each boundary region holds `pairs`
// alternations (factor below, then this factor) spread evenly over the first 90 % of the
// span that keeps the lower factor's DDS output within its limit. Boundary 25 starts with
// the two rows the hardware documentation quotes.
std::vector<TFrequencyCode> BuildFactorTable() {
  std::vector<TFrequencyCode> rows;
  rows.reserve(kRows);
  const std::size_t boundaries = kFirstRowOfFactor.size() - 1;  // factors 24..46
  const std::size_t alternations = (kRows - kFirstRowOfFactor.size() - 1) / 2;
  rows.push_back({kFirstRowOfFactor[0] * kGHz, 23});
  for (std::size_t i = 1; i <= boundaries; ++i) {
    const double factor = 23.0 + static_cast<double>(i);
    const double start = kFirstRowOfFactor[i] * kGHz;
    const double next = i + 1 < kFirstRowOfFactor.size() ? kFirstRowOfFactor[i + 1] * kGHz : kLastRow;
    const double limit = std::min(kHighestDds * (factor - 1), next);
    std::size_t pairs = alternations / boundaries + (i <= alternations % boundaries ? 1 : 0);
    rows.push_back({start, factor});
    double from = start;
    if (factor == 25) {
      rows.push_back({2.5823085 * kGHz, 24});
      rows.push_back({2.5836502 * kGHz, 25});
      from = 2.5836502 * kGHz;
      --pairs;
    }
    const double step = 0.9 * (limit - from) / static_cast<double>(2 * pairs + 1);
    for (std::size_t j = 0; j < 2 * pairs; ++j)
      rows.push_back({from + step * static_cast<double>(j + 1), j % 2 == 0 ? factor - 1 : factor});
  }
  rows.push_back({kLastRow, 45});
  return rows;
}

// The gain every 100 MHz from 2.4 to 4.8 GHz; ours in between: linear, with the peak of
// 189.96 at 3.18 GHz and 50.609 at 4.81 GHz.
constexpr std::array<double, 25> kGainEvery100MHz = {
    132,     126.552, 142.293, 148.852, 160.582, 175.58,  183.239, 188.299, 188.882,
    185.025, 176.212, 167.02,  158.472, 149.661, 137.661, 126.029, 128.675, 116.62,
    102.99,  87.026,  77.058,  74.285,  68.371,  59.675,  50.84};

std::vector<TFrequencyCode> BuildGainTable() {
  std::vector<TFrequencyCode> rows;
  rows.reserve(242);
  for (std::size_t i = 0; i < 242; ++i) {
    const double f = 2.4 * kGHz + 10 * kMHz * static_cast<double>(i);
    double gain = 0;
    if (i == 241) {
      gain = 50.609;
    } else if (i == 78) {
      gain = 189.96;
    } else {
      const std::size_t k = i / 10;
      const double t = static_cast<double>(i % 10) / 10;
      gain = k + 1 < kGainEvery100MHz.size() ? kGainEvery100MHz[k] + t * (kGainEvery100MHz[k + 1] - kGainEvery100MHz[k])
                                             : kGainEvery100MHz[k];
    }
    rows.push_back({f, gain});
  }
  return rows;
}

constexpr std::array<TFrequencyCode, 8> kHDelay = {{{100 * kMHz, 0},
                                                    {200 * kMHz, 1.9e-6},
                                                    {300 * kMHz, 3.9e-6},
                                                    {500 * kMHz, 7.7e-6},
                                                    {1 * kGHz, 17.3e-6},
                                                    {1.4 * kGHz, 25e-6},
                                                    {2 * kGHz, 25e-6},
                                                    {2.4 * kGHz, 25e-6}}};

}  // namespace

std::span<const TFrequencyCode> Synt2683FactorTable() {
  static const std::vector<TFrequencyCode> table = BuildFactorTable();
  return table;
}

std::span<const TFrequencyCode> Synt2683DefaultVcoGainTable() {
  static const std::vector<TFrequencyCode> table = BuildGainTable();
  return table;
}

std::span<const TFrequencyCode> Synt2683HDelayTable() { return kHDelay; }

}  // namespace orbel
