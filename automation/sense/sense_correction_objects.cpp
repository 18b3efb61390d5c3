/*
 * Answers the correction members by running a small body inside GetInto, GetText or RunMember,
 * which looks up its target and then reads or sets it. Most bodies start at the scan range of the
 * node's channel; the cable correction starts at the channel itself, the table queries at the
 * session's channels and the impedance at the kit library. The loss terms and the DC loss have
 * accessors without a port, so their bodies first select the port on the shared range, and a read
 * moves that selection just as a write does. Client numbers are turned into model indices on the
 * way in, and ports back into client numbers on the way out.
 */
#include "automation/sense/sense_correction_objects.h"

#include <memory>
#include <string>

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/calibration_inputs.h"
#include "instrument/session_operations.h"
#include "model/scan_range.h"
#include "model/stages/correction_reports.h"
#include "model/stages/correction_tables.h"
#include "model/stages/ext_loss_selection.h"
#include "platform/com/safe_array.h"

namespace orbel::automation {

namespace correction_members {

using SenseCorrectionNode = TSCPI_SENSe_CORRectionImpl;
using PortExtensionNode = TSCPI_SENSe_CORRection_EXTensionImpl;
using PortExtensionPortNode = TSCPI_SENSe_CORRection_EXTension_PORTImpl;
using PortExtensionIncludeNode = TSCPI_SENSe_CORRection_EXTension_PORT_INCLudeImpl;
using SystemImpedanceNode = TSCPI_SENSe_CORRection_IMPedance_INPutImpl;
using CableCorrectionNode = TSCPI_SENSe_CORRection_TRANsform_TIMEImpl;
using CalTriggerFreeNode = TSCPI_SENSe_CORRection_TRIGger_FREEImpl;

// The mnemonic and the two 1-based ports of a table; the three- and four-port methods and the
// codes without a mnemonic keep "NONE", and a port the method does not use reads 1.
struct CorrectionType {
  // Not owned: it points at this literal or at the text CorrectionMnemonic returned.
  const char* mnemonic = "NONE";
  // Held 0-based, as the table's CalPorts are; TypeArray adds 1. The zeros matter, since they are
  // what makes an unused port read 1.
  int ports[2] = {0, 0};
};
// Codes above SOLT2 (the three- and four-port methods, TRL) read "NONE" here.
constexpr int kLastTwoPortMethod = 5;
// A trace without a table comes in as null and leaves with the defaults, so the client still gets
// an array, not a refusal.
CorrectionType TypeOf(const TCorrRange* table) {
  CorrectionType type;
  if (!table || table->Type > kLastTwoPortMethod) return type;
  const char* mnemonic = CorrectionMnemonic(table->Type);
  if (!mnemonic) return type;
  type.mnemonic = mnemonic;
  // CorrectionListedPorts has to stay at 2 or less for each code that gets this far, because ports
  // has two elements. A method listing one port fills ports[0] and leaves ports[1] at 0.
  for (int k = 0; k < CorrectionListedPorts(table->Type); ++k) type.ports[k] = table->CalPorts[k];
  return type;
}

// Builds a one-dimensional array of three variants indexed from 0. Ports {0, 1} come out as
// (mnemonic, 1, 2), and a default CorrectionType as ("NONE", 1, 1).
com::Variant TypeArray(const CorrectionType& type) {
  auto array = com::SafeArray::Create(com::VT_VARIANT, {{0, 3}});
  const com::Variant items[] = {com::Variant::Text(Utf8ToBstr(type.mnemonic)), com::Variant::I4(type.ports[0] + 1),
                                com::Variant::I4(type.ports[1] + 1)};
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::int32_t at[] = {i};
    array->PutElement(at, items[i]);
  }
  // The filled array is moved to the heap as const and the variant holds it through the shared
  // pointer, so nothing may be put into it after this line.
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

// For accessors that take no port and work on the selected one. Index(1) is the node's port field,
// and the range returned is the one to call the accessor on.
template <class Node>
TScanRange& PortSelectedOf(const Node& node) {
  return SelectExtensionPort(ScanRangeOf(node), node.Index(1));
}

// LOSS(Ls) and FREQuency(Fq): the term as the client numbers it, after the port's selection.
template <class Node, class Read>
com::HRESULT GetLossItem(const Node& node, std::int32_t term, double* value, Read read) {
  // SelectLossTerm stands as an argument of read, so port and term are settled before read's body
  // runs. The getters inside read name no port and would otherwise answer for whichever port was
  // selected last.
  return GetInto(node, value, [&] {
    TScanRange& range = ScanRangeOf(node);
    return read(range, SelectLossTerm(range, node.Index(1), term) == ExtLossTerm::Second);
  });
}
template <class Node, class Write>
com::HRESULT PutLossItem(const Node& node, std::int32_t term, Write write) {
  // Same order as in GetLossItem: the selection is complete before write is entered, so the value
  // lands on this node's port.
  return RunMember(node, [&] {
    TScanRange& range = ScanRangeOf(node);
    write(range, SelectLossTerm(range, node.Index(1), term) == ExtLossTerm::Second);
  });
}

// Field has to point to a data member, because the expression reads it without a call. A getter
// function would need std::invoke, as GetRawFlag has it.
template <auto Field, class Node>
com::HRESULT GetCableReal(const Node& node, double* value) {
  return GetInto(node, value, [&] { return ChannelOf(node).*Field; });
}
// Writes go through the channel's setter and not to the field that GetCableReal reads, so whatever
// the setter does besides storing is kept.
template <auto Set, class Node>
com::HRESULT PutCableReal(const Node& node, double value) {
  return RunMember(node, [&] { (ChannelOf(node).*Set)(value); });
}

}  // namespace correction_members

using namespace correction_members;

com::HRESULT SenseCorrectionNode::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ScanRangeOf(*this).Switches().CorrectionEnabled); });
}
com::HRESULT SenseCorrectionNode::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ScanRangeOf(*this).SetCorrectionEnabled(BoolIn(value)); });
}
// Takes no trace or port: the call goes to the correction store of the channel's whole range.
com::HRESULT SenseCorrectionNode::CLEar() {
  return RunMember(*this, [this] { ScanRangeOf(*this).Corrections().ClearCorrections(); });
}
// Index(0) is a model index already, while trace is the client's number and has to be converted.
// The table is looked up through the session's channels and not through ScanRangeOf.
com::HRESULT SenseCorrectionNode::get_TYPE(std::int32_t trace, com::Variant* value) {
  return GetInto(*this, value, [&] {
    return TypeArray(TypeOf(CorrectionTableOfTrace(SessionChannels(Context()), Index(0), NumberToModelIndex(trace))));
  });
}
// Receiver comes before source in the call. Both are plain integers, so swapping them would
// compile and describe the opposite direction.
com::HRESULT SenseCorrectionNode::get_INFormation(std::int32_t receiver, std::int32_t source, com::Bstr* value) {
  return GetText(*this, value, [&] {
    return CorrectionInformation(SessionChannels(Context()), Index(0), NumberToModelIndex(receiver),
                                 NumberToModelIndex(source));
  });
}

// One switch for the channel's port extensions as a whole; the port's own values are in the PORT
// node.
com::HRESULT PortExtensionNode::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ScanRangeOf(*this).Switches().PortExtensionsEnabled); });
}
com::HRESULT PortExtensionNode::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ScanRangeOf(*this).SetPortExtensionsEnabled(BoolIn(value)); });
}

// The port travels as an argument here, so this pair needs no selection beforehand, unlike LDC,
// LOSS and FREQuency.
com::HRESULT PortExtensionPortNode::get_TIME(double* value) {
  return GetInto(*this, value, [this] { return ScanRangeOf(*this).GetPortExtension(Index(1)); });
}
com::HRESULT PortExtensionPortNode::put_TIME(double value) {
  return RunMember(*this, [&] { ScanRangeOf(*this).SetPortExtension(Index(1), value); });
}
// This read moves the range's port selection too, since GetExtLossAtDC has no port parameter.
com::HRESULT PortExtensionPortNode::get_LDC(double* value) {
  return GetInto(*this, value, [this] { return PortSelectedOf(*this).GetExtLossAtDC(); });
}
com::HRESULT PortExtensionPortNode::put_LDC(double value) {
  return RunMember(*this, [&] { PortSelectedOf(*this).SetExtLossAtDC(value); });
}
// The two loss terms are separate properties of the range, not an array, so the term picks a
// getter instead of an index.
com::HRESULT PortExtensionPortNode::get_LOSS(std::int32_t term, double* value) {
  return GetLossItem(*this, term, value,
                     [](const TScanRange& r, bool second) { return second ? r.GetExtLoss2() : r.GetExtLoss1(); });
}
com::HRESULT PortExtensionPortNode::put_LOSS(std::int32_t term, double value) {
  return PutLossItem(*this, term,
                     [&](TScanRange& r, bool second) { second ? r.SetExtLoss2(value) : r.SetExtLoss1(value); });
}
com::HRESULT PortExtensionPortNode::get_FREQuency(std::int32_t term, double* value) {
  return GetLossItem(*this, term, value,
                     [](const TScanRange& r, bool second) { return second ? r.GetExtFreq2() : r.GetExtFreq1(); });
}
// Sets the frequency that belongs to the same term as LOSS(term); both go through PutLossItem, so
// one number means the same term in both.
com::HRESULT PortExtensionPortNode::put_FREQuency(std::int32_t term, double value) {
  return PutLossItem(*this, term,
                     [&](TScanRange& r, bool second) { second ? r.SetExtFreq2(value) : r.SetExtFreq1(value); });
}

// Field 2 holds Il - 1; the term is numbered as the client numbers it.
com::HRESULT PortExtensionIncludeNode::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] {
    TScanRange& range = ScanRangeOf(*this);
    // SelectLossTerm wants the client's number, so the 1 taken off in the field is added back: Il
    // = 2 is stored as 1 and passed as 2, just as LOSS(2) passes it.
    const bool second = SelectLossTerm(range, Index(1), Indices()[2] + 1) == ExtLossTerm::Second;
    return BoolOut(second ? range.GetExtLoss2Enabled() : range.GetExtLoss1Enabled());
  });
}
com::HRESULT PortExtensionIncludeNode::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] {
    TScanRange& range = ScanRangeOf(*this);
    // Has to number the term exactly as the getter does, or a switch would be written to one term
    // and read from the other.
    const bool second = SelectLossTerm(range, Index(1), Indices()[2] + 1) == ExtLossTerm::Second;
    second ? range.SetExtLoss2Enabled(BoolIn(value)) : range.SetExtLoss1Enabled(BoolIn(value));
  });
}

com::HRESULT SystemImpedanceNode::get_MAGNitude(double* value) {
  // The body captures nothing and looks up no channel. Entry 0 alone is read, as the setter gives
  // both entries one value.
  return GetInto(*this, value, [] { return CurrentKitLibrary().GetSystemZ0(0); });
}
com::HRESULT SystemImpedanceNode::put_MAGNitude(double value) {
  return RunMember(*this, [&] {
    TCalKitsDM& kits = CurrentKitLibrary();
    // Entries 0 and 1 are set together, so that the single value the client sees holds for both.
    kits.SetSystemZ0(0, value);
    kits.SetSystemZ0(1, value);
  });
}

// The cable correction belongs to TChannel, so these members use ChannelOf and not the scan range.
com::HRESULT CableCorrectionNode::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ChannelOf(*this).CableCorrection); });
}
com::HRESULT CableCorrectionNode::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetCableCorrection(BoolIn(value)); });
}
// Velocity factor, loss and loss frequency share one pattern: the getter names the field, the
// setter names the channel's Set method for it.
com::HRESULT CableCorrectionNode::get_RVELocity(double* v) { return GetCableReal<&TChannel::VelocityFactor>(*this, v); }
com::HRESULT CableCorrectionNode::put_RVELocity(double v) {
  return PutCableReal<&TChannel::SetVelocityFactor>(*this, v);
}
com::HRESULT CableCorrectionNode::get_LOSS(double* v) { return GetCableReal<&TChannel::CoaxLoss>(*this, v); }
com::HRESULT CableCorrectionNode::put_LOSS(double v) { return PutCableReal<&TChannel::SetCoaxLoss>(*this, v); }
com::HRESULT CableCorrectionNode::get_FREQuency(double* v) { return GetCableReal<&TChannel::LossFrequency>(*this, v); }
com::HRESULT CableCorrectionNode::put_FREQuency(double v) {
  return PutCableReal<&TChannel::SetLossFrequency>(*this, v);
}

com::HRESULT CalTriggerFreeNode::get_STATe(std::int16_t* value) {
  // A source with more than two possible values would still read as a BOOL here: just
  // kCalTrigFreeRun gives true.
  return GetInto(*this, value, [this] { return BoolOut(ScanRangeOf(*this).Raw().CalTrigSource == kCalTrigFreeRun); });
}
// False selects the system source, whatever was set before; the earlier source is not remembered.
com::HRESULT CalTriggerFreeNode::put_STATe(std::int16_t value) {
  return RunMember(
      *this, [&] { ScanRangeOf(*this).Raw().SetCalTrigSource(BoolIn(value) ? kCalTrigFreeRun : kCalTrigSystem); });
}

}  // namespace orbel::automation
