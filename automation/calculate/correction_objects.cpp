/*
 * Gives access to the correction status, electrical delay, phase offset and conversion of the
 * active trace. Numbers and flags are read straight from the trace's settings, but every change
 * goes through its response object. The status is computed at each query and has no setter.
 */
#include "automation/calculate/correction_objects.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "trace/trace.h"
#include "trace/trace_correction_status.h"
#include "trace/trace_response.h"

namespace orbel::automation {

namespace {

using Correction = TSCPI_CALCulate_SELected_CORRectionImpl;
using Delay = TSCPI_CALCulate_SELected_CORRection_EDELayImpl;
using Offset = TSCPI_CALCulate_SELected_CORRection_OFFSetImpl;
using Conversion = TSCPI_CALCulate_SELected_CONVersionImpl;

// The SCPI query's "NONE" is the automation member's empty text.
std::string AutomationStatusText(std::string text) { return text == "NONE" ? std::string() : text; }

}  // namespace

com::HRESULT Correction::get_STATus(com::Bstr* value) {
  // One lookup supplies both the trace and its scan range, so the status cannot mix two traces.
  // "NONE" becomes an empty text; "COR" passes unchanged.
  return GetText(*this, value, [this] {
    TTrace& trace = SelectedTraceOf(*this);
    return AutomationStatusText(CorrectionStatusText(trace, trace.ScanRange()));
  });
}

com::HRESULT Delay::get_TIME(double* value) {
  return GetInto(*this, value, [this] { return SelectedTraceOf(*this).Settings().ElectricalDelay; });
}
com::HRESULT Delay::put_TIME(double value) {
  // Keep writes on the response object: storing into the settings field directly would bypass
  // whatever the setter does besides. The phase offset and the conversion follow the same split.
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetElectricalDelay(value); });
}

com::HRESULT Offset::get_PHASe(double* value) {
  return GetInto(*this, value, [this] { return SelectedTraceOf(*this).Settings().PhaseOffset; });
}
com::HRESULT Offset::put_PHASe(double value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetPhaseOffset(value); });
}

com::HRESULT Conversion::get_FUNCtion(com::Bstr* value) {
  // The function is read as text through the response object, since the client sees its name; the
  // on/off flag below is a plain settings field.
  return GetText(*this, value, [this] { return SelectedTraceOf(*this).Response().GetConvFunctionText(); });
}
com::HRESULT Conversion::put_FUNCtion(const com::Bstr& value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetConvFunctionText(BstrToUtf8(value)); });
}
com::HRESULT Conversion::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SelectedTraceOf(*this).Settings().Conversion); });
}
com::HRESULT Conversion::put_STATe(std::int16_t value) {
  // The switch and the function are separate settings: this call passes on the flag alone and
  // names no function.
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetConversion(BoolIn(value)); });
}

}  // namespace orbel::automation
