/*
 * Connects the trigger nodes to the session's scanner, which holds the trigger settings and the
 * sweep state. Plain members find the engine through EngineOf, then read or set one value inside
 * the lambda given to GetInto, GetText or RunMember. SINGle and WAIT differ: their lambdas build a
 * completion that watches the sweep and give it to RunWaitingMember. Text values cross as UTF-8
 * and are interpreted by the engine's own Str setters, so no list of accepted words is kept here.
 */
#include "automation/trigger_objects.h"

#include <memory>

#include "automation/member_bodies.h"
#include "automation/trigger_waits.h"
#include "instrument/session_operations.h"
#include "sweep/scanner/scanner.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {

namespace {

// Shared by the three node classes, each of which offers Context(). It is called inside the member
// lambdas, so a missing engine is reported like any other failure of the member.
template <class Node>
TScanner& EngineOf(const Node& node) {
  return RequiredSessionScanner(node.Context());
}

}  // namespace

// ---- TRIGger:SEQuence

com::HRESULT TSCPI_TRIGger_SEQuenceImpl::get_SOURce(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetTriggerSourceStr(); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::put_SOURce(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerSourceStr(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::IMMediate() {
  // Passes the pointer as SessionScanner found it, not EngineOf's reference, and so leaves the
  // case of no engine to FireManualTrigger.
  return RunMember(*this, [this] { FireManualTrigger(SessionScanner(Context())); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::SINGle() {
  // The sweep is triggered while this lambda runs; only the wait for its end is left to the
  // returned completion.
  return RunWaitingMember(*this, [this] { return SingleSweepCompletion(Context(), ISCPI_TRIGger_SEQuence::kIid); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::get_POINt(std::int16_t* value) {
  // The engine keeps the event as a number: 1 reads as true and any other value as false.
  return GetInto(*this, value, [this] { return BoolOut(EngineOf(*this).Settings().TriggerEvent == 1); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::put_POINt(std::int16_t value) {
  // Writes just 1 or 0, the counterpart of the getter's test, so a put of true reads back as true.
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerEvent(BoolIn(value) ? 1 : 0); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::get_STATus(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetSweepStateStr(); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::WAIT(const com::Bstr& target) {
  // Captures target by reference, so the lambda has to run before WAIT returns. The UTF-8 copy is
  // a temporary that lasts until TriggerStateCompletion returns, which matters because that
  // function takes a string_view.
  return RunWaitingMember(*this, [&] {
    return TriggerStateCompletion(Context(), ISCPI_TRIGger_SEQuence::kIid, BstrToUtf8(target));
  });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::get_SCOPe(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetTriggerScopeStr(); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::put_SCOPe(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerScopeStr(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::get_AVERage(std::int16_t* value) {
  // Boolean and numeric getters read the Settings() field directly, while puts go through a
  // setter, so the engine sees each change.
  return GetInto(*this, value, [this] { return BoolOut(EngineOf(*this).Settings().AvgTrigger); });
}
com::HRESULT TSCPI_TRIGger_SEQuenceImpl::put_AVERage(std::int16_t value) {
  return RunMember(*this, [&] { EngineOf(*this).SetAvgTrigger(BoolIn(value)); });
}

// ---- TRIGger:SEQuence:EXTernal

com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::get_SLOPe(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetTriggerPolarityStr(); });
}
com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::put_SLOPe(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerPolarityStr(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::get_Delay(double* value) {
  // The delay passes both ways without scaling, in the engine's own unit.
  return GetInto(*this, value, [this] { return EngineOf(*this).Settings().TriggerDelay; });
}
com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::put_Delay(double value) {
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerDelay(value); });
}
com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::get_POSition(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetTriggerPositionStr(); });
}
com::HRESULT TSCPI_TRIGger_SEQuence_EXTernalImpl::put_POSition(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetTriggerPositionStr(BstrToUtf8(value)); });
}

// ---- TRIGger:OUTPut

com::HRESULT TSCPI_TRIGger_OUTPutImpl::get_STATe(std::int16_t* value) {
  // The output has its own enable, polarity and function in the engine, separate from the polarity
  // and position used by the EXTernal node.
  return GetInto(*this, value, [this] { return BoolOut(EngineOf(*this).Settings().OutTrigEnable); });
}
com::HRESULT TSCPI_TRIGger_OUTPutImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { EngineOf(*this).SetOutTrigEnable(BoolIn(value)); });
}
com::HRESULT TSCPI_TRIGger_OUTPutImpl::get_POLarity(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetOutTrigPolarityStr(); });
}
com::HRESULT TSCPI_TRIGger_OUTPutImpl::put_POLarity(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetOutTrigPolarityStr(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_TRIGger_OUTPutImpl::get_FUNCtion(com::Bstr* value) {
  return GetText(*this, value, [this] { return EngineOf(*this).GetOutTrigFunctionStr(); });
}
com::HRESULT TSCPI_TRIGger_OUTPutImpl::put_FUNCtion(const com::Bstr& value) {
  return RunMember(*this, [&] { EngineOf(*this).SetOutTrigFunctionStr(BstrToUtf8(value)); });
}

}  // namespace orbel::automation
