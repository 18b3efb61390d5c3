/*
 * Gives automation clients the calibration kit library: members hand their work as a lambda to
 * GetInto, GetText or RunMember and return the HRESULT that comes back. All of them meet in one
 * shared state, the library from CurrentKitLibrary, with its selected slot, selected order and
 * selected kit. Class entries and standards therefore belong to whatever was selected last, so a
 * client sets SELect on the kit, and on the order for class entries, before it reads or writes
 * them. Order members and the numeric standard members pass through small templates whose
 * arguments fix the class, or the field and its unit, at compile time.
 */
#include "automation/sense/kit_objects.h"

#include <cstdint>

#include "automation/member_bodies.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/kit_std_edits.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/remote/remote_collection.h"

namespace orbel::automation {

namespace kit_members {

using CkitNode = TSCPI_SENSe_CORRection_COLLect_CKITImpl;
using CkitOrderNode = TSCPI_SENSe_CORRection_COLLect_CKIT_ORDerImpl;
using CkitStandardNode = TSCPI_SENSe_CORRection_COLLect_CKIT_STANImpl;

// Fetched anew inside each lambda instead of being kept, so a member follows a selection made by
// an earlier call. It returns a reference, and edits through it therefore land in the library's
// own kit and not in a copy.
TCalKit& SelectedKit() { return CurrentKitLibrary().SelectedKit(); }

// Node fixes the kit class at compile time, so the getters for load, open, short and TRL reflect
// differ in that one argument. RemotePort runs inside the lambda so that a refused port ends as
// this member's HRESULT and does not escape to the client as a C++ exception.
template <KitClassNode Node>
com::HRESULT GetPortClass(const CkitOrderNode& node, std::int32_t port, std::int32_t* value) {
  return GetInto(node, value, [&] { return static_cast<std::int32_t>(GetCkitOrderStd(Node, RemotePort(port))); });
}
template <KitClassNode Node>
com::HRESULT PutPortClass(const CkitOrderNode& node, std::int32_t port, std::int32_t value) {
  // A one-port class has no second port, so 0 fills that argument. The standard number comes last,
  // and a value of 0 there clears the entry.
  return RunMember(node, [&] { SetCkitOrderStd(Node, RemotePort(port), 0, value); });
}
template <KitClassNode Node>
com::HRESULT GetPairClass(const CkitOrderNode& node, std::int32_t m, std::int32_t n, std::int32_t* value) {
  // Both numbers go to RemotePortPair together because the rule that they differ cannot be seen
  // from one alone: 1 and 1 are each a good port but no pair.
  return GetInto(node, value, [&] {
    const auto [a, b] = RemotePortPair(m, n);
    return static_cast<std::int32_t>(GetCkitOrderStd(Node, a, b));
  });
}
// The pair is resolved before SetCkitOrderStd is reached, so a refused pair leaves the selected
// order's entry as it was.
template <KitClassNode Node>
com::HRESULT PutPairClass(const CkitOrderNode& node, std::int32_t m, std::int32_t n, std::int32_t value) {
  return RunMember(node, [&] {
    const auto [a, b] = RemotePortPair(m, n);
    SetCkitOrderStd(Node, a, b, value);
  });
}

// The object's standard number (1..30, checked when it was made).
int StdNumberOf(const CkitStandardNode& node) { return node.Index(0) + 1; }

// Field is a pointer to a TCalStd member. Unit is a reference parameter, so its argument must be a
// constant with static storage and cannot be a literal such as 1.0. The standard is found by
// number: an object with index field 4 reads standard 5 of the selected kit.
template <auto Field, const double& Unit>
com::HRESULT GetStdReal(const CkitStandardNode& node, double* value) {
  return GetInto(node, value, [&] { return KitStdField<Field, Unit>(SelectedKit(), StdNumberOf(node)); });
}
// Takes the setter where the getter takes the field, so a write goes through TCalStd's own
// function. Unit must be the constant the matching getter uses, or a number written would read
// back scaled differently.
template <auto Setter, const double& Unit>
com::HRESULT PutStdReal(const CkitStandardNode& node, double value) {
  return RunMember(node, [&] { SetKitStdField<Setter, Unit>(SelectedKit(), StdNumberOf(node), value); });
}

}  // namespace kit_members

using namespace kit_members;

// Label is read inside the lambda, after the kit has been looked up, and GetText turns it into the
// client's Bstr.
com::HRESULT CkitNode::get_LABel(com::Bstr* value) {
  return GetText(*this, value, [] { return SelectedKit().Label; });
}
com::HRESULT CkitNode::put_LABel(const com::Bstr& value) {
  return RunMember(*this, [&] { SelectedKit().SetLabel(BstrToUtf8(value)); });
}
// Goes to the library and not to the kit, with no slot argument: the selection at the time of the
// call decides which kit is reloaded.
com::HRESULT CkitNode::RESet() {
  return RunMember(*this, [] { CurrentKitLibrary().ReloadSelectedKit(); });
}
// Clients count slots from 1 and the library from 0, so SelectedKitIndex 0 reads as 1 and 4 reads
// as 5.
com::HRESULT CkitNode::get_SELect(std::int32_t* value) {
  return GetInto(*this, value, [] { return CurrentKitLibrary().SelectedKitIndex + 1; });
}
// NumberToModelIndex is the inverse of the getter's + 1: slot 3 is selected as index 2. As the
// library serves all channels, the new selection also changes what clients working on other
// channels read and edit.
com::HRESULT CkitNode::put_SELect(std::int32_t value) {
  return RunMember(*this, [&] { CurrentKitLibrary().SetSelectedKit(NumberToModelIndex(value)); });
}

// The one-port classes. A getter and its setter must name the same Node, or a client would write
// one class and read back another.
com::HRESULT CkitOrderNode::get_LOAD(std::int32_t p, std::int32_t* v) {
  return GetPortClass<KitClassNode::Load>(*this, p, v);
}
com::HRESULT CkitOrderNode::put_LOAD(std::int32_t p, std::int32_t v) {
  return PutPortClass<KitClassNode::Load>(*this, p, v);
}
com::HRESULT CkitOrderNode::get_OPEN(std::int32_t p, std::int32_t* v) {
  return GetPortClass<KitClassNode::Open>(*this, p, v);
}
com::HRESULT CkitOrderNode::put_OPEN(std::int32_t p, std::int32_t v) {
  return PutPortClass<KitClassNode::Open>(*this, p, v);
}
com::HRESULT CkitOrderNode::get_SHORt(std::int32_t p, std::int32_t* v) {
  return GetPortClass<KitClassNode::Short>(*this, p, v);
}
com::HRESULT CkitOrderNode::put_SHORt(std::int32_t p, std::int32_t v) {
  return PutPortClass<KitClassNode::Short>(*this, p, v);
}
com::HRESULT CkitOrderNode::get_TRLReflect(std::int32_t p, std::int32_t* v) {
  return GetPortClass<KitClassNode::TrlReflect>(*this, p, v);
}
com::HRESULT CkitOrderNode::put_TRLReflect(std::int32_t p, std::int32_t v) {
  return PutPortClass<KitClassNode::TrlReflect>(*this, p, v);
}
// The pair classes, which take two ports and so use the pair templates.
com::HRESULT CkitOrderNode::get_THRU(std::int32_t m, std::int32_t n, std::int32_t* v) {
  return GetPairClass<KitClassNode::Thru>(*this, m, n, v);
}
com::HRESULT CkitOrderNode::put_THRU(std::int32_t m, std::int32_t n, std::int32_t v) {
  return PutPairClass<KitClassNode::Thru>(*this, m, n, v);
}
com::HRESULT CkitOrderNode::get_TRLLine(std::int32_t m, std::int32_t n, std::int32_t* v) {
  return GetPairClass<KitClassNode::TrlLine>(*this, m, n, v);
}
com::HRESULT CkitOrderNode::put_TRLLine(std::int32_t m, std::int32_t n, std::int32_t v) {
  return PutPairClass<KitClassNode::TrlLine>(*this, m, n, v);
}
com::HRESULT CkitOrderNode::get_TRLThru(std::int32_t m, std::int32_t n, std::int32_t* v) {
  return GetPairClass<KitClassNode::TrlThru>(*this, m, n, v);
}
com::HRESULT CkitOrderNode::put_TRLThru(std::int32_t m, std::int32_t n, std::int32_t v) {
  return PutPairClass<KitClassNode::TrlThru>(*this, m, n, v);
}
// Orders are counted like slots, from 1 outside and from 0 inside. Changing the order edits no
// entry; it moves which entries the class members above address.
com::HRESULT CkitOrderNode::get_SELect(std::int32_t* value) {
  return GetInto(*this, value, [] { return CurrentKitLibrary().SelectedOrder + 1; });
}
com::HRESULT CkitOrderNode::put_SELect(std::int32_t value) {
  return RunMember(*this, [&] { CurrentKitLibrary().SetSelectedOrder(NumberToModelIndex(value)); });
}

// kAsStored stands in the Unit place for the fields that have no unit constant of their own.
com::HRESULT CkitStandardNode::get_ARBitrary(double* v) {
  return GetStdReal<&TCalStd::ArbImpedance, kAsStored>(*this, v);
}
com::HRESULT CkitStandardNode::put_ARBitrary(double v) {
  return PutStdReal<&TCalStd::SetArbImpedance, kAsStored>(*this, v);
}
// C0 to C3 are the coefficients of an open's fringing capacitance, C0 + C1 f + C2 f^2 + C3 f^3.
// Every power of f changes the physical dimension, hence one unit constant per term; a constant
// shared between terms would misscale the others.
com::HRESULT CkitStandardNode::get_C0(double* v) { return GetStdReal<&TCalStd::C0, kC0Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_C0(double v) { return PutStdReal<&TCalStd::SetC0, kC0Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_C1(double* v) { return GetStdReal<&TCalStd::C1, kC1Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_C1(double v) { return PutStdReal<&TCalStd::SetC1, kC1Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_C2(double* v) { return GetStdReal<&TCalStd::C2, kC2Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_C2(double v) { return PutStdReal<&TCalStd::SetC2, kC2Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_C3(double* v) { return GetStdReal<&TCalStd::C3, kC3Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_C3(double v) { return PutStdReal<&TCalStd::SetC3, kC3Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_Delay(double* v) { return GetStdReal<&TCalStd::OffsetDelay, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::put_Delay(double v) { return PutStdReal<&TCalStd::SetOffsetDelay, kAsStored>(*this, v); }
// The same cubic in frequency for a short's inductance, again with a unit constant per term.
com::HRESULT CkitStandardNode::get_L0(double* v) { return GetStdReal<&TCalStd::L0, kL0Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_L0(double v) { return PutStdReal<&TCalStd::SetL0, kL0Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_L1(double* v) { return GetStdReal<&TCalStd::L1, kL1Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_L1(double v) { return PutStdReal<&TCalStd::SetL1, kL1Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_L2(double* v) { return GetStdReal<&TCalStd::L2, kL2Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_L2(double v) { return PutStdReal<&TCalStd::SetL2, kL2Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_L3(double* v) { return GetStdReal<&TCalStd::L3, kL3Unit>(*this, v); }
com::HRESULT CkitStandardNode::put_L3(double v) { return PutStdReal<&TCalStd::SetL3, kL3Unit>(*this, v); }
com::HRESULT CkitStandardNode::get_LOSS(double* v) { return GetStdReal<&TCalStd::OffsetLoss, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::put_LOSS(double v) { return PutStdReal<&TCalStd::SetOffsetLoss, kAsStored>(*this, v); }
// The impedance of the standard's offset line, a different field from the ARBitrary impedance
// above.
com::HRESULT CkitStandardNode::get_Z0(double* v) { return GetStdReal<&TCalStd::OffsetZ0, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::put_Z0(double v) { return PutStdReal<&TCalStd::SetOffsetZ0, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::get_FMAXimum(double* v) { return GetStdReal<&TCalStd::Fmax, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::put_FMAXimum(double v) { return PutStdReal<&TCalStd::SetFmax, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::get_FMINimum(double* v) { return GetStdReal<&TCalStd::Fmin, kAsStored>(*this, v); }
com::HRESULT CkitStandardNode::put_FMINimum(double v) { return PutStdReal<&TCalStd::SetFmin, kAsStored>(*this, v); }
// Text does not fit the numeric templates, so the lookup is called directly. KitStdForQuery
// refuses a number past the kit's last standard, so reading never lengthens the kit.
com::HRESULT CkitStandardNode::get_LABel(com::Bstr* value) {
  return GetText(*this, value, [this] { return KitStdForQuery(SelectedKit(), StdNumberOf(*this)).Label; });
}
// KitStdForSetting makes the standard exist first: in a kit of 5, labelling standard 8 leaves 8 of
// them, with 6 and 7 appended on the way.
com::HRESULT CkitStandardNode::put_LABel(const com::Bstr& value) {
  return RunMember(*this, [&] { KitStdForSetting(SelectedKit(), StdNumberOf(*this)).SetLabel(BstrToUtf8(value)); });
}
com::HRESULT CkitStandardNode::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return KitStdForQuery(SelectedKit(), StdNumberOf(*this)).GetTypeToken(); });
}
// The token travels with the kit and the number, and no standard is fetched here, because a type
// that is not accepted must not have appended standards first.
com::HRESULT CkitStandardNode::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { SetKitStdType(SelectedKit(), StdNumberOf(*this), BstrToUtf8(value)); });
}

}  // namespace orbel::automation
