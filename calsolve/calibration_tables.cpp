#include "calsolve/calibration_tables.h"

#include "foundation/abort.h"

namespace orbel {

namespace {

void RequireSize(const TCorrRange& t, std::size_t terms) {
  if (static_cast<std::size_t>(t.Count()) != terms) throw EAbort("Execution error", 200);
}

}  // namespace

std::unique_ptr<TCorrRange> MakeReflectionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                const std::vector<OnePortErrorTerms>& terms) {
  auto t = std::make_unique<TCorrRange>(type, ports, plan);
  RequireSize(*t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    TCorrPoint& p = t->Points[i];
    p.Tracking = terms[i].er;
    p.Directivity = terms[i].ed;
    p.Match = terms[i].es;
  }
  return t;
}

std::unique_ptr<TCorrRange> MakeTransmissionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                  const std::vector<TransmissionErrorTerms>& terms,
                                                  bool isolation) {
  auto t = std::make_unique<TCorrRange>(type, ports, plan);
  RequireSize(*t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    TCorrPoint& p = t->Points[i];
    p.Tracking = terms[i].et;
    p.Directivity = terms[i].ex;
    p.Match = terms[i].el;
  }
  t->Isol = isolation;
  return t;
}

}  // namespace orbel
