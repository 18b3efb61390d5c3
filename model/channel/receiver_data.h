#pragma once
// Receiver data by wave name, for the remote queries and the automation DATA members: the name
// parser and, per point, the raw or the corrected complex value of the named wave, as one list
// of reals (real part, then imaginary part, in point order).
#include <string_view>
#include <vector>

#include "model/scan_range.h"

namespace orbel {

// The name kinds as the automation tree numbers them.
enum class ReceiverKind { SParameter = 1, Reference = 2, Test = 4 };

struct ReceiverName {
  ReceiverKind kind = ReceiverKind::SParameter;
  int receiver = 0;  // 0-based receiving port
  int source = 0;    // 0-based source port
};

// "S21", "T1(2)", "R22", "A(1)" .. "D(4)", any case, matched whole; ports 1..4 give 0..3.
// Any other text raises "Parameter error" (220).
ReceiverName ParseReceiverName(std::string_view text);

// 2 x Count() reals. A receiving or source port above the analyzer's two raises "Invalid port
// index" (221) before anything is read.
// Raw: S-parameters as the test wave over the source port's reference wave (NaN for a zero or
// NaN reference), the receivers' waves as stored.
std::vector<double> RawReceiverData(const TScanRange& range, const ReceiverName& name);
// Corrected: S-parameters as the traces read them, the receivers' waves with their receiver
// calibration when it is applied.
std::vector<double> CorrectedReceiverData(TScanRange& range, const ReceiverName& name);

}  // namespace orbel
