/*
 * Answers two look-ups by frequency from tables held in memory: an IF code, expanded from stored
 * runs, and a reference entry, computed bin by bin and then overwritten in two short measured
 * stretches. Both tables share one layout and one index rule, TSpurTable::At. Each is built by the
 * first call that needs it and is only read afterwards.
 */
#include "sweep/synth/pxi_spur_tables.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/pxi_synth_constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace orbel {

namespace {

// Both counts include the two ends, hence the extra one: 20 MHz / 1 kHz + 1 and 9 GHz / 50 kHz +
// 1.
constexpr std::size_t kFineCount = 20001;    // 0 .. 20 MHz in 1 kHz bins
constexpr std::size_t kCoarseCount = 180001; // 0 .. 9 GHz in 50 kHz bins
constexpr double kFineLimit = 20e6;

struct TRun {
  std::uint16_t Length;
  std::uint8_t Code;
};

// The IF codes of the 1 kHz part as runs from 0 kHz upwards (20001 bins).
constexpr TRun kIfCodeRuns[] = {
    {288, 0}, {3, 1}, {8, 0}, {5, 2}, {2, 1}, {9, 0}, {6, 2}, {11, 0}, {1, 1}, {7, 2}, {10, 0},
    {5, 1}, {7, 2}, {9, 0}, {9, 1}, {6, 2}, {12, 0}, {7, 1}, {3, 2}, {3, 1}, {2, 2}, {16, 0},
    {9, 1}, {4, 2}, {3, 0}, {2, 2}, {2, 1}, {15, 0}, {13, 2}, {5, 0}, {4, 2}, {5, 0}, {13, 1},
    {3, 0}, {9, 2}, {9, 0}, {2, 1}, {9, 0}, {2, 2}, {18, 1}, {16, 0}, {6, 2}, {10, 0}, {2, 1},
    {8, 2}, {20, 1}, {14, 0}, {10, 2}, {12, 0}, {3, 2}, {3, 1}, {9, 2}, {22, 1}, {5, 0}, {3, 1},
    {10, 0}, {10, 2}, {5, 0}, {2, 2}, {12, 0}, {13, 2}, {9, 1}, {4, 2}, {11, 1}, {23, 0}, {19, 1},
    {9, 2}, {13, 0}, {39, 2}, {2, 1}, {10, 2}, {1, 1}, {12, 0}, {6, 1}, {19, 0}, {17, 1}, {5, 0},
    {14, 2}, {14, 0}, {57, 2}, {17, 0}, {8, 2}, {11, 1}, {18, 0}, {22, 1}, {30, 0}, {15, 2},
    {9, 1}, {7, 0}, {6, 2}, {9, 1}, {18, 2}, {27, 1}, {11, 2}, {10, 0}, {17, 2}, {17, 0}, {11, 2},
    {19, 0}, {5, 1}, {12, 2}, {37, 1}, {20, 0}, {17, 1}, {17, 0}, {20, 2}, {21, 0}, {24, 2},
    {25, 1}, {23, 2}, {19, 1}, {52, 0}, {3, 1}, {5, 2}, {11, 0}, {23, 2}, {25, 0}, {84, 2},
    {47, 0}, {33, 1}, {14, 0}, {11, 1}, {19, 0}, {8, 1}, {8, 0}, {19, 2}, {56, 1}, {91, 2}, {7, 1},
    {3, 0}, {8, 1}, {17, 2}, {5, 1}, {15, 2}, {13, 1}, {10, 2}, {50, 0}, {10, 1}, {22, 0}, {5, 1},
    {23, 0}, {30, 2}, {28, 0}, {9, 2}, {15, 1}, {41, 0}, {50, 2}, {17, 1}, {29, 2}, {42, 0},
    {9, 2}, {6, 0}, {11, 2}, {13, 0}, {39, 2}, {46, 0}, {10, 1}, {1, 2}, {2, 1}, {10, 2}, {72, 0},
    {46, 1}, {49, 0}, {34, 1}, {13, 2}, {19, 1}, {27, 0}, {37, 1}, {10, 2}, {13, 1}, {126, 2},
    {13, 1}, {13, 0}, {34, 1}, {43, 2}, {12, 1}, {21, 0}, {47, 1}, {61, 0}, {17, 2}, {1, 0},
    {113, 2}, {3, 0}, {20, 2}, {20, 1}, {12, 2}, {2, 0}, {1, 2}, {25, 0}, {117, 1}, {51, 0},
    {44, 1}, {9, 2}, {12, 0}, {55, 2}, {18, 1}, {54, 2}, {34, 1}, {2, 2}, {21, 1}, {27, 2}, {3, 1},
    {91, 2}, {29, 1}, {51, 0}, {14, 2}, {9, 1}, {52, 2}, {39, 0}, {33, 2}, {162, 0}, {74, 2},
    {63, 0}, {41, 1}, {10, 2}, {9, 0}, {14, 2}, {106, 0}, {98, 2}, {152, 0}, {57, 2}, {350, 0},
    {93, 1}, {94, 0}, {272, 1}, {34, 2}, {360, 1}, {79, 2}, {51, 1}, {41, 0}, {191, 1}, {40, 0},
    {141, 2}, {27, 0}, {31, 1}, {6, 0}, {61, 1}, {13, 2}, {61, 1}, {16, 2}, {73, 0}, {72, 1},
    {29, 2}, {54, 1}, {60, 0}, {86, 1}, {3, 0}, {229, 2}, {57, 0}, {3, 1}, {21, 0}, {92, 2},
    {18, 1}, {37, 0}, {7, 1}, {8, 0}, {30, 1}, {39, 2}, {76, 1}, {28, 2}, {47, 1}, {21, 2},
    {275, 0}, {73, 2}, {84, 0}, {51, 2}, {116, 0}, {17, 2}, {42, 1}, {47, 0}, {53, 2}, {8, 1},
    {193, 2}, {21, 1}, {45, 0}, {63, 1}, {10, 0}, {74, 1}, {15, 2}, {271, 0}, {78, 2}, {4, 1},
    {316, 0}, {102, 2}, {431, 0}, {51, 1}, {35, 2}, {291, 0}, {186, 1}, {187, 0}, {306, 1},
    {71, 0}, {119, 1}, {147, 2}, {538, 1}, {45, 0}, {90, 1}, {160, 2}, {118, 1}, {77, 0}, {329, 1},
    {126, 0}, {26, 1}, {179, 2}, {56, 1}, {19, 2}, {174, 0}, {177, 1}, {131, 2}, {152, 0},
    {102, 1}, {66, 2}, {505, 0}, {161, 2}, {600, 0}, {119, 2}, {430, 1}, {244, 0}, {106, 1},
    {264, 0}, {236, 1}, {149, 0}, {421, 1}, {61, 2}, {706, 1}, {70, 0}, {322, 1}, {152, 0},
    {236, 1}, {254, 0}, {16, 1}, {100, 2}, {334, 0},
};

struct TSpurTable {
  // Both parts are indexed from 0 Hz, so look-ups enter Coarse at entry 400, which is 20 MHz.
  std::vector<std::uint8_t> Fine, Coarse;
  std::uint8_t At(double f) const {
    if (f < kFineLimit) {
      // Truncation gives a bin the frequencies from its own up to the next: 289.5 kHz reads entry
      // 289. Negative input reads entry 0.
      const auto i = std::clamp<std::int64_t>(TruncSaturated<std::int64_t>(f / 1000), 0, kFineCount - 1);
      return Fine[static_cast<std::size_t>(i)];
    }
    const auto i = std::clamp<std::int64_t>(TruncSaturated<std::int64_t>(f / 50000), 0, kCoarseCount - 1);
    return Coarse[static_cast<std::size_t>(i)];
  }
};

// The runs are laid end to end: 288 bins of code 0 fill 0 to 287 kHz, the next three hold code 1,
// so 289 kHz reads 1.
TSpurTable BuildIfCodeTable() {
  TSpurTable t;
  t.Fine.reserve(kFineCount);
  for (const TRun& run : kIfCodeRuns) t.Fine.insert(t.Fine.end(), run.Length, run.Code);
  // Holds the size at kFineCount whatever the runs add up to, since At clamps to that count and
  // not to the vector's size.
  t.Fine.resize(kFineCount, 0);
  t.Coarse.assign(kCoarseCount, 0);
  // Entry 501 starts at 25.05 MHz, so 25.1 MHz itself is already back at code 0.
  for (std::size_t i = 466; i <= 501; ++i) t.Coarse[i] = 2;  // 23.3 .. 25.1 MHz
  return t;
}

// Our reference choice: the entry 1..5 whose fractional division ratio lies farthest from an
// integer (integer-boundary spurs fall farthest from the carrier), ties to the lower entry.
std::uint8_t QuietestReference(double f) {
  const int band = pxi::BandOfFrequency(f);
  double r = pxi::SynthesizerFrequency(f, band);
  // Below about 289 kHz even 64 x 192 does not reach the lowest VCO frequency; entry 0 then leaves
  // r undivided.
  r *= pxi::kDivider[static_cast<std::size_t>(pxi::DividerEntryFor(r))];
  std::uint8_t best = 1;
  double bestDistance = -1;
  // Starts at 1 because entry 0 repeats the 80 MHz of entry 5.
  for (std::uint8_t e = 1; e <= 5; ++e) {
    const double ref = pxi::kReference[e];
    const double n = r / ref * 0.5;
    const double frac = n - std::floor(n);
    // Scaled by 2 x ref, the distance is in Hz, so references of different size compare fairly. At
    // 1 GHz r is 4 GHz and entries 1 to 5 give about 61.5, 90.2, 17.8, 74.7 and 0 MHz: entry 2
    // wins.
    const double distance = std::min(frac, 1 - frac) * 2 * ref;
    if (distance > bestDistance) {
      bestDistance = distance;
      best = e;
    }
  }
  return best;
}

TSpurTable BuildReferenceTable() {
  TSpurTable t;
  t.Fine.resize(kFineCount);
  t.Coarse.resize(kCoarseCount);
  // A bin is judged at its lower edge, and its whole width takes that answer.
  for (std::size_t i = 0; i < kFineCount; ++i) t.Fine[i] = QuietestReference(i * 1000.0);
  for (std::size_t i = 0; i < kCoarseCount; ++i) t.Coarse[i] = QuietestReference(i * 50000.0);
  // Entries measured on the instrument, kept as they are.
  constexpr std::array<std::uint8_t, 10> at20M = {1, 1, 4, 3, 5, 1, 1, 2, 2, 1};
  constexpr std::array<std::uint8_t, 13> at5G = {4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  // Has to follow the loops, which would overwrite these. Entry 400 is 20 MHz and 100000 is 5 GHz,
  // so 20.1 MHz reads the third value, 4.
  std::copy(at20M.begin(), at20M.end(), t.Coarse.begin() + 400);
  std::copy(at5G.begin(), at5G.end(), t.Coarse.begin() + 100000);
  return t;
}

const TSpurTable& IfCodeTable() {
  static const TSpurTable table = BuildIfCodeTable();
  return table;
}

// The static is initialised once even if threads race to the first call, which computes some
// 200,000 entries and so takes far longer than later ones.
const TSpurTable& ReferenceTable() {
  static const TSpurTable table = BuildReferenceTable();
  return table;
}

}  // namespace

std::uint8_t PxiIfCode(double f) { return IfCodeTable().At(f); }
std::uint8_t PxiReferenceEntry(double f) { return ReferenceTable().At(f); }

}  // namespace orbel
