/*
 * Reads, writes and installs a channel's error terms by name, and chooses the calibration method
 * with its ports. The term members address the channel through the session's channels and index
 * field 0. The method members differ only in their CalMethod argument and share two templates, one
 * for a single port and one for a pair, which both end in SetCollectMethod, as the COLLect method
 * members do.
 */
#include "automation/sense/coefficient_objects.h"

#include <vector>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/sense/port_pair_argument.h"
#include "automation/variant_to_double_vector.h"
#include "calsolve/remote/error_term_access.h"
#include "calsolve/remote/remote_collection.h"
#include "instrument/session_operations.h"

namespace orbel::automation {

namespace {

using Coefficient = TSCPI_SENSe_CORRection_COEFficientImpl;
using Method = TSCPI_SENSe_CORRection_COEFficient_METHodImpl;
using Response = TSCPI_SENSe_CORRection_COEFficient_METHod_RESPonseImpl;

template <CalMethod M, class Node>
com::HRESULT PutOnePortMethod(const Node& node, std::int32_t port) {
  return RunMember(node, [&] {
    // A statement of its own, because C++ leaves the order of evaluating call arguments open:
    // inside the call below, a bad channel could be reported before a bad port.
    const int index = RemotePort(static_cast<int>(port));
    SetCollectMethod(ChannelOf(node), M, {index});
  });
}

// (receive port, source port) as an array of two numbers.
template <CalMethod M, class Node>
com::HRESULT PutPairMethod(const Node& node, const com::Variant& value) {
  return RunMember(node, [&] {
    // The order of the array is kept: the first entry becomes the receive port, the second the
    // source port.
    const std::array<int, 2> ports = PortPairArgument(value);
    SetCollectMethod(ChannelOf(node), M, {ports[0], ports[1]});
  });
}

}  // namespace

com::HRESULT Coefficient::get_DATA(const com::Bstr& name, std::int32_t rpt, std::int32_t spt, com::Variant* value) {
  return GetInto(*this, value, [&] {
    // The name is resolved before the channel is looked up, so an unknown term is reported first.
    const ErrorTermName term = ErrorTermNameOf(BstrToUtf8(name));
    return DoublesToVariant(GetAppliedErrorTerm(SessionChannels(Context()), Index(0), term, rpt, spt, kAutomationTermRules));
  });
}
com::HRESULT Coefficient::put_DATA(const com::Bstr& name, std::int32_t rpt, std::int32_t spt, const com::Variant& value) {
  return RunMember(*this, [&] {
    // The value is converted before the name is resolved, so with both wrong the client gets the
    // error of the value. The channel's terms are touched only once both have succeeded.
    const std::vector<double> reals = VariantToDoubles(value);
    const ErrorTermName term = ErrorTermNameOf(BstrToUtf8(name));
    SetUserCoefficient(SessionChannels(Context()), Index(0), term, rpt, spt, reals, kAutomationTermRules);
  });
}
com::HRESULT Coefficient::SAVE() {
  // Takes no term name and works on the channel as a whole, so a client writes its terms with
  // put_DATA before this call.
  return RunMember(*this, [this] { SaveUserCoefficients(SessionChannels(Context()), Index(0)); });
}

com::HRESULT Method::put_ERESponse(const com::Variant& v) { return PutPairMethod<CalMethod::OnePath>(*this, v); }
com::HRESULT Method::put_SOLT1(std::int32_t v) { return PutOnePortMethod<CalMethod::OnePort>(*this, v); }
com::HRESULT Method::put_SOLT2(const com::Variant& v) { return PutPairMethod<CalMethod::TwoPort>(*this, v); }

com::HRESULT Response::put_OPEN(std::int32_t v) { return PutOnePortMethod<CalMethod::ResponseOpen>(*this, v); }
com::HRESULT Response::put_SHORt(std::int32_t v) { return PutOnePortMethod<CalMethod::ResponseShort>(*this, v); }
com::HRESULT Response::put_THRU(const com::Variant& v) { return PutPairMethod<CalMethod::ResponseThru>(*this, v); }

}  // namespace orbel::automation
