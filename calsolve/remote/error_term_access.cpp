/*
 * Moves error terms between flat lists of reals and the channel: writes go to the user vectors of
 * the calibration store, reads come from the correction table the channel applies. Written terms
 * do not reach that table until the user coefficients are installed, which SaveUserCoefficients
 * does. Names, ports and channel are checked before a write touches the store, in an order the
 * caller's rules select.
 */
#include "calsolve/remote/error_term_access.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/apply/apply_user_coefficients.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"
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

// On the numbers as sent or on the ports: the same equality.
void CheckPortRule(ErrorTermName name, int receive, int source) {
  // Both sides are yes-or-no values: ER with ports 1 and 2 fails, and so does ET with ports 1 and
  // 1.
  if (IsReflectionTerm(name) != (receive == source)) throw ParameterError();
}

DataVector& UserVector(TCalData& data, ErrorTermName name, TermPorts p) {
  switch (name) {
    // ER, ED and ES belong to one port; CheckPortRule has already made source and receive equal,
    // so either would do.
    case ErrorTermName::ER: return data.GetCoefER(p.source);
    case ErrorTermName::ED: return data.GetCoefED(p.source);
    case ErrorTermName::ES: return data.GetCoefES(p.source);
    case ErrorTermName::ET: return data.GetCoefET(p.receive, p.source);
    case ErrorTermName::EX: return data.GetCoefEX(p.receive, p.source);
    // EL leaves the switch so that the function ends in a return on every path.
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

ErrorTermName ErrorTermNameOf(std::string_view text) {
  static constexpr std::pair<std::string_view, ErrorTermName> kNames[] = {
      {"ER", ErrorTermName::ER}, {"ED", ErrorTermName::ED}, {"ES", ErrorTermName::ES},
      {"ET", ErrorTermName::ET}, {"EX", ErrorTermName::EX}, {"EL", ErrorTermName::EL}};
  for (const auto& [name, term] : kNames)
    if (SameTextAscii(text, name)) return term;
  throw ParameterError();
}

void SetUserCoefficient(const ChannelViews& views, int channel, ErrorTermName name, int receivePort,
                        int sourcePort, const std::vector<double>& reals, const ErrorTermRules& rules) {
  if (rules.pairedReals && (reals.size() < 4 || reals.size() % 2 != 0)) throw ParameterError();
  TermPorts ports{};
  if (rules.portsFirst) ports = CheckedTermPorts(receivePort, sourcePort);
  TCalData& data = GetTCalData(GetChannel(views, channel));
  // The rule works on the numbers as sent because ports may not be converted yet; comparing the
  // still zeroed ports would make every pair look equal.
  CheckPortRule(name, receivePort, sourcePort);
  if (!rules.portsFirst) ports = CheckedTermPorts(receivePort, sourcePort);
  DataVector values;
  values.reserve(reals.size() / 2);
  // The bound i + 1 keeps the read inside the list: five reals give two pairs and the fifth is
  // dropped, and no reals give an empty vector.
  for (std::size_t i = 0; i + 1 < reals.size(); i += 2) values.push_back({reals[i], reals[i + 1]});
  // Replaces the whole vector after the last check, so a refusal leaves the old term intact.
  UserVector(data, name, ports) = std::move(values);
}

std::vector<double> GetAppliedErrorTerm(const ChannelViews& views, int channel, ErrorTermName name,
                                        int receivePort, int sourcePort, const ErrorTermRules& rules) {
  TermPorts ports{};
  if (rules.portsFirst) ports = CheckedTermPorts(receivePort, sourcePort);
  CheckPortRule(name, receivePort, sourcePort);
  TScanRange& range = GetScanRange(views, channel);
  if (!rules.portsFirst) ports = CheckedTermPorts(receivePort, sourcePort);
  const TCorrRange* table = range.Corrections().GetInterpolatedCorrection(ports.receive, ports.source);
  std::vector<double> reals;
  if (!table || table->Points.empty()) {
    if (rules.emptyWithoutTable) return reals;
    throw ExecutionError();
  }
  // Each point adds two reals, so 201 points give 402.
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
  // Method and ports are read from the same store, so the two agree.
  ApplyUserCoefficients(target, data.GetCalMethod(), CalMethodPorts(data));
}

}  // namespace orbel
