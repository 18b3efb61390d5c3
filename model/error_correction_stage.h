#pragma once
// Error correction, the first stage of a point: the column of the source port that just
// arrived, corrected by the method code (CalMethod) of each pair's resampled table; the
// factory system correction where no table applies. Holds what each change decides once:
// which pairs belong to a complete, usable two-port set. The tables stay in the range's slots.
#include "foundation/complex.h"

namespace orbel {

class TCorrRange;
class TScanRange;

class ErrorCorrectionStage {
public:
  void Prepare(const TScanRange& range);

  // The Parts' ApplyErrorCorrection, ApplyFullTwoPortCorrection and ApplyNPortCorrection.
  void CorrectColumn(TScanRange& range, int s, int i, Complex (&block)[2][2]) const;
  void CorrectFullTwoPort(TScanRange& range, int a, int b, int i, Complex (&block)[2][2]) const;
  void CorrectNPort(TScanRange& range, const int* ports, int n, int i, Complex (&block)[2][2]) const;

  // A full two-port table applies only when all four tables of its pair are installed,
  // usable and of that method.
  static bool IsFullTwoPortSetUsable(const TScanRange& range, const TCorrRange& k);

private:
  bool fullSet_[2][2] = {};
};

}  // namespace orbel
