/*
 * Reads and changes the analysis function of the channel's active trace and the range it works on.
 * Each member finds its target anew inside the lambda it gives to GetInto, GetText or RunMember,
 * so it follows a change of the active trace between two calls. Nearly all settings live in the
 * trace's search object; only the coupling of the range belongs to the channel. Results exist only
 * after EXECute, and DATA and POINts then read them without running the function again.
 */
#include "automation/calculate/analysis_objects.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "trace/trace_data_lists.h"

namespace orbel::automation {

namespace {

using Function = TSCPI_CALCulate_SELected_FUNCtionImpl;
using FunctionRange = TSCPI_CALCulate_SELected_FUNCtion_DOMainImpl;

// Goes through the active trace at each call. Do not keep the reference beyond a member, as
// another trace may be active by the next one.
template <class Node>
TraceSearches& SearchesOf(const Node& node) {
  return SelectedTraceOf(node).Searches();
}

}  // namespace

com::HRESULT Function::get_DATA(com::Variant* value) {
  // Each result gives a value and its stimulus, so 3 results make 6 numbers here, while POINts
  // returns 3.
  return GetInto(*this, value, [this] { return ComplexVectorToVariant(FunctionResultPairs(SelectedTraceOf(*this))); });
}
com::HRESULT Function::EXECute() {
  return RunMember(*this, [this] { SearchesOf(*this).ExecuteFunction(); });
}
com::HRESULT Function::get_PEXCursion(double* value) {
  return GetInto(*this, value, [this] { return SearchesOf(*this).GetFuncPeakExcursion(); });
}
com::HRESULT Function::put_PEXCursion(double value) {
  // No check is made here: the number reaches the setter as the client sent it, and the setter
  // decides what to do with a non-finite one. The target, start and stop values are passed on in
  // the same way.
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncPeakExcursion(value); });
}
com::HRESULT Function::get_POINts(std::int32_t* value) {
  // At most one result a point of the trace, so the count fits.
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(SearchesOf(*this).GetFuncResults().size()); });
}
com::HRESULT Function::get_PPOLarity(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchesOf(*this).GetFuncPeakPolarityText(); });
}
com::HRESULT Function::put_PPOLarity(const com::Bstr& value) {
  // The text is only converted to UTF-8 here; which words are accepted is up to the text setter,
  // as for the transition and the type.
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncPeakPolarityText(BstrToUtf8(value)); });
}
com::HRESULT Function::get_TARGet(double* value) {
  return GetInto(*this, value, [this] { return SearchesOf(*this).GetFuncTarget(); });
}
com::HRESULT Function::put_TARGet(double value) {
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncTarget(value); });
}
com::HRESULT Function::get_TTRansition(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchesOf(*this).GetFuncTargetTransitionText(); });
}
com::HRESULT Function::put_TTRansition(const com::Bstr& value) {
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncTargetTransitionText(BstrToUtf8(value)); });
}
com::HRESULT Function::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchesOf(*this).GetFuncTypeText(); });
}
com::HRESULT Function::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncTypeText(BstrToUtf8(value)); });
}

com::HRESULT FunctionRange::get_COUPle(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ChannelOf(*this).FunctionDomainCouple); });
}
com::HRESULT FunctionRange::put_COUPle(std::int16_t value) {
  // This flag is held by the channel, so setting it through one active trace also counts after
  // another trace of that channel is selected.
  return RunMember(*this, [&] { ChannelOf(*this).SetFunctionDomainCouple(BoolIn(value)); });
}
com::HRESULT FunctionRange::get_STARt(double* value) {
  return GetInto(*this, value, [this] { return SearchesOf(*this).GetFuncStart(); });
}
com::HRESULT FunctionRange::put_STARt(double value) {
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncStart(value); });
}
com::HRESULT FunctionRange::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SearchesOf(*this).GetFuncUserRange()); });
}
com::HRESULT FunctionRange::put_STATe(std::int16_t value) {
  // The getter of this flag is GetFuncUserRange and the setter SetFuncDomain; the two names belong
  // to the same STATe member.
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncDomain(BoolIn(value)); });
}
com::HRESULT FunctionRange::get_STOP(double* value) {
  return GetInto(*this, value, [this] { return SearchesOf(*this).GetFuncStop(); });
}
com::HRESULT FunctionRange::put_STOP(double value) {
  return RunMember(*this, [&] { SearchesOf(*this).SetFuncStop(value); });
}

}  // namespace orbel::automation
