/*
 * Reads and writes driver attributes by number and type, turning a table row into an analyzer
 * command, a query or a change of session state. The public functions wrap their value and go
 * through Set or Get, which find the row, test its access and let CheckScope test the selector
 * before any of its numbers is used. Rows with a handler go to SetByHandler or GetByHandler; the
 * rest get their header from Text and are exchanged by SendValue or ReadValue. Getters write the
 * caller's variable last, so a failed read leaves it untouched.
 */
#include "ividriver/frame/attribute_engine.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/real_text.h"
#include "ividriver/frame/reply_text.h"
#include "ividriver/tables/attributes.h"
#include "platform/visa/visa_status.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace orbel::zelna {

namespace {

namespace visa = platform::visa;

// A value of the row's type: integers and booleans in integer, texts in text.
struct Value {
  // Tells which member counts: real for Real64, text for String, integer for the others. RowOf
  // compares it with the row's type, so it also decides whether the attribute is found at all.
  AttributeType type;
  std::int32_t integer = 0;
  double real = 0;
  std::string text;
};

// The driver's own identity texts.
struct IdentityText {
  // Matched against the row's identifier by the DriverIdentity handler; a row with that handler
  // but no entry here would read as an empty text.
  std::int32_t identifier;
  const char* text;
};
constexpr IdentityText kIdentityTexts[] = {{1050302, "ZelNA"},
                                           {1050327, "V7312"},
                                           {1050513, "Stellwick Technologies"},
                                           {1050514, "ZEL VNA IVI-C Driver"},
                                           {1050551, "20.3.0"}};

// A VISA warning counts as the exchange's success.
Status Done(Status st) { return st < 0 ? st : kSuccess; }

// Identifiers arrive unsigned while the table's are signed, so those above the signed maximum are
// turned away before the cast. A row of another type counts as not found: asking for a Real64
// attribute as Int32 ends in kNotSupportedProperty.
const AttributeRow* RowOf(std::uint32_t identifier, AttributeType type) {
  if (identifier > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
  const AttributeRow* row = FindAttribute(static_cast<std::int32_t>(identifier));
  return row && row->type == type ? row : nullptr;
}

// The selector checks of the row's scope in the order channel, value, marker, trace, standard,
// port; the value check (setters only) stands right after the channel's.
Status CheckScope(InstrumentCall& c, const AttributeScpi& a, const std::int32_t* value) {
  const RepCapSelector& s = c.Selector();
  // An absent part and one out of range give different errors: kMissingParameter for the first,
  // the part's own status for the second.
  const auto required = [&](const SelectorPart& p, Status outOfRange) {
    if (p.missing) return c.Fail(kMissingParameter);
    return p.outOfRange ? c.Fail(outOfRange) : kSuccess;
  };
  // An absent part passes here, but one that is named must still be in range.
  const auto optional = [&](const SelectorPart& p, Status outOfRange) {
    return p.outOfRange ? c.Fail(outOfRange) : kSuccess;
  };
  const Scope sc = a.scope;
  // These scopes put the channel number in their header, so the selector must name one. Trace,
  // Standard and Port scopes go without it.
  const bool channel = sc == Scope::Channel || sc == Scope::ChannelTraceOptional || sc == Scope::ChannelTrace ||
                       sc == Scope::ChannelMarker || sc == Scope::ChannelPort;
  if (channel)
    if (const Status st = required(s.channel, kInvalidChannel); st != kSuccess) return st;
  // The value pointer is null for getters and for setters of other types than Int32. Its place
  // here decides which error a client sees: a bad value is reported before a bad marker or trace,
  // but after a bad channel.
  if (value && a.check.present && (*value < a.check.low || *value > a.check.high))
    return c.Fail(static_cast<Status>(a.check.status), a.check.description);
  Status st = kSuccess;
  switch (sc) {
    case Scope::ChannelMarker:
      // The marker must be named while the trace may be left out; the trace is looked at only when
      // the marker has passed.
      st = required(s.marker, kInvalidMarker);
      if (st == kSuccess) st = optional(s.trace, kInvalidTrace);
      break;
    case Scope::ChannelTraceOptional: st = optional(s.trace, kInvalidTrace); break;
    case Scope::ChannelTrace:
    case Scope::Trace: st = required(s.trace, kInvalidTrace); break;
    case Scope::Standard: st = required(s.standard, kInvalidStandard); break;
    case Scope::Port:
    case Scope::ChannelPort: st = required(s.port, kInvalidPort); break;
    case Scope::PortOptional: st = optional(s.port, kInvalidPort); break;
    case Scope::None:
    case Scope::Channel: break;
  }
  return st;
}

// A header of the row's scope filled from the selector (the trace form when a trace is named
// and the scope allows one), then the extra numbers.
std::string Text(const InstrumentCall& c, const AttributeScpi& a, std::string_view header,
                 std::initializer_list<int> extra = {}) {
  const RepCapSelector& s = c.Selector();
  // Only scopes where the trace may be left out have two header forms. ChannelTrace is not among
  // them, as its trace number is a fixed part of the header.
  const bool traceForm =
      (a.scope == Scope::ChannelTraceOptional || a.scope == Scope::ChannelMarker) && !s.trace.missing;
  std::vector<int> numbers;
  switch (a.scope) {
    case Scope::Channel:
    case Scope::ChannelTraceOptional: numbers = {s.channel.number}; break;
    case Scope::ChannelTrace: numbers = {s.channel.number, s.trace.number}; break;
    case Scope::Trace: numbers = {s.trace.number}; break;
    case Scope::ChannelMarker: numbers = {s.channel.number, s.marker.number}; break;
    case Scope::Standard: numbers = {s.standard.number}; break;
    case Scope::Port: numbers = {s.port.number}; break;
    case Scope::ChannelPort: numbers = {s.channel.number, s.port.number}; break;
    case Scope::None:
    case Scope::PortOptional: break;
  }
  // The trace number belongs right behind the channel's, and both scopes that get here have put
  // the channel first: channel 1, marker 3 and trace 2 turn 1, 3 into 1, 2, 3.
  if (traceForm) numbers.insert(numbers.begin() + 1, s.trace.number);
  // The extra numbers come last, so they fill the header's final places; the SelectedMarker
  // handler passes its marker number this way.
  numbers.insert(numbers.end(), extra);
  return FillHeader(header, numbers, traceForm);
}

// The first word with the value wins. A value without one gives nullptr, which SendValue answers
// with kNotSupportedValue before sending anything.
const char* WordOf(const AttributeScpi& a, std::int32_t value) {
  for (const AttributeWord& w : a.words)
    if (w.value == value) return w.word;
  return nullptr;
}

// A long may be wider than 32 bits, so a reply that does not fit is refused instead of being cut,
// and out keeps its old value.
Status ToInt32(InstrumentCall& c, long n, std::int32_t& out) {
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return c.Fail(kUnexpectedResponse);
  out = static_cast<std::int32_t>(n);
  return kSuccess;
}

// A text reply of at most width characters up to the line end.
Status QueryText(InstrumentCall& c, const std::string& query, int width, std::string& out) {
  // The width must stay at or below 255, because the conversion adds a terminating zero behind the
  // characters it stores.
  char reply[256] = {};
  const std::string format = "%" + std::to_string(width) + "[^\n]";
  if (const Status st = c.Query("%s", format.c_str(), query.c_str(), reply); st < 0) return st;
  out = reply;
  return kSuccess;
}

// The whole reply (up to 1023 bytes), for the readers of reply_text.h.
Status QueryWhole(InstrumentCall& c, const std::string& query, std::string& out) {
  std::vector<char> reply(1024, 0);
  if (const Status st = c.Query("%s", "%1024t", query.c_str(), reply.data()); st < 0) return st;
  out = reply.data();
  return kSuccess;
}

// A text from a reader of reply_text.h: nothing read is an unexpected reply.
Status TakeText(InstrumentCall& c, std::optional<std::string> text, Value& v) {
  if (!text) return c.Fail(kUnexpectedResponse);
  v.text = std::move(*text);
  return kSuccess;
}

// The text is the filled header without a question mark. The row's set form alone decides how the
// value is written, and a failure before the Send leaves the analyzer unchanged.
Status SendValue(InstrumentCall& c, const AttributeScpi& a, const std::string& text, const Value& v) {
  switch (a.set) {
    case SetForm::Integer: return c.Send("%s %ld\n", text.c_str(), static_cast<long>(v.integer));
    // One digit before the point and sixteen behind it make 17 significant digits, enough for a
    // double to survive the trip through text unchanged.
    case SetForm::Real: return c.Send("%s %.16le\n", text.c_str(), v.real);
    case SetForm::Word: {
      const char* word = WordOf(a, v.integer);
      if (!word) return c.Fail(kNotSupportedValue);
      return c.Send("%s %s\n", text.c_str(), word);
    }
    case SetForm::Colour:
      // The lowest byte goes out first: 0xFF8040 is sent as 64,128,255. Bits above the third byte
      // are dropped.
      return c.Send("%s %d,%d,%d\n", text.c_str(), v.integer & 0xFF, (v.integer >> 8) & 0xFF, (v.integer >> 16) & 0xFF);
    case SetForm::Quoted: {
      std::string quoted;
      if (const Status st = c.Quoted(v.text.c_str(), "value", quoted); st != kSuccess) return st;
      return c.Send("%s \"%s\"\n", text.c_str(), quoted.c_str());
    }
    case SetForm::Bare:
      // A bare text that could end the command or open a quote is refused unsent.
      if (v.text.find_first_of(";\"\r\n") != std::string::npos) return c.Fail(kInvalidValue);
      return c.Send("%s %s\n", text.c_str(), v.text.c_str());
    case SetForm::None: break;
  }
  // Reached by rows without a set form, whatever their access says.
  return c.Fail(kAttributeReadOnly);
}

// The counterpart of SendValue: the header plus a question mark is the query, and the row's reply
// form decides how the answer is parsed. The result goes into the member of v that belongs to the
// value's type.
Status ReadValue(InstrumentCall& c, const AttributeScpi& a, const std::string& text, Value& v) {
  const std::string query = text + "?\n";
  switch (a.reply) {
    case ReplyForm::Integer: {
      long n = 0;
      if (const Status st = c.Query("%s", "%ld", query.c_str(), &n); st < 0) return st;
      // Integers take the whole 32-bit range, whereas booleans go on to the narrower check below.
      if (v.type != AttributeType::Boolean) return ToInt32(c, n, v.integer);
      // A boolean reads as "%hd" would: any 16-bit number passed on.
      if (n < -32768 || n > 65535) return c.Fail(kUnexpectedResponse);
      // A reply of -1 becomes 65535 and 1 stays 1, while 65536 has already been refused.
      v.integer = static_cast<std::uint16_t>(n);
      return kSuccess;
    }
    case ReplyForm::Real: {
      double d = 0;
      if (const Status st = c.Query("%s", "%le", query.c_str(), &d); st < 0) return st;
      if (v.type == AttributeType::Real64) {
        v.real = d;
        return kSuccess;
      }
      // An integer read as a real: half added, then truncated toward zero.
      const double rounded = std::trunc(d + 0.5);
      // Written as a negated condition so that NaN is refused too, since its comparisons are
      // false. The cast below would be undefined for a number outside the range; 2.5 becomes 3 and
      // passes.
      if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return c.Fail(kUnexpectedResponse);
      v.integer = static_cast<std::int32_t>(rounded);
      return kSuccess;
    }
    case ReplyForm::Text: {
      std::string reply;
      if (const Status st = QueryText(c, query, a.replyWidth, reply); st < 0) return st;
      // The reply is turned back into a value through the words that SendValue uses for writing;
      // one that matches none of them is an unexpected response.
      const auto value = MatchWord(a.words, reply);
      if (!value) return c.Fail(kUnexpectedResponse);
      v.integer = *value;
      return kSuccess;
    }
    case ReplyForm::Colour: {
      int r = 0, g = 0, b = 0;
      if (const Status st = c.Query("%s", "%d,%d,%d", query.c_str(), &r, &g, &b); st < 0) return st;
      // Packs the parts the way SendValue unpacks them: 64, 128 and 255 give 0xFF8040. The masks
      // keep an oversized part from spilling into its neighbour.
      v.integer = (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
      return kSuccess;
    }
    case ReplyForm::Line: {
      if (const Status st = QueryText(c, query, a.replyWidth, v.text); st < 0) return st;
      return kSuccess;
    }
    // These three forms need the whole reply before they can be taken apart, so they share one
    // query and differ only in the reader.
    case ReplyForm::Quoted:
    case ReplyForm::Date:
    case ReplyForm::Identity: {
      std::string reply;
      if (const Status st = QueryWhole(c, query, reply); st < 0) return st;
      if (a.reply == ReplyForm::Quoted) return TakeText(c, ReadQuotedReply(reply, 256), v);
      if (a.reply == ReplyForm::Date) return TakeText(c, ReadDateReply(reply), v);
      return TakeText(c, ReadIdentityField(reply, a.replyWidth), v);
    }
    case ReplyForm::None: break;
  }
  return c.Fail(kAttributeWriteOnly);
}

// Sets the session's I/O time-out (negative: none) when it differs from the stored one.
Status SetTimeout(InstrumentCall& c, std::int32_t value) {
  SessionData& s = c.Session();
  // An unchanged value costs no VISA call. This holds only while ioTimeout mirrors the link's
  // setting, so a change of the time-out elsewhere must update both.
  if (value == s.ioTimeout) return kSuccess;
  const visa::ViAttrState tmo = value < 0 ? visa::VI_TMO_INFINITE : static_cast<visa::ViAttrState>(value);
  if (const Status st = s.link->SetAttribute(visa::VI_ATTR_TMO_VALUE, tmo); st < 0) return c.Fail(st);
  // Stored only after VISA has taken it, so a failed call can be repeated. The value is kept as
  // given: -5 sets an infinite time-out and reads back as -5.
  s.ioTimeout = value;
  return kSuccess;
}

// A read of the transform type takes two steps: BPAS is already the answer 0, whereas LPAS only
// leads to the stimulus words, which decide between 1 and 2.
constexpr AttributeWord kTransformWords[] = {{0, "BPAS"}, {1, "LPAS"}};
constexpr AttributeWord kStimulusWords[] = {{1, "STEP"}, {2, "IMP"}};

// The option flags a client sets: true only for exactly 1.
bool* OptionFlag(SessionOptions& o, std::int32_t identifier) {
  switch (identifier) {
    case 1050002: return &o.rangeCheck;
    case 1050003: return &o.queryInstrStatus;
    case 1050004: return &o.cache;
    case 1050006: return &o.recordCoercions;
    case 1050021: return &o.interchangeCheck;
    // For such an identifier the handler reports success and stores nothing.
    default: return nullptr;
  }
}

// Sets the attributes that one header and one value cannot express, or that live in the session.
// Numbers of a selector part the row's scope does not demand may be unset, so each case uses only
// those its scope has checked or tests for a missing one itself.
Status SetByHandler(InstrumentCall& c, const AttributeRow& row, const Value& v) {
  const AttributeScpi& a = row.scpi;
  const int channel = c.Channel(), trace = c.Trace(), port = c.Selector().port.number;
  const std::int32_t n = v.integer;
  switch (a.handler) {
    case AttributeHandler::TriggerMode:
      // 0 stops continuous sweeping, 1 starts a single sweep and 2 sweeps continuously. Only 0 and
      // 2 change the continuous setting, which is what GetByHandler asks for.
      if (n == 0) return c.Send("INITiate%d:CONTinuous 0\n", channel);
      if (n == 1) return c.Send("INITiate%d\n", channel);
      if (n == 2) return c.Send("INITiate%d:CONTinuous 1\n", channel);
      return c.Fail(kNotSupportedValue);
    case AttributeHandler::ActiveTrace: return c.Send("CALCulate%d:PARameter%d:SELect\n", channel, int{n});
    case AttributeHandler::ActiveChannel: return c.Send("DISPlay:WINDow%d:ACTivate\n", int{n});
    case AttributeHandler::TraceType: {
      // Data, memory, both, neither: the memory display first, then the data's.
      static constexpr int memory[] = {0, 1, 1, 0}, data[] = {1, 0, 1, 0};
      // The range is checked before n indexes the two arrays: 0 shows data only, 1 memory only, 2
      // both and 3 neither.
      if (n < 0 || n > 3) return c.Fail(kNotSupportedValue);
      // If the memory command fails, the data command is not sent and the display keeps its data
      // setting.
      if (const Status st = c.Send("DISPlay:WINDow%d:TRACe%d:MEMory %d\n", channel, trace, memory[n]); st < 0) return st;
      return c.Send("DISPlay:WINDow%d:TRACe%d:STATe %d\n", channel, trace, data[n]);
    }
    case AttributeHandler::OrientationPort:
      if (n < 0 || n > 3) return c.Fail(kNotSupportedValue);
      // Values count from 0 and the analyzer's paths from 1, so 0 to 3 are sent as 1 to 4; the
      // getter subtracts the one again.
      return c.Send("SENSe:CORRection:COLLect:ECAL:PATH %d,%d\n", port, int{n} + 1);
    case AttributeHandler::SelectedMarker:
      return c.Send("%s\n", Text(c, a, "CALCulate%d:MARKer%d:ACTivate", {int{n}}).c_str());
    case AttributeHandler::TransformType: {
      const std::string t = Text(c, a, "CALCulate%d:TRANsform:TIME");
      if (n == 0) return c.Send("%s BPAS\n", t.c_str());
      if (n == 1) return c.Send("%s:STIMulus STEP\n", t.c_str());
      // Impulse is only taken from low-pass: the type first, the stimulus under an absolute header.
      if (n == 2) return c.Send("%s LPAS;:%s:STIMulus IMP\n", t.c_str(), t.c_str());
      return c.Fail(kNotSupportedValue);
    }
    case AttributeHandler::WindowShape:
    // Only the reading of these two is special; they are written from the table like a row without
    // a handler.
    case AttributeHandler::NumberFlag: return SendValue(c, a, Text(c, a, a.header), v);
    case AttributeHandler::Timeout: return SetTimeout(c, n);
    case AttributeHandler::PortImpedance:
      // The port is optional here: without one the header carries no port number and the impedance
      // is sent for no particular port.
      if (c.Selector().port.missing) return c.Send("SENSe:CORRection:IMPedance %.16le\n", v.real);
      return c.Send("SENSe:CORRection:PORT%d:IMPedance %.16le\n", port, v.real);
    case AttributeHandler::OptionFlag:
      // Values other than 1 store false, so 2 switches the flag off.
      if (bool* flag = OptionFlag(c.Session().options, row.identifier)) *flag = n == 1;
      return kSuccess;
    case AttributeHandler::ReadWriteLock:
      if (n == 1) return c.Send("SYST:RWL\n");
      if (n == 0) return c.Send("SYST:LOC\n");
      return c.Fail(kNotSupportedValue);
    case AttributeHandler::DriverIdentity:
    case AttributeHandler::DriverSetup:
    case AttributeHandler::LogicalName:
    case AttributeHandler::None:
    case AttributeHandler::ClassSpecMajor:
    case AttributeHandler::ClassSpecMinor:
    case AttributeHandler::PxiLocation:
    case AttributeHandler::ModuleTemperature: break;
  }
  return c.Fail(kAttributeReadOnly);
}

// Reads the attributes whose answer needs several queries, a translation or only session data. It
// fills v and leaves the caller's variable to Get, so a failure between two queries gives no half
// answer.
Status GetByHandler(InstrumentCall& c, const AttributeRow& row, Value& v) {
  const AttributeScpi& a = row.scpi;
  const int channel = c.Channel(), trace = c.Trace(), port = c.Selector().port.number;
  long n = 0;
  switch (a.handler) {
    case AttributeHandler::ClassSpecMajor: v.integer = 200300; return kSuccess;
    case AttributeHandler::ClassSpecMinor: v.integer = 0; return kSuccess;
    case AttributeHandler::TriggerMode:
      // A single sweep reads back as hold or continuous: 1 is never read.
      if (const Status st = c.Query("INITiate%d:CONTinuous?\n", "%ld", channel, &n); st < 0) return st;
      if (n != 0 && n != 1) return c.Fail(kUnexpectedResponse);
      // Translates the continuous setting into the trigger mode's numbering: off is 0, on is 2.
      v.integer = n == 0 ? 0 : 2;
      return kSuccess;
    case AttributeHandler::ActiveTrace:
      if (const Status st = c.Query("SERVice:CHANnel%d:TRACe:ACTive?\n", "%ld", channel, &n); st < 0) return st;
      return ToInt32(c, n, v.integer);
    case AttributeHandler::ActiveChannel:
      if (const Status st = c.Query("SERVice:CHANnel:ACTive?\n", "%ld", &n); st < 0) return st;
      return ToInt32(c, n, v.integer);
    case AttributeHandler::TraceType: {
      long memory = 0, data = 0;
      if (const Status st = c.Query("DISPlay:WINDow%d:TRACe%d:MEMory?\n", "%ld", channel, trace, &memory); st < 0)
        return st;
      if (const Status st = c.Query("DISPlay:WINDow%d:TRACe%d:STATe?\n", "%ld", channel, trace, &data); st < 0)
        return st;
      // The inverse of the setter's arrays: data with memory is 2, data alone 0, memory alone 1
      // and neither 3. Any nonzero reply counts as on.
      v.integer = data ? (memory ? 2 : 0) : (memory ? 1 : 3);
      return kSuccess;
    }
    case AttributeHandler::OrientationPort:
      if (const Status st = c.Query("SENSe:CORRection:COLLect:ECAL:PATH? %d\n", "%ld", port, &n); st < 0) return st;
      // Checked before the subtraction, so only 0 to 3 are handed out.
      if (n < 1 || n > 4) return c.Fail(kUnexpectedResponse);
      v.integer = static_cast<std::int32_t>(n - 1);
      return kSuccess;
    case AttributeHandler::TransformType: {
      const std::string t = Text(c, a, "CALCulate%d:TRANsform:TIME");
      std::string reply;
      if (const Status st = QueryText(c, t + "?\n", 4, reply); st < 0) return st;
      auto value = MatchWord(kTransformWords, reply);
      // Only low-pass needs the second query. The new match replaces the first one, so a stimulus
      // reply that fits no word leaves the value empty and is refused below.
      if (value == 1) {
        if (const Status st = QueryText(c, t + ":STIMulus?\n", 4, reply); st < 0) return st;
        value = MatchWord(kStimulusWords, reply);
      }
      if (!value) return c.Fail(kUnexpectedResponse);
      v.integer = *value;
      return kSuccess;
    }
    case AttributeHandler::WindowShape: {
      double d = 0;
      if (const Status st = c.Query("%s?\n", "%le", Text(c, a, a.header).c_str(), &d); st < 0) return st;
      // Stands when no word matches. The words of this row are numbers in text form, compared with
      // the reply through RealEquals because a real read from text need not be bit for bit the
      // same.
      v.integer = 3;
      for (const AttributeWord& w : a.words)
        if (RealEquals(d, std::strtod(w.word, nullptr))) {
          v.integer = w.value;
          break;
        }
      return kSuccess;
    }
    case AttributeHandler::NumberFlag:
      // The first word's number gives its value, any other number the second's.
      if (const Status st = c.Query("%s?\n", "%ld", Text(c, a, a.header).c_str(), &n); st < 0) return st;
      // Reads the row's first two words without a test, so a row with this handler must have at
      // least two. If the first word were 1, a reply of 7 would give the second word's value.
      v.integer = n == std::strtol(a.words[0].word, nullptr, 10) ? a.words[0].value : a.words[1].value;
      return kSuccess;
    // Answered from the session without asking VISA, which is why SetTimeout keeps the stored
    // value current.
    case AttributeHandler::Timeout: v.integer = c.Session().ioTimeout; return kSuccess;
    case AttributeHandler::PxiLocation: return c.Fail(kNotSupportedProperty);
    case AttributeHandler::PortImpedance:
      // Done turns a positive VISA status into kSuccess, so that a warning is not handed on as the
      // result.
      if (c.Selector().port.missing) return Done(c.Query("SENSe:CORRection:IMPedance?\n", "%le", &v.real));
      return Done(c.Query("SENSe:CORRection:PORT%d:IMPedance?\n", "%le", port, &v.real));
    case AttributeHandler::ModuleTemperature:
      // The module's readiness is asked first, and any answer but 1 ends the call before the
      // temperature query is sent.
      if (const Status st = c.Query("SYSTem:COMMunicate:ECAL:READy?\n", "%ld", &n); st < 0) return st;
      if (n != 1) return c.Fail(kModuleNotReady);
      return Done(c.Query("SYSTem:COMMunicate:ECAL:TEMPerature:SENSor?\n", "%le", &v.real));
    case AttributeHandler::DriverIdentity:
      for (const IdentityText& t : kIdentityTexts)
        if (t.identifier == row.identifier) v.text = t.text;
      return kSuccess;
    case AttributeHandler::DriverSetup: v.text = c.Session().optionString; return kSuccess;
    case AttributeHandler::LogicalName: v.text = c.Session().resourceName; return kSuccess;
    case AttributeHandler::OptionFlag: {
      // Range checks always on; no cache, coercion record or interchange check kept.
      const SessionOptions& o = c.Session().options;
      // Only 1050003 and 1050005 reflect the session's options. 1050002 reads 1 whatever was
      // stored, and the other flags read 0 even after a client has set them to 1.
      v.integer = row.identifier == 1050003 ? o.queryInstrStatus : row.identifier == 1050005 ? o.simulate
                                                                 : row.identifier == 1050002;
      return kSuccess;
    }
    case AttributeHandler::ReadWriteLock:
    case AttributeHandler::None:
    case AttributeHandler::SelectedMarker: break;
  }
  return c.Fail(kAttributeWriteOnly);
}

// The common body of the setters. Refusals come in a fixed order: unknown row, read-only access,
// selector and value, then whatever the sending reports. Nothing is required up front because the
// row's scope decides which selector parts are needed.
Status Set(ViSession vi, const char* selector, std::uint32_t identifier, const Value& v) noexcept {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    const AttributeRow* row = RowOf(identifier, v.type);
    if (!row) return c.Fail(kNotSupportedProperty);
    const AttributeScpi& a = row->scpi;
    if (a.access == Access::ReadOnly) return c.Fail(kAttributeReadOnly);
    // Only Int32 values are held against the row's limits; the other types hand over null and skip
    // that check.
    const std::int32_t* checked = v.type == AttributeType::Int32 ? &v.integer : nullptr;
    if (const Status st = CheckScope(c, a, checked); st != kSuccess) return st;
    if (a.handler != AttributeHandler::None) return SetByHandler(c, *row, v);
    return SendValue(c, a, Text(c, a, a.header), v);
  });
}

// The getters' common body; write(value) puts a whole answer into the caller's variable, checks
// (call) the output arguments before anything else.
template <typename Check, typename Write>
Status Get(ViSession vi, const char* selector, std::uint32_t identifier, AttributeType type, Check&& check,
           Write&& write) noexcept {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    // Runs before the row is looked up, so a null output is reported even for an attribute that
    // does not exist.
    if (const Status st = check(c); st != kSuccess) return st;
    const AttributeRow* row = RowOf(identifier, type);
    if (!row) return c.Fail(kNotSupportedProperty);
    const AttributeScpi& a = row->scpi;
    if (a.access == Access::WriteOnly) return c.Fail(kAttributeWriteOnly);
    if (const Status st = CheckScope(c, a, nullptr); st != kSuccess) return st;
    // Starts as zero or empty, and the reader fills in the member that belongs to the type.
    Value v{type, 0, 0, {}};
    const Status st =
        a.handler != AttributeHandler::None ? GetByHandler(c, *row, v) : ReadValue(c, a, Text(c, a, a.header), v);
    // Only negative statuses are failures; a positive one is dropped, and the call returns
    // kSuccess with the value written.
    if (st < 0) return st;
    write(v);
    return kSuccess;
  });
}

// Serves the three numeric getters. T is the caller's variable type and must fit the attribute
// type passed: double with Real64, std::int32_t with Int32 and std::uint16_t with Boolean.
template <typename T>
Status GetNumber(ViSession vi, const char* selector, std::uint32_t identifier, AttributeType type, T* out) noexcept {
  return Get(
      vi, selector, identifier, type, [&](InstrumentCall& c) { return c.NeedPointer(out, "value"); },
      [&](const Value& v) {
        // Decided at compile time, so each instance reads only one member. ReadValue keeps a
        // boolean within 16 bits, so the cast loses nothing there.
        if constexpr (std::is_same_v<T, double>) *out = v.real;
        else *out = static_cast<T>(v.integer);
      });
}

}  // namespace

// The argument's C++ type picks the overload and with it the row type. Nothing is converted
// between them: an integer given for a Real64 attribute finds no row.
Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t value) noexcept {
  return Set(vi, selector, identifier, Value{AttributeType::Int32, value, 0, {}});
}

Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, double value) noexcept {
  return Set(vi, selector, identifier, Value{AttributeType::Real64, 0, value, {}});
}

Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, const char* value) noexcept {
  // A null text is refused before any row is looked at, as a null output is.
  if (!value) {
    // Set must not be reached with a null pointer, because building the value's std::string from
    // it would be undefined.
    return RunInstrumentCall(vi, selector, Requires::Nothing,
                             [&](InstrumentCall& c) { return c.NeedPointer(value, "value"); });
  }
  return Set(vi, selector, identifier, Value{AttributeType::String, 0, 0, value});
}

// Has a name of its own because a 16-bit argument to SetAttribute would be promoted to int and
// looked up as Int32. The number is passed on as given and not reduced to 0 or 1.
Status SetBooleanAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::uint16_t value) noexcept {
  return Set(vi, selector, identifier, Value{AttributeType::Boolean, value, 0, {}});
}

Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t* value) noexcept {
  return GetNumber(vi, selector, identifier, AttributeType::Int32, value);
}

Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, double* value) noexcept {
  return GetNumber(vi, selector, identifier, AttributeType::Real64, value);
}

Status GetBooleanAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::uint16_t* value) noexcept {
  return GetNumber(vi, selector, identifier, AttributeType::Boolean, value);
}

Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t bufferSize,
                    char* value) noexcept {
  return Get(
      vi, selector, identifier, AttributeType::String,
      [&](InstrumentCall& c) {
        if (const Status st = c.NeedPointer(value, "value"); st != kSuccess) return st;
        // At least one byte is needed, and the cast in the write step below relies on the size
        // being positive.
        return bufferSize < 1 ? c.Fail(kInvalidParameter, "Value below 1 for bufferSize") : kSuccess;
      },
      [&](const Value& v) { CopyText(v.text, value, static_cast<std::size_t>(bufferSize)); });
}

}  // namespace orbel::zelna
