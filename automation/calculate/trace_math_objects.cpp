/*
 * Connects the automation members for data math, smoothing and marker statistics to the model of
 * the selected trace. Every call finds its target afresh, either the trace through SelectedTraceOf
 * or its marker set through MarkerSetOf, and holds no state of its own. Getters read stored
 * settings or compute a result, while setters go through model operations instead of assigning the
 * fields they read back.
 */
#include "automation/calculate/trace_math_objects.h"

#include <array>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "trace/markers/marker_functions.h"
#include "trace/markers/marker_operations.h"
#include "trace/trace_data_lists.h"

namespace orbel::automation {

namespace {

using Math = TSCPI_CALCulate_SELected_MATHImpl;
using Smoothing = TSCPI_CALCulate_SELected_SMOothingImpl;
using Statistics = TSCPI_CALCulate_SELected_MSTatisticsImpl;
using StatisticsRange = TSCPI_CALCulate_SELected_MSTatistics_DOMainImpl;
using StatisticsMarkers = TSCPI_CALCulate_SELected_MSTatistics_DOMain_MARKerImpl;


}  // namespace

com::HRESULT Math::get_FUNCtion(com::Bstr* value) {
  return GetText(*this, value, [this] { return SelectedTraceOf(*this).Memories().GetDataMathText(); });
}
com::HRESULT Math::put_FUNCtion(const com::Bstr& value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Memories().SetDataMathText(BstrToUtf8(value)); });
}
com::HRESULT Math::MEMorize() {
  return RunMember(*this, [this] { MemorizeAndShow(SelectedTraceOf(*this)); });
}

// The getter reads the stored setting directly, but the setter goes through Response(), so a write
// must not be shortened to an assignment to SmoAperture.
com::HRESULT Smoothing::get_APERture(double* value) {
  return GetInto(*this, value, [this] { return SelectedTraceOf(*this).Settings().SmoAperture; });
}
com::HRESULT Smoothing::put_APERture(double value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetSmoothAperture(value); });
}
// BoolOut and BoolIn translate between the model's bool and the 16-bit automation boolean.
com::HRESULT Smoothing::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SelectedTraceOf(*this).Settings().Smoothing); });
}
com::HRESULT Smoothing::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Response().SetSmoothing(BoolIn(value)); });
}

// The figures are computed on each read, and the order mean, deviation, peak-to-peak is what a
// caller indexes by: element 0 is the mean, element 2 the peak-to-peak. This member does not
// consult the STATe switch itself.
com::HRESULT Statistics::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] {
    const MarkerStatisticsReadout r = CalcMarkerStatistics(SelectedTraceOf(*this));
    return DoublesToVariant(std::array<double, 3>{r.mean, r.deviation, r.peakToPeak});
  });
}
com::HRESULT Statistics::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(MarkerSetOf(*this).Statistics); });
}
com::HRESULT Statistics::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetStatistics(BoolIn(value)); });
}

com::HRESULT StatisticsRange::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(MarkerSetOf(*this).StatRange); });
}
com::HRESULT StatisticsRange::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetStatRange(BoolIn(value)); });
}

// The marker is stored counting from 0 and reported counting from 1: a stored 0 reads as 1, a
// stored 15 as 16.
com::HRESULT StatisticsMarkers::get_STARt(std::int32_t* value) {
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).StatStart + 1; });
}
// The caller's number goes on unshifted, although the getter adds 1; the step back to a zero-based
// index belongs to SetStatisticsStart, and subtracting here as well would move the marker twice.
com::HRESULT StatisticsMarkers::put_STARt(std::int32_t value) {
  return RunMember(*this, [&] { SetStatisticsStart(SelectedTraceOf(*this), value); });
}
com::HRESULT StatisticsMarkers::get_STOP(std::int32_t* value) {
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).StatStop + 1; });
}
com::HRESULT StatisticsMarkers::put_STOP(std::int32_t value) {
  return RunMember(*this, [&] { SetStatisticsStop(SelectedTraceOf(*this), value); });
}

}  // namespace orbel::automation
