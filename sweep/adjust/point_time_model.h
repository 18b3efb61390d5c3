#pragma once
// Predicted time per measured point, from the factory point times built into the program
// ("CWTimeData" for fixed-frequency sweeps, "TypTimeData" for swept ranges), one section
// per analyzer time class named by the model row's time id.
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TPointTimeModule {
public:
  struct TRow {
    double Bandwidth = 1;  // Hz
    double Time = 1;       // s per point
  };

  // Reads both tables in place from the resources; a missing resource, section or key
  // leaves the table at the single row (1 Hz, 1 s).
  explicit TPointTimeModule(std::string_view timeId);

  // Seconds per point of a CW sweep with the point delay (s) and IF bandwidth (Hz).
  double CwPointTime(double delay, double ifbw) const;
  // Seconds per point of a swept range; the frequency step takes no part.
  double TypicalPointTime(double frequencyStep, double ifbw) const;

  std::vector<TRow> CwTable;
  std::vector<TRow> TypTable;
  double PointTimeLimit = 0;
};

// The key of an IF bandwidth in the point-time sections: "ifbw_1.5_kHz".
std::string PointTimeKey(double ifbw);

}  // namespace orbel
