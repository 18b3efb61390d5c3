#include "calsolve/remote/error_term_access.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/apply/apply_user_coefficients.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"

#include <utility>

namespace orbel {

namespace {

bool IsReflectionTerm(ErrorTermName name) {
  return name == ErrorTermName::ER || name == ErrorTermName::ED || name == ErrorTermName::ES;
}

// Ports 0-based once both are ports.
struct TermPorts {
  int receive;
  int source;
};

TermPorts CheckedTermPorts(int receivePort, int sourcePort) { return {RemotePort(receivePort), RemotePort(sourcePort)}; }

void CheckPortRule(ErrorTermName name, TermPorts ports) {
  if (IsReflectionTerm(name) != (ports.receive == ports.source)) throw ParameterError();
}

DataVector& UserVector(TCalData& data, ErrorTermName name, TermPorts p) {
  switch (name) {
    case ErrorTermName::ER: return data.GetCoefER(p.source);
    case ErrorTermName::ED: return data.GetCoefED(p.source);
    case ErrorTermName::ES: return data.GetCoefES(p.source);
    case ErrorTermName::ET: return data.GetCoefET(p.receive, p.source);
    case ErrorTermName::EX: return data.GetCoefEX(p.receive, p.source);
    case ErrorTermName::EL: break;
  }
  return data.GetCoefEL(p.receive, p.source);
}

// Tracking is term 1, directivity or isolation term 2, source or load match term 3.
const Complex& TableTerm(const TCorrPoint& point, ErrorTermName name) {
  switch (name) {
    case ErrorTermName::ER:
    case ErrorTermName::ET: return point.Tracking;
    case ErrorTermName::ED:
    case ErrorTermName::EX: return point.Directivity;
    case ErrorTermName::ES:
    case ErrorTermName::EL: break;
  }
  return point.Match;
}

}  // namespace

void SetUserCoefficient(const ChannelViews& views, int channel, ErrorTermName name, int receivePort,
                        int sourcePort, const std::vector<double>& reals) {
  if (reals.size() < 4 || reals.size() % 2 != 0) throw ParameterError();
  const TermPorts ports = CheckedTermPorts(receivePort, sourcePort);
  TCalData& data = GetTCalData(GetChannel(views, channel));
  CheckPortRule(name, ports);
  DataVector values;
  values.reserve(reals.size() / 2);
  for (std::size_t i = 0; i < reals.size(); i += 2) values.push_back({reals[i], reals[i + 1]});
  UserVector(data, name, ports) = std::move(values);
}

std::vector<double> GetAppliedErrorTerm(const ChannelViews& views, int channel, ErrorTermName name,
                                        int receivePort, int sourcePort) {
  const TermPorts ports = CheckedTermPorts(receivePort, sourcePort);
  CheckPortRule(name, ports);
  TScanRange& range = GetScanRange(views, channel);
  const TCorrRange* table = range.Corrections().GetInterpolatedCorrection(ports.receive, ports.source);
  if (!table || table->Points.empty()) throw ExecutionError();
  std::vector<double> reals;
  reals.reserve(2 * table->Points.size());
  for (const TCorrPoint& point : table->Points) {
    const Complex& term = TableTerm(point, name);
    reals.push_back(term.re);
    reals.push_back(term.im);
  }
  return reals;
}

void SaveUserCoefficients(const ChannelViews& views, int channel) {
  TChannel& target = GetChannel(views, channel);
  const TCalData& data = GetTCalData(target);
  ApplyUserCoefficients(target, data.GetCalMethod(), CalMethodPorts(data));
}

}  // namespace orbel
