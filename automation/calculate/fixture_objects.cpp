/*
 * Maps the fixture simulator's members onto the scan range of the channel in index field 0. A few
 * templates hold the common bodies, and each member only names the settings field to read or the
 * range method to call, given as a pointer to member at compile time. Reads go to the fixture
 * settings, while writes go through the range's setters and loaders. Members for a port also take
 * index field 1.
 */
#include "automation/calculate/fixture_objects.h"

#include <string>

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "foundation/files/remote_files.h"
#include "model/scan_range.h"

namespace orbel::automation {

namespace {

using Simulator = TSCPI_CALCulate_FSIMulatorImpl;
using Deembed = TSCPI_CALCulate_FSIMulator_SENDed_DEEMbedImpl;
using DeembedPort = TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORTImpl;
using DeembedFile = TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USERImpl;
using Matching = TSCPI_CALCulate_FSIMulator_SENDed_PMCircuitImpl;
using MatchingPort = TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORTImpl;
using MatchingFile = TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USERImpl;
using ZConversion = TSCPI_CALCulate_FSIMulator_SENDed_ZCONversionImpl;
using Impedance = TSCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0Impl;

// A switch of the range: its field of the fixture settings and its setter.
template <auto Field, class Node>
com::HRESULT GetFixtureSwitch(const Node& node, std::int16_t* value) {
  // Field is a pointer to a data member, so one body serves every switch; for example,
  // Simulator::get_STATe passes the Simulator field.
  return GetInto(node, value, [&] { return BoolOut(ScanRangeOf(node).Fixture().*Field); });
}
template <auto Set, class Node>
com::HRESULT PutFixtureSwitch(const Node& node, std::int16_t value) {
  // The parentheses around the member access are required, because a call binds tighter than the
  // .* operator. Set must name a method that is not overloaded, or auto cannot be deduced.
  return RunMember(node, [&] { (ScanRangeOf(node).*Set)(BoolIn(value)); });
}

// A switch of the port in index field 1.
template <auto Field, class Node>
com::HRESULT GetFixturePortSwitch(const Node& node, std::int16_t* value) {
  // The port field is an array, picked first and then indexed. The setter below receives the same
  // Index(1) unchanged, so both must number the ports alike.
  return GetInto(node, value, [&] { return BoolOut((ScanRangeOf(node).Fixture().*Field)[node.Index(1)]); });
}
template <auto Set, class Node>
com::HRESULT PutFixturePortSwitch(const Node& node, std::int16_t value) {
  return RunMember(node, [&] { (ScanRangeOf(node).*Set)(node.Index(1), BoolIn(value)); });
}

template <auto Field, class Node>
com::HRESULT GetNetworkFileName(const Node& node, com::Bstr* value) {
  // Returns the name kept in the settings for this port; the file itself is not opened.
  return GetText(node, value, [&] { return (ScanRangeOf(node).Fixture().*Field)[node.Index(1)]; });
}
template <auto Load, class Node>
com::HRESULT LoadNetworkFile(const Node& node, const com::Bstr& value) {
  // The name is converted and the range found before ReadNamedFile starts, so a wrong channel
  // index is not reported as a file error. Only the loading itself runs inside it.
  return RunMember(node, [&] {
    const std::string name = BstrToUtf8(value);
    TScanRange& range = ScanRangeOf(node);
    ReadNamedFile([&] { (range.*Load)(node.Index(1), name); });
  });
}

using FixtureSettings = SimulatorSettings;
using FixtureRange = TScanRange;

}  // namespace

// A getter and its setter must name matching members, here Simulator and SetSimulatorEnabled; the
// compiler cannot notice a field paired with another switch's setter.
com::HRESULT Simulator::get_STATe(std::int16_t* v) { return GetFixtureSwitch<&FixtureSettings::Simulator>(*this, v); }
com::HRESULT Simulator::put_STATe(std::int16_t v) { return PutFixtureSwitch<&FixtureRange::SetSimulatorEnabled>(*this, v); }

com::HRESULT Deembed::get_STATe(std::int16_t* v) { return GetFixtureSwitch<&FixtureSettings::DmbEnabled>(*this, v); }
com::HRESULT Deembed::put_STATe(std::int16_t v) { return PutFixtureSwitch<&FixtureRange::SetDmbEnabled>(*this, v); }
// The port switch is separate from the de-embedding switch above: each has its own field, and
// setting one here does not write the other.
com::HRESULT DeembedPort::get_STATe(std::int16_t* v) {
  return GetFixturePortSwitch<&FixtureSettings::DmbEnabledPort>(*this, v);
}
com::HRESULT DeembedPort::put_STATe(std::int16_t v) {
  return PutFixturePortSwitch<&FixtureRange::SetDmbEnabledPort>(*this, v);
}
com::HRESULT DeembedFile::get_FILename(com::Bstr* v) { return GetNetworkFileName<&FixtureSettings::DmbFile>(*this, v); }
// Assigning the name loads the file at once, so this call can fail for reasons that a plain text
// setting does not have.
com::HRESULT DeembedFile::put_FILename(const com::Bstr& v) { return LoadNetworkFile<&FixtureRange::LoadDmbFile>(*this, v); }

com::HRESULT Matching::get_STATe(std::int16_t* v) { return GetFixtureSwitch<&FixtureSettings::EmbEnabled>(*this, v); }
com::HRESULT Matching::put_STATe(std::int16_t v) { return PutFixtureSwitch<&FixtureRange::SetEmbEnabled>(*this, v); }
com::HRESULT MatchingPort::get_STATe(std::int16_t* v) {
  return GetFixturePortSwitch<&FixtureSettings::EmbEnabledPort>(*this, v);
}
com::HRESULT MatchingPort::put_STATe(std::int16_t v) {
  return PutFixturePortSwitch<&FixtureRange::SetEmbEnabledPort>(*this, v);
}
com::HRESULT MatchingFile::get_FILename(com::Bstr* v) { return GetNetworkFileName<&FixtureSettings::EmbFile>(*this, v); }
// Same path as for de-embedding, but with the Emb loader and name field, so a port can hold one
// file of each kind.
com::HRESULT MatchingFile::put_FILename(const com::Bstr& v) { return LoadNetworkFile<&FixtureRange::LoadEmbFile>(*this, v); }

com::HRESULT ZConversion::get_STATe(std::int16_t* v) { return GetFixtureSwitch<&FixtureSettings::ZConvEnabled>(*this, v); }
com::HRESULT ZConversion::put_STATe(std::int16_t v) { return PutFixtureSwitch<&FixtureRange::SetZConvEnabled>(*this, v); }

com::HRESULT Impedance::get_R(double* value) {
  // The stored impedance is complex and only its real part is returned.
  return GetInto(*this, value, [this] { return ScanRangeOf(*this).Fixture().ZConvValue[Index(1)].re; });
}
com::HRESULT Impedance::put_R(double value) {
  // The port is passed first, then the resistance, which goes on unchecked to the range's setter.
  return RunMember(*this, [&] { ScanRangeOf(*this).SetZConvResistance(Index(1), value); });
}

}  // namespace orbel::automation
