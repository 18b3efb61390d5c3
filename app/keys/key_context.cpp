#include "app/keys/key_context.h"

#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "app/window/channel_windows_controller.h"
#include "calkit/cal_hosts.h"
#include "calkit/ecal_front_end.h"
#include "display/step_sizes.h"
#include "display/view_accessors.h"
#include "foundation/errors.h"
#include "instrument/service_access.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_accessors.h"

namespace orbel {

// Both pointers are borrowed, so the window and its context must outlive this object.
KeyContext::KeyContext(TMain& main) : main_(&main), session_(&main.Context()) {}

ChannelViews& KeyContext::Channels() const {
  return session_->channels ? *session_->channels : main_->Controllers().ChannelWindows();
}

TChannel& KeyContext::ActiveChannel() const { return GetActiveChannel(Channels()); }

TScanRange& KeyContext::Range() const { return *ActiveChannel().ScanRange; }

TTrace& KeyContext::ActiveTrace() const { return AsTrace(ActiveChannel().ActiveTrace()); }

TView& KeyContext::ActiveWindow() const { return GetActiveChannelView(Channels()); }

// Null in two cases: the session has no engine module, or the module has no engine yet.
TScanner* KeyContext::Engine() const { return session_->engine ? session_->engine->Engine() : nullptr; }

TScanner& KeyContext::RequiredEngine() const {
  TScanner* engine = Engine();
  if (!engine) throw AnalyzerNotReady();
  return *engine;
}

bool KeyContext::EngineReady() const {
  const TScanner* engine = Engine();
  // The null test comes first, so the question may be asked without an engine and answers false.
  return engine && engine->Ready();
}

TPowerMeter* KeyContext::PowerMeter() const { return session_->powerMeter; }

TCalKitsDM* KeyContext::Kits() const { return session_->kits; }

CalMeasureState& KeyContext::CalMeasure() const {
  if (!session_->calMeasure) throw AnalyzerNotReady();
  return *session_->calMeasure;
}

TChannelStore& KeyContext::ChannelStore() const { return SessionChannelStore(session_); }

CalService& KeyContext::CalibrationService() const {
  return CalServiceOrStandIn(session_->calService);
}

TECal* KeyContext::FindECal() const { return FindSessionECalOf(session_); }

TECal& KeyContext::ECal() const { return RequireECal(session_->ecal); }

ServiceAccess& KeyContext::Service() const { return ServiceOrStandIn(session_->service); }

TStepSizeDM* KeyContext::StepSizes() const { return main_->Modules().stepSizes; }

const TStepSizeDM& KeyContext::ValueKeySteps() const { return StepSizesOrDefaults(StepSizes()); }

}  // namespace orbel
