// SENSe:CORRection:COEFficient: the channel's user error terms by name, the terms of the
// correction the channel applies, the method the user terms are for, and their installation.
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/remote/error_term_access.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace coefficient_commands {

using Id = CommandId;

ErrorTermName TermNameOf(const ParsedParameter& p) { return static_cast<ErrorTermName>(ReadCharIndex(p)); }

// A method of one port: the port is checked before the channel is looked up.
template <CalMethod Method>
void OnePortMethod(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const int port = RemotePort(ReadInteger(p[0]));
  SetCollectMethod(ChannelOf(parser, s), Method, {port});
}

// A method of an ordered pair (receive port, source port), two different ports.
template <CalMethod Method>
void PairMethod(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const std::int32_t receive = ReadInteger(p[0]);
  const std::int32_t source = ReadInteger(p[1]);
  const std::array<int, 2> ports = RemotePortPair(receive, source);
  SetCollectMethod(ChannelOf(parser, s), Method, {ports[0], ports[1]});
}

}  // namespace coefficient_commands

void RegisterCoefficientCommands(CommandHandlerTable& table) {
  using namespace coefficient_commands;
  table.BeginFamily(CommandFamily::Coefficient);
  table.Set(Id::SenseCorrectionCoefficientData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::vector<double> reals = ReadRealList(p[3]);
    const ErrorTermName name = TermNameOf(p[0]);
    const std::int32_t receive = ReadInteger(p[1]);
    const std::int32_t source = ReadInteger(p[2]);
    SetUserCoefficient(ChannelsOf(parser), ChannelIndexOf(s), name, receive, source, reals);
  });
  table.Set(Id::SenseCorrectionCoefficientDataQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const ErrorTermName name = TermNameOf(p[0]);
    const std::int32_t receive = ReadInteger(p[1]);
    const std::int32_t source = ReadInteger(p[2]);
    parser.WriteRealBlock(GetAppliedErrorTerm(ChannelsOf(parser), ChannelIndexOf(s), name, receive, source));
  });
  table.Set(Id::SenseCorrectionCoefficientMethodResponseOpen, OnePortMethod<CalMethod::ResponseOpen>);
  table.Set(Id::SenseCorrectionCoefficientMethodResponseShort, OnePortMethod<CalMethod::ResponseShort>);
  table.Set(Id::SenseCorrectionCoefficientMethodSolt1, OnePortMethod<CalMethod::OnePort>);
  table.Set(Id::SenseCorrectionCoefficientMethodResponseThru, PairMethod<CalMethod::ResponseThru>);
  table.Set(Id::SenseCorrectionCoefficientMethodEresponse, PairMethod<CalMethod::OnePath>);
  table.Set(Id::SenseCorrectionCoefficientMethodSolt2, PairMethod<CalMethod::TwoPort>);
  // Three ports are needed, and no triplet of ports exists on a two-port analyzer.
  table.Set(Id::SenseCorrectionCoefficientMethodSolt3, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {
    throw ParameterError();
  });
  // The four-port code is stored as it is; its save names ports this analyzer lacks (221).
  table.Set(Id::SenseCorrectionCoefficientMethodSolt4, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    SetCollectMethod(ChannelOf(parser, s), CalMethod::FourPort, {});
  });
  table.Set(Id::SenseCorrectionCoefficientSave, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    SaveUserCoefficients(ChannelsOf(parser), ChannelIndexOf(s));
  });
}

}  // namespace orbel
