#pragma once
// The emulated modules of the process, one per resource name, and the sessions opened on them.
// Modules live until the process ends, so a host that releases the library without closing
// finds its module as it left it on the next open. Also applies the control file.
#include "platform/fpga/emulator/emulated_module.h"

#include <condition_variable>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orbel::platform::fpga::emu {

class ModuleRegistry {
public:
  static ModuleRegistry& Instance();
  ~ModuleRegistry();

  Status open(const char* bitfilePath, const char* signature, const char* resource, std::uint32_t attribute,
              Session* session);
  Status close(Session session, std::uint32_t attribute);

  struct Bound {
    EmulatedModule* module = nullptr;
    std::uint64_t generation = 0;
  };
  // The module and design generation of a session; module null when the session is unknown.
  Bound find(Session session);

  // resource "" addresses every module, including those opened later.
  bool command(const std::string& resource, const std::string& line);
  std::string callLog(const std::string& resource);
  // The named module's port power (EmulatedModule::portPower); false for a module not yet made.
  bool portPower(const std::string& resource, int port, double& watts, double& frequency);
  void setDecoder(OrbelFpgaEmuDecoderFn decoder, void* context);
  void setClock(OrbelFpgaEmuClockFn clock, void* context);
  void clockMoved();
  double heldStamp();
  // The named module's activity ("" the busiest); settled for one not yet made.
  EmuActivity activity(const std::string& resource);
  // The network on the named module ("" every module, also those made later, until a common
  // command replaces it).
  void connectNetwork(const std::string& resource, const TwoPortTable& network);
  // An in-line module's standard before a port of the named module (empty: its thru).
  void connectInLine(const std::string& resource, int port, const OnePortTable& reflection);

private:
  ModuleRegistry();
  EmulatedModule& moduleLocked(const std::string& resource);
  void watchControlFile(std::string path);

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<EmulatedModule>> modules_;  // by upper-case name
  struct SessionEntry {
    EmulatedModule* module;
    std::uint64_t generation;
  };
  std::map<Session, SessionEntry> sessions_;
  Session nextSession_ = 1;
  std::vector<std::string> commonCommands_;  // replayed on every module opened later
  std::optional<TwoPortTable> commonNetwork_;  // after them
  OrbelFpgaEmuDecoderFn decoder_ = nullptr;
  void* decoderContext_ = nullptr;
  OrbelFpgaEmuClockFn clock_ = nullptr;
  void* clockContext_ = nullptr;

  std::condition_variable stopCv_;
  bool stop_ = false;
  std::thread watcher_;
};

}  // namespace orbel::platform::fpga::emu
