/*
 * Carries out the SYSTem members as thin bodies: each method hands a lambda to RunMember, GetInto
 * or GetText, and the lambda does the work. The targets are the session's window, channels,
 * scanner and calibration module, found through the node's Context(), and the computer clock and
 * the misc setup, which need no context. The nodes keep nothing between calls, so a target is
 * looked up again for each call. Failures leave the lambdas as exceptions, which is why lookups
 * and argument conversions belong inside them and not before the wrapper.
 */
#include "automation/system_objects.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/main_window_services.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/variant_to_double_vector.h"
#include "calkit/ecal_front_end.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/errors.h"
#include "foundation/time/computer_clock.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"

namespace orbel::automation {

namespace {

// Exactly three values (else 220 "Parameter error"), each truncated toward zero.
std::array<double, 3> ThreeTruncated(const com::Variant& value) {
  std::vector<double> v;
  VariantToDoubleVector(value, v);
  // The count has to be checked before the indexing below, which would read past the end of a
  // shorter vector.
  if (v.size() != 3) throw ParameterError();
  // Cuts, never rounds: 59.9 gives 59, so a fraction cannot carry a second up to 60. The results
  // stay doubles, since casting an out-of-range double to an int here would be undefined
  // behaviour.
  return {std::trunc(v[0]), std::trunc(v[1]), std::trunc(v[2])};
}

// The way back from ThreeTruncated: the clock's ints go out as doubles, so {13, 5, 0} becomes
// 13.0, 5.0, 0.0 and a script can put back what it got.
com::Variant TripleValue(const std::array<int, 3>& v) {
  const double values[] = {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
  return DoublesToVariant(values);
}

// A template because two node classes use it and it needs nothing from them but Context(). The
// reference serves one call only; a node must not keep it.
template <class Node>
TECal& ModuleOf(const Node& node) {
  return RequireECal(FindSessionECalOf(node.Context()));
}

}  // namespace

com::HRESULT TSCPI_SYSTemImpl::PRESet() {
  return RunMember(*this, [this] { PresetSession(Context()); });
}
com::HRESULT TSCPI_SYSTemImpl::LOCal() {
  return RunMember(*this, [this] { WindowOf(Context()).GoToLocal(); });
}
com::HRESULT TSCPI_SYSTemImpl::REMote() {
  return RunMember(*this, [this] { WindowOf(Context()).GoToRemote(); });
}
com::HRESULT TSCPI_SYSTemImpl::RWLock() {
  return RunMember(*this, [this] { WindowOf(Context()).GoToRemoteLockout(); });
}

com::HRESULT TSCPI_SYSTemImpl::get_DATE(com::Variant* value) {
  // No capture of this: the clock belongs to the computer, so sessions share it.
  return GetInto(*this, value, [] { return TripleValue(GetComputerDate()); });
}
com::HRESULT TSCPI_SYSTemImpl::put_DATE(const com::Variant& value) {
  return RunMember(*this, [&] {
    // Converted before the clock is touched, so a value with the wrong count throws and leaves the
    // date as it was.
    const auto v = ThreeTruncated(value);
    SetComputerDate(v[0], v[1], v[2]);
  });
}
com::HRESULT TSCPI_SYSTemImpl::get_TIME(com::Variant* value) {
  return GetInto(*this, value, [] { return TripleValue(GetComputerTime()); });
}
com::HRESULT TSCPI_SYSTemImpl::put_TIME(const com::Variant& value) {
  return RunMember(*this, [&] {
    // Same order as the getter: [10, 30.9, 59.9] sets 10:30:59.
    const auto v = ThreeTruncated(value);
    SetComputerTime(v[0], v[1], v[2]);
  });
}

com::HRESULT TSCPI_SYSTemImpl::TERMinate() {
  return RunMember(*this, [this] { WindowOf(Context()).Terminate(); });
}
com::HRESULT TSCPI_SYSTemImpl::SHOW() {
  return RunMember(*this, [this] { WindowOf(Context()).SetMainWindowVisible(true); });
}
com::HRESULT TSCPI_SYSTemImpl::HIDE() {
  return RunMember(*this, [this] { WindowOf(Context()).SetMainWindowVisible(false); });
}

com::HRESULT TSCPI_SYSTem_BEEPer_COMPleteImpl::IMMediate() {
  return RunMember(*this, [] { RequiredMiscSetup().PlayCompleteBeep(); });
}
com::HRESULT TSCPI_SYSTem_BEEPer_COMPleteImpl::get_STATe(std::int16_t* value) {
  // BoolOut and BoolIn translate between C++ bool and the 16-bit boolean of the interface; the two
  // beeper nodes differ only in which setting they pass through them.
  return GetInto(*this, value, [] { return BoolOut(RequiredMiscSetup().BeepCompleteEnable()); });
}
com::HRESULT TSCPI_SYSTem_BEEPer_COMPleteImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { RequiredMiscSetup().SetBeepCompleteEnable(BoolIn(value)); });
}

com::HRESULT TSCPI_SYSTem_BEEPer_WARNingImpl::IMMediate() {
  return RunMember(*this, [] { RequiredMiscSetup().PlayWarningBeep(); });
}
com::HRESULT TSCPI_SYSTem_BEEPer_WARNingImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [] { return BoolOut(RequiredMiscSetup().BeepWarningEnable()); });
}
com::HRESULT TSCPI_SYSTem_BEEPer_WARNingImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { RequiredMiscSetup().SetBeepWarningEnable(BoolIn(value)); });
}

com::HRESULT TSCPI_SYSTem_CORRectionImpl::get_STATe(std::int16_t* value) {
  // Reads one channel although the put writes them all, so when channels differ the answer holds
  // for the active one alone.
  return GetInto(*this, value,
                 [this] { return BoolOut(GetActiveScanRange(SessionChannels(Context())).Raw().SystemCorrection); });
}
com::HRESULT TSCPI_SYSTem_CORRectionImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SetSystemCorrectionOfAllChannels(SessionChannels(Context()), BoolIn(value)); });
}

com::HRESULT TSCPI_SYSTem_TEMPeratureImpl::get_SENSor(std::int32_t Idx, double* value) {
  // Idx goes on unchanged, counted from 1, unlike the module ports below, which pass through
  // NumberToModelIndex first.
  return GetInto(*this, value, [&] { return AnalyzerTemperature(RequiredSessionScanner(Context()).Status(), Idx); });
}

com::HRESULT TSCPI_SYSTem_COMMunicate_ECALImpl::get_IMPedance(std::int32_t ePt, com::Bstr* value) {
  return GetText(*this, value, [&] { return ModuleOf(*this).GetStateName(NumberToModelIndex(ePt)); });
}
com::HRESULT TSCPI_SYSTem_COMMunicate_ECALImpl::put_IMPedance(std::int32_t ePt, const com::Bstr& value) {
  return RunMember(*this, [&] { ModuleOf(*this).SetStateByName(NumberToModelIndex(ePt), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_SYSTem_COMMunicate_ECALImpl::THRU(std::int32_t ePt1, std::int32_t ePt2) {
  // Both ports are converted from 1-based to 0-based: THRU(1, 2) joins ports 0 and 1 of the front
  // end.
  return RunMember(*this, [&] { ModuleOf(*this).SetThruState(NumberToModelIndex(ePt1), NumberToModelIndex(ePt2)); });
}
com::HRESULT TSCPI_SYSTem_COMMunicate_ECALImpl::CHECk() {
  return RunMember(*this, [this] { ModuleOf(*this).SetCheckState(); });
}

com::HRESULT TSCPI_SYSTem_COMMunicate_ECAL_TEMPeratureImpl::get_SENSor(double* value) {
  return GetInto(*this, value, [this] {
    // The optional keeps "no reading" apart from a real 0.0 degrees; it must be tested before it
    // is dereferenced.
    const std::optional<double> celsius = ModuleOf(*this).ReadTemperature();
    if (!celsius) throw ExecutionError();
    return *celsius;
  });
}

}  // namespace orbel::automation
