/*
 * Serves the SOURce power members by finding the node's channel and then calling its stimulus
 * plan, its scan range's power correction or its calibration data. Index(0) selects the channel
 * and Index(1) the port on nodes below a port. Reads and writes run as lambdas inside GetInto and
 * RunMember, and nothing is cached between calls. ACQuire alone outlives its call: it starts a
 * measurement and returns an object that completes it later.
 */
#include "automation/source_objects.h"

#include <functional>
#include <memory>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/pending_completion.h"
#include "automation/variant_to_double_vector.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/data/loss_compen.h"
#include "calkit/power_meter_cal.h"
#include "model/scan_range.h"

namespace orbel::automation {

namespace {

using SourcePower = TSCPI_SOURce_POWerImpl;
using SourceLevel = TSCPI_SOURce_POWer_LEVel_IMMediateImpl;
using SourceSlope = TSCPI_SOURce_POWer_LEVel_SLOPeImpl;
using SourcePort = TSCPI_SOURce_POWer_PORTImpl;
using SourcePortLevel = TSCPI_SOURce_POWer_PORT_LEVel_IMMediateImpl;
using SourcePortCorrection = TSCPI_SOURce_POWer_PORT_CORRectionImpl;
using SourceCollection = TSCPI_SOURce_POWer_PORT_CORRection_COLLectImpl;
using SourceLoss = TSCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSSImpl;

// Returns a reference to the channel's own plan, not a copy, so the setters called through it
// change the live model.
template <class Node>
TStimulusRange& PowerPlanOf(const Node& node) {
  return ScanRangeOf(node).Plan();
}

// The port is passed to LossTable explicitly, so reaching a table does not depend on which port
// the channel has selected for calibration.
template <class Node>
TLossCompen& PortLossTableOf(const Node& node) {
  return GetTCalData(ChannelOf(node)).LossTable(node.Index(1));
}

// A power value of the plan: its field or reading, and its setter.
template <auto Read, class Node>
com::HRESULT GetPlanReal(const Node& node, double* value) {
  // std::invoke accepts a pointer to a data member as well as one to a member function, so one
  // template serves stored fields and computed readings. The lambda returns by value, so a field
  // is copied out.
  return GetInto(node, value, [&] { return std::invoke(Read, PowerPlanOf(node)); });
}
template <auto Set, class Node>
com::HRESULT PutPlanReal(const Node& node, double value) {
  return RunMember(node, [&] { (PowerPlanOf(node).*Set)(value); });
}

using PowerStimulus = TStimulusRange;

}  // namespace

// SourcePower and the similar names are aliases local to this file; these lines define the members
// of the long-named classes in the header.
com::HRESULT SourcePower::get_CENTer(double* v) { return GetPlanReal<&PowerStimulus::GetPowerCenter>(*this, v); }
com::HRESULT SourcePower::put_CENTer(double v) { return PutPlanReal<&PowerStimulus::SetPowerCenter>(*this, v); }
com::HRESULT SourcePower::get_SPAN(double* v) { return GetPlanReal<&PowerStimulus::GetPowerSpan>(*this, v); }
com::HRESULT SourcePower::put_SPAN(double v) { return PutPlanReal<&PowerStimulus::SetPowerSpan>(*this, v); }
com::HRESULT SourcePower::get_STARt(double* v) { return GetPlanReal<&PowerStimulus::PowerStart>(*this, v); }
com::HRESULT SourcePower::put_STARt(double v) { return PutPlanReal<&PowerStimulus::SetPowerStart>(*this, v); }
com::HRESULT SourcePower::get_STOP(double* v) { return GetPlanReal<&PowerStimulus::PowerStop>(*this, v); }
com::HRESULT SourcePower::put_STOP(double v) { return PutPlanReal<&PowerStimulus::SetPowerStop>(*this, v); }

com::HRESULT SourceLevel::get_AMPLitude(double* value) {
  // Port index 0 is fixed here, so this is the same value the per-port node reaches when its
  // Index(1) is 0.
  return GetInto(*this, value, [this] { return PowerPlanOf(*this).GetPortPower(0); });
}
com::HRESULT SourceLevel::put_AMPLitude(double value) {
  return RunMember(*this, [&] { PowerPlanOf(*this).SetPortPower(0, value); });
}

com::HRESULT SourceSlope::get_DATA(double* v) { return GetPlanReal<&PowerStimulus::PowerSlope>(*this, v); }
com::HRESULT SourceSlope::put_DATA(double v) { return PutPlanReal<&PowerStimulus::SetPowerSlope>(*this, v); }
com::HRESULT SourceSlope::get_STATe(std::int16_t* value) {
  // Read as a plain field but written through SetPowerSlopeEnable; keep writes on the setter so
  // that the model sees the change.
  return GetInto(*this, value, [this] { return BoolOut(PowerPlanOf(*this).PowerSlopeEnable); });
}
com::HRESULT SourceSlope::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { PowerPlanOf(*this).SetPowerSlopeEnable(BoolIn(value)); });
}

com::HRESULT SourcePort::get_COUPle(std::int16_t* value) {
  // The port index is left unused because the plan holds a single coupling flag.
  return GetInto(*this, value, [this] { return BoolOut(PowerPlanOf(*this).PortCouple); });
}
com::HRESULT SourcePort::put_COUPle(std::int16_t value) {
  return RunMember(*this, [&] { PowerPlanOf(*this).SetPortCouple(BoolIn(value)); });
}

com::HRESULT SourcePortLevel::get_AMPLitude(double* value) {
  return GetInto(*this, value, [this] { return PowerPlanOf(*this).GetPortPower(Index(1)); });
}
com::HRESULT SourcePortLevel::put_AMPLitude(double value) {
  return RunMember(*this, [&] { PowerPlanOf(*this).SetPortPower(Index(1), value); });
}

com::HRESULT SourcePortCorrection::get_STATe(std::int16_t* value) {
  // The switch belongs to the scan range itself, while the table below belongs to its
  // Corrections(); both are picked by port.
  return GetInto(*this, value, [this] { return BoolOut(ScanRangeOf(*this).GetPowerCorrEnabled(Index(1))); });
}
com::HRESULT SourcePortCorrection::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ScanRangeOf(*this).SetPowerCorrEnabled(Index(1), BoolIn(value)); });
}
com::HRESULT SourcePortCorrection::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] {
    return DoublesToVariant(ScanRangeOf(*this).Corrections().GetPowerCorrTableList(Index(1)));
  });
}
com::HRESULT SourcePortCorrection::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] {
    // The variant is converted before the setter is entered, so a conversion that throws leaves
    // the old table in place. Two points arrive as five numbers: 2, f1, c1, f2, c2.
    ScanRangeOf(*this).Corrections().SetPowerCorrTableList(Index(1), VariantToDoubles(value));
  });
}

com::HRESULT SourceCollection::ACQuire() {
  return RunWaitingMember(*this, [this] {
    // Channel and port are read now, while the node is in use; the later steps need only run.
    auto run = StartSourcePowerCal(SessionChannels(Context()), Index(0), Index(1));
    // Both lambdas hold their own copy of run, since they are called after this body has returned
    // and its local is gone. The first answers whether to keep waiting: true while done is false.
    return std::make_unique<PendingCompletion>(
        ISCPI_SOURce_POWer_PORT_CORRection_COLLect::kIid, [run] { return !run->done; },
        [run](com::Variant*) {
          // Finishing is left to the completion step, after the wait, and its Variant is unused
          // because ACQuire yields no value.
          FinishPowerMeterRun(*run);
          return com::S_OK;
        });
  });
}

com::HRESULT SourceLoss::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(PortLossTableOf(*this).Enabled); });
}
com::HRESULT SourceLoss::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { PortLossTableOf(*this).SetEnabled(BoolIn(value)); });
}
com::HRESULT SourceLoss::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(PortLossTableOf(*this).GetDataList()); });
}
com::HRESULT SourceLoss::put_DATA(const com::Variant& value) {
  // As with the correction table, conversion comes first, so a throw there leaves the loss table
  // unchanged.
  return RunMember(*this, [&] { PortLossTableOf(*this).SetDataList(VariantToDoubles(value)); });
}

}  // namespace orbel::automation
