// The calibration collection commands: the method and its ports, the acquisition of each
// standard (the message parks until that measurement has ended), the subclass, the save and the
// clearing of the measured standards.
#include <vector>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calsolve/calibration_record.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/cal_measurement_wait.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {


// The port is read as a real number here, not as an integer as in the kit commands, and RemotePort
// makes the checked int of it. The result has exactly one element, on which Acquire relies.
std::vector<int> OnePort(const ParsedParameters& p) { return {RemotePort(ReadReal(p[0]))}; }
// Both ports are checked together and keep the order of the message. The braces of the list make
// the two reads run left to right, so an error in the first parameter is reported first.
std::vector<int> PortPair(const ParsedParameters& p) {
  const auto pair = RemotePortPair(std::vector<double>{ReadReal(p[0]), ReadReal(p[1])});
  return {pair[0], pair[1]};
}

// The method with its ports, checked before the channel.
template <CalMethod Method, bool Pair>
void SetMethod(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // Pair is fixed at compile time, and only the pair form touches p[1]. A one-port command bound
  // with true would thus read a parameter it does not have.
  const std::vector<int> ports = Pair ? PortPair(p) : OnePort(p);
  SetCollectMethod(ChannelOf(parser, s), Method, ports);
}

// Three- and four-port methods: no port triplet exists on two ports; the four-port codes are
// stored as they stand.
void RefuseTriplet(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  (void)ReadRealList(p[0]);
  // Reached only when the list itself could be read; a malformed list has already failed with its
  // own error above.
  throw ParameterError();
}
// The parameters are left unread, and the method is stored with an empty port list.
template <CalMethod Method>
void SetFourPortMethod(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  SetCollectMethod(ChannelOf(parser, s), Method, {});
}

// Starts the standard's measurement and parks until that measurement has ended; it fails with
// its error, or 200 when it was ended before storing its data (another start, a preset, an
// abort).
template <CollectClass Class, bool Pair>
void Acquire(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // Ports first, channel second, as for the methods: nothing has been started when either of them
  // fails.
  const std::vector<int> ports = Pair ? PortPair(p) : OnePort(p);
  TChannel& channel = ChannelOf(parser, s);
  // front() and back() serve both forms without a branch. For one port a they are the same element
  // and the call gets (a, a); for a pair it gets (a, b). The list is never empty, since both
  // helpers return at least one port.
  const std::uint64_t number =
      StartCollectAcquire(RequireCalMeasureState(), channel, Class, ports.front(), ports.back(), parser.Identity());
  // The number ties the wait to the measurement just started, so that a later one is not taken for
  // it. It exists only after the start, hence this order.
  ParkForCalMeasurement(parser, number);
}

// Takes the channel once and passes it on with that same channel's calibration record, so the two
// cannot belong to different channels.
void SaveCollection(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  TChannel& channel = ChannelOf(parser, s);
  CollectCalSave(channel, CalibrationRecordOf(channel));
}

// The second template argument tells how many ports the command takes: true for a pair, false for
// one. It must agree with the command's parameters.
void RegisterMethods(CommandHandlerTable& table) {
  table.Set(CommandId::SenseCorrectionCollectMethodResponseOpen, SetMethod<CalMethod::ResponseOpen, false>);
  table.Set(CommandId::SenseCorrectionCollectMethodResponseShort, SetMethod<CalMethod::ResponseShort, false>);
  table.Set(CommandId::SenseCorrectionCollectMethodResponseThru, SetMethod<CalMethod::ResponseThru, true>);
  table.Set(CommandId::SenseCorrectionCollectMethodEresponse, SetMethod<CalMethod::OnePath, true>);
  table.Set(CommandId::SenseCorrectionCollectMethodSolt1, SetMethod<CalMethod::OnePort, false>);
  table.Set(CommandId::SenseCorrectionCollectMethodSolt2, SetMethod<CalMethod::TwoPort, true>);
  table.Set(CommandId::SenseCorrectionCollectMethodTrl2, SetMethod<CalMethod::Trl, true>);
  table.Set(CommandId::SenseCorrectionCollectMethodSolt3, RefuseTriplet);
  table.Set(CommandId::SenseCorrectionCollectMethodTrl3, RefuseTriplet);
  table.Set(CommandId::SenseCorrectionCollectMethodSolt4, SetFourPortMethod<CalMethod::FourPort>);
  table.Set(CommandId::SenseCorrectionCollectMethodTrl4, SetFourPortMethod<CalMethod::FourPortTrl>);
  // Adapter removal is bound in the one-port form: its message names a single port.
  table.Set(CommandId::SenseCorrectionCollectMethodAdapterRemoval, SetMethod<CalMethod::AdapterRemoval, false>);
  table.Set(CommandId::SenseCorrectionCollectMethodTypeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteText(GetCollectMethodType(ChannelOf(parser, s)));
            });
  table.Set(CommandId::SenseCorrectionCollectMethodTrlMultilineState,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              // The switch is read before the channel is looked up, so a bad value is reported
              // ahead of a bad channel.
              const bool on = ReadBool(p[0]);
              GetTCalData(ChannelOf(parser, s)).SetMultilineTRL(on);
            });
  table.Set(CommandId::SenseCorrectionCollectMethodTrlMultilineStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(GetTCalData(ChannelOf(parser, s)).Setup().MultilineTRL);
            });
}

// Standards that connect or compare two ports, among them isolation, use the pair form; reflection
// standards, including the TRL reflect, use one port.
void RegisterAcquisitions(CommandHandlerTable& table) {
  table.Set(CommandId::SenseCorrectionCollectAcquireOpen, Acquire<CollectClass::Open, false>);
  table.Set(CommandId::SenseCorrectionCollectAcquireShort, Acquire<CollectClass::Short, false>);
  table.Set(CommandId::SenseCorrectionCollectAcquireLoad, Acquire<CollectClass::Load, false>);
  table.Set(CommandId::SenseCorrectionCollectAcquireThru, Acquire<CollectClass::Thru, true>);
  table.Set(CommandId::SenseCorrectionCollectAcquireIsolation, Acquire<CollectClass::Isolation, true>);
  table.Set(CommandId::SenseCorrectionCollectAcquireTrlthru, Acquire<CollectClass::TrlThru, true>);
  table.Set(CommandId::SenseCorrectionCollectAcquireTrlreflect, Acquire<CollectClass::TrlReflect, false>);
  table.Set(CommandId::SenseCorrectionCollectAcquireTrlline, Acquire<CollectClass::TrlLine, true>);
  table.Set(CommandId::SenseCorrectionCollectAcquireSubclass,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const std::int32_t n = ReadInteger(p[0]);  // never below -2^31 + 1: n - 1 cannot overflow
              GetTCalData(ChannelOf(parser, s)).SetActiveSubclass(n - 1);
            });
  table.Set(CommandId::SenseCorrectionCollectAcquireSubclassQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              // Undoes the shift of the setting: subclass 1 is held as 0 and answered as 1.
              parser.WriteInt(GetTCalData(ChannelOf(parser, s)).GetActiveSubclass() + 1);
            });
}

}  // namespace

// Opens the family before the helpers run, as they set rows but open no family.
void RegisterCollectCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Collect);
  RegisterMethods(table);
  RegisterAcquisitions(table);
  // Both save commands share one handler and so have the same effect.
  table.Set(CommandId::SenseCorrectionCollectSave, SaveCollection);
  table.Set(CommandId::SenseCorrectionCollectSimplifiedSave, SaveCollection);
  table.Set(CommandId::SenseCorrectionCollectClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    GetTCalData(ChannelOf(parser, s)).ClearMeasurements();
  });
}

}  // namespace orbel
