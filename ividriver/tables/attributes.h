#pragma once
// The attribute identifiers, names and type codes (rows generated from attributes.txt) and the
// two lookups: a text to its row by the match keywords, an identifier to its row.
#include <cstdint>
#include <span>

namespace orbel::zelna {

// The data type codes clients read; codes 1 and 5 and above are never given.
enum class AttributeType : std::int32_t { Int32 = 0, Real64 = 2, String = 3, Boolean = 4 };

// The selector parts a row uses, checked in the order channel, marker, trace, standard, port.
enum class Scope : std::uint8_t {
  None,                   // -
  Channel,                // Ch
  ChannelTraceOptional,   // Ch[Tr]
  ChannelTrace,           // Ch Tr
  Trace,                  // Tr
  ChannelMarker,          // Ch Mk[Tr]: the trace optional
  Standard,               // Std
  Port,                   // Pt
  ChannelPort,            // Ch Pt
  PortOptional,           // [Pt]
};

// What the setter sends after the header, and how the getter reads the reply.
// Quoted texts go between double quotes by the quoted-text rule; bare ones as they are.
enum class SetForm : std::uint8_t { None, Integer, Real, Word, Colour, Quoted, Bare };
// Text: at most replyWidth characters compared with the words; Line: a text up to the line end;
// Quoted: a quoted text; Date: three numbers; Identity: the replyWidth-th field of "*IDN?".
enum class ReplyForm : std::uint8_t { None, Integer, Real, Text, Colour, Quoted, Line, Date, Identity };
enum class Access : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };

// The rows whose texts follow no header rule; each has its function in the attribute engine.
enum class AttributeHandler : std::uint8_t {
  None,
  ClassSpecMajor,
  ClassSpecMinor,
  TriggerMode,
  ActiveTrace,
  ActiveChannel,
  TraceType,
  OrientationPort,
  SelectedMarker,
  TransformType,
  WindowShape,
  Timeout,
  PxiLocation,
  NumberFlag,
  PortImpedance,
  ModuleTemperature,
  DriverIdentity,
  DriverSetup,
  LogicalName,
  OptionFlag,
  ReadWriteLock,
};

struct AttributeWord {
  std::int32_t value;
  const char* word;
};

// The setter's range for the value; any other value gives status with description.
struct ValueCheck {
  bool present;
  std::int32_t low, high;
  std::uint32_t status;
  const char* description;
};

// How the typed attribute functions reach the analyzer for the row.
struct AttributeScpi {
  Scope scope;
  const char* header;  // the channel form; "" for a handler row without one
  SetForm set;
  ReplyForm reply;
  int replyWidth;  // the characters a Text or Line reply takes, the field an Identity reply reads
  std::span<const AttributeWord> words;
  ValueCheck check;
  Access access;
  AttributeHandler handler;
};

struct AttributeRow {
  const char* keywords[3];  // outer first; null after the last
  std::int32_t identifier;
  AttributeType type;
  const char* name;
  AttributeScpi scpi;
};

// The longest name with its terminating zero fits this many bytes.
inline constexpr std::size_t kAttributeNameBytes = 52;

std::span<const AttributeRow> AttributeRows();

// The row whose keywords the text holds (its first 255 characters): null for a text without
// "ZELNA_ATTR_", or when the first keyword found at some level leads to a group none of whose
// keywords is found. A null text is null.
const AttributeRow* MatchAttributeName(const char* text);

// The row of an identifier; null for one not in the table.
const AttributeRow* FindAttribute(std::int32_t identifier);

}  // namespace orbel::zelna
