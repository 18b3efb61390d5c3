// The remote module's registration and cycle times on the front end: the remote-mode record
// written into the module, then its image and the registration list (only after the record
// and the whole image were written), the cycle's figures by the selected module's type, and the
// hiding of the auxiliary channels.
#include <iostream>

#include "app/main_window_services.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_detection.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel {
namespace {

constexpr double kCycleFixedTime = 0.1;

// The error recorded; false.
bool Failed(TECal& ecal, const ErrorKind& error) {
  ecal.SetLastError(error.number, error.text);
  return false;
}

}  // namespace

// Without a module (or with an unidentified one) type 0's cycle: the three standards every
// type has.
int TECalFrontEnd::RemoteCycleType() const {
  const int type = IsModulePresent() ? GetModuleType() : -1;
  return type >= 0 ? type : 0;
}

int TECalFrontEnd::GetRemoteStateCount() const { return RemoteStateCount(RemoteCycleType()); }
double TECalFrontEnd::GetMinimalCycleTime() const { return MinimalRemoteCycle(RemoteCycleType()); }

double TECalFrontEnd::GetRemoteCycleTime() const {
  return GetMinimalCycleTime() + settings_.RemoteCycleTime + kCycleFixedTime;
}

void TECalFrontEnd::SetRemoteCycleTime(double seconds) {
  SetRemoteExtraTime(seconds - GetMinimalCycleTime() - kCycleFixedTime);
}

void TECalFrontEnd::SetRemoteCycleTimeFromSweep() {
  if (!IsModulePresent()) return;
  TChannel* channel = ActiveChannel();
  if (!channel || !context_ || !context_->channels) return;
  const double sweep = GetActiveScanRange(*context_->channels).Plan().SweepDuration;
  SetRemoteExtraTime(RoundToSignificant(3, GetRemoteStateCount() * (sweep + 0.01)));
}

void TECalFrontEnd::SetRemoteHideAux(bool on) {
  if (hideAuxChannels_ == on) return;
  hideAuxChannels_ = on;
  if (context_ && context_->channels && GetDisplaySplit(*context_->channels) == kRemoteLayout) {
    ActivateChannel(*context_->channels, 0);
    WindowOf(context_).SetChannelMaximize(on);
  }
  Changed();
}

bool TECalFrontEnd::RegisterRemoteModule() {
  if (!IsModulePresent()) {
    ShowErrorBox(TranslateText("VoviZor Module not connected"));
    return false;
  }
  if (const ErrorKind* problem = ModuleProblem()) {
    SetLastError(problem->number, problem->text);
    return false;
  }
  if (modules_.GetDeviceRelease(selected_) < kRemoteModeRelease) {
    ShowErrorBox(TranslateText("The Auto Cal Module does not support the Remote Mode. The firmware update is required."));
    return false;
  }
  // The list and the image are named as the announcement's serial reads back.
  const std::optional<std::string> name = RemoteModuleName(modules_.GetSerialNumber(selected_));
  if (!name) {
    ShowErrorBox(TranslateText("Remote Mode requires a numeric serial number"));
    return false;
  }
  const int type = GetModuleType();
  const auto record = RemoteModeRecord(
      RemoteDwellMs(GetMinimalCycleTime(), settings_.RemoteCycleTime, GetRemoteStateCount()));
  std::uint32_t address = RemoteRecordAddress(type);
  // A failed write would register a dwell the module does not have: nothing more is written.
  if (!modules_.WriteMemory(selected_, address, record.data(), static_cast<std::uint32_t>(record.size()))) {
    return Failed(*this, AcmWriteError);
  }
  const std::string image = RemoteImagePath(*name, true);
  if (!modules_.BackupToFile(selected_, image)) {
    return Failed(*this, AcmWriteError);
  }
  try {
    TFastIni list(RemoteListPath(true));
    WriteRemoteRegistration(list, *name, type);
    list.Save();
  } catch (const EAbort& e) {
    std::cerr << "orbel: remote module list not saved: " << e.what() << "\n";
    return Failed(*this, AcmWriteError);
  }
  return true;
}

bool TECalFrontEnd::StartRemoteDetection(TScanRange& range, RemoteDetection& out) {
  return StartProcedure({}, [this, &range, &out] { return RemoteDetectionTask(range, out); });
}

ProcedureTask<bool> TECalFrontEnd::RemoteDetectionTask(TScanRange& range, RemoteDetection& out) {
  cancelled_ = false;
  status_.ShowStatus(TranslateText("Detecting remote ACM..."));
  const bool found = co_await DetectRemoteFrame(setting_, range, settings_.RemotePort, out);
  if (!found) co_return Failed(*this, RemoteAcmNotDetected);
  status_.Hide();
  co_return true;
}

}  // namespace orbel
