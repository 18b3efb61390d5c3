// One line per target in a benchmark's summary: the median measured, what it is judged against
// (a floor or peer of the same run, or a fixed limit), the machine's load when the line is
// printed, and met or not met. A figure that was not measured (filtered out, failed) is said
// so instead of being judged.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <string>

namespace orbel::bench {

// The system's load over the last minute (what the figures were measured under).
inline double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

inline const char* Verdict(bool met) { return met ? "met" : "not met"; }

// "<what>: median 12.3 ns/pt, floor 4.5 ns/pt, 2.73x, target <= 8x (load 1.2): met".
// A ratio no larger than maxRatio meets it; a figure or peer of 0 or less was not measured.
inline void PrintRatioTarget(const std::string& what, double median, const char* unit, const std::string& peerName,
                             double peer, double maxRatio) {
  if (median <= 0 || peer <= 0) {
    std::printf("target: %s: not measured (load %.1f)\n", what.c_str(), LoadAverage());
    return;
  }
  const double ratio = median / peer;
  std::printf("target: %s: median %.4g %s, %s %.4g %s, %.2fx, target <= %gx (load %.1f): %s\n", what.c_str(), median,
              unit, peerName.c_str(), peer, unit, ratio, maxRatio, LoadAverage(), Verdict(ratio <= maxRatio));
}

// "<what>: median 612 MB/s, direct read 655 MB/s, 0.93x, target >= 0.8x (load 1.2): met", for
// rates (larger is better): a ratio of at least minRatio meets it; a figure or peer of 0 or
// less was not measured.
inline void PrintFloorRatioTarget(const std::string& what, double median, const char* unit,
                                  const std::string& peerName, double peer, double minRatio) {
  if (median <= 0 || peer <= 0) {
    std::printf("target: %s: not measured (load %.1f)\n", what.c_str(), LoadAverage());
    return;
  }
  const double ratio = median / peer;
  std::printf("target: %s: median %.4g %s, %s %.4g %s, %.2fx, target >= %gx (load %.1f): %s\n", what.c_str(), median,
              unit, peerName.c_str(), peer, unit, ratio, minRatio, LoadAverage(), Verdict(ratio >= minRatio));
}

// "<what>: median 0.84 s, target <= 2 s (load 1.2): met". Below the limit meets it when
// strictlyBelow, else up to and including it; a negative figure was not measured.
inline void PrintLimitTarget(const std::string& what, double median, const char* unit, double limit,
                             bool strictlyBelow = false) {
  if (median < 0) {
    std::printf("target: %s: not measured (load %.1f)\n", what.c_str(), LoadAverage());
    return;
  }
  const bool met = strictlyBelow ? median < limit : median <= limit;
  std::printf("target: %s: median %.4g %s, target %s %g %s (load %.1f): %s\n", what.c_str(), median, unit,
              strictlyBelow ? "<" : "<=", limit, unit, LoadAverage(), Verdict(met));
}

}  // namespace orbel::bench
