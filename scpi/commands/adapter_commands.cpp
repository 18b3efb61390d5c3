// The adapter and thru-addition commands: the electrical description of the adapter or thru
// (both roots address the same values of the channel's store), the two-port completion by a
// thru, and the three- and four-port thru additions. The thru measurements are overlapped
// commands: they return once their sweep has started, and *WAI, *OPC? and *OPC of the
// connection cover them until the measurement (and for the completion its computation) ends.
#include <utility>
#include <vector>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calsolve/remote/remote_collection.h"
#include "calsolve/solvers/thru_addition.h"
#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"
#include "trace/values/delay_length.h"

namespace orbel {

namespace {

// The store is looked up again on each call from the channel that the header suffixes address, so
// no handler keeps a reference between commands. The setters call this only after reading their
// parameter.
TCalData& AdapterData(const CScpiParser& parser, const HeaderSuffixes& s) { return GetTCalData(ChannelOf(parser, s)); }

// Reading the parameter first means a malformed number raises its error before the channel is
// looked up, and nothing is stored. Storing a delay also moves the unit to 0, while SetLength
// moves it to 1, so the unit follows the form in which the value was last entered.
void SetDelay(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double seconds = ReadReal(p[0]);
  TCalData& data = AdapterData(parser, s);
  data.SetAdapterDelay(seconds);
  data.SetAdapterUnit(0);
}
void WriteDelay(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(AdapterData(parser, s).Setup().AdapterDelay);
}
// The length itself is not stored. It becomes a delay through the permittivity held at this
// moment, so a client that wants its own permittivity to count has to send that before the length.
void SetLength(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double meters = ReadReal(p[0]);
  TCalData& data = AdapterData(parser, s);
  // Only the metres and the permittivity enter the conversion; media and waveguide cutoff are not
  // passed to it.
  data.SetAdapterDelay(LengthToDelay(meters, data.Setup().AdapterEpsilon));
  data.SetAdapterUnit(1);
}
// Derives the length from the stored delay with the permittivity held at the time of the query.
// Both inputs come from one Setup, and the conversion is the counterpart of the one in SetLength,
// so the two must keep using the same permittivity field.
void WriteLength(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  const TCalData& data = AdapterData(parser, s);
  parser.WriteReal(DelayToLength(data.Setup().AdapterDelay, data.Setup().AdapterEpsilon));
}
void SetUnit(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The separate local fixes the order of errors. Written inline as the argument of the setter,
  // the read would run after the channel lookup, because C++ evaluates the object of a member call
  // before its arguments.
  const std::string text = ReadCharData(p[0]);
  AdapterData(parser, s).SetAdapterUnitToken(text);
}
void WriteUnit(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteText(AdapterData(parser, s).GetAdapterUnitToken());
}
void SetMedia(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const std::string text = ReadCharData(p[0]);
  AdapterData(parser, s).SetAdapterMediaToken(text);
}
void WriteMedia(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteText(AdapterData(parser, s).GetAdapterMediaToken());
}
// Besides being a setting of its own, this value is the one that SetLength and WriteLength convert
// with, so it affects how later lengths are taken and reported.
void SetPermittivity(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double epsilon = ReadReal(p[0]);
  AdapterData(parser, s).SetAdapterEpsilon(epsilon);
}
void WritePermittivity(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(AdapterData(parser, s).Setup().AdapterEpsilon);
}
void SetCutoff(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double hz = ReadReal(p[0]);
  AdapterData(parser, s).SetAdapterCutoff(hz);
}
void WriteCutoff(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(AdapterData(parser, s).Setup().AdapterCutoff);
}

// Binds one handler to every spelling of a setting, which is what keeps the two roots equal. Some
// settings have a third id: SetUnit, for example, serves AdapterDelayUnit, AdapterUnit and
// ThruAdditionUnit. A new spelling needs a row for its set form and one for its query.
void RegisterSettings(CommandHandlerTable& table) {
  using Id = CommandId;
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::SenseCorrectionCollectAdapterDelay, SetDelay},
      {Id::SenseCorrectionCollectAdapterDelayQuery, WriteDelay},
      {Id::SenseCorrectionCollectThruAdditionDelay, SetDelay},
      {Id::SenseCorrectionCollectThruAdditionDelayQuery, WriteDelay},
      {Id::SenseCorrectionCollectAdapterLength, SetLength},
      {Id::SenseCorrectionCollectAdapterLengthQuery, WriteLength},
      {Id::SenseCorrectionCollectThruAdditionLength, SetLength},
      {Id::SenseCorrectionCollectThruAdditionLengthQuery, WriteLength},
      {Id::SenseCorrectionCollectAdapterDelayUnit, SetUnit},
      {Id::SenseCorrectionCollectAdapterDelayUnitQuery, WriteUnit},
      {Id::SenseCorrectionCollectAdapterUnit, SetUnit},
      {Id::SenseCorrectionCollectAdapterUnitQuery, WriteUnit},
      {Id::SenseCorrectionCollectThruAdditionUnit, SetUnit},
      {Id::SenseCorrectionCollectThruAdditionUnitQuery, WriteUnit},
      {Id::SenseCorrectionCollectAdapterMedia, SetMedia},
      {Id::SenseCorrectionCollectAdapterMediaQuery, WriteMedia},
      {Id::SenseCorrectionCollectThruAdditionMedia, SetMedia},
      {Id::SenseCorrectionCollectThruAdditionMediaQuery, WriteMedia},
      {Id::SenseCorrectionCollectAdapterDelayPermittivity, SetPermittivity},
      {Id::SenseCorrectionCollectAdapterDelayPermittivityQuery, WritePermittivity},
      {Id::SenseCorrectionCollectAdapterPermittivity, SetPermittivity},
      {Id::SenseCorrectionCollectAdapterPermittivityQuery, WritePermittivity},
      {Id::SenseCorrectionCollectThruAdditionPermittivity, SetPermittivity},
      {Id::SenseCorrectionCollectThruAdditionPermittivityQuery, WritePermittivity},
      {Id::SenseCorrectionCollectAdapterWaveguideCutoff, SetCutoff},
      {Id::SenseCorrectionCollectAdapterWaveguideCutoffQuery, WriteCutoff},
      {Id::SenseCorrectionCollectThruAdditionWaveguideCutoff, SetCutoff},
      {Id::SenseCorrectionCollectThruAdditionWaveguideCutoffQuery, WriteCutoff},
  };
  // The rows hold plain function pointers, so the local array may end with this function.
  for (const auto& [id, handler] : rows) table.Set(id, handler);
}


// Measures and completes in a single command, unlike the three- and four-port additions, which
// split the work into Acquire and Complete. Errors come in a fixed order: first number, second
// number, channel, port pair, and then the start of the measurement.
void CompleteTwoPort(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double first = ReadReal(p[0]), second = ReadReal(p[1]);
  TChannel& channel = ChannelOf(parser, s);
  const auto ports = RemotePortPair(std::vector<double>{first, second});
  // The argument is evaluated first, so a start that throws leaves the pending measurement of the
  // connection as it was. Dropping the result instead of passing it on would leave the waiting
  // commands without a measurement to wait for.
  parser.SetCalMeasurementPending(
      MeasureTwoPortCompletionThru(RequireCalMeasureState(), channel, ports[0], ports[1], parser.Identity()));
}

// Serves both the three- and the four-port Acquire and is not told which of them was sent. The
// port count matters only later, in CompleteMultiport.
void AcquireMultiportThru(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double first = ReadReal(p[0]), second = ReadReal(p[1]);
  TChannel& channel = ChannelOf(parser, s);
  const auto ports = RemotePortPair(std::vector<double>{first, second});
  parser.SetCalMeasurementPending(
      StartMultiportThruAcquire(RequireCalMeasureState(), channel, ports[0], ports[1], parser.Identity()));
}

// The port count is a template argument because a handler is a plain function pointer with no room
// for extra data; each count gives its own function. Nothing is registered as pending here, so the
// command has done its work when the call returns.
template <int Ports>
void CompleteMultiport(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  CompleteMultiportThruAddition(ChannelOf(parser, s), Ports);
}

}  // namespace

void RegisterAdapterCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Adapter);
  RegisterSettings(table);
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull2Complete, CompleteTwoPort);
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull3Acquire, AcquireMultiportThru);
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull4Acquire, AcquireMultiportThru);
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull3Complete, CompleteMultiport<3>);
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull4Complete, CompleteMultiport<4>);
  // Three ports of a two-port analyzer name no triplet.
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull3Ports,
            [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
              // The three values are read only for their errors: a malformed one raises its own
              // error here, before the general one below is reached.
              for (int k = 0; k < 3; ++k) (void)ReadReal(p[static_cast<std::size_t>(k)]);
              throw ParameterError();
            });
  // The reply is fixed and the suffixes are ignored, so the channel number in the header is not
  // checked by this handler. The four-port query below works the same way.
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull3PortsQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { parser.WriteIntList({1, 1, 1}); });
  table.Set(CommandId::SenseCorrectionCollectThruAdditionFull4PortsQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteIntList({1, 2, 3, 4});
            });
}

}  // namespace orbel
