/*
 * Keeps the beep and direct-access switches, moves them between memory and the setup file, and
 * starts the tones. The constructor loads the file once; setters then change the values in memory,
 * and only Save writes them back, which ShutDownMiscSetup calls. Tones run on threads of their own
 * and are arbitrated through the atomic state in the shared channel. The installed setup and the
 * direct-access query are program-wide and live in function-local statics.
 */
#include "foundation/alerts/misc_setup.h"

#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace orbel {
namespace {

constexpr const char* kMiscSection = "MiscSetup";
constexpr const char* kRemoteUsbSection = "RemoteUSB";

const SettingsTable<MiscSettings>& MiscTable() {
  // The key texts are the file's format and need not match the member names; after a change to
  // one, values saved under the old key are no longer found.
  static const SettingsTable<MiscSettings> table = SettingsTable<MiscSettings>()
      .Add("BeepCompleteEnable", &MiscSettings::BeepCompleteEnable)
      .Add("BeepWarningEnable", &MiscSettings::BeepWarningEnable)
      .Add("RcvDirectAccessC3694", &MiscSettings::RcvDirectAccess);
  return table;
}

const SettingsTable<RemoteUsbSettings>& RemoteUsbTable() {
  static const SettingsTable<RemoteUsbSettings> table = SettingsTable<RemoteUsbSettings>()
      .Add("RemoteUSBEnable", &RemoteUsbSettings::Enable)
      .Add("RemoteUSBServerAddres", &RemoteUsbSettings::ServerAddress)
      .Add("RemoteUSBServerPort", &RemoteUsbSettings::ServerPort);
  return table;
}

std::function<bool()>& DirectAccessQuery() {
  static std::function<bool()> query;
  return query;
}

TMiscSetup*& InstalledSetup() {
  static TMiscSetup* setup = nullptr;
  return setup;
}

}  // namespace

TMiscSetup::TMiscSetup(std::shared_ptr<Beeper> beeper)
    : channel_(std::make_shared<BeepChannel>(std::move(beeper))) {
  Load();
}

TMiscSetup::~TMiscSetup() { WaitForTones(); }

void TMiscSetup::Load() {
  std::string path = GetSetupFilePath(false);
  std::error_code ec;
  // Given an error code, a check that fails returns false instead of throwing, so construction
  // goes on with the defaults.
  if (!std::filesystem::exists(path, ec)) return;
  TFastIni ini;
  try {
    ini = TFastIni(path);
  } catch (const EAbort&) {
    return;  // an unreadable file keeps the defaults, as a missing one does
  }
  // Only the constructor loads, before anyone listens: the table's values are taken whole.
  settings_ = MiscTable().Load(ini, kMiscSection);
  // The remote-USB values are read for their setters, which keep the defaults.
  const RemoteUsbSettings remote = RemoteUsbTable().Load(ini, kRemoteUsbSection);
  SetRemoteUsbServerAddress(remote.ServerAddress);
  SetRemoteUsbServerPort(static_cast<std::uint16_t>(remote.ServerPort & 0xFFFF));
  SetRemoteUsbEnable(remote.Enable);
}

void TMiscSetup::Save() {
  try {
    TFastIni ini(GetSetupFilePath(true));
    ini.EraseEverySection(kMiscSection);
    MiscTable().Save(ini, kMiscSection, settings_);
    // The remote-USB values never leave their defaults, so this section ends up empty.
    ini.EraseEverySection(kRemoteUsbSection);
    RemoteUsbTable().Save(ini, kRemoteUsbSection,
                          RemoteUsbSettings{RemoteUSBEnable(), RemoteUSBServerAddres(), RemoteUSBServerPort()});
    ini.Save();
  } catch (...) {
    // The settings of this run are lost; there is nobody left to tell at shut-down.
  }
}

// The field is written before OnChange fires, so the listener already reads the new value. Setting
// an equal value returns early, which also ends the recursion if a listener sets the same value
// again.
void TMiscSetup::SetSwitch(bool& field, bool value) {
  if (field == value) return;
  field = value;
  if (OnChange) OnChange(*this);
}

void TMiscSetup::SetBeepCompleteEnable(bool value) { SetSwitch(settings_.BeepCompleteEnable, value); }
void TMiscSetup::SetBeepWarningEnable(bool value) { SetSwitch(settings_.BeepWarningEnable, value); }
void TMiscSetup::SetRcvDirectAccess(bool value) { SetSwitch(settings_.RcvDirectAccess, value); }

// The query is asked only while the switch is on, and anew at each call, so the result follows a
// change in what the query answers.
bool TMiscSetup::RcvDirectAccessInEffect() const { return settings_.RcvDirectAccess && DirectReceiverAccessOffered(); }

void TMiscSetup::BeepComplete() {
  if (settings_.BeepCompleteEnable) PlayCompleteBeep();
}

void TMiscSetup::BeepWarning() {
  if (settings_.BeepWarningEnable) PlayWarningBeep();
}

void TMiscSetup::PlayCompleteBeep() {
  int silent = 0;
  // Only state 0 can become 1; at 1 or 2 the call does nothing. The strong form is needed because
  // there is no retry: a spurious failure of the weak one would drop the tone.
  if (channel_->state.compare_exchange_strong(silent, 1)) StartTone(kCompleteBeepHz, kCompleteBeepMs);
}

void TMiscSetup::PlayWarningBeep() {
  int state = channel_->state.load();
  // A failed exchange reloads `state`, so the loop decides again on the current value. From 0 or 1
  // it moves to 2 and starts the tone; if another thread has set 2 meanwhile, it ends without one.
  while (state < 2) {
    if (channel_->state.compare_exchange_weak(state, 2)) {
      StartTone(kWarningBeepHz, kWarningBeepMs);
      return;
    }
  }
}

void TMiscSetup::StartTone(int frequencyHz, int durationMs) {
  // Threads of tones that have ended are joined here, so the list stays as short as the tones.
  std::erase_if(tones_, [](const std::unique_ptr<TBeepThread>& t) { return t->Finished(); });
  tones_.push_back(std::make_unique<TBeepThread>(channel_, frequencyHz, durationMs));
}

// Destroying the thread objects joins them, so this blocks for as long as the tones still sound.
void TMiscSetup::WaitForTones() { tones_.clear(); }

void SetDirectReceiverAccessQuery(std::function<bool()> query) { DirectAccessQuery() = std::move(query); }

bool DirectReceiverAccessOffered() {
  const auto& query = DirectAccessQuery();
  // Calling an empty std::function would throw, so no query counts as not offered.
  return query ? query() : false;
}

TMiscSetup& MiscSetup() {
  if (InstalledSetup() == nullptr) throw std::logic_error("MiscSetup() before the setup was installed");
  return *InstalledSetup();
}
void InstallMiscSetup(TMiscSetup* setup) { InstalledSetup() = setup; }
bool HasMiscSetup() { return InstalledSetup() != nullptr; }

TMiscSetup& RequiredMiscSetup() {
  // Tested ahead of MiscSetup() so that the caller gets an EAbort with number 200 rather than
  // std::logic_error.
  if (!HasMiscSetup()) throw ExecutionError();
  return MiscSetup();
}

void ShutDownMiscSetup() {
  if (!HasMiscSetup()) return;
  // Save lets no exception out, so the wait below is reached even when the file cannot be written.
  MiscSetup().Save();
  MiscSetup().WaitForTones();
}

}  // namespace orbel
