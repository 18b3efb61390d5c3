// The main window's trace export: the CSV file key, the options' texts and their keys.
#include "app/export/csv_export_controller.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/export/csv_option_text.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/keys/main_window_keys.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "instrument/analyzer.h"
#include "model/channel/channel_accessors.h"
#include "trace/export/trace_csv_export.h"

namespace orbel {

void CsvExportController::SaveTraceDataKey() {
  // Tested before the dialog opens, so the user is not asked for a file when there is nothing to
  // export.
  if (analyzer_.ViewCount() <= 0) return;
  const std::optional<std::string> path = files_.Choose(
      true, DataFolder::Csv, "CSV files (*.csv)|*.csv|All files (*.*)|*.*", "csv", "Trace01");
  if (!path) return;
  // Read after the dialog has closed, so the file follows the options as they stand when it is
  // written.
  const AnalyzerStateKeys& k = analyzer_.StateKeys();
  ExportTracesCsv(GetActiveChannel(analyzer_), *path, k.SourceCSV, k.FormatCSV, k.HeaderCSV, k.StimulusCSV, k.LocalSepCSV);
  // Comes after the export, so an exception there leaves the remembered folder as it was.
  SaveHistoryFolder(DataFolder::Csv, *path);
}

std::string CsvExportController::GetCsvScopeStr() const { return CsvScopeText(analyzer_.StateKeys().SourceCSV); }
// The text is turned into an index before the analyzer is called, so a refused text raises its
// error and the option keeps its value. The format and separator setters work the same way.
void CsvExportController::SetCsvScopeStr(std::string_view text) { analyzer_.SetCsvSource(CsvScopeOfText(text)); }
std::string CsvExportController::GetCsvFormatStr() const { return CsvFormatText(analyzer_.StateKeys().FormatCSV); }
void CsvExportController::SetCsvFormatStr(std::string_view text) { analyzer_.SetCsvFormat(CsvFormatOfText(text)); }
std::string CsvExportController::GetCsvSeparatorStr() const {
  return CsvSeparatorText(analyzer_.StateKeys().LocalSepCSV);
}
void CsvExportController::SetCsvSeparatorStr(std::string_view text) {
  analyzer_.SetCsvLocalSeparator(CsvLocalSeparatorOfText(text));
}

void CsvExportController::ShowOptions() const {
  const AnalyzerStateKeys& s = analyzer_.StateKeys();
  const TMainWindowKeys& k = keys_;
  // Scope 1 is the index of "ALL" in the remote-control words. Any other value shows as the active
  // trace.
  k.SetSubCaption("btSourceCSV", TranslateText(s.SourceCSV == 1 ? "All Traces of Chan" : "Active Trace"));
  k.CheckPageKey("bbFormatCSV", s.FormatCSV);
  k.SetSubCaption("btHeaderCSV", OnOffText(s.HeaderCSV));
  k.SetSubCaption("btStimulusCSV", OnOffText(s.StimulusCSV));
  // A true flag shows as "Local" here and reads as "LOC" over remote control, so the two must
  // change together.
  k.SetSubCaption("btLocalSepCSV", TranslateText(s.LocalSepCSV ? "Local" : "Point"));
}

}  // namespace orbel
