#pragma once
// Test side of the emulated analyzer module: loads its library and speaks the host side of
// the module's interface (bitfile open, control requests, image uploads, command records).
#include "platform/fpga/analyzer_module.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orbel::test {

std::string EmulatorLibraryPath(bool partial = false);
// Whether the call log holds these lines in this order (others between them allowed).
bool LogHasInOrder(const std::string& log, const std::vector<std::string>& lines);
std::string FpgaResourcePath(const std::string& file);  // a file of resources/fpga

class EmulatedModuleClient {
public:
  // Each test uses its own module name so that the process-wide modules do not meet.
  explicit EmulatedModuleClient(std::string resource);

  platform::fpga::NiFpgaLibrary& lib() { return *lib_; }
  const platform::fpga::NiFpgaEntryPoints& api() { return lib_->api(); }
  void releaseLibrary() { lib_.reset(); }
  void reloadLibrary();

  bool command(const std::string& line);
  std::string callLog();
  // The bench clock of every emulated module (null removes it).
  bool setClock(platform::fpga::OrbelFpgaEmuClockFn clock, void* context);
  void clockMoved();
  // The earliest stamp a module holds a record for, -1 none.
  double heldStamp();
  // What this client's module is doing for the host (OrbelFpgaEmu_Activity; settled without it).
  platform::fpga::EmuActivity activity();

  platform::fpga::Status open(const std::string& bitfile, const char* signature, std::uint32_t attribute = platform::fpga::kOpenNoRun);
  platform::fpga::Session session() const { return session_; }
  // Reset, run, power enable off and on.
  platform::fpga::Status start();
  bool controlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index, const std::vector<std::uint8_t>& data);
  bool controlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::vector<std::uint8_t>& data,
                 std::uint16_t length);
  bool uploadDsp(const std::string& textFile);
  bool uploadFpga(const std::string& binFile);
  // The whole boot: boot design, DSP boot image, information block, then the main design of
  // revision 1 with its DSP and FPGA images; the interpreter then runs.
  void bootToRunning();

  bool sendCommand(const std::array<std::uint8_t, 32>& cmd);
  // One 48-byte record, or false when none arrives within timeoutMs.
  bool readRecord(std::array<std::uint8_t, 48>& record, std::uint32_t timeoutMs, std::size_t* remaining = nullptr);

private:
  std::string resource_;
  std::unique_ptr<platform::fpga::NiFpgaLibrary> lib_;
  platform::fpga::Session session_ = 0;
};

std::array<std::uint8_t, 32> PointCommand(std::uint32_t index, int sourcePort);
std::array<std::uint8_t, 32> ControlCommand(std::uint16_t code, std::uint16_t word2 = 0);
std::uint16_t Get16(const std::uint8_t* p);
float GetFloat(const std::uint8_t* p);

}  // namespace orbel::test
