// FORMat: the data format and byte order of blocks, per connection.
#include "foundation/errors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameters.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

// The index of the matched word becomes the enum value unchanged, so the order of DataFormat must
// agree with the order of the words the command accepts.
DataFormat FormatOf(const ParsedParameter& p) { return static_cast<DataFormat>(ReadCharIndex(p)); }
ByteOrder OrderOf(const ParsedParameter& p) { return static_cast<ByteOrder>(ReadCharIndex(p)); }

// FORMat:DATA <type>[,<length>]: REAL,64 is REAL and REAL,32 (or REAL32,32) REAL32; ASCii's
// length (significant digits) is accepted and not used; other lengths are refused (224).
DataFormat FormatWithLength(const ParsedParameters& p) {
  const DataFormat format = FormatOf(p[0]);
  // An absent length and ASCii both return before the second parameter is read, so ASCii,10 yields
  // Ascii.
  if (p[1].kind == ParamKind::None || format == DataFormat::Ascii) return format;
  const double bits = ReadReal(p[1]);
  // Comparing doubles exactly is fine, since 64 and 32 are represented exactly. REAL32,64 fails
  // both tests and is refused.
  if (format == DataFormat::Real && bits == 64) return DataFormat::Real;
  if (bits == 32) return DataFormat::Real32;
  throw IllegalParameterValue();
}

}  // namespace

void RegisterFormatCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Format);
  // The length is checked before SetFormat is called, so a refused pair leaves the connection's
  // format as it was.
  table.Set(CommandId::FormatData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Response().SetFormat(FormatWithLength(p));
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
  // Both parameters are converted before PushFormat runs. No length is taken here, so the format
  // word alone has to select the precision.
  table.Set(CommandId::FormatPush, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.Response().PushFormat(FormatOf(p[0]), OrderOf(p[1]));
  });
  table.Set(CommandId::FormatPop, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.Response().PopFormat();
  });
}

}  // namespace orbel
