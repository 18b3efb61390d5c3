#include "vovizor/remote/remote_result.h"

#include <algorithm>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/apply/calibration_inputs.h"
#include "foundation/numerics/root_choice.h"
#include "model/channel/channel.h"

namespace orbel {

RemoteResult RemoteResultFromTerms(const std::vector<double>& frequencies,
                                   const std::vector<OnePortErrorTerms>& terms) {
  RemoteResult r;
  const std::size_t n = std::min(frequencies.size(), terms.size());
  r.frequencies.assign(frequencies.begin(), frequencies.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    r.s11.push_back(terms[i].ed);
    r.s21.push_back(terms[i].er);
    r.s22.push_back(terms[i].es);
  }
  ComplexSqrtWithRootChoice(r.s21, r.frequencies, false, 0, 0);
  r.s12 = r.s21;
  return r;
}

std::string ComputeRemoteResult(const CalibrationRecord& record, TChannel& channel, int port, RemoteResult& result) {
  std::vector<OnePortErrorTerms> terms;
  std::string message;
  try {
    message = SolveOnePortCalibration(record, channel, port, terms);
  } catch (...) {
    GetTCalData(channel).ClearOnePortData(port);
    throw;
  }
  GetTCalData(channel).ClearOnePortData(port);
  if (!message.empty()) return message;
  result = RemoteResultFromTerms(SweepFrequencies(*channel.ScanRange), terms);
  return {};
}

}  // namespace orbel
