// The engine object, its connection and the start-up sequence.
#include "sweep/options/pulse_meas.h"
#include "sweep/scanner/scanner.h"

#include "link/transports/pxi_transport.h"
#include "model/channel/channel_accessors.h"
#include "sweep/adjust/adc_alignment.h"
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

// Fills in the time functions the caller left empty, so the engine can call them untested;
// supplied ones are kept. The default clocks are steady, so a change of the system time does not
// disturb the intervals.
TScannerTiming CompleteTiming(TScannerTiming t, TLinkEnvironment* env) {
  if (!t.NowMs)
    t.NowMs = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  if (!t.Sleep) t.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  if (!t.WaitWithMessages) t.WaitWithMessages = [env](int ms) {
      // Without an environment this returns at once instead of waiting.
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
  bool Available() const override { return scanner_.threads_ != nullptr; }
  // Call it only while Available is true, as threads_ is used untested. The length is narrowed to
  // 16 bits, so data may hold at most 65535 bytes. The count starts at 0, so a transfer that never
  // sets it reads as no bytes.
  int ControlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::span<std::uint8_t> data) override {
    int received = 0;
    scanner_.threads_->ControlIn(request, value, index, data.data(), static_cast<std::uint16_t>(data.size()),
                                &received);
    return received;
  }
  void ControlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                  std::span<const std::uint8_t> data) override {
    scanner_.threads_->ControlOut(request, value, index, data.data(), static_cast<std::uint16_t>(data.size()));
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
    // The number becomes a 16 bit selector, so one that does not fit is refused: 65536 would
    // otherwise wrap and read module 0.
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

// Members are initialised in the order the class declares them, so context_ has to be declared
// before timing_, which reads its Environment, and channel_ before memory_, which refers to it.
TScanner::TScanner(TDevice& device, TLinkContext context, TScannerTiming timing, TScannerSeams seams)
    : device_(device),
      power_(device.ModelType),
      power2_(device.VXT3267Version, device.MaxFrequency),
      receiver_(device.HardwareFamily),
      context_(std::move(context)),
      timing_(CompleteTiming(std::move(timing), context_.Environment)),
      seams_(std::move(seams)),
      channel_(std::make_unique<TLinkChannel>(*this)),
      memory_(*channel_) {
  factory_ = std::make_unique<TLinkFactoryMemory>(*this);
  receiver_.MutableLinearity().SetDefaultBounds(device.IfThresholdGroupA, device.IfThresholdGroupB);
  MakeModelForFamily();
  status_.SetTemperatureDepth(device.HardwareFamily == 1 ? 0 : 24);
  cycles_.Start(timing_.NowSeconds());
  power_.LimitSourcePower = [this](double power, double frequency) {
    return device_.LimitSourcePower(power, frequency);
  };
  power2_.LimitSourcePower = power_.LimitSourcePower;
}

TScanner::~TScanner() {
  // The link's threads read the entries' programmes: join them before the entries go.
  if (threads_) threads_->Close();
  threads_.reset();
  ClearSweepList();
}

void TScanner::Add(TSweepRange& range) {
  // Adding a range twice leaves one entry, so the start-up rebuilds its points once.
  if (std::find(ranges_.begin(), ranges_.end(), &range) == ranges_.end()) ranges_.push_back(&range);
}

void TScanner::Remove(TSweepRange& range) {
  // The update bracket keeps a sweep list from standing while the range leaves ranges_.
  BeginUpdate();
  // A request that is already over matches too, because Finish leaves its range named, so
  // EndRequest runs for it as well.
  if (request_.Range() == &range) EndRequest(true);
  std::erase(ranges_, &range);
  EndUpdate();
}

bool TScanner::Connect() {
  // The threads object is made once and kept until Disconnect; a repeated Connect only opens it
  // again. The start-up is driven by the OnConnected callback and not by this method's return.
  if (!threads_) {
    threads_ = std::make_unique<TScannerThreads>(context_);
    threads_->OnConnected = [this](TScannerThreads&) { OnConnected(); };
    threads_->OnDeviceFound = [this](TScannerThreads&) {
      if (OnDeviceFound) OnDeviceFound(*this, device_);
    };
  }
  return threads_->Open();
}

void TScanner::Disconnect() {
  if (!threads_) return;
  run_.SetStarted(false);
  pointBoard_->SetStarted(false);
  // Both go out while the link is still open, since after Close there is no link to carry them.
  if (!device_.DemoMode) {
    SendRFOut(false);
    threads_->Resync();
  }
  // Close first: the threads are joined before the entries their queues point into are freed.
  threads_->OnClosed = nullptr;
  // With OnClosed detached, this path does its own smaller clean-up: a deliberate Disconnect does
  // not go through the handler that calls OnStopped and ends an active request.
  threads_->Close();
  threads_.reset();
  ClearSweepList();
  sweepState_ = TSweepState::Hold;
}

void TScanner::OnConnected() {
  cycles_.Restart(timing_.NowSeconds());
  request_.Finish();
  // A bracket left open by an earlier connection would hold back the sweep list, so its depth
  // returns to 0. CloseUpdate stops at 0, so a late close cannot make it negative.
  run_.ClearUpdates();
  receiver_.SetVcoCalMode(0);
  threads_->OnClosed = [this](TScannerThreads&) { OnClosed(); };
  threads_->Resync();
  SendReference(false, ExtRefRoute);
  status_.MutableChecks().ADCAlignOk = true;
  MakeModelForFamily();
  if (NeedsAdcAlignment(device_.ModelType) && !device_.DemoMode) {
    // The start-up is handed to the alignment, which runs it at its end. The return below is
    // needed, or StartUp would run a second time, before the levels are aligned.
    alignment_.Begin([this] { StartUp(); });
    RunADCAlignment();
    return;
  }
  StartUp();
}

TFactoryMemory& TScanner::FactoryMemory() { return *factory_; }

void TScanner::MakeModelForFamily() {
  const int family = device_.HardwareFamily;
  // A reconnection of the same family keeps the model, its settings and modelGeneration_.
  if (model_ && modelFamily_ == family) return;
  model_ = CreateSynthModel(family, SynthHardwareOfDevice(device_));
  // A TSyntU7312 steps in when the family has no model, or when its model works with family
  // records but the family has no point commands for them. UsesFamilyRecords looks at model_, so
  // the assignment has to come first.
  if (!model_ || (UsesFamilyRecords() && !HasFamilyPointCommands(family)))
    model_ = std::make_unique<TSyntU7312>(device_.IfFrequency);
  modelFamily_ = family;
  ++modelGeneration_;
  WireModel(*model_);
}

void TScanner::WireModel(TSynthModel& model) {
  // The models' own changes (the service form's buttons and live boxes, the dither) rebuild
  // every sweep; the model is remade at a connection of another family, so each one is wired.
  const auto rebuild = [] { RebuildAllSweeps(); };
  // These are separate tests and not an else chain, so a model that matches more than one type
  // gets each hook.
  if (auto* m = dynamic_cast<TDownMixerModel*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSynt7312*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSyntU7312*>(&model)) m->OnChange = rebuild;
  if (auto* m = dynamic_cast<TSynt7614*>(&model)) m->OnChange = rebuild;
  // The register pages' "Send" goes into the command queue: without a link it sends nothing.
  if (auto* m = dynamic_cast<TSynt7368*>(&model)) m->SendCommand = [this](const TCmdRequest& r) { Push(r); };
}

// Any model but a TSyntU7312 counts as using family records, and so does a null model_, since the
// cast of null gives null.
bool TScanner::UsesFamilyRecords() const { return dynamic_cast<const TSyntU7312*>(model_.get()) == nullptr; }

// Ask UsesFamilyRecords first: when it is true, this throws.
TSyntU7312& TScanner::Synth() {
  auto* pxi = dynamic_cast<TSyntU7312*>(model_.get());
  if (pxi == nullptr) throw std::logic_error("the analyzer's family runs its own synthesizer model");
  return *pxi;
}

void TScanner::StartUp() {
  const TDevice& d = device_;
  if (d.NeedsStartupRequest && threads_) threads_->ControlOut(request::StartupRequest, 0, 0, nullptr, 0);
  // The pulse set-up goes out again once the instrument is set up.
  TPulseMeas* const pulse = d.HasPulseMeas ? pulseMeas_ : nullptr;
  // Read before ClearEnabled wipes it, and put back by SetEnabled near the end of the sequence.
  const bool pulseWasOn = pulse && pulse->Values().Enabled;
  if (pulse) pulse->ClearEnabled();
  SendRFOut(false);
  const std::int64_t t0 = timing_.NowMs();
  timing_.Sleep(10);
  // The link may drop during the slow steps, so it is asked for again between them. Leaving here
  // or at a later check skips SetStarted and OnStarted.
  if (!LinkUp()) return;

  // Block detection.
  const std::uint16_t blocks = d.HasSlopeCal ? ReadBlockWord() : 0;
  // Without HasSlopeCal the word is 0, which clears the voltmeter flag and both extender flags.
  status_.SetBlocks(blocks);
  // The first extender block's version counts; a change of it relaunches the program when
  // that extender kind is in use, and the next link check ends this sequence.
  int version = -1;
  for (int p = 0; p < 2; ++p) {
    if (!status_.ExtenderBlock()[static_cast<std::size_t>(p)]) continue;
    // The argument equals the block's bit in the block word: 2 for port 0, 4 for port 1.
    const int v = ReadBlockVersion(static_cast<std::uint16_t>(2 << p));
    // A negative answer leaves the place open for the second block: -1 and then 5 gives version 5.
    if (version < 0) version = v;
  }
  if (version >= 0) device_.SetVXT3267Version(version);
  if (!LinkUp()) return;

  // Factory tables, then their checks.
  TFactoryContext fc;
  fc.HardwareFamily = d.HardwareFamily;
  fc.VariableRcvGain = d.HasVariableRcvGain;
  fc.VoltmeterPresent = status_.VoltmeterBlock();
  // A negative size becomes 0 instead of wrapping to a huge unsigned number.
  fc.MemorySize = static_cast<std::uint32_t>(std::max(d.MemorySize, 0));
  power_.LoadFactoryTables(*factory_, fc);
  if (HeadTablesInUse()) {
    // d refers to device_, so this already is the version set a few steps above.
    power2_.Variant = d.VXT3267Version;
    power2_.LoadHeadTables(*factory_, status_.ExtenderBlock());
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
  // The 5 s count from t0, so the time spent on the tables is taken off: after 3200 ms another
  // 1800 ms are waited, after 6000 ms none.
  const std::int64_t left = t0 + 5000 - timing_.NowMs();
  if (settle && left > 0) timing_.WaitWithMessages(static_cast<int>(left));
  if (!LinkUp()) return;

  SendReset();
  if (settle) timing_.WaitWithMessages(1200);
  if (!LinkUp()) return;

  // With the count at 0 the first report replaces the old temperatures outright. This comes before
  // OnData is set, so that no new report is averaged with old ones.
  status_.RestartTemperatureAverage();
  threads_->OnData = [this] { OnDataReceived(); };

  status_.MutableChecks().FreqAlignOk = true;
  const bool hardwareAlignment = d.HasVcoCal && !d.DemoMode;
  if (hardwareAlignment) {
    // Started is still false here; the aligning flag alone makes Sweeping true, so that the
    // alignment can sweep.
    run_.SetAligning(true);
    status_.MutableChecks().FreqAlignOk = seams_.RunFrequencyAlignment();
    run_.SetAligning(false);
    if (!LinkUp()) return;
  }

  SendRFOut(RFOut);
  SendOutTrigger(OutTrigEnable, OutTrigPolarity, OutTrigFunction);
  if (d.HasOverloadDetect) SendPowerTripAtOverload();
  SendGainThresholds();
  threads_->SetPxiTriggerLines(InTrigRoute, OutTrigRoute);
  // OnConnected has already sent false, so only a true setting has to go out.
  if (ReferenceSource) SendReference(ReferenceSource, ExtRefRoute);

  run_.SetStarted(true);
  pointBoard_->SetStarted(true);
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
  // The threads object itself stays for a later Connect; the next StartUp sets OnData again.
  if (threads_) threads_->OnData = nullptr;
  run_.SetStarted(false);
  run_.SetAligning(false);
  receiver_.SetLinearityOn(false);
  pointBoard_->SetStarted(false);
  pointBoard_->Clear();
  if (OnSweepReset) OnSweepReset();
  if (statusHooks_.SweepInterrupted) statusHooks_.SweepInterrupted();
  if (request_.Active()) EndRequest(true);
  // Called once Started is off and an active request has been ended, so a listener does not find
  // either still running.
  if (OnStopped) OnStopped();
  SetSweepState(TSweepState::Hold);
}

std::string TScanner::GetSerialNumber() const { return threads_ ? threads_->SerialNumber() : "00000000"; }

bool TScanner::HasSerialNumber() const {
  if (!threads_ || !threads_->Connected()) return false;
  const std::string& s = threads_->SerialNumber();
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The whole text has to be a decimal number other than 0: "00001234" passes, "12A4" stops at the
  // A and fails, and "00000000", which GetSerialNumber gives without a link, fails as 0.
  return end && *end == '\0' && !s.empty() && v != 0;
}

void TScanner::SetResetOnClose(bool reset) {
  if (!threads_) return;
  // Other transports ignore the call. Nothing is remembered without a link, so it has to be made
  // again after Connect creates a new one.
  if (auto* pxi = dynamic_cast<TPxiTransport*>(&threads_->Transport())) pxi->SetCloseSession(reset);
}

void TScanner::AttachPulseMeas(TPulseMeas* pulse) {
  // The previous object is cut off first, as its Send captures this engine; it must therefore
  // still be alive. Passing null only detaches.
  if (pulseMeas_) pulseMeas_->Send = nullptr;
  pulseMeas_ = pulse;
  if (pulse)
    pulse->Send = [this](std::uint8_t request, std::uint16_t value, std::span<const std::uint8_t> data,
                         std::uint16_t index) { SendControlAndRebuild(request, value, data, index); };
}

// Gives whether a block is fitted and the lowest port index that has one. The index is 0 with no
// block too, so test the first value before using it.
std::pair<bool, int> TScanner::FindExtenderBlock() const {
  for (int p = 0; p < 2; ++p)
    if (status_.ExtenderBlock()[static_cast<std::size_t>(p)]) return {true, p};
  return {false, 0};
}

}  // namespace orbel
