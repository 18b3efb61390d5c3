#pragma once
// One standard class of a channel's calibration data at one port or port pair: eight
// subclasses (each measured with its own kit standard, possibly as sliding-load positions)
// and their per-point merge, where the newest subclass whose standard covers a point supplies
// its value there.
#include "foundation/numerics/complex.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orbel {

class TCalKit;
class TScanRange;

inline constexpr int kCalSubclasses = 8;
inline constexpr int kSlidingPositions = 8;
// A sliding load is fitted once this many positions hold data.
inline constexpr int kMinSlidingPositions = 5;

using DataVector = std::vector<Complex>;

// The IF rules of the vector-mixer calibration ("VMCIFFrequency").
enum MixerIfRule : std::int32_t { kIfRfPlusLo = 0, kIfRfMinusLo = 1, kIfLoMinusRf = 2 };
// The frequency a standard sees under the vector-mixer IF rule; another rule gives f.
double ConvertMixerFrequency(int rule, double lo, double f);

struct TSubclassData {
  std::int32_t StdIndex = -1;
  double StartFrequency = 0, StopFrequency = 0;
  double MinUsedFrequency = 0, MaxUsedFrequency = 0;
  std::int32_t Rank = -1;
  bool Used = false;
  DataVector Data;
  std::array<DataVector, kSlidingPositions> SlidingData;
};

// How a commit sees the sweep's frequencies: plain, or converted by the vector-mixer rule.
struct FrequencyView {
  bool convert = false;
  double lo = 0;
  int rule = 0;
  double operator()(double f) const { return convert ? ConvertMixerFrequency(rule, lo, f) : f; }
};

class TClassData {
public:
  TClassData() { Clear(); }

  // Empties every subclass and both flags; true when anything was set. The merge stays.
  bool Clear();

  // ---- accessors (subclass 0..7, else EAbort "Invalid subclass number" 260)
  double GetStartFrequency(int k) const { return Sub(k).StartFrequency; }
  double GetStopFrequency(int k) const { return Sub(k).StopFrequency; }
  double GetMinUsedFrequency(int k) const { return Sub(k).MinUsedFrequency; }
  double GetMaxUsedFrequency(int k) const { return Sub(k).MaxUsedFrequency; }
  bool IsSubclassUsed(int k) const { return Sub(k).Used; }
  bool IsSubclassDefined(int k) const { return Sub(k).StdIndex >= 0; }
  int GetSlidingCount(int k) const;
  // Subclass or position outside 0..7: "Execution Error" (200).
  bool IsSlidingMeasured(int k, int position) const;
  // Outside the merge: "No Calibration Measurement Data" (223).
  Complex GetMergedValue(int i) const;
  // Outside the merge: "Execution Error" (200).
  int GetPointSubclass(int i) const;
  const TSubclassData& Subclass(int k) const { return Sub(k); }

  // ---- storing one subclass, then committing it. A failed check changes nothing.
  // Per point S[row][column] of the range's points.
  void StoreMeasured(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit, int row,
                     int column);
  // The same, the kit standard's limits seen through the vector-mixer rule.
  void StoreMeasuredConverted(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit, int row,
                              int column, double lo, int rule);
  // Per point T[receiver][source] / R[source][source] of the raw waves.
  void StoreWaveRatio(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit, int receiver,
                      int source);
  // A copy of the vector, which must hold one value per point ("Execution Error" 200).
  void StoreVector(int k, const TScanRange& range, int sliding, const DataVector& data, int stdIndex,
                   const TCalKit& kit);

  bool Complete = false;
  bool Measured = false;
  std::array<TSubclassData, kCalSubclasses> Subclasses;
  DataVector MergedData;
  std::vector<std::int32_t> PointSubclass;

private:
  const TSubclassData& Sub(int k) const;
  void CommitSubclass(int k, DataVector data, const TScanRange& range, FrequencyView view, int sliding, int stdIndex,
                      const TCalKit& kit);
  void Merge(const TScanRange& range, FrequencyView view, const TCalKit& kit);
};

// The centre of the circle through each point's sliding positions (Taubin's fit, Kasa's when
// it fails): the load's reflection with the slide's travel removed. Positions of another
// length than the first give no fit ("Execution Error" 200).
DataVector FitSlidingLoad(const std::array<DataVector, kSlidingPositions>& positions);

// Checks of the store's indexes, raising their EAbort.
void CheckCalPort(int port);          // "Invalid port index" (221)
void CheckCalPair(int r, int s);      // r, then s, then r = s (221)
void CheckCalSubclass(int k);         // "Invalid subclass number" (260)

}  // namespace orbel
