// The kit's evaluation of its standards for the calibration solvers.
#include "calkit/kits/cal_kit.h"

#include "foundation/errors.h"

namespace orbel {

namespace {
// Rejects a bad index before GetStd sees it. The two model functions go through here, so callers
// that ran one of them first can use GetStd directly.
const TCalStd& CheckedStd(const TCalKit& kit, int index) {
  if (index < 0 || index >= kit.StdCount()) throw ExecutionErrorCapitalised();
  return kit.GetStd(index);
}
}  // namespace

// An empty model means a data-based standard, whose S11 is interpolated from its table instead.
Complex TCalKit::CalcOnePortStdGamma(int port, int index, double frequency) const {
  const std::optional<TOnePortModel> model = OnePortStdModel(port, index);
  return model ? OnePortModelGamma(*model, frequency) : GetStd(index).InterpolateS11(frequency);
}

std::optional<TOnePortModel> TCalKit::OnePortStdModel(int port, int index) const {
  const TCalStd& s = CheckedStd(*this, index);
  switch (s.StdType) {
    case kStdOpen: return s.OnePortModel(port, TOnePortModel::Kind::Open);
    case kStdShort: return s.OnePortModel(port, TOnePortModel::Kind::Short);
    case kStdLoad: return s.OnePortModel(port, TOnePortModel::Kind::Load);
    case kStdDataBased: return std::nullopt;
    // Kinds with no one-port response of their own, such as a thru, get a default-constructed
    // model rather than nullopt, which would send the caller to the data table.
    default: return TOnePortModel{};
  }
}

TStdSParams TCalKit::CalcTwoPortStdSParams(int port1, int port2, double frequency, int index) const {
  if (const std::optional<TThruLineModel> model = ThruStdModel(port1, port2, index)) {
    const TLineSParams line = ThruLineSParams(model->line, model->zr, frequency);
    // The line is symmetric, so S11 also serves as S22 and S21 as S12.
    return {line.S11, line.S21, line.S21, line.S11};
  }
  const TCalStd& s = GetStd(index);
  if (s.StdType == kStdDataBased) return s.InterpolateS(frequency);
  // Any other kind counts as an ideal thru, with no reflection and unit transmission.
  return {{0, 0}, {1, 0}, {1, 0}, {0, 0}};
}

std::optional<TThruLineModel> TCalKit::ThruStdModel(int port1, int port2, int index) const {
  const TCalStd& s = CheckedStd(*this, index);
  // Tested before ThruModel, which raises an error when the port impedances differ.
  if (s.StdType != kStdThru && s.StdType != kStdUnknownThru) return std::nullopt;
  return s.ThruModel(port1, port2);
}

}  // namespace orbel
