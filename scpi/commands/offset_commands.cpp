// The SENSe#:OFFSet commands: the frequency-offset mode of a channel, the multiplier, divisor
// and offset of its two frequencies (PORT# addresses index # - 1, SOURce index 0, RECeiver
// index 1), their lists of point frequencies, and the offset adjustment.
#include <cstdint>
#include <vector>

#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

using Range = TScanRange;

// SENSe1:OFFSet:PORT2 has a second suffix of 2 and gives index 1. Nothing is range-checked here:
// the index goes to the raw range's members as it is.
int PortIndex(const HeaderSuffixes& s) { return SecondIndexOf(s); }
// SOURce and RECeiver ignore the suffixes and use fixed indices, the same 0 and 1 that PORT1 and
// PORT2 give. They reach the same members with the same index, so setting the SOURce multiplier is
// the same call as setting the PORT1 multiplier.
int SourceIndex(const HeaderSuffixes&) { return 0; }
int ReceiverIndex(const HeaderSuffixes&) { return 1; }

using IndexOf = int (*)(const HeaderSuffixes&);

// Index and Setter are template arguments, so each instantiation is a plain function with the
// handler signature and needs no captured state. The Setter type admits only members that take an
// index and a double, which is why the divisor has its own pair of handlers.
template <IndexOf Index, void (TRawScanRange::*Setter)(int, double)>
void SetIndexed(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The value is read in a statement of its own, before the channel lookup. Written inside the
  // call below, it would be evaluated after ScanRangeOf, and a command with both a bad parameter
  // and a bad channel would report the channel instead.
  const double v = ReadReal(p[0]);
  (ScanRangeOf(parser, s).Raw().*Setter)(Index(s), v);
}

template <IndexOf Index, double (TRawScanRange::*Getter)(int) const>
void WriteIndexed(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // ScanRangeOf goes through the checked channel accessor, so a bad channel number raises its
  // error before anything is written to the answer.
  parser.WriteReal((ScanRangeOf(parser, s).Raw().*Getter)(Index(s)));
}

// The divisor arrives as a real (FomDividerOf), then clamped by its setter.
template <IndexOf Index>
void SetDivisor(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The conversion to int happens before the channel lookup, as in SetIndexed, so an error in the
  // parameter comes first.
  const int v = FomDividerOf(ReadReal(p[0]));
  ScanRangeOf(parser, s).Raw().SetFomDivider(Index(s), v);
}

template <IndexOf Index>
void WriteDivisor(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // The divisor is answered through WriteInt, whereas WriteIndexed answers through WriteReal.
  parser.WriteInt(ScanRangeOf(parser, s).Raw().GetFomDivider(Index(s)));
}

// The command ids of one node, a setting followed by its query. The members all have the same type
// and are filled by position, so two ids swapped in an initializer still compile and bind the
// wrong handlers: keep the order of the lists below equal to the order here.
struct FrequencyNode {
  CommandId multiplier, multiplierQuery, divisor, divisorQuery, offset, offsetQuery, start, startQuery, stop, stopQuery;
};

// Binds one node's commands, with Index fixed at compile time. The port, source and receiver nodes
// thus differ only in their ids and in how the index is found.
template <IndexOf Index>
void RegisterNode(CommandHandlerTable& table, const FrequencyNode& ids) {
  table.Set(ids.multiplier, SetIndexed<Index, &TRawScanRange::SetFomMultiplier>);
  table.Set(ids.multiplierQuery, WriteIndexed<Index, &TRawScanRange::GetFomMultiplier>);
  table.Set(ids.divisor, SetDivisor<Index>);
  table.Set(ids.divisorQuery, WriteDivisor<Index>);
  table.Set(ids.offset, SetIndexed<Index, &TRawScanRange::SetFomOffset>);
  table.Set(ids.offsetQuery, WriteIndexed<Index, &TRawScanRange::GetFomOffset>);
  // Start and stop are not plain set and get pairs: the setting goes to SetFomPortStart or
  // SetFomPortStop, while the query reads the Adjusted getter. The answer is therefore not simply
  // an echo of the last value sent.
  table.Set(ids.start, SetIndexed<Index, &TRawScanRange::SetFomPortStart>);
  table.Set(ids.startQuery, WriteIndexed<Index, &TRawScanRange::GetFomPortStartAdjusted>);
  table.Set(ids.stop, SetIndexed<Index, &TRawScanRange::SetFomPortStop>);
  table.Set(ids.stopQuery, WriteIndexed<Index, &TRawScanRange::GetFomPortStopAdjusted>);
}

void RegisterFrequencyNodes(CommandHandlerTable& table) {
  using C = CommandId;
  RegisterNode<PortIndex>(
      table, {C::SenseOffsetPortFrequencyMultiplier, C::SenseOffsetPortFrequencyMultiplierQuery,
              C::SenseOffsetPortFrequencyDivisor, C::SenseOffsetPortFrequencyDivisorQuery,
              C::SenseOffsetPortFrequencyOffset, C::SenseOffsetPortFrequencyOffsetQuery,
              C::SenseOffsetPortFrequencyStart, C::SenseOffsetPortFrequencyStartQuery,
              C::SenseOffsetPortFrequencyStop, C::SenseOffsetPortFrequencyStopQuery});
  RegisterNode<SourceIndex>(
      table, {C::SenseOffsetSourceFrequencyMultiplier, C::SenseOffsetSourceFrequencyMultiplierQuery,
              C::SenseOffsetSourceFrequencyDivisor, C::SenseOffsetSourceFrequencyDivisorQuery,
              C::SenseOffsetSourceFrequencyOffset, C::SenseOffsetSourceFrequencyOffsetQuery,
              C::SenseOffsetSourceFrequencyStart, C::SenseOffsetSourceFrequencyStartQuery,
              C::SenseOffsetSourceFrequencyStop, C::SenseOffsetSourceFrequencyStopQuery});
  RegisterNode<ReceiverIndex>(
      table, {C::SenseOffsetReceiverFrequencyMultiplier, C::SenseOffsetReceiverFrequencyMultiplierQuery,
              C::SenseOffsetReceiverFrequencyDivisor, C::SenseOffsetReceiverFrequencyDivisorQuery,
              C::SenseOffsetReceiverFrequencyOffset, C::SenseOffsetReceiverFrequencyOffsetQuery,
              C::SenseOffsetReceiverFrequencyStart, C::SenseOffsetReceiverFrequencyStartQuery,
              C::SenseOffsetReceiverFrequencyStop, C::SenseOffsetReceiverFrequencyStopQuery});

  // PORT# reads its points through GetFomPortFrequencies, while the source and receiver queries
  // below use GetFomListFrequencies with the fixed indices 0 and 1. The shared index does not make
  // these the same call, unlike the settings of the nodes above.
  table.Set(C::SenseOffsetPortFrequencyDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(ScanRangeOf(parser, s).Raw().GetFomPortFrequencies(PortIndex(s)));
  });
  table.Set(C::SenseOffsetSourceFrequencyDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(ScanRangeOf(parser, s).Raw().GetFomListFrequencies(0));
  });
  table.Set(C::SenseOffsetReceiverFrequencyDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(ScanRangeOf(parser, s).Raw().GetFomListFrequencies(1));
  });
}

// A port number 1 or 2 as its index; anything else raises the given error.
int PortNumberIndex(std::int64_t number, const ErrorKind& error) {
  // The check is made on the 64-bit number, before the cast, so a huge value cannot wrap into a
  // valid index. Number 2 returns 1; 0 and 3 both throw. The caller chooses which error is raised.
  if (number != 1 && number != 2) throw error();
  return static_cast<int>(number - 1);
}

void RegisterAdjustment(CommandHandlerTable& table) {
  using C = CommandId;
  table.Set(C::SenseOffsetAdjustState, SetRangeBool<&TRawScanRange::SetFomAdjEnable>);
  table.Set(C::SenseOffsetAdjustStateQuery, WriteRangeBool<&TRawScanRange::FomAdjEnabled>);
  table.Set(C::SenseOffsetAdjustValue, SetRangeReal<&TRawScanRange::SetFomAdjValue>);
  table.Set(C::SenseOffsetAdjustValueQuery, WriteRangeReal<&TRawScanRange::FomAdjValue>);
  table.Set(C::SenseOffsetAdjustPorts, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The list is parsed before the channel is looked up, and it is passed on as reals: this
    // handler makes no check of the port numbers in it.
    const std::vector<double> list = ReadRealList(p[0]);
    ScanRangeOf(parser, s).Raw().SelectFomAdjPort(list);
  });
  table.Set(C::SenseOffsetAdjustPortsQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    const TScanRange& range = ScanRangeOf(parser, s);
    std::vector<std::int32_t> ports;
    // Selection is kept by 0-based index and answered by port number, in rising order whatever
    // order was sent. With only the second port selected the answer is 2; with neither,
    // WriteIntList gets an empty list.
    for (int k = 0; k < 2; ++k)
      if (range.Raw().GetFomAdjPort(k)) ports.push_back(k + 1);
    parser.WriteIntList(ports);
  });
  // The measurement direction: from port p to port q, two different ports of the two.
  table.Set(C::SenseOffsetAdjustPath, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // Both numbers are read before either is checked, so an unreadable second parameter is
    // reported ahead of an out-of-range first one.
    const std::int32_t from = ReadInteger(p[0]), to = ReadInteger(p[1]);
    const int a = PortNumberIndex(from, InvalidPortIndex);
    const int b = PortNumberIndex(to, InvalidPortIndex);
    // Equal ports give no direction, so they raise the same error as a port outside 1 and 2. Past
    // this line a and b are 0 and 1 in some order.
    if (a == b) throw InvalidPortIndex();
    // Ports 1,2 give a = 0 and b = 1 and store 1; ports 2,1 store 0. The query below decodes this,
    // so the two must change together.
    ScanRangeOf(parser, s).Raw().SetFomAdjPath(b > a ? 1 : 0);
  });
  table.Set(C::SenseOffsetAdjustPathQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // Only the parity counts: an odd path is answered as 1,2 and an even one as 2,1, which matches
    // the 1 and 0 that the setting stores.
    const bool forward = ScanRangeOf(parser, s).Raw().FomAdjPath % 2 == 1;
    parser.WriteIntList(forward ? std::vector<std::int32_t>{1, 2} : std::vector<std::int32_t>{2, 1});
  });
  table.Set(C::SenseOffsetAdjustExecute, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // The session operation gets the channel's index rather than its range, so this handler makes
    // no call to the checked accessor itself.
    ExecuteSessionOffsetAdjust(parser.Context(), ChannelIndexOf(s));
  });
  table.Set(C::SenseOffsetAdjustContinuousState, SetRangeBool<&TRawScanRange::SetFomAdjContinuous>);
  table.Set(C::SenseOffsetAdjustContinuousStateQuery, WriteRangeBool<&TRawScanRange::GetFomAdjContinuous>);
  table.Set(C::SenseOffsetAdjustContinuousPeriod, SetRangeInteger<&TRawScanRange::SetFomAdjPeriod>);
  table.Set(C::SenseOffsetAdjustContinuousPeriodQuery, WriteRangeInt<&TRawScanRange::FomAdjPeriod>);
}

}  // namespace

void RegisterOffsetCommands(CommandHandlerTable& table) {
  // The family is opened once, ahead of the Set calls; the two helpers below add to the same table
  // and open none of their own.
  table.BeginFamily(CommandFamily::Offset);
  table.Set(CommandId::SenseOffsetState, SetRangeBool<&TRawScanRange::SetFomState>);
  table.Set(CommandId::SenseOffsetStateQuery, WriteRangeBool<&TRawScanRange::FomState>);
  table.Set(CommandId::SenseOffsetType, SetRangeText<&TRawScanRange::SetOffsetTypeText>);
  table.Set(CommandId::SenseOffsetTypeQuery, WriteRangeText<&TRawScanRange::GetOffsetTypeText>);
  RegisterFrequencyNodes(table);
  RegisterAdjustment(table);
}

}  // namespace orbel
