#pragma once
// A few program-wide switches: the completion and warning beeps and the receivers'
// direct-access path, kept in "Setup.dat". Also a remote-USB block that this program keeps at
// its defaults. Created once at start-up; the program reaches it through MiscSetup().
#include "foundation/alerts/beep_thread.h"
#include "foundation/alerts/beeper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

class TFastIni;

inline constexpr int kCompleteBeepHz = 2500;
inline constexpr int kCompleteBeepMs = 60;
inline constexpr int kWarningBeepHz = 3000;
inline constexpr int kWarningBeepMs = 350;
inline constexpr const char* kRemoteUsbDefaultAddress = "127.0.0.1";
inline constexpr std::uint16_t kRemoteUsbDefaultPort = 3315;

// The switches as kept in the "MiscSetup" section; the initialisers are the defaults.
struct MiscSettings {
  bool BeepCompleteEnable = true;
  bool BeepWarningEnable = true;
  bool RcvDirectAccess = false;
};

// The remote-USB block as kept in the "RemoteUSB" section; the initialisers are the defaults.
struct RemoteUsbSettings {
  bool Enable = false;
  std::string ServerAddress = kRemoteUsbDefaultAddress;
  std::int32_t ServerPort = kRemoteUsbDefaultPort;
};

class TMiscSetup {
public:
  // Loads the settings from "Setup.dat"; a missing file leaves the defaults.
  explicit TMiscSetup(std::shared_ptr<Beeper> beeper);
  // Waits for a tone that still sounds.
  ~TMiscSetup();
  TMiscSetup(const TMiscSetup&) = delete;
  TMiscSetup& operator=(const TMiscSetup&) = delete;

  // Fired after a setter changed a value; the main window refreshes its soft keys.
  std::function<void(TMiscSetup& sender)> OnChange;

  bool BeepCompleteEnable() const { return settings_.BeepCompleteEnable; }
  bool BeepWarningEnable() const { return settings_.BeepWarningEnable; }
  bool RcvDirectAccess() const { return settings_.RcvDirectAccess; }
  // The switch takes effect only where the analyzer model offers the direct-access path.
  bool RcvDirectAccessInEffect() const;
  bool RemoteUSBEnable() const { return false; }
  std::string RemoteUSBServerAddres() const { return kRemoteUsbDefaultAddress; }
  std::uint16_t RemoteUSBServerPort() const { return kRemoteUsbDefaultPort; }

  void SetBeepCompleteEnable(bool value);
  void SetBeepWarningEnable(bool value);
  void SetRcvDirectAccess(bool value);
  // The remote-USB values keep their defaults: nothing here connects to a remote-USB server.
  void SetRemoteUsbEnable(bool) {}
  void SetRemoteUsbServerAddress(const std::string&) {}
  void SetRemoteUsbServerPort(std::uint16_t) {}

  // Saves the settings into "Setup.dat", keeping the other owners' sections; a failure loses
  // this run's settings without a message.
  void Save();

  // The tones when their switch is on.
  void BeepComplete();
  void BeepWarning();
  // The tones whatever the switch. No completion tone starts while any tone sounds, no
  // warning tone while a warning sounds; a warning may interrupt a completion tone.
  void PlayCompleteBeep();
  void PlayWarningBeep();
  // Waits until every tone started so far has ended (shut-down, tests).
  void WaitForTones();

private:
  void Load();
  void SetSwitch(bool& field, bool value);
  void StartTone(int frequencyHz, int durationMs);

  MiscSettings settings_;
  std::shared_ptr<BeepChannel> channel_;
  std::vector<std::unique_ptr<TBeepThread>> tones_;
};

// Whether the analyzer model in use offers direct receiver access. The instrument link
// installs it at start-up; until then no model offers it.
void SetDirectReceiverAccessQuery(std::function<bool()> query);
bool DirectReceiverAccessOffered();

// The program's one setup. The program entry creates it after the localisation module and
// installs it; the pointer stays owned by the entry.
TMiscSetup& MiscSetup();
void InstallMiscSetup(TMiscSetup* setup);
bool HasMiscSetup();
// The installed setup for a remote or automation member; "Execution error" (200) in a tool
// composed without one.
TMiscSetup& RequiredMiscSetup();

// The setup's part of the program's shut-down: saves the installed setup and lets its last
// tone end. The program entry calls it inside its shut-down routine.
void ShutDownMiscSetup();

}  // namespace orbel
