/*
 * Runs the fixture steps on a point's 2x2 block: each copies the block into a matrix, passes it to
 * the network math and stores the result back. Prepare caches the settings these steps read, so it
 * must run before them and after each settings change.
 */
#include "model/fixture_simulator_stage.h"

#include "model/scan_range.h"

namespace orbel {

namespace {
// The work block as the stages see it: the columns of ports the plan does not use are zero.
Mat2 WorkBlock(const TScanRange& range, const Complex (&block)[2][2]) {
  Mat2 s;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) s.m[r][c] = range.Paths().portUsed[c] ? block[r][c] : Complex{};
  return s;
}

void Store(Complex (&block)[2][2], const Mat2& out) {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) block[r][c] = out.m[r][c];
}
}  // namespace

void FixtureSimulatorStage::Prepare(const TScanRange& range) {
  double zr[2];
  for (int q = 0; q < 2; ++q) {
    dmbOn_[q] = range.IsDmbActiveOnPort(q);
    embOn_[q] = range.IsEmbActiveOnPort(q);
    zOn_[q] = range.IsZConvActiveOnPort(q);
    refZ_[q] = range.GetPortRefImpedance(q);
    zr[q] = GetSystemZ0(q);
  }
  powerWaves_ = range.RenormalizationTheory == kRenormPowerWaves;
  matrixType_ = range.MatrixConvType;
  // Needs the impedances and switches of both ports, so it follows the loop.
  renorm_ = MakeRenormFactors(zr, range.ZConvValue, zOn_, powerWaves_);
}

void FixtureSimulatorStage::Cascade(TScanRange& range, int i, bool deembed, Complex (&block)[2][2]) const {
  FixtureCascade c;
  for (int q = 0; q < 2; ++q) {
    // A port whose step is off is left out and keeps the default entry of c.
    if (!(deembed ? dmbOn_[q] : embOn_[q])) continue;
    const TFixtRange* net = deembed ? range.GetDmbRange(q) : range.GetEmbRange(q);
    // An active port must have its network ready with one cascade per scan point.
    SetFixtureCascade(c, q, net->Cascades[static_cast<size_t>(i)]);
  }
  const Mat2 s = WorkBlock(range, block);
  Store(block, deembed ? orbel::Deembed(s, c) : orbel::Embed(s, c));
}

void FixtureSimulatorStage::ConvertImpedance(const TScanRange& range, Complex (&block)[2][2]) const {
  Store(block, Renormalize(WorkBlock(range, block), renorm_));
}

void FixtureSimulatorStage::ConvertMatrix(Complex (&block)[2][2]) const {
  Mat2 s;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) s.m[r][c] = block[r][c];
  // The qualifier selects the free function; the member of the same name would hide it.
  Store(block, orbel::ConvertMatrix(s, refZ_, powerWaves_, matrixType_));
}

}  // namespace orbel
