// FORMat: the data format and byte order of blocks, per connection.
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

DataFormat FormatOf(const ParsedParameter& p) { return static_cast<DataFormat>(ReadCharIndex(p)); }
ByteOrder OrderOf(const ParsedParameter& p) { return static_cast<ByteOrder>(ReadCharIndex(p)); }

}  // namespace

void RegisterFormatCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Format);
  table.Set(CommandId::FormatData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Response().SetFormat(FormatOf(p[0]));
  });
  table.Set(CommandId::FormatDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.Response().WriteDataFormat();
  });
  table.Set(CommandId::FormatBorder, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Response().SetOrder(OrderOf(p[0]));
  });
  table.Set(CommandId::FormatBorderQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.Response().WriteByteOrder();
  });
  table.Set(CommandId::FormatPush, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Response().PushFormat(FormatOf(p[0]), OrderOf(p[1]));
  });
  table.Set(CommandId::FormatPop, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.Response().PopFormat();
  });
}

}  // namespace orbel
