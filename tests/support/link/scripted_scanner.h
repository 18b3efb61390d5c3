#pragma once
// A sweep engine on a scripted module behind the fake PXI transport, for the analyzers that
// have no emulated module: the module's memory map, its replies per command code and its
// record of control requests stand in for the instrument. A manual millisecond clock whose
// waits run the posted callbacks.
#include "link/device.h"
#include "support/link/link_test_support.h"
#include "support/sweep/manual_timing.h"
#include "sweep/scanner/scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orbel::test {

class ScannerOnScriptedModule : public ::testing::Test {
protected:
  ScannerOnScriptedModule() {
    AddFakePxiImages(env);
    env.programResources = true;
    static int counter = 0;
    env.resourceName = "PXI9Slot" + std::to_string(++counter);
  }
  ~ScannerOnScriptedModule() override { EndScanner(); }
  // The engine's threads end before the derived fixture goes: the module's scripted replies
  // may use its members.
  void TearDown() override { EndScanner(); }
  void EndScanner() {
    if (scanner) scanner->OnStarted = scanner->OnSettingsChanged = nullptr;
    scanner.reset();
  }

  TScanner& MakeScanner(int modelType) {
    device.SetModelType(modelType);
    device.LoadModelRow();
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    auto m = module;
    ctx.Transports = [m] { return std::make_unique<TFakePxi>(m); };
    scanner = std::make_unique<TScanner>(device, std::move(ctx), ManualScannerTiming(nowMs, loop));
    scanner->OnStarted = [this] { ++starts; };
    return *scanner;
  }

  // Connects and runs the loop until the engine has started (bounded).
  bool ConnectAndStart() {
    if (!scanner->Connect()) return false;
    return loop.RunUntil([this] { return scanner->Started(); });
  }

  // Waits until the module got every record pushed so far: the out thread writes in order, so
  // a record of an unused control code pushed last marks the end (its echo is ignored).
  bool Flush() {
    constexpr std::uint16_t kMark = 0xFF01;
    const std::size_t marks = CommandsOf(kMark).size();
    scanner->Threads()->PushCommands(std::make_shared<const TCommandList>(1, TCmdRequest(kMark)));
    return PollUntil([&] { return CommandsOf(kMark).size() > marks; });
  }
  // The commands of one code the module got, in order (the flush marks left out).
  std::vector<TCmdRequest> CommandsOf(std::uint16_t code) const {
    std::vector<TCmdRequest> out;
    for (const TCmdRequest& c : module->Commands())
      if (c.Code() == code) out.push_back(c);
    return out;
  }
  std::vector<TCmdRequest> Commands() const {
    std::vector<TCmdRequest> out;
    for (const TCmdRequest& c : module->Commands())
      if (c.Code() != 0xFF01) out.push_back(c);
    return out;
  }
  // The control requests of one number the module got, in order.
  std::vector<TControlRecord> ControlsOf(std::uint8_t request) const {
    std::vector<TControlRecord> out;
    for (const TControlRecord& r : module->ControlRecords())
      if (r.Request == request) out.push_back(r);
    return out;
  }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  std::shared_ptr<TScriptedModule> module = std::make_shared<TScriptedModule>();
  std::int64_t nowMs = 1000000;
  std::unique_ptr<TScanner> scanner;
  int starts = 0;
};

}  // namespace orbel::test
