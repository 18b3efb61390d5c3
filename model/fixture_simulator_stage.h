#pragma once
// The fixture simulator, the stages after port extension: de-embedding, port impedance
// conversion, embedding and matrix conversion on a point's work block (its WorkData, which the
// pipeline hands each stage in turn), once every source port a stage needs has arrived. Holds the per-change constants of the stages, so that
// arrival does no set-up work per point; the settings and networks stay with the range.
#include "foundation/numerics/complex.h"
#include "model/network_math.h"

namespace orbel {

class TScanRange;

class FixtureSimulatorStage {
public:
  // The stage of `range`, which holds it for its whole life.
  explicit FixtureSimulatorStage(TScanRange& range) : range_(range) {}
  FixtureSimulatorStage(const FixtureSimulatorStage&) = delete;
  FixtureSimulatorStage& operator=(const FixtureSimulatorStage&) = delete;

  // Takes the constants from the range's settings after every change.
  void Prepare();

  // Each replaces the work block of point i with its result.
  void Deembed(int i, Complex (&block)[2][2]) const;
  // De-embedding and the impedance conversion after it, in one step where that stays within
  // a few units in the last place of the two (RenormFactors::cascadeSharp).
  void DeembedConverted(int i, Complex (&block)[2][2]) const;
  void Embed(int i, Complex (&block)[2][2]) const;
  void ConvertImpedance(Complex (&block)[2][2]) const;
  void ConvertMatrix(Complex (&block)[2][2]) const;

private:
  // Point i's cascade of each port's de-embedding (or embedding) network.
  void Cascades(int i, bool deembed, const PortCascade* (&k)[2]) const;

  TScanRange& range_;
  bool dmbOn_[2] = {}, embOn_[2] = {}, zOn_[2] = {};
  RenormFactors renorm_;
  Complex refZ_[2] = {{50, 0}, {50, 0}};
  bool powerWaves_ = false;
  unsigned matrixType_ = 0;
};

}  // namespace orbel
