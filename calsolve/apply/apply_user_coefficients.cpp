/*
 * Copies the coefficient vectors out of the channel's data store, has them arranged into one plain
 * table per receiver and source, and converts those into correction tables for the scan range. The
 * correction tables are all built before the update bracket opens, so inside it they are only
 * moved into place. The stored coefficients are cleared last, once the bracket has closed.
 */
#include "calsolve/apply/apply_user_coefficients.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/apply/user_coefficients.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"

#include <memory>

namespace orbel {

void ApplyUserCoefficients(TChannel& channel, CalMethod method, const std::vector<int>& ports) {
  TScanRange& range = *channel.ScanRange;
  TCalData& data = GetTCalData(channel);
  UserCoefficients c;
  for (std::size_t p = 0; p < 2; ++p) {
    c.es[p] = data.Vectors().At(PortKey(CalVector::CoefES, static_cast<int>(p)));
    c.er[p] = data.Vectors().At(PortKey(CalVector::CoefER, static_cast<int>(p)));
    c.ed[p] = data.Vectors().At(PortKey(CalVector::CoefED, static_cast<int>(p)));
    for (std::size_t q = 0; q < 2; ++q) {
      c.et[p][q] = data.Vectors().At(PairKey(CalVector::CoefET, static_cast<int>(p), static_cast<int>(q)));
      c.el[p][q] = data.Vectors().At(PairKey(CalVector::CoefEL, static_cast<int>(p), static_cast<int>(q)));
      c.ex[p][q] = data.Vectors().At(PairKey(CalVector::CoefEX, static_cast<int>(p), static_cast<int>(q)));
    }
  }
  const std::vector<CoefficientTable> tables =
      BuildCoefficientTables(method, ports, static_cast<std::size_t>(range.Plan().Count()), c);
  // Returning here also skips the clearing, so the stored coefficients remain.
  if (tables.empty()) return;

  // A missing port is padded with 0: the list {1} gives {1, 0}.
  const int calPorts[2] = {ports.size() > 0 ? ports[0] : 0, ports.size() > 1 ? ports[1] : 0};
  std::vector<std::unique_ptr<TCorrRange>> made;
  for (const CoefficientTable& t : tables) {
    auto table = std::make_unique<TCorrRange>(static_cast<int>(method), calPorts, range.Plan());
    for (std::size_t i = 0; i < t.points.size(); ++i) {
      TCorrPoint& p = table->Points[i];
      p.Tracking = t.points[i].term1;
      p.Directivity = t.points[i].term2;
      p.Match = t.points[i].term3;
    }
    table->Isol = t.isolation;
    table->CalTypeEx = "COPY";
    made.push_back(std::move(table));
  }
  // EndUpdate runs on both paths. An exception from SetCorrection therefore cannot leave the plan
  // inside an open update, and it skips the clearing.
  range.Plan().BeginUpdate();
  try {
    for (std::size_t k = 0; k < tables.size(); ++k)
      range.Corrections().SetCorrection(tables[k].receiver, tables[k].source, std::move(made[k]));
  } catch (...) {
    range.Plan().EndUpdate();
    throw;
  }
  range.Plan().EndUpdate();
  data.ClearUserCoefficients();
}

}  // namespace orbel
