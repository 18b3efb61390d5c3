// CALCulate fixture simulator: the channel's de-embedding, port matching circuits, impedance
// conversion, network embedding and balanced stages (channel #, port or network # where
// named), with network files named remotely, and the balanced parameters of trace #.
#include <functional>
#include <string>

#include "foundation/errors.h"
#include "foundation/files/remote_files.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range_settings.h"
#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/parameters.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace fixture_commands {

using Id = CommandId;
using Range = TScanRange;
using Fixture = SimulatorSettings;

// A single-ended port of the second suffix, checked for a query as the setters check it.
int QueriedPort(const HeaderSuffixes& s) {
  // SecondIndexOf turns the second header suffix into a zero-based index, so port 1 arrives here
  // as 0 and port 2 as 1.
  const int port = SecondIndexOf(s);
  // WriteIndexed reads the settings arrays without a bound check of its own, so this test has to
  // run first. Port 3 arrives as 2 and is refused before any array is touched.
  if (port < 0 || port > 1) throw InvalidPortIndex();
  return port;
}

// A balanced port or embedding network of the second suffix, checked for a query.
int QueriedPair(const HeaderSuffixes& s) {
  // The index range is the same as for a single-ended port, but a wrong number raises a different
  // error, so the two checks cannot be exchanged without changing what the client sees.
  const int index = SecondIndexOf(s);
  if (index < 0 || index > 1) throw ExecutionErrorCapitalised();
  return index;
}

// A setting of port, balanced port or network # of the second suffix: the parameter is read,
// then the channel looked up; the setter checks the index.
template <auto Read, auto Member>
void SetIndexed(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The value is held in a local before anything is looked up. A malformed parameter is therefore
  // reported even when the channel is missing too, and the range is untouched at that point.
  const auto value = Read(p[0]);
  // Member is a pointer to a TScanRange setter taking an index and a value. For port 2 with ON the
  // call amounts to range.SetDmbEnabledPort(1, true). The index goes in as it came from the
  // header, so a setter bound here has to cope with numbers outside 0 to 1.
  std::invoke(Member, ScanRangeOf(parser, s), SecondIndexOf(s), value);
}

// A network file: the loader resolves the name; a refused name is the file error 256.
template <auto Load>
void LoadNamed(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The file name is read before the channel is looked up, the same order as in SetIndexed.
  const std::string name = ReadUnquotedString(p[0]);
  // The range is resolved outside the lambda, so an error from the channel lookup does not pass
  // through ReadNamedFile and is not mixed up with a file error.
  Range& range = ScanRangeOf(parser, s);
  // The lambda captures the range, the suffixes and the name by reference, so it may run only
  // while this handler is still active. The index reaches the loader unchecked.
  ReadNamedFile([&] { std::invoke(Load, range, SecondIndexOf(s), name); });
}

// The value of an indexed field: the channel, then the index (Check), then the reply.
template <auto Check, auto Value, auto Write>
void WriteIndexed(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // Binding the range first fixes the order of errors: with both a missing channel and a wrong
  // index, the channel is what gets reported.
  const Range& range = ScanRangeOf(parser, s);
  // The calls nest from the inside out: Check validates the index, Value reads the setting with
  // it, and Write sends the result. If Check or Value throws, Write is not called, so a refused
  // query leaves no partial reply.
  std::invoke(Write, parser, std::invoke(Value, range, Check(s)));
}

// Field: an array of the range's fixture simulator settings.
template <auto Field>
constexpr auto kElement = [](const Range& range, int i) { return (range.Fixture().*Field)[i]; };

// ZConvValue holds a complex number per port, so kElement, which returns a whole element, cannot
// feed a writer of reals. These two functions pick one part. They index without a check and rely
// on QueriedPort having run, as it does in the bindings below.
double RealOfZ0(const Range& range, int port) { return range.Fixture().ZConvValue[port].re; }
double ImaginaryOfZ0(const Range& range, int port) { return range.Fixture().ZConvValue[port].im; }

// Has the shape WriteIndexed expects of a writer, with the parser first and the value second. The
// name is a temporary from kElement that lives until the whole reply expression ends, so taking it
// by reference is sound.
void WriteQuoted(CScpiParser& parser, const std::string& name) { parser.WriteQuotedString(name); }


// Settings go through TScanRange setters, while most queries read the matching SimulatorSettings
// field directly. When adding a pair, check that the setter and the queried field belong together,
// because nothing ties them at compile time.
void RegisterSingleEnded(CommandHandlerTable& table) {
  // A switch for the whole range has no second suffix, so it uses the range bindings instead of
  // SetIndexed and WriteIndexed.
  table.Set(Id::CalculateFsimulatorState, SetRangeBool<&Range::SetSimulatorEnabled>);
  table.Set(Id::CalculateFsimulatorStateQuery, WriteRangeBool<&Fixture::Simulator>);

  // The overall switch and the per-port switches are separate fields, DmbEnabled and
  // DmbEnabledPort. The overall query therefore does not tell whether a given port is switched on.
  table.Set(Id::CalculateFsimulatorSendedDeembedState, SetRangeBool<&Range::SetDmbEnabled>);
  table.Set(Id::CalculateFsimulatorSendedDeembedStateQuery, WriteRangeBool<&Fixture::DmbEnabled>);
  table.Set(Id::CalculateFsimulatorSendedDeembedPortState, SetIndexed<ReadBool, &Range::SetDmbEnabledPort>);
  // A query for port 2 reads DmbEnabledPort[1]; one for port 3 ends in InvalidPortIndex before the
  // array is read.
  table.Set(Id::CalculateFsimulatorSendedDeembedPortStateQuery,
            WriteIndexed<QueriedPort, kElement<&Fixture::DmbEnabledPort>, kWriteBool>);
  table.Set(Id::CalculateFsimulatorSendedDeembedPortUserFilename, LoadNamed<&Range::LoadDmbFile>);
  // The reply is the name held in the settings. The query does not open the file.
  table.Set(Id::CalculateFsimulatorSendedDeembedPortUserFilenameQuery,
            WriteIndexed<QueriedPort, kElement<&Fixture::DmbFile>, WriteQuoted>);

  // This group repeats the bindings above with the Emb members in place of the Dmb ones. The names
  // differ by one letter, so a swapped member would still compile and would act on the other
  // stage.
  table.Set(Id::CalculateFsimulatorSendedPmcircuitState, SetRangeBool<&Range::SetEmbEnabled>);
  table.Set(Id::CalculateFsimulatorSendedPmcircuitStateQuery, WriteRangeBool<&Fixture::EmbEnabled>);
  table.Set(Id::CalculateFsimulatorSendedPmcircuitPortState, SetIndexed<ReadBool, &Range::SetEmbEnabledPort>);
  table.Set(Id::CalculateFsimulatorSendedPmcircuitPortStateQuery,
            WriteIndexed<QueriedPort, kElement<&Fixture::EmbEnabledPort>, kWriteBool>);
  table.Set(Id::CalculateFsimulatorSendedPmcircuitPortUserFilename, LoadNamed<&Range::LoadEmbFile>);
  table.Set(Id::CalculateFsimulatorSendedPmcircuitPortUserFilenameQuery,
            WriteIndexed<QueriedPort, kElement<&Fixture::EmbFile>, WriteQuoted>);

  table.Set(Id::CalculateFsimulatorSendedZconversionState, SetRangeBool<&Range::SetZConvEnabled>);
  table.Set(Id::CalculateFsimulatorSendedZconversionStateQuery, WriteRangeBool<&Fixture::ZConvEnabled>);
  // The Z0R and Z0 real settings use different setters, although both of their queries answer the
  // real part.
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0R, SetIndexed<ReadReal, &Range::SetZConvResistance>);
  // With a stored impedance of 50 + j10 this replies 50, and the imaginary part has to be asked
  // for with its own query.
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0RQuery, WriteIndexed<QueriedPort, RealOfZ0, kWriteReal>);
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0Real, SetIndexed<ReadReal, &Range::SetZConvValueRe>);
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0RealQuery, WriteIndexed<QueriedPort, RealOfZ0, kWriteReal>);
  // The real and imaginary parts are set by separate commands, so a client changing both passes
  // through a state where only one of them is new.
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0Imaginary, SetIndexed<ReadReal, &Range::SetZConvValueIm>);
  table.Set(Id::CalculateFsimulatorSendedZconversionPortZ0ImaginaryQuery,
            WriteIndexed<QueriedPort, ImaginaryOfZ0, kWriteReal>);
  // The theory is read with ReadString, not with the character data reader that the network type
  // uses, so the binding is spelled out with SetBy.
  table.Set(Id::CalculateFsimulatorSendedZconversionTheory,
            SetBy<ReadString, ScanRangeOf, &Range::SetRenormalizationTheoryText>);
  table.Set(Id::CalculateFsimulatorSendedZconversionTheoryQuery,
            WriteBy<&CScpiParser::WriteText, ScanRangeOf, &Range::GetRenormalizationTheoryText>);
}

// Mixes range-wide entries (state and topology) with entries per network. Only the latter take the
// second suffix and need QueriedPair on the query side.
void RegisterEmbedding(CommandHandlerTable& table) {
  table.Set(Id::CalculateFsimulatorEmbedState, SetRangeBool<&Range::SetDmbS4pEnabled>);
  table.Set(Id::CalculateFsimulatorEmbedStateQuery, WriteRangeBool<&Fixture::DmbS4pEnabled>);
  table.Set(Id::CalculateFsimulatorEmbedType, SetRangeText<&Range::SetDmbTopologyText>);
  table.Set(Id::CalculateFsimulatorEmbedTypeQuery,
            WriteBy<&CScpiParser::WriteText, ScanRangeOf, &Range::GetDmbTopologyText>);
  // The setting clamps the network number; the queries answer networks 1 and 2 only.
  table.Set(Id::CalculateFsimulatorEmbedNetworkType, SetIndexed<ReadCharData, &Range::SetDmbNtwkTypeText>);
  // Network 2 is looked up with index 1. Network 3 gives index 2, and QueriedPair throws before
  // GetDmbNtwkTypeText is called.
  table.Set(Id::CalculateFsimulatorEmbedNetworkTypeQuery,
            WriteIndexed<QueriedPair, &Range::GetDmbNtwkTypeText, WriteTextReply>);
  // LoadNamed makes no index check of its own, so the network number is handled inside
  // LoadDmbNtwkFile.
  table.Set(Id::CalculateFsimulatorEmbedNetworkFilename, LoadNamed<&Range::LoadDmbNtwkFile>);
  table.Set(Id::CalculateFsimulatorEmbedNetworkFilenameQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DmbNtwkFile>, WriteQuoted>);
}

// BALun:PARameter# addresses trace # of the channel, resolved before the parameter is read;
// the settings match their parameter and change nothing.
template <auto Read, int Topology>
void SetBalancedParameter(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The trace comes first here, the reverse of SetIndexed: with a missing trace and a bad
  // parameter, the trace error is the one raised.
  TTrace& trace = IndexedTrace(parser, s);
  // The parameter is read even for the instantiation with Topology -1, so a malformed value is
  // still refused there. The attribute is needed because that instantiation has no other use of
  // the value.
  [[maybe_unused]] const auto value = Read(p[0]);
  // A negative Topology drops the call at compile time. This matters because the -1 binding reads
  // a bool, and the discarded branch is not instantiated for it.
  if constexpr (Topology >= 0) trace.SetBalancedParameterText(Topology, value);
}

// The topology is fixed by the binding and not taken from the channel's device setting, so each of
// the four queries asks about its own topology whichever one is selected.
template <int Topology>
void WriteBalancedParameter(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteText(IndexedTrace(parser, s).GetBalancedParameterNameOf(Topology));
}

// Three kinds of target meet here: the scan range for most entries, the channel for the topology
// property, and trace # for the balanced parameters. Choose the binding by where the value lives.
void RegisterBalanced(CommandHandlerTable& table) {
  table.Set(Id::CalculateFsimulatorBalunDevice, SetRangeText<&Range::SetBalTopologyText>);
  table.Set(Id::CalculateFsimulatorBalunDeviceQuery,
            WriteBy<&CScpiParser::WriteText, ScanRangeOf, &Range::GetBalTopologyText>);
  // The property is a member of TChannel, hence ChannelOf as the way in instead of ScanRangeOf.
  table.Set(Id::CalculateFsimulatorBalunTopologyPropertyState, SetBy<ReadBool, ChannelOf, &TChannel::SetBalProperty>);
  table.Set(Id::CalculateFsimulatorBalunTopologyPropertyStateQuery,
            WriteBy<&CScpiParser::WriteBool, ChannelOf, &TChannel::BalProperty>);

  table.Set(Id::CalculateFsimulatorBalunParameterState, SetBalancedParameter<ReadBool, -1>);
  // The reply comes from the trace's own settings, reached through IndexedTrace, so neither of the
  // range bindings fits and a lambda is used.
  table.Set(Id::CalculateFsimulatorBalunParameterStateQuery, [](CScpiParser& parser, const ParsedParameters&,
                                                                const HeaderSuffixes& s) {
    parser.WriteBool(IndexedTrace(parser, s).Settings().Balun);
  });
  // Setting and query must name the same topology constant. Both take a plain integer, so the
  // compiler does not notice a mismatch.
  table.Set(Id::CalculateFsimulatorBalunParameterBalancedDefine, SetBalancedParameter<ReadCharData, kBalTopologyBal>);
  table.Set(Id::CalculateFsimulatorBalunParameterBalancedDefineQuery, WriteBalancedParameter<kBalTopologyBal>);
  table.Set(Id::CalculateFsimulatorBalunParameterBbalancedDefine, SetBalancedParameter<ReadCharData, kBalTopologyBbal>);
  table.Set(Id::CalculateFsimulatorBalunParameterBbalancedDefineQuery, WriteBalancedParameter<kBalTopologyBbal>);
  table.Set(Id::CalculateFsimulatorBalunParameterSbalancedDefine, SetBalancedParameter<ReadCharData, kBalTopologySbal>);
  table.Set(Id::CalculateFsimulatorBalunParameterSbalancedDefineQuery, WriteBalancedParameter<kBalTopologySbal>);
  table.Set(Id::CalculateFsimulatorBalunParameterSsbalancedDefine, SetBalancedParameter<ReadCharData, kBalTopologySsb>);
  table.Set(Id::CalculateFsimulatorBalunParameterSsbalancedDefineQuery, WriteBalancedParameter<kBalTopologySsb>);

  table.Set(Id::CalculateFsimulatorBalunDmcircuitState, SetRangeBool<&Range::SetDifMatchEnabled>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitStateQuery, WriteRangeBool<&Fixture::DifMatchEnabled>);
  // From here on the second suffix is a balanced port: 1 and 2 become indices 0 and 1.
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportType, SetIndexed<ReadCharData, &Range::SetDMCTypeText>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportTypeQuery,
            WriteIndexed<QueriedPair, &Range::GetDMCTypeText, WriteTextReply>);
  // R, L, C and G follow one pattern: one real per balanced port, set through its own setter and
  // read back from its own array.
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersR, SetIndexed<ReadReal, &Range::SetDmcR>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersRQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DMC_R>, kWriteReal>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersL, SetIndexed<ReadReal, &Range::SetDmcL>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersLQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DMC_L>, kWriteReal>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersC, SetIndexed<ReadReal, &Range::SetDmcC>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersCQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DMC_C>, kWriteReal>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersG, SetIndexed<ReadReal, &Range::SetDmcG>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportParametersGQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DMC_G>, kWriteReal>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportUserFilename, LoadNamed<&Range::LoadDifMatchFile>);
  table.Set(Id::CalculateFsimulatorBalunDmcircuitBportUserFilenameQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DifMatchFile>, WriteQuoted>);

  // The Cmn and Dif conversions each have their own switch and their own array, so one can be on
  // while the other is off.
  table.Set(Id::CalculateFsimulatorBalunCzconversionState, SetRangeBool<&Range::SetCmnZConvEnabled>);
  table.Set(Id::CalculateFsimulatorBalunCzconversionStateQuery, WriteRangeBool<&Fixture::CmnZConvEnabled>);
  // The impedance is a single real per balanced port, so kElement serves the query directly and no
  // helper like RealOfZ0 is needed.
  table.Set(Id::CalculateFsimulatorBalunCzconversionBportZ0R, SetIndexed<ReadReal, &Range::SetCmnConvZ>);
  table.Set(Id::CalculateFsimulatorBalunCzconversionBportZ0RQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::CmnConvZ>, kWriteReal>);
  table.Set(Id::CalculateFsimulatorBalunDzconversionState, SetRangeBool<&Range::SetDifZConvEnabled>);
  table.Set(Id::CalculateFsimulatorBalunDzconversionStateQuery, WriteRangeBool<&Fixture::DifZConvEnabled>);
  table.Set(Id::CalculateFsimulatorBalunDzconversionBportZ0R, SetIndexed<ReadReal, &Range::SetDifConvZ>);
  table.Set(Id::CalculateFsimulatorBalunDzconversionBportZ0RQuery,
            WriteIndexed<QueriedPair, kElement<&Fixture::DifConvZ>, kWriteReal>);
}

}  // namespace fixture_commands

// BeginFamily precedes the registrations that belong to the family. The three helpers set disjoint
// command ids, so their order among themselves does not matter.
void RegisterFixtureCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Fixture);
  fixture_commands::RegisterSingleEnded(table);
  fixture_commands::RegisterEmbedding(table);
  fixture_commands::RegisterBalanced(table);
}

}  // namespace orbel
