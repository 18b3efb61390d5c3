#pragma once
// The in-line calibration modules' configuration as the soft keys, the configuration editor
// and the program reach it: the module assigned to each analyzer port by serial number with
// its characterization, the switches of the in-line procedures (automatic configuration, one
// characterization for both ports, the scope of the re-correction), the procedures themselves
// and the last error one of them recorded, and the file "IcmConfig.dat".
#include <functional>
#include <string>
#include <vector>

namespace orbel {

// One analyzer port's record. `present` and `slot` follow the connected modules; `model` is
// the module's type designator while it is present.
struct IcmPortConfig {
  std::string serialNumber;
  bool assigned = false;
  bool present = false;
  int slot = -1;
  int charNum = 0;  // 0 factory, 1..3 user
  bool thermoComp = false;
  bool powerCor = false;
  std::string model;
};

// The error of the last failed in-line procedure: its SCPI number and its (translated) text.
struct IcmError {
  int code = 0;
  std::string text;
};

class TIcmConfig {
public:
  virtual ~TIcmConfig() = default;

  virtual bool AutoConfig() const = 0;
  virtual void SetAutoConfig(bool on) = 0;
  virtual bool SameCharacterization() const = 0;
  virtual void SetSameCharacterization(bool on) = 0;
  // 0 the active channel, 1 all channels; the setter clamps.
  virtual int RecorrectionScope() const = 0;
  virtual void SetRecorrectionScope(int scope) = 0;

  // Port 0 or 1; any other raises "Invalid port index" (221).
  virtual IcmPortConfig GetPortConfig(int port) const = 0;
  // The serial numbers of the connected in-line modules, in the order they were found.
  virtual std::vector<std::string> ListedSerials() const = 0;
  // The module with that serial to the port (taken from the other port), or none for an empty
  // serial; 221 for a port outside 0..1.
  virtual void AssignModule(int port, const std::string& serial) = 0;
  // The characterization (clamped to 0..3) of the port, or of both with SameCharacterization.
  virtual void SetPortCharNum(int port, int n) = 0;
  virtual IcmError LastError() const = 0;

  // "IcmConfig.dat": a missing or unreadable file leaves the start values; a save that fails
  // raises and keeps the former file.
  virtual void LoadSettings() = 0;
  virtual void SaveSettings() const = 0;

  // The procedures of the keys, each run to its end (events are served meanwhile); a failure
  // is recorded as LastError and shown in the procedure status cell.
  virtual void ExecuteAutoConfig() = 0;
  virtual void Recorrect() = 0;
  // A port count of 1 or 2 and the ports (0-based).
  virtual void RunReferenceCalibration(int portCount, const std::vector<int>& ports) = 0;

  // Fired after every change of the configuration.
  std::function<void()> OnChange;
};

inline constexpr int kRecorrectActiveChannel = 0;
inline constexpr int kRecorrectAllChannels = 1;

}  // namespace orbel
