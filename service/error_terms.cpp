#include "service/error_terms.h"

#include <cstddef>

#include "foundation/errors.h"
#include "model/stimulus_range.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"

namespace orbel {
namespace {

Complex TermOf(const TCorrPoint& p, ErrorTerm term) {
  switch (term) {
    case ErrorTerm::Tracking: return p.Tracking;
    case ErrorTerm::Directivity: return p.Directivity;
    case ErrorTerm::Match: return p.Match;
  }
  return {};
}

}  // namespace

ErrorTermCurve ErrorTermOf(TScanRange& range, ErrorTerm term, int receiverPort, int sourcePort) {
  const int r = receiverPort - 1, s = sourcePort - 1;
  if (r < 0 || r > 1 || s < 0 || s > 1) throw InvalidPortIndex();
  const std::size_t n = static_cast<std::size_t>(range.Plan().Count());
  ErrorTermCurve curve{std::vector<double>(n), std::vector<Complex>(n)};
  const TCorrRange* table = range.Corrections().GetInterpolatedCorrection(r, s);
  for (std::size_t i = 0; i < n; ++i) {
    curve.frequencies[i] = range.Plan().GetPointFrequency(static_cast<int>(i));
    if (table && i < table->Points.size()) curve.values[i] = TermOf(table->Points[i], term);
  }
  return curve;
}

}  // namespace orbel
