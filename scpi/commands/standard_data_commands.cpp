// The standard data commands: the measured data of each standard class written and read by a
// remote client, in the store's active subclass (isolation has none).
#include "calsolve/remote/remote_collection.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

constexpr bool IsPairClass(CollectDataClass c) {
  return c == CollectDataClass::ThruTransmission || c == CollectDataClass::ThruMatch || c == CollectDataClass::Isolation;
}

// The ports as integers, the channel, the list, then the store's checks. Isolation checks its
// ports before the list.
template <CollectDataClass Class>
void PutData(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  constexpr bool pair = IsPairClass(Class);
  const int a = ReadInteger(p[0]);
  const int b = pair ? ReadInteger(p[1]) : a;
  if constexpr (Class == CollectDataClass::Isolation) RemotePortPair(a, b);
  TChannel& channel = ChannelOf(parser, s);
  const DataVector data = ReadComplexList(p[pair ? 2 : 1]);
  PutCollectData(channel, Class, a, b, data);
}

template <CollectDataClass Class>
void WriteData(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const int a = ReadInteger(p[0]);
  const int b = IsPairClass(Class) ? ReadInteger(p[1]) : a;
  parser.WriteComplexBlock(GetCollectData(ChannelOf(parser, s), Class, a, b));
}

}  // namespace

void RegisterStandardDataCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::StandardData);
  using C = CollectDataClass;
  table.Set(CommandId::SenseCorrectionCollectDataOpen, PutData<C::Open>);
  table.Set(CommandId::SenseCorrectionCollectDataShort, PutData<C::Short>);
  table.Set(CommandId::SenseCorrectionCollectDataLoad, PutData<C::Load>);
  table.Set(CommandId::SenseCorrectionCollectDataThruTransmission, PutData<C::ThruTransmission>);
  table.Set(CommandId::SenseCorrectionCollectDataThruMatch, PutData<C::ThruMatch>);
  table.Set(CommandId::SenseCorrectionCollectDataIsolation, PutData<C::Isolation>);
  table.Set(CommandId::SenseCorrectionCollectDataOpenQuery, WriteData<C::Open>);
  table.Set(CommandId::SenseCorrectionCollectDataShortQuery, WriteData<C::Short>);
  table.Set(CommandId::SenseCorrectionCollectDataLoadQuery, WriteData<C::Load>);
  table.Set(CommandId::SenseCorrectionCollectDataThruTransmissionQuery, WriteData<C::ThruTransmission>);
  table.Set(CommandId::SenseCorrectionCollectDataThruMatchQuery, WriteData<C::ThruMatch>);
  table.Set(CommandId::SenseCorrectionCollectDataIsolationQuery, WriteData<C::Isolation>);
}

}  // namespace orbel
