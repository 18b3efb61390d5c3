#pragma once
// The drift statistics table ("Comp_<first>__<last>.txt"): per series file the worst-case
// deviation on the transmission of an ideal thru between its calibration and a comparison
// calibration, as the maximum over each of eight bands of points, in millidecibels. Lines end
// in CR LF, fields are separated by one TAB.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/system_clock.h"
#include "verify/calver/cal_comparison.h"

namespace orbel {

inline constexpr int kDriftBands = 8;
using DriftBandRow = std::array<double, kDriftBands>;

// The output's name: "Comp_" + the first time's stamp + "__" + the last time's "hhnnss" + ".txt".
std::string DriftStatisticsFileName(const platform::LocalDateTime& first, const platform::LocalDateTime& last);

// Per point the larger transmission bound (dS21, dS12) of an ideal thru (|S21 S12| = 1, no
// reflection) between the file's adapters and the comparison's, 0 where they are equal;
// scratch keeps its blocks.
void ThruDeviations(const AdapterVector& fileA, const AdapterVector& fileB, const AdapterVector& compareA,
                    const AdapterVector& compareB, DifferenceBoundVectors& scratch, std::vector<double>& deviations);

// Band k (1..8) covers points (k-1) N / 8 .. k N / 8 - 1 of N = deviations.size(); its value is
// -20 log10(1 - m) x 1000 for the band's largest deviation m (0 for an empty band), +infinity
// once m reaches 1.
DriftBandRow DriftBandValues(std::span<const double> deviations);

// "Time\tdTinst\tdTacm" and the upper edge of each band: the frequency of point (N-1) k / 8,
// to 4 significant digits with its SI prefix and "Hz".
std::string DriftHeaderLine(std::span<const double> frequencies);
// time "hh:nn:ss", the two temperature differences (6 significant digits), the bands
// (exponent form of 10 digits; "INF" where infinite).
std::string DriftDataLine(const platform::LocalDateTime& time, double dVna, double dAcm, const DriftBandRow& bands);

}  // namespace orbel
