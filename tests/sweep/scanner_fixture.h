/*
 * Runs a sweep engine against a module emulated in a shared library, on time that moves just when
 * the engine waits. SetUp loads the library and finds its two extra entry points, and MakeScanner
 * then joins device, environment, message loop and clock into an engine. A test fills in device
 * and seams before MakeScanner, steers the module through Command and reads back what it logged.
 * The resource name ties these together: the environment holds it for the link, and both entry
 * points are called with it.
 */
#pragma once
// A sweep engine on the emulated PXI module: the link's PXI transport over the FPGA interface
// library named by ORBEL_NIFPGA_LIBRARY (the build's emulated module when unset), a manual
// millisecond clock for the engine's waits, and the module's command and log entry points.
#include "link/device.h"
#include "link/pxi_io.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "support/link/link_test_support.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/scanner.h"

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
    // An empty value counts as unset, so setenv has to overwrite.
    if (!set || !*set)
      setenv(fpga::kNiFpgaLibraryEnv, (std::string(ORBEL_BINARY_DIR) + "/lib/liborbel_nifpga_emu.so").c_str(), 1);
    library_ = fpga::NiFpgaLibrary::Load().library;
    if (!library_) GTEST_SKIP() << "emulated module not built";
    command_ = reinterpret_cast<fpga::OrbelFpgaEmuCommandFn>(library_->FindSymbol(fpga::kEmuCommandName));
    callLog_ = reinterpret_cast<fpga::OrbelFpgaEmuCallLogFn>(library_->FindSymbol(fpga::kEmuCallLogName));
    // A library without these entry points fails the test here, whereas one that cannot be loaded
    // skips it.
    ASSERT_TRUE(command_ && callLog_);
    static int counter = 0;
    // A new name for each test in the process, so its commands and log are asked for under a name
    // no earlier test used.
    env.resourceName = "PXI7Slot" + std::to_string(++counter);
    env.programResources = true;
  }
  void TearDown() override {
    env.RunTransferClock();
    // library_ is declared after scanner and would be destroyed before it, so the engine is ended
    // here while the library is still held.
    scanner.reset();
    // TearDown also runs after a skipped SetUp, when command_ is still null.
    if (command_) command_(env.resourceName.c_str(), "fault clear");
  }

  TScanner& MakeScanner() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this] { return std::make_unique<TPxiIO>(device, env); };
    TScannerTiming timing;
    timing.NowMs = [this] { return nowMs; };
    timing.Sleep = [this](int ms) {
      sleeps.push_back(ms);
      nowMs += ms;
    };
    timing.WaitWithMessages = [this](int ms) {
      waits.push_back(ms);
      // Time moves on before the callbacks run, so they see the end of the wait. Sleep runs no
      // callbacks.
      nowMs += ms;
      loop.RunPending();
    };
    timing.NowSeconds = [this] { return nowMs / 1000.0; };
    // The seams are moved out, so changes to them after this call do not reach the engine.
    scanner = std::make_unique<TScanner>(device, std::move(ctx), std::move(timing), std::move(seams));
    return *scanner;
  }

  // A failed assertion leaves just this helper; the calling test goes on.
  void Command(const std::string& c) { ASSERT_EQ(command_(env.resourceName.c_str(), c.c_str()), 0) << c; }
  std::vector<std::string> Log() {
    // Zero-filled, so the text ends at the first zero and an untouched buffer gives no lines.
    std::vector<char> buf(1 << 20);
    callLog_(env.resourceName.c_str(), buf.data(), buf.size());
    std::vector<std::string> lines;
    std::istringstream in(buf.data());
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
  std::unique_ptr<platform::fpga::NiFpgaLibrary> library_;
  platform::fpga::OrbelFpgaEmuCommandFn command_ = nullptr;
  platform::fpga::OrbelFpgaEmuCallLogFn callLog_ = nullptr;
};

}  // namespace orbel::test
