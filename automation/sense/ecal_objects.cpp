/*
 * Drives the electronic calibration module of a session: its options, its port orientation and
 * characterization, and the procedures that measure with it. Calibration, orientation and
 * confidence check share one body, which starts the procedure under a new owner and returns a
 * pending completion that polls the module. The module is looked up again at each step and no
 * pointer to it is kept, so it may disappear while a client waits. Plain options are read and
 * written through member pointers given as template arguments.
 */
#include "automation/sense/ecal_objects.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/member_bodies.h"
#include "automation/pending_completion.h"
#include "automation/sense/port_pair_argument.h"
#include "calkit/cal_abort.h"
#include "calkit/ecal_front_end.h"
#include "calsolve/remote/remote_collection.h"
#include "instrument/session_operations.h"

namespace orbel::automation {

namespace ecal_members {

using EcalNode = TSCPI_SENSe_CORRection_COLLect_ECALImpl;
using EcalOrientationNode = TSCPI_SENSe_CORRection_COLLect_ECAL_ORIentationImpl;
using EcalUnknownThruNode = TSCPI_SENSe_CORRection_COLLect_ECAL_UTHRuImpl;
using EcalCheckNode = TSCPI_SENSe_CORRection_COLLect_ECAL_CCHeckImpl;

// For members that cannot work without a module: a missing one goes to RequireECal. Members that
// have an answer without a module call FindSessionECalOf themselves.
template <class Node>
TECal& SessionModuleOf(const Node& node) {
  return RequireECal(FindSessionECalOf(node.Context()));
}

// A procedure started for this call's own owner: pending while it runs, then its completion
// (the error it recorded); a caller that goes away sets the cancel flag of its procedure.
template <class Node, class Start>
com::HRESULT RunModuleProcedure(const Node& node, Start&& start) {
  return RunWaitingMember(node, [&] {
    const ProcedureCaller caller{NextIdentity(), true};
    // The start comes before the completion is built, so an error thrown here is the member's
    // outcome and nothing is left pending.
    start(FindSessionECalOf(node.Context()), SessionChannels(node.Context()), node.Index(0), caller);
    // The callbacks run after this body has returned, so they capture the context pointer by value
    // and hold no reference to the node.
    const AnalyzerContext* context = node.Context();
    return std::make_unique<PendingCompletion>(
        Node::kIid,
        [context] {
          const TECal* ecal = FindSessionECalOf(context);
          // A module that is gone counts as not running. That ends the wait, and RequireECal in
          // the result callback then deals with its absence.
          return ecal && ecal->ProcedureRunning();
        },
        [context](com::Variant*) {
          FinishECalProcedure(RequireECal(FindSessionECalOf(context)));
          return com::S_OK;
        },
        [context, owner = caller.owner] {
          // Without a module there is nothing to cancel. The owner is copied into the capture
          // because caller is a local of this body.
          if (TECal* ecal = FindSessionECalOf(context)) ecal->CancelProcedureOf(owner);
        });
  });
}

// SOLT1, SOLT2, ERESponse: the ports tested (for an array after its conversion), then the
// channel made the active one and the calibration started.
template <class Node>
com::HRESULT RunModuleCalibration(const Node& node, std::vector<int> ports, bool onePath) {
  // 1 for SOLT1 and 2 for a port pair; it is passed next to the ports themselves.
  const int count = static_cast<int>(ports.size());
  return RunModuleProcedure(node, [&](TECal* ecal, ChannelViews& channels, int channel, ProcedureCaller caller) {
    StartECalCalibration(ecal, channels, channel, count, ports, onePath, caller);
  });
}
template <class Node>
com::HRESULT RunPairCalibration(const Node& node, const com::Variant& value, bool onePath) {
  std::vector<int> ports;
  // The array is tested in its own member body, so a wrong pair returns before a procedure is
  // started or the active channel changes.
  const com::HRESULT hr = RunMember(node, [&] {
    const auto pair = PortPairArgument(value);
    ports = {pair[0], pair[1]};
  });
  return com::Failed(hr) ? hr : RunModuleCalibration(node, std::move(ports), onePath);
}

template <auto Read, class Node>
com::HRESULT GetModuleOption(const Node& node, std::int16_t* value) {
  return GetInto(node, value, [&] {
    const TECal* ecal = FindSessionECalOf(node.Context());
    // Without a module the option reads as false and is no error, because the null test stops the
    // expression before the member call.
    return BoolOut(ecal && (ecal->*Read)());
  });
}
template <auto Set, class Node>
com::HRESULT PutModuleOption(const Node& node, std::int16_t value) {
  // Unlike the read, a write needs the module: there is nowhere else to keep the option.
  return RunMember(node, [&] { (SessionModuleOf(node).*Set)(BoolIn(value)); });
}

}  // namespace ecal_members

using namespace ecal_members;

com::HRESULT EcalNode::get_INFormation(com::Bstr* value) {
  return GetText(*this, value, [this] {
    const TECal* ecal = FindSessionECalOf(Context());
    // No module gives an empty text, so a client can ask for the information without risking an
    // error; get_UCHar below requires the module instead.
    return ecal ? ecal->GetCharacterizationInfo() : std::string();
  });
}
com::HRESULT EcalNode::get_Path(std::int32_t analyzerPort, std::int32_t* value) {
  // Orientation entries count from 0 inside and from 1 for the client: a stored 1 reads as 2. The
  // analyzer port is converted the other way before the lookup.
  return GetInto(*this, value,
                 [&] { return SessionModuleOf(*this).GetOrientation(NumberToModelIndex(analyzerPort)) + 1; });
}
com::HRESULT EcalNode::put_Path(std::int32_t analyzerPort, std::int32_t value) {
  return RunMember(*this, [&] {
    // Both numbers come from the client, so both are converted to indices, matching the + 1 of the
    // getter.
    SessionModuleOf(*this).SetOrientation(NumberToModelIndex(analyzerPort), NumberToModelIndex(value));
  });
}
com::HRESULT EcalNode::put_SOLT1(std::int32_t port) {
  int p = 0;
  const com::HRESULT hr = RunMember(*this, [&] { p = RemotePort(port); });
  // A list of one port gives a count of 1, and false asks for the full calibration, not the
  // one-path one.
  return com::Failed(hr) ? hr : RunModuleCalibration(*this, {p}, false);
}
com::HRESULT EcalNode::put_SOLT2(const com::Variant& ports) { return RunPairCalibration(*this, ports, false); }
// Takes the same port pair as SOLT2; only the one-path flag tells the two calibrations apart.
com::HRESULT EcalNode::put_ERESponse(const com::Variant& ports) { return RunPairCalibration(*this, ports, true); }
com::HRESULT EcalNode::get_UCHar(com::Bstr* value) {
  return GetText(*this, value, [this] { return SessionModuleOf(*this).GetCharacterizationName(); });
}
com::HRESULT EcalNode::put_UCHar(const com::Bstr& value) {
  return RunMember(*this, [&] { SessionModuleOf(*this).SetCharacterizationByName(BstrToUtf8(value)); });
}

com::HRESULT EcalOrientationNode::get_STATe(std::int16_t* v) {
  return GetModuleOption<&TECal::AutoOrientation>(*this, v);
}
com::HRESULT EcalOrientationNode::put_STATe(std::int16_t v) {
  return PutModuleOption<&TECal::SetAutoOrientation>(*this, v);
}
com::HRESULT EcalOrientationNode::EXECute() {
  // The channel is given by its index field, and the lambda only picks which procedure to start;
  // waiting, result and cancelling come from the shared body.
  return RunModuleProcedure(*this, [](TECal* ecal, ChannelViews& channels, int channel, ProcedureCaller caller) {
    StartECalOrientation(ecal, channels, channel, caller);
  });
}

com::HRESULT EcalUnknownThruNode::get_STATe(std::int16_t* v) {
  return GetModuleOption<&TECal::ForceUnknThru>(*this, v);
}
com::HRESULT EcalUnknownThruNode::put_STATe(std::int16_t v) {
  return PutModuleOption<&TECal::SetForceUnknThru>(*this, v);
}

com::HRESULT EcalCheckNode::ACQuire() {
  // Returns no verdict of its own: the client learns that the check has ended, or gets the error
  // it recorded.
  return RunModuleProcedure(*this, [](TECal* ecal, ChannelViews& channels, int channel, ProcedureCaller caller) {
    StartECalConfidenceCheck(ecal, channels, channel, caller);
  });
}

}  // namespace orbel::automation
