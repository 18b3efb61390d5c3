// The main window's operations behind the LO power, power sensor and module mixer
// characterization keys.
#include "app/meter/meter_keys_controller.h"

#include <optional>
#include <string>

#include "app/file_dialogs.h"
#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "calkit/cal_abort.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/ecal_front_end.h"
#include "calsolve/calibration_record.h"
#include "calsolve/mixer/mixer_vector_char.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

// ---- LO power and the power meter

void MeterKeysController::WriteLoPowerFromFileKey() {
  // The folder is not stored back: the next dialog opens where the last one of its kind did.
  const std::optional<std::string> path = files_.Choose(false, DataFolder::PowerData, "LO Power files (*.dat)|*.dat|All files (*.*)|*.*");
  if (!path) return;
  if (KeyContext(main_).RequiredEngine().WriteLoPowerFromFile(*path))
    ShowMessageBoxT("LO Power is successfully written to EEPROM.\nRestart the Analyzer.", "Success",
                    MB_OK | MB_ICONINFORMATION);
  else
    ShowMessageBoxT("Error write LO Power", "Error", MB_OK | MB_ICONWARNING);
}

void MeterKeysController::CheckPowerSensorConnection() {
  TPowerMeter* meter = modules_.powerMeter;
  // A missing meter and a failed connection end in the same box; the null test has to come first,
  // as Connect is called through the pointer.
  if (!meter || !meter->Connect()) {
    ShowMessageBoxT("Power Sensor Connection Failed", "Check Connection", MB_OK | MB_ICONWARNING);
    return;
  }
  // The sensor type is read while the meter is still connected, so the text is put together before
  // Disconnect.
  const std::string text = TranslateText("Power Sensor Connection Ok\n") + TranslateText("Sensor Type: ") +
                           meter->SensorModel() + " ";
  // Disconnecting before the box keeps the link from staying open for as long as the box is on
  // screen.
  meter->Disconnect();
  ShowMessageBoxT(text, "Check Connection", MB_OK | MB_ICONINFORMATION);
}

// ---- the vector mixer characterization with the calibration module

void MeterKeysController::RunVmcCharacterizationWithModule() {
  TECal* ecal = modules_.ecal;
  // The count is tested before the active channel is asked for; without a module or a channel the
  // key does nothing.
  if (!ecal || main_.Analyzer().ViewCount() <= 0) return;
  TChannel& channel = KeyContext(main_).ActiveChannel();
  try {
    // The save runs only when the characterization reports success, and inside the same try, so an
    // EAbort raised while saving is handled here as well.
    if (ecal->RunVmcCharacterization(channel, GetTCalData(channel).Setup().VMCPort)) SaveVmcCharacterization();
  } catch (const EAbort& e) {
    // An abort ends here, so the steps after the try still run; while the program is closing no
    // box is shown.
    if (!IsFinalizing()) ShowMessageBoxT(e.what(), "VMC", MB_OK | MB_ICONWARNING);
  }
  // While closing, the measurement, the kit and the measured flag are left as they are. Otherwise
  // the steps below run after a success, a false result and an abort alike.
  if (IsFinalizing()) return;
  AbortCalMeasurement();
  if (modules_.calKits) modules_.calKits->RestoreSelectedKit();
  GetTCalData(channel).SetModuleMeasured(false);
}

void MeterKeysController::SaveVmcCharacterization() {
  // Tested again because this method is public and can be called without a characterization run
  // before it.
  if (main_.Analyzer().ViewCount() <= 0) return;
  const std::optional<std::string> path =
      files_.Choose(true, DataFolder::Touchstone,
                     "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*", "s2p", "CalMixer");
  if (!path) return;
  TChannel& channel = KeyContext(main_).ActiveChannel();
  CharacterizeVmcMixer(CalibrationRecordOf(channel), channel, *path);
  // Comes last, so the folder is remembered only when the characterization has returned without
  // raising.
  SaveHistoryFolder(DataFolder::Touchstone, *path);
}

}  // namespace orbel
