// The status commands of a connection: *CLS, *ESE, *ESR?, *SRE, *STB?, SYSTem:ERRor?.
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

std::uint8_t LowByte(const ParsedParameter& p) { return static_cast<std::uint8_t>(ReadInteger(p) & 0xFF); }

}  // namespace

void RegisterStatusCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Status);
  table.Set(CommandId::CommonCls, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.ClearStatus();
  });
  table.Set(CommandId::CommonEse, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Status().SetEventStatusEnable(LowByte(p[0]));
  });
  table.Set(CommandId::CommonEseQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteUInt8(parser.Status().EventStatusEnable());
  });
  table.Set(CommandId::CommonEsrQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteUInt8(parser.Status().EventStatus());
    parser.Status().SetEventStatus(0);  // reading clears
  });
  table.Set(CommandId::CommonSre, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Status().SetServiceRequestEnable(LowByte(p[0]));
  });
  table.Set(CommandId::CommonSreQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteUInt8(parser.Status().ServiceRequestEnable());
  });
  table.Set(CommandId::CommonStbQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteUInt8(parser.Status().StatusByte());
  });
  table.Set(CommandId::SystemErrorNextQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.PopError();
  });
}

}  // namespace orbel
