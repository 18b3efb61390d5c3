/*
 * Maps the sweep members onto three targets: the stimulus plan of the channel's scan range, its
 * raw range, and the session's scanner for the reference oscillator. Plain values go through
 * templates that take the model's field or setter as a template argument, so a member here is
 * mostly a pairing of the two. Lists, texts and receiver data have bodies of their own, because
 * they convert between automation types and the model's. The targets are looked up inside the
 * bodies on each call, and no node keeps a reference to them.
 */
#include "automation/sense/sweep_objects.h"

#include <functional>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/sense/raw_range_members.h"
#include "automation/variant_to_double_vector.h"
#include "instrument/session_operations.h"
#include "model/plan/segment_data_list.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"

namespace orbel::automation {

namespace {

using SenseAverage = TSCPI_SENSe_AVERageImpl;
using SenseBandwidth = TSCPI_SENSe_BANDwidthImpl;
using SenseFrequency = TSCPI_SENSe_FREQuencyImpl;
using SenseSegment = TSCPI_SENSe_SEGMentImpl;
using SenseSweep = TSCPI_SENSe_SWEepImpl;
using SenseSweepPoint = TSCPI_SENSe_SWEep_POINtImpl;
using SenseSweepReverse = TSCPI_SENSe_SWEep_REVerseImpl;
using SenseOscillator = TSCPI_SENSe_ROSCillatorImpl;
using SenseReceiverData = TSCPI_SENSe_DATAImpl;

using SweepPlan = TStimulusRange;
using SweepRaw = TRawScanRange;

// Returns a reference into the live plan, so a setter called on it changes the channel directly.
template <class Node>
TStimulusRange& SweepPlanOf(const Node& node) {
  return ScanRangeOf(node).Plan();
}

// std::invoke lets Read be a data member or a getter function, so fields and computed values share
// this template. T follows from the client's pointer, and the cast brings the model's type to it.
template <auto Read, class Node, class T>
com::HRESULT GetSweepPlan(const Node& node, T* value) {
  return GetInto(node, value, [&] { return static_cast<T>(std::invoke(Read, SweepPlanOf(node))); });
}
// Fits setters with one argument. The type of value comes from the caller, which is why put_POINts
// casts to the int that it means to pass.
template <auto Set, class Node, class T>
com::HRESULT PutSweepPlan(const Node& node, T value) {
  return RunMember(node, [&] { (SweepPlanOf(node).*Set)(value); });
}
// The start and stop setters place values clamped, as their SCPI commands do.
template <auto Set, class Node>
com::HRESULT PutSweepEdge(const Node& node, double value) {
  // These setters have a second parameter, and a pointer to member carries no default arguments,
  // so it has to be passed here and PutSweepPlan cannot serve them.
  return RunMember(node, [&] { (SweepPlanOf(node).*Set)(value, false); });
}

}  // namespace

// Restarts the averaging on the raw range; the factor and the switch are not set here.
com::HRESULT SenseAverage::CLEar() {
  return RunMember(*this, [this] { RawRangeOf(*this).RestartAveraging(); });
}
com::HRESULT SenseAverage::get_COUNt(std::int32_t* value) {
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(RawRangeOf(*this).AveragingFactor); });
}
com::HRESULT SenseAverage::put_COUNt(std::int32_t value) {
  return RunMember(*this, [&] { RawRangeOf(*this).SetAveragingFactor(value); });
}
// The BOOL conversion both ways is in GetRawFlag and PutRawFlag, which the reverse sweep uses as
// well.
com::HRESULT SenseAverage::get_STATe(std::int16_t* v) { return GetRawFlag<&SweepRaw::AveragingEnabled>(*this, v); }
com::HRESULT SenseAverage::put_STATe(std::int16_t v) { return PutRawFlag<&SweepRaw::SetAveragingEnabled>(*this, v); }

com::HRESULT SenseBandwidth::get_RESolution(double* v) { return GetSweepPlan<&SweepPlan::IFBW>(*this, v); }
com::HRESULT SenseBandwidth::put_RESolution(double v) { return PutSweepPlan<&SweepPlan::SetIFBW>(*this, v); }

// Center, span, start and stop are handed to the same plan one at a time. Nothing is recomputed
// here, so how one of them moves the others is up to the plan's setters.
com::HRESULT SenseFrequency::get_CENTer(double* v) { return GetSweepPlan<&SweepPlan::GetCenterFrequency>(*this, v); }
com::HRESULT SenseFrequency::put_CENTer(double v) { return PutSweepPlan<&SweepPlan::SetCenterFrequency>(*this, v); }
// CW is the plan's FixedFrequency, a value apart from the sweep's edges.
com::HRESULT SenseFrequency::get_CW(double* v) { return GetSweepPlan<&SweepPlan::FixedFrequency>(*this, v); }
com::HRESULT SenseFrequency::put_CW(double v) { return PutSweepPlan<&SweepPlan::SetFixedFrequency>(*this, v); }
// The list is derived from the plan on each read, so it follows the settings made before it.
com::HRESULT SenseFrequency::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(FrequencyList(SweepPlanOf(*this))); });
}
com::HRESULT SenseFrequency::get_SPAN(double* v) { return GetSweepPlan<&SweepPlan::GetSpanFrequency>(*this, v); }
com::HRESULT SenseFrequency::put_SPAN(double v) { return PutSweepPlan<&SweepPlan::SetSpanFrequency>(*this, v); }
com::HRESULT SenseFrequency::get_STARt(double* v) { return GetSweepPlan<&SweepPlan::FrequencyStart>(*this, v); }
com::HRESULT SenseFrequency::put_STARt(double v) { return PutSweepEdge<&SweepPlan::SetStartFrequency>(*this, v); }
com::HRESULT SenseFrequency::get_STOP(double* v) { return GetSweepPlan<&SweepPlan::FrequencyStop>(*this, v); }
com::HRESULT SenseFrequency::put_STOP(double v) { return PutSweepEdge<&SweepPlan::SetStopFrequency>(*this, v); }

com::HRESULT SenseSegment::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(GetSegmentDataList(SweepPlanOf(*this))); });
}
com::HRESULT SenseSegment::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] {
    // The plan is fetched before the variant is converted, so a failing channel lookup comes ahead
    // of a failing list conversion.
    TStimulusRange& plan = SweepPlanOf(*this);
    // The whole table is replaced from one flat list; the limit of 1601 is passed along for
    // SetSegmentDataList to apply.
    plan.SetSegmentDataList(VariantToDoubles(value), kAutomationMaxSegments);
  });
}

com::HRESULT SenseSweep::get_POINts(std::int32_t* v) { return GetSweepPlan<&SweepPlan::Points>(*this, v); }
com::HRESULT SenseSweep::put_POINts(std::int32_t v) { return PutSweepPlan<&SweepPlan::SetPoints>(*this, static_cast<int>(v)); }
// The type crosses as text in both directions, and the plan does the naming and the parsing, so a
// new sweep type needs no change here.
com::HRESULT SenseSweep::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return SweepPlanOf(*this).GetSweepTypeText(); });
}
com::HRESULT SenseSweep::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { SweepPlanOf(*this).SetSweepTypeText(BstrToUtf8(value)); });
}

// The client's point time is the plan's Delay, written through SetPointDelay.
com::HRESULT SenseSweepPoint::get_TIME(double* v) { return GetSweepPlan<&SweepPlan::Delay>(*this, v); }
com::HRESULT SenseSweepPoint::put_TIME(double v) { return PutSweepPlan<&SweepPlan::SetPointDelay>(*this, v); }

com::HRESULT SenseSweepReverse::get_STATe(std::int16_t* v) { return GetRawFlag<&SweepRaw::ReverseSweep>(*this, v); }
com::HRESULT SenseSweepReverse::put_STATe(std::int16_t v) { return PutRawFlag<&SweepRaw::SetReverseSweep>(*this, v); }

// Goes by the session context alone and does not use the node's channel index.
com::HRESULT SenseOscillator::get_SOURce(com::Bstr* value) {
  return GetText(*this, value, [this] { return RequiredSessionScanner(Context()).GetReferenceSourceStr(); });
}
com::HRESULT SenseOscillator::put_SOURce(const com::Bstr& value) {
  return RunMember(*this, [&] { RequiredSessionScanner(Context()).SetReferenceSourceStr(BstrToUtf8(value)); });
}

com::HRESULT SenseReceiverData::get_CORRdata(const com::Bstr& name, com::Variant* value) {
  return GetInto(*this, value, [&] {
    // Kept as a separate statement to fix the order: as arguments of one call, the lookup and the
    // name's conversion could run in either order.
    TScanRange& range = ScanRangeOf(*this);
    return GetCorrectedReceiverData(BstrToUtf8(name), range);
  });
}
com::HRESULT SenseReceiverData::get_RAWData(const com::Bstr& name, com::Variant* value) {
  return GetInto(*this, value, [&] {
    // Same order as in get_CORRdata. The raw read gets by with a const range, while the corrected
    // one is given a mutable range.
    const TScanRange& range = ScanRangeOf(*this);
    return GetRawReceiverData(BstrToUtf8(name), range);
  });
}

}  // namespace orbel::automation
