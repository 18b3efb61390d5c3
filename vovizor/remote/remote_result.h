#pragma once
// What the remote measurement gives: the long device's S-parameters from the far-end one-port
// terms measured through it (directivity S11, source match S22, and the square root of the
// reflection tracking for S21 = S12, its sign by the root choice over the frequencies).
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "foundation/numerics/one_port.h"

namespace orbel {

class TChannel;
struct CalibrationRecord;

struct RemoteResult {
  std::vector<double> frequencies;
  std::vector<Complex> s11, s21, s12, s22;
};

// Frequencies and terms of equal length (the shorter bounds both).
RemoteResult RemoteResultFromTerms(const std::vector<double>& frequencies, const std::vector<OnePortErrorTerms>& terms);

// The far-end one-port calibration of the channel's port from its measured standards, as the
// device's S-parameters; the port's one-port standards are cleared either way. An empty text
// on success, else the calibration's message (result untouched).
std::string ComputeRemoteResult(const CalibrationRecord& record, TChannel& channel, int port, RemoteResult& result);

}  // namespace orbel
