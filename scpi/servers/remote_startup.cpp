#include "scpi/servers/remote_startup.h"

#include "app/main_window_services.h"
#include "calkit/cal_measure.h"
#include "link/program_link_environment.h"

namespace orbel {

RemoteStartup::RemoteStartup(platform::EventLoop& loop, const StartupOptions& options,
                             std::vector<std::uint16_t> hislipFallbackPorts, TProgramLinkEnvironment* linkEnvironment,
                             GlobalStatusSources statusSources)
    : gpib_(std::make_unique<TGPIB>(std::move(statusSources))),
      socket_(std::make_unique<TSocketSvr>(loop)),
      hislip_(std::make_unique<THislipSvr>(loop, std::move(hislipFallbackPorts))),
      link_(linkEnvironment) {
  GlobalStatusRelay& relay = gpib_->Relay();
  relay.statusBitsSet = [this](std::uint8_t mask) {
    ForEachParser([mask](CScpiParser& parser) { parser.Status().SetStatusBits(mask); });
  };
  relay.statusBitsCleared = [this](std::uint8_t mask) {
    ForEachParser([mask](CScpiParser& parser) { parser.Status().ClearStatusBits(mask); });
  };
  relay.sweepComplete = [this] { ForEachParser([](CScpiParser& parser) { parser.SweepComplete(); }); };
  relay.triggerState = [this](TriggerState state) {
    ForEachParser([state](CScpiParser& parser) { parser.TriggerStateChanged(state); });
  };
  relay.sweepInterrupted = [this] { ForEachParser([](CScpiParser& parser) { parser.SweepInterrupted(); }); };
  // The end of every calibration measurement: parked waits test again, and the connection
  // whose overlapped measurement it was gets its completion (or its failure).
  InstallCalMeasurementEndHook([this](const CalMeasureState& state) {
    std::optional<std::pair<int, std::string>> failure;
    if (auto f = CalMeasurementOutcome(state, state.Number)) failure.emplace(f->number, f->message);
    ForEachParser([&](CScpiParser& parser) { parser.CalMeasurementEnded(state.Number, failure); });
  });
  // A HiSLIP client's remote and local control reaches the main window.
  hislip_->OnRemoteState = [this](int state) {
    MainWindowServices& window = WindowOf(context_);
    if (state == 0) window.GoToLocal();
    else if (state == 1) window.GoToRemote();
    else window.GoToRemoteLockout();
  };
  socket_->DataModuleCreate(options);
  hislip_->DataModuleCreate(options);
  if (link_) link_->HislipVisaResourceHook = [this] { return hislip_->GetVisaResource(); };
  // A port changed at run time: the instance-table slot advertises the new resource at once,
  // or the driver library would connect to a port nobody serves.
  hislip_->OnResourceChange = [this] {
    if (link_) link_->ReenterAnalyzerInstance();
  };
}

RemoteStartup::~RemoteStartup() {
  if (link_) link_->HislipVisaResourceHook = nullptr;
  hislip_->OnResourceChange = nullptr;
  gpib_->Relay() = {};
  InstallCalMeasurementEndHook(nullptr);
  socket_->Close();
  hislip_->Close();
}

void RemoteStartup::SetContext(const AnalyzerContext* context) {
  context_ = context;
  gpib_->SetContext(context);
  socket_->SetContext(context);
  hislip_->SetContext(context);
  ForEachParser([context](CScpiParser& parser) { parser.SetContext(context); });
}

void RemoteStartup::ForEachParser(const std::function<void(CScpiParser&)>& fn) {
  socket_->ForEachParser(fn);
  hislip_->ForEachParser(fn);
}

void RemoteStartup::SaveAndClose() {
  if (saved_) return;
  saved_ = true;
  socket_->OnChange = nullptr;
  hislip_->OnChange = nullptr;
  gpib_->SaveSettings();
  socket_->SaveSettings();
  hislip_->SaveSettings();
}

}  // namespace orbel
