// Trigger system, reference and RF output, and their text forms.
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "sweep/adjust/adc_alignment.h"
#include "sweep/scanner/scanner.h"

#include <algorithm>
#include <array>
#include <span>
#include <cmath>
#include <optional>
#include <string_view>

namespace orbel {

namespace {

// The code of the token the text begins with; else the error.
int Specified(std::string_view text, std::span<const SettingToken> tokens, const ErrorKind& error) {
  const auto v = TokenCode(text, tokens);
  if (!v) throw error();
  return *v;
}

constexpr std::string_view kSweepStateTexts[] = {"HOLD", "WAIT", "MEAS"};
// The status bar's words: while waiting, the trigger source waited for.
constexpr const char* kTriggerSourceStatusTexts[] = {"Int", "Ext", "Man", "Bus"};

}  // namespace

void TScanner::Interrupt(bool family1Rule) {
  if (family1Rule && TriggerSource == kTriggerSourceExternal && device_.HardwareFamily == 1)
    ReinitTrigger();
  else
    AbortSweep();
}

void TScanner::Rearm(const std::function<void()>& step, bool family1Rule) {
  Interrupt(family1Rule);
  if (step) step();
  ResumeSweep();
}

void TScanner::StoreAndRearm(bool rearm, bool family1Rule, const std::function<void()>& store, bool rebuild) {
  if (rearm) Interrupt(family1Rule);
  store();
  if (rearm) {
    if (rebuild) BuildSweepList();
    ResumeSweep();
  }
  FireSettingsChanged();
}

void TScanner::SetTriggerSource(int source) {
  if (source != TriggerSource) StoreAndRearm(true, true, [&] { TriggerSource = source; });
}

void TScanner::SetAvgTrigger(bool on) {
  if (on != AvgTrigger) StoreAndRearm(true, true, [&] { AvgTrigger = on; });
}

void TScanner::SetTriggerScope(int scope) {
  if (scope != TriggerScope) StoreAndRearm(true, true, [&] { TriggerScope = scope; }, true);
}

void TScanner::SetActiveChannel(int channel) {
  if (channel == activeChannel_) return;
  if (TriggerScope != 1) {
    activeChannel_ = channel;
    return;
  }
  Interrupt(true);
  activeChannel_ = channel;
  BuildSweepList();
  ResumeSweep();
}

void TScanner::SetTriggerEvent(int event) {
  if (event != TriggerEvent) StoreAndRearm(TriggerSource == kTriggerSourceExternal, true, [&] { TriggerEvent = event; });
}

void TScanner::SetTriggerPolarity(int polarity) {
  if (polarity != TriggerPolarity) StoreAndRearm(TriggerSource == kTriggerSourceExternal, true, [&] { TriggerPolarity = polarity; });
}

void TScanner::SetTriggerPosition(int position) {
  if (position != TriggerPosition) StoreAndRearm(TriggerSource == kTriggerSourceExternal, false, [&] { TriggerPosition = position; });
}

void TScanner::SetTriggerDelay(double seconds) {
  if (std::isnan(seconds)) return;  // no value: the delay stays (infinities clamp)
  double v = std::clamp(seconds, 0.0, 100.0);
  const double q = device_.TriggerTimeQuantum;
  if (q > 0) v = q * std::floor(v / q + 0.5);
  if (v != TriggerDelay) StoreAndRearm(TriggerSource == kTriggerSourceExternal, false, [&] { TriggerDelay = v; });
}

void TScanner::SetPortSwitchDelayEnable(bool on) {
  if (on == PortSwitchDelayEnable) return;
  PortSwitchDelayEnable = on;
  Restart();
  FireSettingsChanged();
}

void TScanner::SetOutTrigEnable(bool on) {
  if (on == OutTrigEnable) return;
  OutTrigEnable = on;
  if (device_.HasExtTrigOutput) Rearm([this] { SendOutTrigger(OutTrigEnable, OutTrigPolarity, OutTrigFunction); }, false);
  FireSettingsChanged();
}

void TScanner::SetOutTrigPolarity(int polarity) {
  if (polarity == OutTrigPolarity) return;
  OutTrigPolarity = polarity;
  if (OutTrigEnable && device_.HasExtTrigOutput)
    Rearm([this] { SendOutTrigger(OutTrigEnable, OutTrigPolarity, OutTrigFunction); }, false);
  FireSettingsChanged();
}

void TScanner::SetOutTrigFunction(int function) {
  if (function == OutTrigFunction) return;
  OutTrigFunction = function;
  if (OutTrigEnable && device_.HasExtTrigOutput)
    Rearm([this] { SendOutTrigger(OutTrigEnable, OutTrigPolarity, OutTrigFunction); }, false);
  FireSettingsChanged();
}

void TScanner::SetOutTrigRoute(int route) {
  if (route < 0 || route > 9 || route == 1) throw InvalidTriggerRoute();
  if (route == OutTrigRoute) return;
  OutTrigRoute = route;
  if (route != 0 && route == InTrigRoute) InTrigRoute = 0;
  if (threads_) threads_->SetPxiTriggerLines(InTrigRoute, OutTrigRoute);
  FireSettingsChanged();
}

void TScanner::SetInTrigRoute(int route) {
  if (route < 0 || route > 9) throw InvalidTriggerRoute();
  if (route == InTrigRoute) return;
  InTrigRoute = route;
  if (route != 0 && route == OutTrigRoute) OutTrigRoute = 0;
  if (threads_) threads_->SetPxiTriggerLines(InTrigRoute, OutTrigRoute);
  FireSettingsChanged();
}

void TScanner::SetReferenceSource(bool external) {
  if (alignment_.Deferring() || external == ReferenceSource) return;
  if (TriggerSource == kTriggerSourceExternal && device_.HardwareFamily == 1) {
    ReferenceSource = external;
    SetTriggerSource(0);
    SendReference(ReferenceSource, ExtRefRoute);
    SetTriggerSource(1);
    return;
  }
  AbortSweep();
  ReferenceSource = external;
  SendReference(ReferenceSource, ExtRefRoute);
  if (NeedsAdcAlignment(device_.ModelType) && !device_.DemoMode && LinkUp()) {
    // The receivers need aligning again on the new reference before sweeping resumes; the
    // change returns once that is over (or the link is gone).
    alignment_.Begin([this] { ReferenceChangeDone(); });
    RunADCAlignment();
    while (alignment_.Deferring() && LinkUp()) timing_.WaitWithMessages(10);
    return;
  }
  ResumeSweep();
  FireSettingsChanged();
}

void TScanner::ReferenceChangeDone() {
  SendRFOut(RFOut);
  timing_.WaitWithMessages(1000);
  if (threads_) threads_->OnData = [this] { OnDataReceived(); };
  ResumeSweep();
  FireSettingsChanged();
}

void TScanner::SetExtRefRoute(int route) {
  if (!device_.HasExtRefRoute || route == ExtRefRoute) return;
  ExtRefRoute = route;
  Rearm([this] { SendReference(ReferenceSource, ExtRefRoute); }, false);
  FireSettingsChanged();
}

void TScanner::SetRfOut(bool on) {
  if (on == RFOut) return;
  RFOut = on;
  if (TriggerSource == kTriggerSourceExternal && device_.HardwareFamily == 1) {
    SetTriggerSource(0);
    SendRFOut(RFOut);
    SetTriggerSource(1);
  } else {
    Rearm([this] { SendRFOut(RFOut); }, false);
  }
  FireSettingsChanged();
  if (RFOut && OnRFOn) OnRFOn();
}

void TScanner::FireTrigger() {
  if (run_.Started() && sweepState_ == TSweepState::Wait && TriggerSource != kTriggerSourceExternal) StartItem(0);
}

void TScanner::ReinitTrigger() {
  if (run_.Started() && threads_) threads_->UploadDspFirmware();
  AbortSweep();
  SendRFOut(false);
  timing_.Sleep(10);
  SendReset();
  SendReference(ReferenceSource, ExtRefRoute);
  SendRFOut(RFOut);
}

std::string TScanner::GetTriggerSourceStr() const { return TokenText(TriggerSource, kTriggerSourceTokens); }
std::string TScanner::GetTriggerScopeStr() const { return TokenText(TriggerScope, kTriggerScopeTokens); }
std::string TScanner::GetTriggerPolarityStr() const { return TokenText(TriggerPolarity, kTriggerPolarityTokens); }
std::string TScanner::GetTriggerPositionStr() const { return TokenText(TriggerPosition, kTriggerPositionTokens); }
std::string TScanner::GetOutTrigPolarityStr() const { return TokenText(OutTrigPolarity, kTriggerPolarityTokens); }
std::string TScanner::GetOutTrigFunctionStr() const { return TokenText(OutTrigFunction, kOutTrigFunctionTokens); }
std::string TScanner::GetOutTrigRouteStr() const { return TokenText(OutTrigRoute, kTriggerRouteTokens); }
std::string TScanner::GetInTrigRouteStr() const { return TokenText(InTrigRoute, kTriggerRouteTokens); }
std::string TScanner::GetReferenceSourceStr() const { return TokenText(ReferenceSource ? 1 : 0, kReferenceSourceTokens); }
std::string TScanner::GetExtRefRouteStr() const { return TokenText(ExtRefRoute, kExtRefRouteTokens); }
std::string TScanner::GetSweepStateStr() const {
  const auto state = static_cast<std::size_t>(sweepState_);
  return state < std::size(kSweepStateTexts) ? std::string(kSweepStateTexts[state]) : std::string();
}
std::string TScanner::GetSweepStateText() const {
  switch (sweepState_) {
    case TSweepState::Hold: return TranslateText("Hold");
    case TSweepState::Meas: return TranslateText("Meas");
    case TSweepState::Wait:
      if (TriggerSource >= 0 && TriggerSource < static_cast<int>(std::size(kTriggerSourceStatusTexts)))
        return TranslateText(kTriggerSourceStatusTexts[TriggerSource]);
      return {};
  }
  return {};
}
std::string TScanner::GetCycleTimeMethodStr() const { return TokenText(CycleTimeMethod, kCycleTimeMethodTokens); }

void TScanner::SetTriggerSourceStr(std::string_view t) {
  SetTriggerSource(Specified(t, kTriggerSourceTokens, InvalidTriggerSourceSpecifier));
}
void TScanner::SetTriggerScopeStr(std::string_view t) {
  SetTriggerScope(Specified(t, kTriggerScopeTokens, InvalidTriggerScopeSpecifier));
}
void TScanner::SetTriggerPolarityStr(std::string_view t) {
  SetTriggerPolarity(Specified(t, kTriggerPolarityTokens, InvalidTriggerPolaritySpecifier));
}
void TScanner::SetOutTrigPolarityStr(std::string_view t) {
  SetOutTrigPolarity(Specified(t, kTriggerPolarityTokens, InvalidTriggerPolaritySpecifier));
}
void TScanner::SetTriggerPositionStr(std::string_view t) {
  SetTriggerPosition(Specified(t, kTriggerPositionTokens, InvalidTriggerPositionSpecifier));
}
void TScanner::SetOutTrigFunctionStr(std::string_view t) {
  SetOutTrigFunction(Specified(t, kOutTrigFunctionTokens, InvalidTriggerPositionSpecifier));
}
void TScanner::SetOutTrigRouteStr(std::string_view t) {
  const int route = Specified(t, kTriggerRouteTokens, InvalidTriggerRouteSpecifier);
  if (route == 1) throw InvalidTriggerRouteSpecifier();
  SetOutTrigRoute(route);
}
void TScanner::SetInTrigRouteStr(std::string_view t) {
  SetInTrigRoute(Specified(t, kTriggerRouteTokens, InvalidTriggerRouteSpecifier));
}
void TScanner::SetReferenceSourceStr(std::string_view t) {
  SetReferenceSource(Specified(t, kReferenceSourceTokens, IllegalParameterValue) != 0);
}
void TScanner::SetExtRefRouteStr(std::string_view t) {
  SetExtRefRoute(Specified(t, kExtRefRouteTokens, IllegalParameterValue));
}
void TScanner::SetCycleTimeMethodStr(std::string_view t) {
  SetCycleTimeMethod(Specified(t, kCycleTimeMethodTokens, InvalidCycleTimeMethodSpecifier));
}

}  // namespace orbel
