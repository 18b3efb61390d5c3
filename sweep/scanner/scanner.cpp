// The engine object, its connection and the start-up sequence.
#include "sweep/pulse_meas.h"
#include "sweep/scanner/scanner.h"

#include "link/pxi_transport.h"
#include "model/channel_accessors.h"
#include "sweep/adc_alignment.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_down_mixer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <cstdlib>
#include <thread>

namespace orbel {

namespace {

TScannerTiming CompleteTiming(TScannerTiming t, TLinkEnvironment* env) {
  if (!t.NowMs)
    t.NowMs = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  if (!t.Sleep) t.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  if (!t.WaitWithMessages) t.WaitWithMessages = [env](int ms) {
      if (env) env->WaitWithMessages(ms);
    };
  if (!t.NowSeconds)
    t.NowSeconds = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  return t;
}

}  // namespace

// The memory operations' control requests over the link.
class TScanner::TLinkChannel final : public TControlChannel {
public:
  explicit TLinkChannel(TScanner& scanner) : scanner_(scanner) {}
  bool Available() const override { return scanner_.Threads != nullptr; }
  int ControlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::span<std::uint8_t> data) override {
    int received = 0;
    scanner_.Threads->ControlIn(request, value, index, data.data(), static_cast<std::uint16_t>(data.size()),
                                &received);
    return received;
  }
  void ControlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                  std::span<const std::uint8_t> data) override {
    scanner_.Threads->ControlOut(request, value, index, data.data(), static_cast<std::uint16_t>(data.size()));
  }
  void CheckFinalizing() override { scanner_.timing_.WaitWithMessages(0); }

private:
  TScanner& scanner_;
};

// The factory tables' reads: the main memory, the sub-modules' tables in the paged memory
// under their number as selector, and the extension heads' in the selected memory under their
// port as selector.
class TScanner::TLinkFactoryMemory final : public TFactoryMemory {
public:
  explicit TLinkFactoryMemory(TScanner& scanner) : scanner_(scanner) {}
  bool ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer) override {
    return scanner_.memory_.ReadDeviceMemory(address, buffer);
  }
  bool ReadModuleMemory(int module, std::uint16_t& address, std::span<std::uint8_t> buffer) override {
    if (module < 0 || module > 0xFFFF) return false;
    return scanner_.memory_.ReadPagedMemory(static_cast<std::uint16_t>(module), address, buffer);
  }
  bool ReadHeadMemory(int port, std::uint32_t& address, std::span<std::uint8_t> buffer) override {
    if (port != 0 && port != 1) return false;
    return scanner_.memory_.ReadSelectedMemory(static_cast<std::uint8_t>(port), address, buffer);
  }
  int ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer) override {
    return scanner_.memory_.ReadMemoryBlock(address, buffer);
  }
  void SendFreqAdjust(std::uint8_t value) override { scanner_.SendFreqAdjust(static_cast<std::int8_t>(value)); }

private:
  TScanner& scanner_;
};

TScanner::TScanner(TDevice& device, TLinkContext context, TScannerTiming timing, TScannerSeams seams)
    : Device(device),
      Power(device.ModelType),
      Power2(device.VXT3267Version, device.MaxFrequency),
      context_(std::move(context)),
      timing_(CompleteTiming(std::move(timing), context_.Environment)),
      seams_(std::move(seams)),
      channel_(std::make_unique<TLinkChannel>(*this)),
      memory_(*channel_) {
  factory_ = std::make_unique<TLinkFactoryMemory>(*this);
  Linearity.SetDefaultBounds(device.IfThresholdGroupA, device.IfThresholdGroupB);
  MakeModelForFamily();
  const int family = device.HardwareFamily;
  TemperatureDepth = family == 1 ? 0 : 24;
  if (family == 12 || family == 20 || family == 26) {
    GainThreshold1 = -24;
    GainThreshold2 = -21;
  } else if (family == 23) {
    GainThreshold1 = -25;
    GainThreshold2 = -20;
  }
  CycleStart = timing_.NowSeconds();
  Power.LimitSourcePower = [this](double power, double frequency) { return Device.LimitSourcePower(power, frequency); };
  Power2.LimitSourcePower = Power.LimitSourcePower;
}

TScanner::~TScanner() {
  // The link's threads read the entries' programmes: join them before the entries go.
  if (Threads) Threads->Close();
  Threads.reset();
  ClearSweepList();
}

void TScanner::Add(TSweepRange& range) {
  if (std::find(ranges_.begin(), ranges_.end(), &range) == ranges_.end()) ranges_.push_back(&range);
}

void TScanner::Remove(TSweepRange& range) {
  BeginUpdate();
  if (RequestRange == &range) EndRequest(true);
  std::erase(ranges_, &range);
  EndUpdate();
}

bool TScanner::Connect() {
  if (!Threads) {
    Threads = std::make_unique<TScannerThreads>(context_);
    Threads->OnConnected = [this](TScannerThreads&) { OnConnected(); };
    Threads->OnDeviceFound = [this](TScannerThreads&) {
      if (OnDeviceFound) OnDeviceFound(*this, Device);
    };
  }
  return Threads->Open();
}

void TScanner::Disconnect() {
  if (!Threads) return;
  Started = false;
  PointBoard->SetStarted(false);
  if (!Device.DemoMode) {
    SendRFOut(false);
    Threads->Resync();
  }
  // Close first: the threads are joined before the entries their queues point into are freed.
  Threads->OnClosed = nullptr;
  Threads->Close();
  Threads.reset();
  ClearSweepList();
  sweepState_ = TSweepState::Hold;
}

void TScanner::OnConnected() {
  CycleTime = 0;
  CycleTimeReset = true;
  CycleStart = timing_.NowSeconds();
  RequestActive = false;
  UpdateCount = 0;
  VcoCalMode = 0;
  Threads->OnClosed = [this](TScannerThreads&) { OnClosed(); };
  Threads->Resync();
  SendReference(false, ExtRefRoute);
  ADCAlignOk = true;
  MakeModelForFamily();
  if (NeedsAdcAlignment(Device.ModelType) && !Device.DemoMode) {
    DeferredStart = [this] { StartUp(); };
    AlignPasses = 0;
    RunADCAlignment();
    return;
  }
  StartUp();
}

TFactoryMemory& TScanner::FactoryMemory() { return *factory_; }

void TScanner::MakeModelForFamily() {
  const int family = Device.HardwareFamily;
  if (Model && modelFamily_ == family) return;
  Model = CreateSynthModel(family, SynthHardwareOfDevice(Device));
  if (!Model || (UsesFamilyRecords() && !HasFamilyPointCommands(family)))
    Model = std::make_unique<TSyntU7312>(Device.IfFrequency);
  modelFamily_ = family;
  ++ModelGeneration;
  WireModel(*Model);
}

void TScanner::WireModel(TSynthModel& model) {
  // The models' own changes (the service form's buttons and live boxes, the dither) rebuild
  // every sweep; the model is remade at a connection of another family, so each one is wired.
  const auto rebuild = [] { RebuildAllSweeps(); };
  if (auto* m = dynamic_cast<TDownMixerModel*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSynt7312*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSyntU7312*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSynt7614*>(&model)) m->OnChange = rebuild;
  // The register pages' "Send" goes into the command queue: without a link it sends nothing.
  if (auto* m = dynamic_cast<TSynt7368*>(&model)) m->SendCommand = [this](const TCmdRequest& r) { Push(r); };
}

bool TScanner::UsesFamilyRecords() const { return dynamic_cast<const TSyntU7312*>(Model.get()) == nullptr; }

TSyntU7312& TScanner::Synth() {
  auto* pxi = dynamic_cast<TSyntU7312*>(Model.get());
  if (pxi == nullptr) throw std::logic_error("the analyzer's family runs its own synthesizer model");
  return *pxi;
}

void TScanner::StartUp() {
  const TDevice& d = Device;
  if (d.NeedsStartupRequest && Threads) Threads->ControlOut(request::StartupRequest, 0, 0, nullptr, 0);
  // The pulse set-up goes out again once the instrument is set up.
  TPulseMeas* const pulse = d.HasPulseMeas ? PulseMeas : nullptr;
  const bool pulseWasOn = pulse && pulse->Values().Enabled;
  if (pulse) pulse->ClearEnabled();
  SendRFOut(false);
  const std::int64_t t0 = timing_.NowMs();
  timing_.Sleep(10);
  if (!LinkUp()) return;

  // Block detection.
  const std::uint16_t blocks = d.HasSlopeCal ? ReadBlockWord() : 0;
  VoltmeterBlock = (blocks & 1) != 0;
  // The first extender block's version counts; a change of it relaunches the program when
  // that extender kind is in use, and the next link check ends this sequence.
  int version = -1;
  for (int p = 0; p < 2; ++p) {
    ExtenderBlock[static_cast<std::size_t>(p)] = (blocks >> (p + 1) & 1) != 0;
    if (!ExtenderBlock[static_cast<std::size_t>(p)]) continue;
    const int v = ReadBlockVersion(static_cast<std::uint16_t>(2 << p));
    if (version < 0) version = v;
  }
  if (version >= 0) Device.SetVXT3267Version(version);
  if (!LinkUp()) return;

  // Factory tables, then their checks.
  TFactoryContext fc;
  fc.HardwareFamily = d.HardwareFamily;
  fc.VariableRcvGain = d.HasVariableRcvGain;
  fc.VoltmeterPresent = VoltmeterBlock;
  fc.MemorySize = static_cast<std::uint32_t>(std::max(d.MemorySize, 0));
  Power.LoadFactoryTables(*factory_, fc);
  if (HeadTablesInUse()) {
    Power2.Variant = d.VXT3267Version;
    Power2.LoadHeadTables(*factory_, ExtenderBlock);
  }
  CheckSlopeCal();
  CheckLOPowerCal();
  CheckALCCal();
  CheckLMXPowerCal();
  LoadADCLinearity();
  if (!LinkUp()) return;

  for (TSweepRange* r : ranges_) r->RebuildPoints();
  // The module's power-up and its ADC zeroing need their time; the simulation has neither and
  // answers at once, so it waits for nothing.
  const bool settle = !d.DemoMode;
  const std::int64_t left = t0 + 5000 - timing_.NowMs();
  if (settle && left > 0) timing_.WaitWithMessages(static_cast<int>(left));
  if (!LinkUp()) return;

  SendReset();
  if (settle) timing_.WaitWithMessages(1200);
  if (!LinkUp()) return;

  TemperatureCount = 0;
  Threads->OnData = [this] { OnDataReceived(); };

  FreqAlignOk = true;
  const bool hardwareAlignment = d.HasVcoCal && !d.DemoMode;
  if (hardwareAlignment) {
    Aligning = true;
    FreqAlignOk = seams_.RunFrequencyAlignment();
    Aligning = false;
    if (!LinkUp()) return;
  }

  SendRFOut(RFOut);
  SendOutTrigger(OutTrigEnable, OutTrigPolarity, OutTrigFunction);
  if (d.HasOverloadDetect) SendPowerTripAtOverload();
  SendGainThresholds();
  Threads->SetPxiTriggerLines(InTrigRoute, OutTrigRoute);
  if (ReferenceSource) SendReference(ReferenceSource, ExtRefRoute);

  Started = true;
  PointBoard->SetStarted(true);
  if (hardwareAlignment) {
    Restart();
  } else {
    BuildSweepList();
    ResumeSweep();
  }
  if (pulse) pulse->SetEnabled(pulseWasOn);
  if (OnStarted) OnStarted();
}

void TScanner::OnClosed() {
  if (Threads) Threads->OnData = nullptr;
  Started = false;
  Aligning = false;
  ADCLinearityOn = false;
  PointBoard->SetStarted(false);
  PointBoard->Clear();
  if (OnSweepReset) OnSweepReset();
  if (StatusHooks.SweepInterrupted) StatusHooks.SweepInterrupted();
  if (RequestActive) EndRequest(true);
  if (OnStopped) OnStopped();
  SetSweepState(TSweepState::Hold);
}

std::string TScanner::GetSerialNumber() const { return Threads ? Threads->SerialNumber() : "00000000"; }

bool TScanner::HasSerialNumber() const {
  if (!Threads || !Threads->Connected()) return false;
  const std::string& s = Threads->SerialNumber();
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0' && !s.empty() && v != 0;
}

void TScanner::SetResetOnClose(bool reset) {
  if (!Threads) return;
  if (auto* pxi = dynamic_cast<TPxiTransport*>(&Threads->Transport())) pxi->SetCloseSession(reset);
}

void TScanner::AttachPulseMeas(TPulseMeas* pulse) {
  if (PulseMeas) PulseMeas->Send = nullptr;
  PulseMeas = pulse;
  if (pulse)
    pulse->Send = [this](std::uint8_t request, std::uint16_t value, std::span<const std::uint8_t> data,
                         std::uint16_t index) { SendControlAndRebuild(request, value, data, index); };
}

std::pair<bool, int> TScanner::FindExtenderBlock() const {
  for (int p = 0; p < 2; ++p)
    if (ExtenderBlock[static_cast<std::size_t>(p)]) return {true, p};
  return {false, 0};
}

}  // namespace orbel
