/*
 * Moves a port's calibration to the far end of an adapter. CorrectStandard takes the installed
 * terms out of the measured standards, AdapterFromOnePortTerms splits the one-port solution of
 * those into the adapter's reflections and transmission, and RemoveAdapterTerms folds them into
 * the port's own and partner tables.
 */
#include "calsolve/solvers/adapter_removal.h"

#include "calsolve/solve_values.h"
#include "foundation/errors.h"
#include "foundation/numerics/root_choice.h"

namespace orbel {

namespace {
using solve_values::kOne;

void RequireTable(std::size_t have, std::size_t points) {
  if (have != points) throw BareExecutionError();
}
}  // namespace

MeasuredStandard CorrectStandard(const MeasuredStandard& s, const std::vector<OnePortErrorTerms>& own) {
  RequirePoints(s.measured.size(), own.size(), NoCalibrationMeasurementData);
  MeasuredStandard c = s;
  for (std::size_t i = 0; i < own.size(); ++i)
    c.measured[i] = BilinearCorrect(s.measured[i], own[i].ed, own[i].er, own[i].es);
  return c;
}

AdapterTerms AdapterFromOnePortTerms(const std::vector<OnePortErrorTerms>& adapter,
                                     const std::vector<double>& frequencies,
                                     const ThruRootChoice& root) {
  RequirePoints(adapter.size(), frequencies.size(), NoCalibrationMeasurementData);
  AdapterTerms a;
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    a.a11.push_back(adapter[i].ed);
    a.t.push_back(adapter[i].er);
    a.a22.push_back(adapter[i].es);
  }
  // Until here t holds the product of both transmissions. The root is taken over the complete
  // list, after the loop, because its sign is chosen along frequency.
  ComplexSqrtWithRootChoice(a.t, frequencies, root.waveguide, root.delay, root.cutoff);
  return a;
}

void RemoveAdapterTerms(std::vector<OnePortErrorTerms>& own,
                        const std::vector<AdapterPartnerTables>& partners, bool onePath,
                        const AdapterTerms& adapter) {
  const std::size_t n = own.size();
  for (std::size_t have : {adapter.a11.size(), adapter.t.size(), adapter.a22.size()})
    RequireTable(have, n);
  for (const AdapterPartnerTables& p : partners) {
    // A reverse table that is supplied with onePath is optional but still checked and rewritten.
    if (!p.forward || (!onePath && !p.reverse)) throw BareExecutionError();
    RequireTable(p.forward->size(), n);
    if (p.reverse) RequireTable(p.reverse->size(), n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Complex a11 = adapter.a11[i], t = adapter.t[i], a22 = adapter.a22[i];
    const Complex t2 = t * t;
    OnePortErrorTerms& e = own[i];
    // Formed from the old source match, before the own terms change, since the forward tables need
    // it too. For a reflectionless adapter with t = 0.5 it is 1, so et halves and er and es fall
    // to a quarter.
    const Complex lossOwn = kOne - e.es * a11;
    for (const AdapterPartnerTables& p : partners) {
      if (p.reverse) {
        TransmissionErrorTerms& r = (*p.reverse)[i];
        // Must be taken before r.el is overwritten, because both updates use the old load match.
        const Complex loss = kOne - r.el * a11;
        r.et = r.et * t / loss;
        r.el = a22 + r.el * t2 / loss;
      }
      (*p.forward)[i].et = (*p.forward)[i].et * t / lossOwn;
    }
    const OnePortErrorTerms before = e;
    e.ed = before.ed + before.er * a11 / lossOwn;
    e.er = before.er * t2 / (lossOwn * lossOwn);
    e.es = a22 + before.es * t2 / lossOwn;
  }
}

}  // namespace orbel
