#pragma once
// Channels swept by the engine, wired as the program wires them: the engine's services
// installed (point time model, temperature, scan-range host, the simulated analyzer over the
// engine's point board), a device host built from the engine's part, and the channel windows
// in use installed for the checked accessors. The engine runs on the emulated PXI module or
// on the simulated analyzer, or on a scripted module of any model type behind the fake PXI
// transport, with a manual millisecond clock for its waits.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "link/transports/pxi_io.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/channel/plain_trace.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "support/link/link_test_support.h"
#include "support/platform/emulated_module_client.h"
#include "support/scoped_install.h"
#include "support/sweep/manual_timing.h"
#include "support/sweep/measuring_channel.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_device_host.h"
#include "sweep/scanner/scanner_services.h"

namespace orbel::test {

enum class SweepBackend { EmulatedModule, Simulation, ScriptedModule };

class SweptChannels {
public:
  // The device is the PXI module (model type 44) unless a scripted module stands for another.
  explicit SweptChannels(SweepBackend backend, int modelType = 44) : backend_(backend) {
    static int counter = 0;
    ++counter;
    env.programResources = true;
    device.ModelType = backend == SweepBackend::ScriptedModule ? modelType : 44;
    device.LoadModelRow();
    if (backend == SweepBackend::ScriptedModule) {
      env.resourceName = "PXI8Slot" + std::to_string(counter);
      AddFakePxiImages(env);
    } else if (backend == SweepBackend::EmulatedModule) {
      namespace fpga = platform::fpga;
      const char* set = std::getenv(fpga::kNiFpgaLibraryEnv);
      if (!set || !*set) setenv(fpga::kNiFpgaLibraryEnv, EmulatorLibraryPath().c_str(), 1);
      env.resourceName = "PXI9Slot" + std::to_string(counter);
      module = std::make_unique<EmulatedModuleClient>(env.resourceName);
    } else {
      env.resourceName = "Sim" + std::to_string(counter);
      device.DemoMode = true;
    }
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this]() -> std::unique_ptr<TAbstractUsbIO> {
      if (device.DemoMode) return std::make_unique<TDemoUsbIO>(services ? services->Simulation() : nullptr);
      if (backend_ == SweepBackend::ScriptedModule) return std::make_unique<TFakePxi>(scripted);
      return std::make_unique<TPxiIO>(device, env);
    };
    seams.ServiceOverrides = [this] { return serviceOverrides ? serviceOverrides() : TServiceOverrides{}; };
    seams.RunFrequencyAlignment = [this] { return frequencyAlignment ? frequencyAlignment() : true; };
    scanner = std::make_unique<TScanner>(device, std::move(ctx), ManualScannerTiming(nowMs, loop, &waitsRunMainLoop), seams);
    ScannerServices::TConfig config;
    config.SimulationSleep = [](std::chrono::milliseconds) {};
    services = InstallScannerServices(*scanner, env, std::move(config));
    device.SetHost(std::make_shared<TDeviceHost>(std::make_shared<ScannerDeviceHost>(*scanner)));
  }

  ~SweptChannels() {
    viewsSeam_.Release();
    views.reset();
    channels.clear();  // the ranges leave the engine
    env.RunTransferClock();
    if (scanner) scanner->Disconnect();
    device.SetHost(nullptr);
    services.reset();
    scanner.reset();
    if (module) module->command("fault clear");
  }

  // Adds n channels (windows in use), each joining the engine.
  void AddChannels(int n) {
    for (int i = 0; i < n; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, nullptr));
      channels.back()->ScanRange->Plan().ChannelIndex = static_cast<int>(channels.size()) - 1;
    }
    SetChannelsInUse(-1);
  }

  // New channel views over all the channels, the first `inUse` of them in use (all when
  // negative), installed until the fixture goes.
  void SetChannelsInUse(int inUse) {
    std::vector<TChannel*> list;
    for (auto& c : channels) list.push_back(c.get());
    views = std::make_unique<ChannelsInUse>(list, inUse);
    InstallViews();
  }
  // The channel views installed again (after a main window installed its own).
  void InstallViews() { viewsSeam_ = ScopedInstall(InstallChannelViews, views.get()); }

  // Adds one channel of `points` points from 1 to 3 GHz whose four traces measure every path.
  void AddMeasuringChannel(int points = 5, double ifbw = 1e4) {
    AddChannels(1);
    SetUpMeasuringChannel(*channels.back(), points, ifbw);
  }

  TScanRange& Range(int channel) { return *channels.at(static_cast<std::size_t>(channel))->ScanRange; }
  TSweepRange& View(int channel) { return *services->RangeHost().ViewOf(Range(channel)); }
  // The channels' traces are the data model's plain traces, which count what reaches them
  // (checked: with the trace folder's parts installed they are not, and this throws).
  PlainTrace& Trace(int channel, int trace) {
    return dynamic_cast<PlainTrace&>(channels.at(static_cast<std::size_t>(channel))->Trace(trace));
  }
  // How many sweeps of the channel have ended.
  int SweepEnds(int channel = 0) { return Trace(channel, 0).Calls.sweepEnd; }
  // Runs until the channel has finished n more sweeps (bounded).
  bool RunSweeps(int n, int channel = 0) {
    const int target = SweepEnds(channel) + n;
    return loop.RunUntil([&] { return SweepEnds(channel) >= target; });
  }

  // Connects through the device host, as the device's own connect does.
  bool Connect() {
    device.Host().ConnectScanner();
    return scanner->Started();
  }

  // Runs the loop until pred holds (bounded).
  bool RunUntil(const std::function<bool()>& pred) { return loop.RunUntil(pred); }

  bool Command(const std::string& c) { return module && module->command(c); }
  // The power (W) and frequency (Hz) a port 1..2 of the emulated module delivers now, as its
  // bench reports them; false while nothing drives the port (or on another backend).
  bool BenchPortPower(int port, double& watts, double& frequency) {
    if (!module) return false;
    auto portPower = reinterpret_cast<platform::fpga::OrbelFpgaEmuPortPowerFn>(
        module->lib().FindSymbol(platform::fpga::kEmuPortPowerName));
    return portPower && portPower(env.resourceName.c_str(), port, &watts, &frequency) == 0 && watts > 0;
  }
  // The module's call log, one line an event.
  std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    if (!module) return out;
    std::istringstream in(module->callLog());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::vector<std::string> Logged(const std::string& prefix) {
    std::vector<std::string> out;
    for (std::string& l : LogLines())
      if (l.rfind(prefix, 0) == 0) out.push_back(std::move(l));
    return out;
  }
  // Waits until the module is armed by an arm that came after the last resynchronisation.
  bool WaitArmedAfterLastResync() {
    return PollUntil([&] {
      bool armed = false;
      for (const std::string& l : LogLines()) {
        if (l.rfind("resync", 0) == 0) armed = false;
        if (l.rfind("armed:", 0) == 0) armed = true;
      }
      return armed;
    });
  }

  SweepBackend Backend() const { return backend_; }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  TScannerSeams seams;
  // What a test's service object gives the engine's programmes (none: no override).
  std::function<TServiceOverrides()> serviceOverrides;
  // The start-up frequency alignment a test runs (none: the stand-in's success).
  std::function<bool()> frequencyAlignment;
  std::int64_t nowMs = 1000000;
  // The engine's waits also run a pass of the installed main loop (servers, timers).
  bool waitsRunMainLoop = false;
  std::unique_ptr<EmulatedModuleClient> module;
  std::shared_ptr<TScriptedModule> scripted = std::make_shared<TScriptedModule>();
  std::unique_ptr<TScanner> scanner;
  std::unique_ptr<ScannerServices> services;
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;

private:
  ScopedInstall viewsSeam_;
  SweepBackend backend_;
};

}  // namespace orbel::test
