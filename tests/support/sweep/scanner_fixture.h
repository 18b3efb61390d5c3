#pragma once
// A sweep engine on the emulated PXI module: the link's PXI transport over the FPGA interface
// library named by ORBEL_NIFPGA_LIBRARY (the build's emulated module when unset), a manual
// millisecond clock for the engine's waits, and the module's commands and call log.
#include "link/device.h"
#include "link/transports/pxi_io.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "support/link/link_test_support.h"
#include "support/platform/emulated_module_client.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/scanner/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace orbel::test {

class ScannerOnEmulator : public ::testing::Test {
protected:
  void SetUp() override {
    namespace fpga = platform::fpga;
    const char* set = std::getenv(fpga::kNiFpgaLibraryEnv);
    if (!set || !*set) setenv(fpga::kNiFpgaLibraryEnv, EmulatorLibraryPath().c_str(), 1);
    static int counter = 0;
    env.resourceName = "PXI7Slot" + std::to_string(++counter);
    env.programResources = true;
    module = std::make_unique<EmulatedModuleClient>(env.resourceName);
  }
  void TearDown() override {
    env.RunTransferClock();
    // Handlers set by a test body may capture its locals, which are gone by now; closing the
    // link below would call them.
    if (scanner) {
      TScanner& s = *scanner;
      s.OnSettingsChanged = s.OnStarted = s.OnStopped = s.OnMeasuredValues = s.OnExtTemperatures = s.OnCycleDone =
          s.OnSweepReset = s.OnSweepStateChanged = s.OnPowerTrip = s.OnRFOn = nullptr;
      s.OnSweepStateChange = nullptr;
    }
    scanner.reset();
    if (module) module->command("fault clear");
  }

  // The connection to the module, over the link's PXI transport.
  TLinkContext Context() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this] { return std::make_unique<TPxiIO>(device, env); };
    return ctx;
  }

  TScanner& MakeScanner() {
    TScannerTiming timing;
    timing.NowMs = [this] { return nowMs; };
    timing.Sleep = [this](int ms) {
      sleeps.push_back(ms);
      nowMs += ms;
    };
    timing.WaitWithMessages = [this](int ms) {
      waits.push_back(ms);
      nowMs += ms;
      loop.RunPending();
    };
    timing.NowSeconds = [this] { return nowMs / 1000.0; };
    scanner = std::make_unique<TScanner>(device, Context(), std::move(timing), std::move(seams));
    return *scanner;
  }

  void Command(const std::string& c) { ASSERT_TRUE(module->command(c)) << c; }
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    std::istringstream in(module->callLog());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The logged lines that begin with a prefix.
  std::vector<std::string> Logged(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : Log())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  TScannerSeams seams;
  std::int64_t nowMs = 1000000;
  std::vector<int> sleeps, waits;
  std::unique_ptr<TScanner> scanner;
  std::unique_ptr<EmulatedModuleClient> module;
};

}  // namespace orbel::test
