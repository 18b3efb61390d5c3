#include "model/stages/fixture_simulator_stage.h"

#include "model/scan_range.h"

namespace orbel {

namespace {
// The work block as the stages see it: the columns of ports the plan does not use are zero.
// Each value is read first and then kept or replaced, so that the block stays in registers.
Mat2 WorkBlock(const TScanRange& range, const Complex (&block)[2][2]) {
  Mat2 s;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      const Complex v = block[r][c];
      s.m[r][c] = range.Paths().portUsed[c] ? v : Complex{};
    }
  return s;
}

void Store(Complex (&block)[2][2], const Mat2& out) {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) block[r][c] = out.m[r][c];
}
}  // namespace

void FixtureSimulatorStage::Prepare() {
  double zr[2];
  for (int q = 0; q < 2; ++q) {
    dmbOn_[q] = range_.IsDmbActiveOnPort(q);
    embOn_[q] = range_.IsEmbActiveOnPort(q);
    zOn_[q] = range_.IsZConvActiveOnPort(q);
    refZ_[q] = range_.GetPortRefImpedance(q);
    zr[q] = GetSystemZ0(q);
  }
  powerWaves_ = range_.Fixture().RenormalizationTheory == kRenormPowerWaves;
  matrixType_ = range_.Fixture().MatrixConvType;
  renorm_ = MakeRenormFactors(zr, range_.Fixture().ZConvValue, zOn_, powerWaves_);
}

// Always inlined into each stage: as a call it cost about as much as the lookups.
[[gnu::always_inline]] inline void FixtureSimulatorStage::Cascades(int i, bool deembed,
                                                                 const PortCascade* (&k)[2]) const {
  // Each port's cascade straight from its table; a port without a network passes through.
  static constexpr PortCascade kThrough{};
  for (int q = 0; q < 2; ++q) {
    k[q] = &kThrough;
    if (!(deembed ? dmbOn_[q] : embOn_[q])) continue;
    const TFixtRange* net = deembed ? range_.GetDmbRange(q) : range_.GetEmbRange(q);
    k[q] = &net->Cascades[static_cast<size_t>(i)];
  }
}

void FixtureSimulatorStage::Deembed(int i, Complex (&block)[2][2]) const {
  const PortCascade* k[2];
  Cascades(i, true, k);
  Store(block, orbel::Deembed(WorkBlock(range_, block), *k[0], *k[1]));
}

void FixtureSimulatorStage::DeembedConverted(int i, Complex (&block)[2][2]) const {
  if (!renorm_.cascadeSharp) {
    Deembed(i, block);
    ConvertImpedance(block);
    return;
  }
  const PortCascade* k[2];
  Cascades(i, true, k);
  // Each converted port's network followed by its renormalising one: a single de-embedding
  // instead of a second inverse and product for the conversion.
  PortCascade joined[2];
  for (int q = 0; q < 2; ++q) {
    if (!zOn_[q]) continue;
    joined[q] = dmbOn_[q] ? CascadeProduct(*k[q], renorm_.cascade[q]) : renorm_.cascade[q];
    k[q] = &joined[q];
  }
  Store(block, orbel::Deembed(WorkBlock(range_, block), *k[0], *k[1]));
}

void FixtureSimulatorStage::Embed(int i, Complex (&block)[2][2]) const {
  const PortCascade* k[2];
  Cascades(i, false, k);
  Store(block, orbel::Embed(WorkBlock(range_, block), *k[0], *k[1]));
}

void FixtureSimulatorStage::ConvertImpedance(Complex (&block)[2][2]) const {
  Store(block, Renormalize(WorkBlock(range_, block), renorm_));
}

void FixtureSimulatorStage::ConvertMatrix(Complex (&block)[2][2]) const {
  Mat2 s;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) s.m[r][c] = block[r][c];
  Store(block, orbel::ConvertMatrix(s, refZ_, powerWaves_, matrixType_));
}

}  // namespace orbel
