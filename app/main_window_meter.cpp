// The main window's operations behind the power meter, calibration module, trace export,
// active channel, security level and server keys.
#include <string>
#include <string_view>

#include "app/csv_option_text.h"
#include "app/main_window.h"
#include "calkit/cal_abort.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/ecal_front_end.h"
#include "calsolve/calibration_record.h"
#include "calsolve/mixer_vector_char.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/abort.h"
#include "foundation/data_folders.h"
#include "foundation/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/message_boxes.h"
#include "foundation/settings/security_level.h"
#include "foundation/waits.h"
#include "link/power_meter/power_meter.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/export/trace_csv_export.h"

namespace orbel {

// ---- LO power and the power meter

void TMain::WriteLoPowerFromFileKey() {
  // The folder is not stored back: the next dialog opens where the last one of its kind did.
  const std::optional<std::string> path =
      ChooseDataFile(false, DataFolder::PowerData, "LO Power files (*.dat)|*.dat|All files (*.*)|*.*", "");
  // A cancelled dialog ends here, before a scanner is required and before anything is written to
  // the instrument.
  if (!path) return;
  if (RequiredScanner().WriteLoPowerFromFile(*path))
    ShowMessageBoxT("LO Power is successfully written to EEPROM.\nRestart the Analyzer.", "Success",
                    MB_OK | MB_ICONINFORMATION);
  else
    ShowMessageBoxT("Error write LO Power", "Error", MB_OK | MB_ICONWARNING);
}

// Opens the link just for this test and closes it again on success. A missing meter and a failed
// connection give the same message.
void TMain::CheckPowerSensorConnection() {
  TPowerMeter* meter = modules_.powerMeter;
  if (!meter || !meter->Connect()) {
    ShowMessageBoxT("Power Sensor Connection Failed", "Check Connection", MB_OK | MB_ICONWARNING);
    return;
  }
  // The sensor model is read while the link is still open, so the text has to be complete before
  // Disconnect.
  const std::string text = TranslateText("Power Sensor Connection Ok\n") + TranslateText("Sensor Type: ") +
                           meter->SensorModel() + " ";
  meter->Disconnect();
  ShowMessageBoxT(text, "Check Connection", MB_OK | MB_ICONINFORMATION);
}

// ---- the vector mixer characterization with the calibration module

void TMain::RunVmcCharacterizationWithModule() {
  TECal* ecal = modules_.ecal;
  // The view count is tested before the active channel is fetched, here and in the two save
  // operations below.
  if (!ecal || analyzer_->ViewCount() <= 0) return;
  TChannel& channel = GetActiveChannel();
  try {
    // The file dialog follows only when the run reports success; a false result goes straight on
    // to the clean-up.
    if (ecal->RunVmcCharacterization(channel, GetTCalData(channel).Setup().VMCPort)) SaveVmcCharacterization();
  } catch (const EAbort& e) {
    // An abort caused by the program's shut-down shows no box, since nobody should have to answer
    // one while the program ends.
    if (!IsFinalizing()) ShowMessageBoxT(e.what(), "VMC", MB_OK | MB_ICONWARNING);
  }
  // During shut-down the clean-up below is skipped, so the calibration and the kits are not
  // touched any more.
  if (IsFinalizing()) return;
  // From here on success, a false result and a caught abort take the same path: the calibration
  // measurement is ended, the selected kit is put back and the channel's module-measured flag is
  // cleared.
  AbortCalMeasurement();
  if (modules_.calKits) modules_.calKits->RestoreSelectedKit();
  GetTCalData(channel).SetModuleMeasured(false);
}

// Used at the end of a successful module run. Cancelling the dialog writes nothing, and the
// caller's clean-up still follows.
void TMain::SaveVmcCharacterization() {
  if (analyzer_->ViewCount() <= 0) return;
  const std::optional<std::string> path = ChooseDataFile(
      true, DataFolder::Touchstone, "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*", "s2p", "CalMixer");
  if (!path) return;
  TChannel& channel = GetActiveChannel();
  CharacterizeVmcMixer(CalibrationRecordOf(channel), channel, *path);
  // Reached only when the characterization did not throw, so a failure leaves the remembered
  // folder alone.
  SaveHistoryFolder(DataFolder::Touchstone, *path);
}

// ---- the trace export

void TMain::SaveTraceDataKey() {
  if (analyzer_->ViewCount() <= 0) return;
  const std::optional<std::string> path =
      ChooseDataFile(true, DataFolder::Csv, "CSV files (*.csv)|*.csv|All files (*.*)|*.*", "csv", "Trace01");
  if (!path) return;
  const AnalyzerStateKeys& k = analyzer_->StateKeys();
  // The options are taken from the analyzer's state keys after the dialog has closed, so the
  // export uses the values in force at that moment.
  ExportTracesCsv(GetActiveChannel(), *path, k.SourceCSV, k.FormatCSV, k.HeaderCSV, k.StimulusCSV, k.LocalSepCSV);
  SaveHistoryFolder(DataFolder::Csv, *path);
}

// The six methods below convert between the remote texts and the analyzer's state. The setters go
// through the analyzer instead of writing the state keys directly.
std::string TMain::GetCsvScopeStr() const { return CsvScopeText(analyzer_->StateKeys().SourceCSV); }
void TMain::SetCsvScopeStr(std::string_view text) { analyzer_->SetCsvSource(CsvScopeOfText(text)); }
std::string TMain::GetCsvFormatStr() const { return CsvFormatText(analyzer_->StateKeys().FormatCSV); }
void TMain::SetCsvFormatStr(std::string_view text) { analyzer_->SetCsvFormat(CsvFormatOfText(text)); }
std::string TMain::GetCsvSeparatorStr() const { return CsvSeparatorText(analyzer_->StateKeys().LocalSepCSV); }
void TMain::SetCsvSeparatorStr(std::string_view text) { analyzer_->SetCsvLocalSeparator(CsvLocalSeparatorOfText(text)); }

// Copies the CSV state to the keys and changes no option itself.
void TMain::ShowCsvOptions() {
  const AnalyzerStateKeys& s = analyzer_->StateKeys();
  const TMainWindowKeys& k = keys_;
  // Only the value 1 reads as all traces; every other value shows as the active trace.
  k.SetSubCaption("btSourceCSV", TranslateText(s.SourceCSV == 1 ? "All Traces of Chan" : "Active Trace"));
  // The format value serves directly as the key's index on the page, so the order of the keys
  // there must match the format numbers.
  k.CheckPageKey("bbFormatCSV", s.FormatCSV);
  k.SetSubCaption("btHeaderCSV", OnOffText(s.HeaderCSV));
  k.SetSubCaption("btStimulusCSV", OnOffText(s.StimulusCSV));
  k.SetSubCaption("btLocalSepCSV", TranslateText(s.LocalSepCSV ? "Local" : "Point"));
}

// ---- the security level

bool TMain::ConfirmSecurityLevel(int level) {
  // Only High needs a confirmation; any other level is accepted without a question. The result is
  // the user's answer, and the caller has to act on it.
  if (level != static_cast<int>(Security::High)) return true;
  return AskWarningYesNo(TranslateText(
      "Displaying frequency values will be restored after Preset or Load new State. Do you want to hide frequency "
      "values?"));
}

void TMain::ShowSecurityLevel(int level, bool changed) {
  // The keys always show the level (also the first time, when it did not change).
  const TMainWindowKeys& k = keys_;
  // The level is used as a zero-based index, while the names count from 1: level 1 checks the key
  // at index 1 and the item miSecurityLevel2.
  k.CheckPageKey("bbSecurityLevel", level);
  static const char* const kLevelItems[] = {"miSecurityLevel1", "miSecurityLevel2", "miSecurityLevel3"};
  for (int i = 0; i < 3; ++i) k.SetMenuChecked(kLevelItems[i], i == level);
  // Once High, the level stays until a preset or a recalled state.
  const bool changeable = level != static_cast<int>(Security::High);
  // The keys and the menu items are locked together, so neither route offers a way down from High.
  k.SetKeysEnabled({"btSecurityLevel", "btSecurityLevel1", "btSecurityLevel2", "btSecurityLevel3"}, changeable);
  k.SetMenuItemsEnabled({"miSecurityLevel", "miSecurityLevel1", "miSecurityLevel2", "miSecurityLevel3"}, changeable);
  // These file keys work only at None. Any other level disables them, not just High.
  k.SetKeysEnabled({"btSegmSave", "btSegmLoad", "btLimitSave", "btLimitLoad", "btRippleLimitSave", "btRippleLimitLoad",
                    "btSaveTrace", "btSaveAsS2P"},
                   level == static_cast<int>(Security::None));
  // The keys above are cheap to set again; rebuilding the channel windows is done only for a real
  // change.
  if (!changed) return;
  for (int i = 0; i < analyzer_->ViewCount(); ++i) {
    channelWindows_->View(i).UpdateAll();
    channelWindows_->View(i).InvalidateDiagrams();
  }
  // One refresh after the loop covers all the windows invalidated in it.
  viewClock_->RequestRefresh();
}

}  // namespace orbel
