#pragma once
// The fixture simulator, the stages after port extension: de-embedding, port impedance
// conversion, embedding and matrix conversion on the point's work block, once every source
// port a stage needs has arrived. Holds the per-change constants of the stages, so that
// arrival does no set-up work per point; the settings and networks stay with the range.
#include "foundation/complex.h"
#include "model/network_math.h"

namespace orbel {

class TScanRange;

class FixtureSimulatorStage {
public:
  // Takes the constants from the range's settings after every change.
  void Prepare(const TScanRange& range);

  void Deembed(TScanRange& range, int i) const { Cascade(range, i, true); }
  void Embed(TScanRange& range, int i) const { Cascade(range, i, false); }
  void ConvertImpedance(TScanRange& range, int i) const;
  void ConvertMatrix(TScanRange& range, int i) const;

private:
  void Cascade(TScanRange& range, int i, bool deembed) const;

  bool dmbOn_[2] = {}, embOn_[2] = {}, zOn_[2] = {};
  RenormFactors renorm_;
  Complex refZ_[2] = {{50, 0}, {50, 0}};
  bool powerWaves_ = false;
  unsigned matrixType_ = 0;
};

}  // namespace orbel
