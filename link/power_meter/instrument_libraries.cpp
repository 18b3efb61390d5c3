/*
 * Binds the entry points of four instrument libraries at run time and releases their handles. Each
 * Load gives LoadOnce a library path, a list pairing api members with exported names, and an error
 * text; api is for use only after Load has answered true. The handle and flags sit in the shared
 * base. The LadyBug wrapper adds a socket server, which has to start after the binding and stop
 * before the release.
 */
#include "link/power_meter/instrument_libraries.h"

#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"

#include <dlfcn.h>

namespace orbel {

// Free clears loaded_ but leaves tried_ set, so once a library has been freed this object does not
// bind it again.
bool TRunTimeLibrary::LoadOnce(const std::string& path, const std::vector<TProcSlot>& procs, const char* message) {
  if (loaded_) return true;
  if (tried_) return false;
  // Set before the attempt, so a call that arrives while the error box is open gets false instead
  // of a second attempt and a second box.
  tried_ = true;
  loaded_ = LoadLibraryProcs(record_, path, procs);
  if (!loaded_) ShowErrorBox(TranslateText(message));
  return loaded_;
}

// The pointers in api keep their old values, so Loaded() has to be asked before they are used.
// With Module cleared, a second call does not close the handle twice.
void TRunTimeLibrary::Free() {
  if (record_.Module) ::dlclose(record_.Module);
  record_.Module = nullptr;
  loaded_ = false;
}

void TRunTimeLibrary::Refuse(const char* message) {
  Free();
  ShowErrorBox(TranslateText(message));
}

// The path and list are built on every call, even when LoadOnce then returns at once. Each pair
// ties a pointer to its symbol, so a mismatched name would put a function behind a pointer of
// another signature.
bool TVisa::Load() {
  auto& a = api;
  return LoadOnce(platform::visa::VisaLibraryPath(),
                  {{a.viOpenDefaultRM, "viOpenDefaultRM"}, {a.viOpen, "viOpen"}, {a.viWrite, "viWrite"},
                   {a.viRead, "viRead"}, {a.viClose, "viClose"}, {a.viQueryf, "viQueryf"},
                   {a.viFindRsrc, "viFindRsrc"}, {a.viFindNext, "viFindNext"},
                   {a.viSetAttribute, "viSetAttribute"}, {a.viStatusDesc, "viStatusDesc"},
                   {a.viGpibControlREN, "viGpibControlREN"}, {a.viFlush, "viFlush"}, {a.viClear, "viClear"},
                   {a.viPrintf, "viPrintf"}, {a.viScanf, "viScanf"}, {a.viVQueryf, "viVQueryf"}},
                  kLoadError);
}

bool Trsnrpz32dll::Load() {
  auto& a = api;
  return LoadOnce(platform::powersensor::RsnrpzLibraryPath(),
                  {{a.rsnrpz_init, "rsnrpz_init"},
                   {a.rsnrpz_chan_info, "rsnrpz_chan_info"},
                   {a.rsnrpz_avg_configureAvgAuto, "rsnrpz_avg_configureAvgAuto"},
                   {a.rsnrpz_close, "rsnrpz_close"},
                   {a.rsnrpz_chan_setCorrectionFrequency, "rsnrpz_chan_setCorrectionFrequency"},
                   {a.rsnrpz_chans_initiate, "rsnrpz_chans_initiate"},
                   {a.rsnrpz_chan_isMeasurementComplete, "rsnrpz_chan_isMeasurementComplete"},
                   {a.rsnrpz_meass_fetchMeasurement, "rsnrpz_meass_fetchMeasurement"},
                   {a.rsnrpz_chans_zero, "rsnrpz_chans_zero"},
                   {a.rsnrpz_chans_isZeroingComplete, "rsnrpz_chans_isZeroingComplete"}},
                  kLoadError);
}

bool Tni568xDll::Load() {
  auto& a = api;
  return LoadOnce(platform::powersensor::Ni568xLibraryPath(),
                  {{a.ni568x_init, "ni568x_init"},
                   {a.ni568x_InitWithOptions, "ni568x_InitWithOptions"},
                   {a.ni568x_close, "ni568x_close"},
                   {a.ni568x_ConfigureUnits, "ni568x_ConfigureUnits"},
                   {a.ni568x_ConfigureAcquisitionMode, "ni568x_ConfigureAcquisitionMode"},
                   {a.ni568x_ConfigureAveragingAutoEnabled, "ni568x_ConfigureAveragingAutoEnabled"},
                   {a.ni568x_ConfigureCorrectionFrequency, "ni568x_ConfigureCorrectionFrequency"},
                   {a.ni568x_ConfigureAveragingCount, "ni568x_ConfigureAveragingCount"},
                   {a.ni568x_IsZeroComplete, "ni568x_IsZeroComplete"},
                   {a.ni568x_Zero, "ni568x_Zero"},
                   {a.ni568x_GetAttributeViString, "ni568x_GetAttributeViString"},
                   {a.ni568x_SetAttributeViInt32, "ni568x_SetAttributeViInt32"},
                   {a.ni568x_Fetch, "ni568x_Fetch"},
                   {a.ni568x_Abort, "ni568x_Abort"},
                   {a.ni568x_Initiate, "ni568x_Initiate"},
                   {a.ni568x_IsMeasurementComplete, "ni568x_IsMeasurementComplete"},
                   {a.ni568x_error_message, "ni568x_error_message"},
                   {a.ni568x_Read, "ni568x_Read"}},
                  kLoadError);
}

// The two parts are joined without a separator, so the folder from GetDataFolder has to end in
// one.
std::string Tlb_api2dll::ServerFolder() {
  return GetDataFolder(DataFolder::System, false) + "PowerSensor/LadyBug Technologies LLC/necessities_v1.1/";
}

bool Tlb_api2dll::Load() {
  // LoadOnce also answers true for a library bound earlier, and the code after it would then start
  // the server again. This test keeps the start to the one call that binds.
  if (Loaded()) return true;
  if (Tried()) return false;
  auto& a = api;
  if (!LoadOnce(platform::powersensor::LadyBugLibraryPath(),
                {{a.LB_SensorCnt, "LB_SensorCnt"},
                 {a.LB_GetAddress_Idx, "LB_GetAddress_Idx"},
                 {a.LB_InitializeSensor_Addr, "LB_InitializeSensor_Addr"},
                 {a.LB_MeasureCW, "LB_MeasureCW"},
                 {a.LB_SetAverages, "LB_SetAverages"},
                 {a.LB_GetAverages, "LB_GetAverages"},
                 {a.LB_SetFrequency, "LB_SetFrequency"},
                 {a.LB_SetMeasurementPowerUnits, "LB_SetMeasurementPowerUnits"},
                 {a.LB_GetMeasurementPowerUnits, "LB_GetMeasurementPowerUnits"},
                 {a.LB_GetModelNumber_Addr, "LB_GetModelNumber_Addr"},
                 {a.LB_GetOffset, "LB_GetOffset"},
                 {a.LB_GetOffsetEnabled, "LB_GetOffsetEnabled"},
                 {a.LB_GetDutyCycleEnabled, "LB_GetDutyCycleEnabled"},
                 {a.StartSocketExplicit, "StartSocketExplicit"},
                 {a.StopSocket, "StopSocket"}},
                kLoadError))
    return false;
  std::string folder;
  try {
    folder = ServerFolder();
  } catch (const std::exception&) {
    folder.clear();  // no data root: the server is told an empty folder and may refuse
  }
  // A result of 0 or below counts as a refused start. Refuse then frees the library, so Loaded()
  // means bound and serving, and the destructor does not stop a server that never started.
  if (api.StartSocketExplicit(folder.c_str(), platform::powersensor::kLadyBugServerPort) <= 0) {
    Refuse(kServerError);
    return false;
  }
  return true;
}

Tlb_api2dll::~Tlb_api2dll() {
  // StopSocket is code inside the library, so it has to run before Free releases the handle.
  if (Loaded()) api.StopSocket();
  Free();
}

}  // namespace orbel
