#pragma once
// The main window's trace export: the "Save..." key, which writes the active channel's traces
// into the CSV file a save dialog gives with the analyzer's five export options, the options'
// remote-control texts, and the keys that show the options. Owned by the main window
// (TMain::Controllers().CsvExport()); the meter keys call it, the analyzer's option changes show through it.
#include <string>
#include <string_view>

namespace orbel {

class TAnalyzer;
class TMainWindowKeys;
class FileChooser;

class CsvExportController {
public:
  CsvExportController(TAnalyzer& analyzer, const TMainWindowKeys& keys, const FileChooser& files)
      : analyzer_(analyzer), keys_(keys), files_(files) {}
  CsvExportController(const CsvExportController&) = delete;
  CsvExportController& operator=(const CsvExportController&) = delete;

  // "Save...": nothing without a channel in use or when the dialog is cancelled; the folder
  // is remembered once the file is written.
  void SaveTraceDataKey();
  // The export options as remote control names them: "ACT"/"ALL", "DISP"/"RI"/"DB",
  // "LOC"/"POIN". A text that begins with one of them (any case) sets it; any other raises
  // "Parameter error" (220).
  std::string GetCsvScopeStr() const;
  void SetCsvScopeStr(std::string_view text);
  std::string GetCsvFormatStr() const;
  void SetCsvFormatStr(std::string_view text);
  std::string GetCsvSeparatorStr() const;
  void SetCsvSeparatorStr(std::string_view text);
  // The export page's keys show the analyzer's options.
  void ShowOptions() const;

private:
  TAnalyzer& analyzer_;
  const TMainWindowKeys& keys_;
  const FileChooser& files_;
};

}  // namespace orbel
