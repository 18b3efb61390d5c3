/*
 * Serves the trace count, the measurement settings of one trace and the choice of the active
 * trace. Index field 0 gives the channel and field 1 the trace, but the count uses field 0 alone.
 */
#include "automation/calculate/calculate_parameter.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"

namespace orbel::automation {

com::HRESULT TSCPI_CALCulate_PARameterImpl::get_COUNt(std::int32_t* value) {
  // The trace index plays no part: PARameter(3) of a channel with 2 traces still reads 2.
  return GetInto(*this, value, [this] { return ChannelOf(*this).TraceCount(); });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::put_COUNt(std::int32_t value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetTraceCount(value); });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::get_DEFine(com::Bstr* value) {
  return GetText(*this, value, [this] { return IndexedTraceOf(*this).GetMeasParameterName(); });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::put_DEFine(const com::Bstr& value) {
  return RunMember(*this, [&] { IndexedTraceOf(*this).SetMeasParameterText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::SELect() {
  // Later calls below SELected on this channel work on the trace chosen here.
  return RunMember(*this, [this] { SelectTrace(SessionChannels(Context()), Index(0), Index(1)); });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::get_SPORt(std::int32_t* value) {
  // The source is stored counting from 0, so a stored 0 reads as port 1.
  return GetInto(*this, value, [this] { return IndexedTraceOf(*this).Source() + 1; });
}

com::HRESULT TSCPI_CALCulate_PARameterImpl::put_SPORt(std::int32_t value) {
  return RunMember(*this, [&] { IndexedTraceOf(*this).SetMeasSourcePort(value); });
}

}  // namespace orbel::automation
