#include "app/keys/key_context.h"

#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/step_sizes.h"
#include "foundation/errors.h"
#include "instrument/service_access.h"
#include "instrument/session_operations.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_accessors.h"

namespace orbel {

KeyContext::KeyContext(TMain& main) : main_(&main), session_(&main.Context()) {}

TChannel& KeyContext::ActiveChannel() const {
  // Without the session's channels: the installed channel windows' (GetActiveChannel's rule).
  if (!session_->channels) return GetActiveChannel();
  const ChannelViews& views = *session_->channels;
  const auto list = views.Views();
  const auto active = static_cast<std::size_t>(views.ActiveView());
  if (active >= list.size() || !list[active]) throw ChannelIndexOutOfRange();
  return *list[active];
}

TScanRange& KeyContext::Range() const { return *ActiveChannel().ScanRange; }

TTrace& KeyContext::ActiveTrace() const { return AsTrace(ActiveChannel().ActiveTrace()); }

TScanner* KeyContext::Engine() const {
  return SessionScanner(session_);
}

TScanner& KeyContext::RequiredEngine() const {
  TScanner* engine = Engine();
  if (!engine) throw AnalyzerNotReady();
  return *engine;
}

TPowerMeter* KeyContext::PowerMeter() const { return session_->powerMeter ? session_->powerMeter : InstalledPowerMeter(); }

TCalKitsDM* KeyContext::Kits() const { return session_->kits ? session_->kits : TCalKitsDM::Current(); }

CalMeasureState& KeyContext::CalMeasure() const {
  return session_->calMeasure ? *session_->calMeasure : RequireCalMeasureState();
}

TChannelStore& KeyContext::ChannelStore() const {
  if (!session_->channelStore) throw NoChannelRegisters();
  return *session_->channelStore;
}

CalService& KeyContext::CalibrationService() const {
  return CalServiceOrStandIn(session_->calService);
}

TECal* KeyContext::FindECal() const { return FindSessionECalOf(session_); }

TECal& KeyContext::ECal() const { return RequireECal(session_->ecal); }

ServiceAccess& KeyContext::Service() const { return ServiceOrStandIn(session_->service); }

TStepSizeDM* KeyContext::StepSizes() const { return main_->Modules().stepSizes; }

const TStepSizeDM& KeyContext::ValueKeySteps() const { return StepSizesOrDefaults(StepSizes()); }

}  // namespace orbel
