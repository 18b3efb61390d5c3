/*
 * Finds the correction that applies to a trace or a port pair and words it for a report. The trace
 * route looks up the installed table for an S-parameter's ports and hands it to the formatter,
 * where a null table and a code without a mnemonic both end as "NONE". The port-pair route asks
 * for the interpolated table instead and returns that table's own description.
 */
#include "model/stages/correction_reports.h"

#include <iterator>

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"

namespace orbel {
namespace {

void CheckReportPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

}  // namespace

const char* CorrectionMnemonic(int code) {
  // Codes 0..8; TRL (6) has no mnemonic.
  static const char* const kMnemonics[] = {"RESPT", "RESPO", "RESPS", "SOLT1", "1PATH", "SOLT2", nullptr, "SOLT3", "SOLT4"};
  if (code < 0 || code >= static_cast<int>(std::size(kMnemonics))) return nullptr;
  return kMnemonics[code];
}

int CorrectionListedPorts(int code) { return (code == 1 || code == 2 || code == 3) ? 1 : 2; }

std::string CorrectionTypeText(const TCorrRange* table) {
  const char* mnemonic = table ? CorrectionMnemonic(table->Type) : nullptr;
  if (!mnemonic) return "NONE";
  std::string text = mnemonic;
  // CalPorts is 0-based, hence the + 1: type 3 with first port 1 gives "SOLT1,2", type 5 with
  // ports 0 and 1 gives "SOLT2,1,2".
  for (int k = 0; k < CorrectionListedPorts(table->Type); ++k) text += "," + std::to_string(table->CalPorts[k] + 1);
  return text;
}

const TCorrRange* CorrectionTableOfTrace(const ChannelViews& views, int channel, int trace) {
  TScanRange& range = GetScanRange(views, channel);
  const ChannelTrace& t = channel_level::GetTrace(views, channel, trace);
  // Leaves before the port checks, so a trace of another kind never fails on its port numbers.
  if (t.Kind() != kMeasSParameter) return nullptr;
  const int r = t.Receiver(), s = t.Source();
  CheckReportPort(r);
  CheckReportPort(s);
  return range.Corrections().GetCorrRange(r, s);
}

std::string CorrectionTypeOfTrace(const ChannelViews& views, int channel, int trace) {
  return CorrectionTypeText(CorrectionTableOfTrace(views, channel, trace));
}

std::string CorrectionInformation(const ChannelViews& views, int channel, int r, int s) {
  CheckReportPort(r);
  CheckReportPort(s);
  const TCorrRange* table = GetScanRange(views, channel).Corrections().GetInterpolatedCorrection(r, s);
  return table ? table->GetDescriptionText() : "CAL OFF";
}

}  // namespace orbel
