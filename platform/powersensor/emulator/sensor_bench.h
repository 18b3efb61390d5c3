#pragma once
// What is attached to the emulated sensor library, where its power comes from, and the call
// log (platform/powersensor/emulator_control.h). One bench per process; every entry point takes
// its lock.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orbel::platform::powersensor::emu {

struct UsbSensor {
  std::string resource;
  std::string idn;
  std::string model;  // the reply's second field
  bool watts = false;
};

struct Session {
  enum class Kind { ResourceManager, FindList, Usb, Nrvs, Nrpz, Ni568x } kind = Kind::ResourceManager;
  std::uint32_t resourceManager = 0;  // what a USB or NRVS session was opened on
  std::size_t usbIndex = 0;
  std::string pendingRead;  // the NRVS's next reply
  int polls = 0;            // completion queries since the measurement or zeroing began
  double frequency = 1e9;   // what the driver configured last
};

class SensorBench {
public:
  static SensorBench& Instance();

  // Runs a steering command; false when not understood (nothing changes).
  bool Command(const std::string& line);
  std::string CallLog();

  // Applies the control file again when it changed since the last look; lock held.
  void RefreshControlFile();
  std::mutex& Mutex() { return mutex_; }

  // ---- state the entry points use (lock held) ----
  void Log(const std::string& line) { log_ += line + "\n"; }
  std::uint32_t NewSession(Session session);
  Session* FindSession(std::uint32_t id);
  // Closes a session; a resource manager closes its instruments too.
  bool CloseSession(std::uint32_t id);

  const std::vector<UsbSensor>& Usb() const { return usb_; }
  std::optional<std::string> NrvsReply(int board, int address) const;
  const std::optional<std::string>& NrpzType() const { return nrpzType_; }
  std::optional<std::string> Ni568xModel(const std::string& resource) const;
  const std::vector<std::int32_t>& LadyBugCodes() const { return ladybugCodes_; }

  // The power at the sensor in watts for the frequency the driver configured.
  double PowerWatts(double frequency) const;
  // A reading as the sensor sends it: the reply override, else the power in its unit.
  std::string ReadingText(bool dbm, double frequency) const;
  // Whether a completion query now reports done; -1 for the NI status fault.
  int CompletionStep(int& polls) const;
  const std::optional<std::string>& ReplyOverride() const { return reply_; }
  bool Fault(const std::string& name) const;

private:
  SensorBench() = default;
  void ResetLocked();
  bool CommandLocked(const std::string& line);

  std::mutex mutex_;
  std::string log_;
  std::vector<UsbSensor> usb_;
  std::map<std::pair<int, int>, std::string> nrvs_;
  std::optional<std::string> nrpzType_;
  std::map<std::string, std::string> ni568x_;
  std::vector<std::int32_t> ladybugCodes_;
  std::vector<std::pair<double, double>> table_;  // Hz, dBm
  std::string moduleResource_;
  int modulePort_ = 0;  // 1 or 2 when the module is the source
  double floorDbm_ = -90.0;
  int completePolls_ = 0;  // -1 never, -2 NI status -1
  std::optional<std::string> reply_;
  std::map<std::string, bool> faults_;
  std::map<std::uint32_t, Session> sessions_;
  std::uint32_t nextSession_ = 1;
  std::string controlStamp_;
};

}  // namespace orbel::platform::powersensor::emu
