/*
 * Collects a channel's traces into a TCsvTable and passes it to SaveCsv. The active trace sets the
 * number of rows and supplies the single stimulus column, even when all traces are exported. Each
 * trace then adds its titles and its one or two value columns in the same order, which keeps
 * titles above their values.
 */
#include "trace/export/trace_csv_export.h"

#include <vector>

#include "foundation/errors.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "trace/export/csv_export.h"
#include "trace/export/local_date_time.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {

void ExportTracesCsv(const TChannel& channel, const std::string& fileName, int source, int form, bool header,
                     bool stimulus, bool localeSeparators) {
  // Checked before the casts to the enumerations and before ActiveTrace is asked for.
  if (source < 0 || source > 1 || form < 0 || form > 2 || channel.TraceCount() == 0)
    throw ExecutionError();
  const auto valueForm = static_cast<TCsvValueForm>(form);
  std::vector<const TTrace*> traces;
  if (static_cast<TCsvSource>(source) == TCsvSource::All)
    for (int i = 0; i < channel.TraceCount(); ++i) traces.push_back(&AsTrace(channel.Trace(i)));
  else
    traces.push_back(&AsTrace(channel.ActiveTrace()));
  const TTrace& active = AsTrace(channel.ActiveTrace());
  const bool displayed = valueForm == TCsvValueForm::Displayed;
  // Displayed values share one stimulus column, so their axes must be of one kind. The measured
  // forms use the scan plan's frequencies in Hz and need no such check.
  if (displayed && stimulus)
    for (const TTrace* t : traces)
      if (t->GetXAxisKind() != traces.front()->GetXAxisKind()) throw TraceStimuliDiffer();

  TCsvTable table;
  table.Header = header;
  if (header) {
    table.Identification = TDevice::Instance().GetIdentification();
    table.Date = LocalDateTimeText();
  }
  const size_t points = active.GetDisplayData().size();
  if (stimulus) {
    table.Titles.push_back(CsvStimulusTitle(displayed ? active.Scales().GetStimulusUnits() : "Hz"));
    for (size_t k = 0; k < points; ++k) {
      const int i = static_cast<int>(k);
      table.Stimulus.push_back(displayed ? active.GetStimulus(i) : channel.ScanRange->Plan().GetPointFrequency(i));
    }
  }
  for (const TTrace* t : traces) {
    const std::string name = t->GetMeasParameterName();
    const std::string traceUnit = t->Scales().GetTraceUnits(), formatName = t->Scales().GetFormatName();
    const std::string firstUnit = t->Scales().GetMarkerUnitsRe(), secondUnit = t->Scales().GetMarkerUnitsIm();
    const auto format = static_cast<FormatType>(t->Settings().FormatType);
    for (std::string& title : CsvTraceTitles(valueForm, name, format, {traceUnit, formatName, firstUnit, secondUnit}))
      table.Titles.push_back(std::move(title));
    // Has to agree with the number of titles CsvTraceTitles gives: displayed rectangular values
    // (chart kind 0) fill one column, everything else two.
    const bool two = !displayed || t->GetChartKind() != 0;
    // Both columns start as zeros at full length. A trace with fewer points than the active one
    // keeps zeros in its last rows, one with more is cut off, and FormatCsv always finds columns
    // of equal length.
    std::vector<double> first(points), second(two ? points : 0);
    for (size_t k = 0; k < points && k < t->GetDisplayData().size(); ++k) {
      const int i = static_cast<int>(k);
      const ValuePair v = displayed ? (two ? t->GetFormattedValue(i) : t->GetDisplayData()[k])
                                    : CsvMeasuredValues(valueForm, t->GetMeasuredValue(i));
      first[k] = v.first;
      if (two) second[k] = v.second;
    }
    table.Columns.push_back(std::move(first));
    if (two) table.Columns.push_back(std::move(second));
  }
  // Without the locale's separators the defaults apply: "." in numbers and "," between columns.
  SaveCsv(fileName, table, localeSeparators ? LocaleCsvSeparators() : TCsvSeparators{});
}

}  // namespace orbel
