// The connection engine: cutting messages into units, dispatch, errors per unit, the final
// line feed, text encodings and parked waits.
#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "foundation/waits/waits.h"
#include "platform/poll_event_loop.h"
#include "scpi/parser/engine_hooks.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/test_commands.h"

namespace orbel {
namespace scpi_parser_test {

// Sends whole messages to a parser and checks the one response it hands to the output callback,
// then reads the error queue with a further message. The fixture keeps the parser and its
// responses together, so settings such as the format last from one message to the next. Where a
// test needs a special command, it replaces that handler in its own copy of the table. Waits run
// on an event loop whose clock the test moves by hand, and the closing tests cover the whole
// command table, random text and a program that is shutting down.
struct Connection {
  explicit Connection(bool alwaysTerminate = false, const CommandHandlerTable& handlers = CommandHandlers())
      : parser(handlers) {
    // The callback holds this object's address, so a Connection must not be copied or moved once
    // built.
    parser.SetOutputCallback([this](std::string_view r) { responses.emplace_back(r); });
    parser.SetAlwaysTerminate(alwaysTerminate);
  }
  std::string Ask(std::string_view message) {
    responses.clear();
    parser.ProcessMessage(message);
    EXPECT_LE(responses.size(), 1u);
    return responses.empty() ? std::string("<none>") : responses.front();
  }
  // Reading removes the oldest error, so repeated calls walk through the queue in the order the
  // errors arose.
  std::string NextError() { return Ask("SYST:ERR?"); }
  CScpiParser parser;
  std::vector<std::string> responses;
};

TEST(ScpiParser, MessagesCutIntoUnits) {
  const struct {
    const char* message;
    const char* response;
    const char* error;  // the first queued error afterwards
  } cases[] = {
      {"*ESE 4;*ESE?", "4\n", "0,\"No error\"\n"},
      {";; *CLS ;;; ", "<none>", "0,\"No error\"\n"},
      {"FORM:DATA?;BORD?", "ASC;NORM\n", "0,\"No error\"\n"},
      {"FORM:DATA?;FORM:BORD?", "ASC\n", "-110,\"Command header error\"\n"},
      {"BOGUS;*ESE?", "<none>", "-110,\"Command header error\"\n"},
      {"*ESE?;BOGUS;*ESE?", "0\n", "-110,\"Command header error\"\n"},
      {"*ESE 1,2;*ESE?", "<none>", "-108,\"Parameter not allowed\"\n"},
      {"*ESE;*ESE?", "<none>", "-109,\"Missing parameter\"\n"},
      {"*ESE 1E44", "<none>", "-106,\"Numeric parameter overflow\"\n"},
      {"FORM:DATA 'REAL;X'", "<none>", "-104,\"Data type error\"\n"},
      {"FORM:DATA \"REAL", "<none>", "-101,\"Unmatched quote\"\n"},
      {"FORM:DATA REAL;:FORM:DATA?;DATA ASC;DATA?", "REAL;ASC\n", "0,\"No error\"\n"},
      {"FORM:DATA REAL;FORM:DATA?", "<none>", "-110,\"Command header error\"\n"},
      {"FORM:DATA REAL;*ESE?;BORD SWAP;BORD?", "0;SWAP\n", "0,\"No error\"\n"},
      {"FORM:PUSH REAL32,SWAP;DATA?;BORD?;POP;DATA?;BORD?", "REAL32;SWAP;ASC;NORM\n", "0,\"No error\"\n"},
      {"FORM:PUSH REAL32", "<none>", "-109,\"Missing parameter\"\n"},
      // the length of the SCPI form: 64 or 32 bits of REAL, ASCii's digits not used
      {"FORM:DATA REAL,64;DATA?", "REAL\n", "0,\"No error\"\n"},
      {"FORM:DATA REAL,32;DATA?", "REAL32\n", "0,\"No error\"\n"},
      {"FORM:DATA REAL32,32;DATA?", "REAL32\n", "0,\"No error\"\n"},
      {"FORM:DATA ASC,10;DATA?", "ASC\n", "0,\"No error\"\n"},
      {"FORM:DATA REAL,16;DATA?", "ASC\n", "-224,\"Illegal parameter value\"\n"},
      {"FORM:DATA REAL32,64;DATA?", "ASC\n", "-224,\"Illegal parameter value\"\n"},
      {"FORM:DATA REAL,64,1", "<none>", "-108,\"Parameter not allowed\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new connection for each row starts with *ESE at 0 and ASCii format. With a shared one, the
    // 4 set by the first row would show in later answers.
    Connection conn;
    // After a header or parameter error the rest of the message is dropped, but answers already
    // written still go out: "*ESE?;BOGUS;*ESE?" gives a single 0. In "FORM:DATA?;FORM:BORD?" the
    // second header is looked up below FORM: and so is not found.
    EXPECT_EQ(conn.Ask(c.message), c.response);
    EXPECT_EQ(conn.NextError(), c.error);
  }
}

TEST(ScpiParser, ExecutionErrorsGoOnWithTheNextUnit) {
  CommandHandlerTable handlers = CommandHandlers();
  // This changes a copy of the table, so other tests keep the handler.
  handlers.Replace(CommandId::SenseFrequencyDataQuery, nullptr);
  Connection c(false, handlers);
  // A command without a handler answers 200 naming the command, and the message goes on.
  EXPECT_EQ(c.Ask("SENS:FREQ:DATA?;*ESE?"), "0\n");
  EXPECT_EQ(c.NextError(), "-200,\"SENSe#:FREQuency:DATA? is not available\"\n");
  // In the standard event status register, execution errors are bit 4, whose weight is 16.
  EXPECT_EQ(c.Ask("*ESR?"), "16\n");
}

TEST(ScpiParser, RowsWithoutEffectAreAcceptedSilently) {
  Connection c;
  // Even the query of such a row answers nothing, so no response goes out at all.
  EXPECT_EQ(c.Ask("CALC2:FSIM:EMB:TOP:A:PORT 1,2;:CALC:FSIM:EMB:TOP:A:PORT?"), "<none>");
  EXPECT_EQ(c.Ask("HCOP:ABOR;*ESE?"), "0\n");
  EXPECT_EQ(c.NextError(), "0,\"No error\"\n");
}

TEST(ScpiParser, LineFeedAfterBlocksOnlyWhenAskedFor) {
  CommandHandlerTable handlers = CommandHandlers();
  // A stand-in data query that answers a block of two values.
  handlers.Replace(CommandId::SenseFrequencyDataQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) {
    // The handler does not choose the form. The format set on the connection does, so the same
    // handler gives a block for REAL and plain text for ASCii.
    p.WriteRealBlock({1.0, 2.0});
  });
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    CScpiParser parser(handlers);
    parser.SetAlwaysTerminate(always);
    std::vector<std::string> responses;
    parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
    parser.ProcessMessage("FORM:DATA REAL;:SENS:FREQ:DATA?");
    ASSERT_EQ(responses.size(), 1u);
    // The block is 10 header bytes and two doubles of 8. The line feed adds one byte only when it
    // is always asked for.
    EXPECT_EQ(responses[0].size(), 10u + 16u + (always ? 1u : 0u));
    EXPECT_EQ(responses[0].back() == '\n', always);
    // REAL is still set from the message before, so the answer again begins with 26 bytes of
    // block, and the text of the second query starts at offset 26.
    parser.ProcessMessage("SENS:FREQ:DATA?;:*ESE?");
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[1].substr(26), ";0\n");  // a text answer last: always a line feed
    parser.ProcessMessage("FORM:DATA ASC;:SENS:FREQ:DATA?");
    EXPECT_EQ(responses[2], "+1.0000000000E+00,+2.0000000000E+00\n");
  }
}

TEST(ScpiParser, TruncatedResponsesStillGoOut) {
  CommandHandlerTable handlers = CommandHandlers();
  handlers.Replace(CommandId::SenseFrequencyDataQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) {
    p.WriteRealList(std::vector<double>(100, 1.0));
  });
  // One of the 64 bytes is kept for the line feed. Each value with its comma takes 18, so three
  // fill 54 and the fourth does not fit in the 9 left. That is why the response ends in a comma
  // and a line feed.
  CScpiParser parser(handlers, 64);
  std::vector<std::string> responses;
  parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
  parser.ProcessMessage("SENS:FREQ:DATA?");
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0], "+1.0000000000E+00,+1.0000000000E+00,+1.0000000000E+00,\n");
  parser.ProcessMessage("SYST:ERR?");
  EXPECT_EQ(responses[1], "-404,\"Query truncated\"\n");
}

TEST(ScpiParser, InvalidUtf8IsReadAsWindows1252AndNulEndsTheMessage) {
  Connection c;
  // An error queued beforehand shows that the header error from the next message is added behind
  // it and does not replace it.
  c.parser.PushError(200, {});
  // The explicit length carries the zero byte and some text after it into the message; a plain
  // literal would end there. The byte E9 followed by X is not valid UTF-8, yet the message is
  // still read and fails only as an unknown header.
  EXPECT_EQ(c.Ask(std::string_view("*ESE 5;\xE9X\0*ESE?", 13)), "<none>");
  EXPECT_EQ(c.NextError(), "-200,\"Execution error\"\n");
  EXPECT_EQ(c.NextError(), "-110,\"Command header error\"\n");
  // The 5 was set by the unit in front of the bad header, so units that ran before an error keep
  // their effect. The *ESE 1 behind the zero byte is not run.
  EXPECT_EQ(c.Ask(std::string_view("*ESE?\0;*ESE 1", 13)), "5\n");
}

// A waiting command parks its message: ProcessMessage returns, the rest runs once the wait's
// condition ends, and an abort drops it unanswered.
TEST(ScpiParser, AParkedMessageGoesOnWhenItsWaitEndsAndAnAbortDropsIt) {
  // With a manual clock the waits advance only when the test says so, which makes the moment of
  // each check exact.
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  int calAborts = 0;
  // The hook is shared by the whole program and the replacement refers to local variables, so the
  // old one is kept and must be put back before the test ends.
  const auto calAbort = EngineHooks().abortCalMeasurement;
  std::uint64_t abortedOwner = 0;
  EngineHooks().abortCalMeasurement = [&](std::uint64_t owner) {
    ++calAborts;
    abortedOwner = owner;
  };
  {
    // The test commands keep their state between tests, so it is reset before use. Each wait has
    // its own hold: the first *WAI waits on entry 0 and the second on entry 1.
    test::TestCommands() = {};
    test::TestCommands().holds = {true, true};
    CScpiParser parser(test::TestHandlers());
    std::vector<std::string> responses;
    int ends = 0;
    parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
    parser.SetMessageEndCallback([&] { ++ends; });

    parser.ProcessMessage("*ESE 4;*ESE?;*WAI;*ESE 8;*ESE?");
    EXPECT_TRUE(parser.Parked());
    EXPECT_TRUE(parser.Processing());
    // The 4 has already been answered but stays in the buffer while the message is parked, because
    // a message has one response.
    EXPECT_TRUE(responses.empty());
    // The hold is still set and 999 ms have passed, one short of the second at which the released
    // condition is noticed.
    loop.advanceClock(std::chrono::milliseconds(999));
    EXPECT_TRUE(parser.Parked());
    test::TestCommands().holds[0] = false;
    loop.advanceClock(std::chrono::milliseconds(1));  // the next test of the condition
    loop.processEvents(std::chrono::nanoseconds(0));
    // The answers from before and after the wait arrive together as one response.
    EXPECT_EQ(responses, std::vector<std::string>{"4;8\n"});
    EXPECT_FALSE(parser.Processing());
    EXPECT_EQ(ends, 0);  // reported from the loop
    // The end of a message is reported on a later turn of the loop, after the response has gone
    // out, so the counter moves only now.
    loop.processEvents(std::chrono::nanoseconds(0));
    EXPECT_EQ(ends, 1);

    // Aborted while parked: the continuation sees the abort, nothing is answered.
    responses.clear();
    parser.ProcessMessage("*WAI;*ESE?");
    ASSERT_TRUE(parser.Parked());
    parser.Abort();
    EXPECT_FALSE(parser.Processing());
    EXPECT_TRUE(parser.Aborted());
    EXPECT_EQ(calAborts, 1);
    EXPECT_EQ(abortedOwner, parser.Identity());  // only what this connection started
    // Entry 1 is there too although its hold was never released: an abort also runs the
    // continuation of the waiting command, so that it can finish.
    EXPECT_EQ(test::TestCommands().finished, (std::vector<int>{0, 1}));
    loop.processEvents(std::chrono::nanoseconds(0));
    EXPECT_TRUE(responses.empty());
    // A dropped message still reports its end, so a caller that waits for the end is not left
    // hanging.
    EXPECT_EQ(ends, 2);
    parser.ProcessMessage("*ESE?");  // the next message clears the mark
    EXPECT_EQ(responses, std::vector<std::string>{"8\n"});
    EXPECT_FALSE(parser.Aborted());
  }
  // The parser's scope has closed by now, so nothing in it can still use the hook or the loop when
  // they are taken away.
  EngineHooks().abortCalMeasurement = calAbort;
  platform::installMainLoop(nullptr);
}

TEST(ScpiParser, IdentitiesDiffer) {
  CScpiParser a, b;
  EXPECT_NE(a.Identity(), b.Identity());
}

}  // namespace scpi_parser_test
}  // namespace orbel

namespace orbel {
namespace scpi_parser_test {

bool gHandlerRan = false;

// The handler only sets the flag, so any error in the queue afterwards comes from the parser and
// not from a command.
void RecordCommand(CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { gHandlerRan = true; }

// Parameters that fit a description: the first item, a number, ON, a string, a list.
std::string SampleParameters(const ParameterSpec& spec) {
  std::string text;
  for (const ParameterEntry& e : spec.entries) {
    // The entries in use come first, and the first one of kind None ends the description.
    if (e.kind == ParamKind::None) break;
    if (!text.empty()) text += ",";
    switch (e.kind) {
      case ParamKind::Numeric: text += "1"; break;
      case ParamKind::Boolean: text += "ON"; break;
      // The text before the first bar is the item's full spelling, so "INTernal|EXTernal" gives
      // "INTernal". Without a bar the search finds nothing and the whole string is taken.
      case ParamKind::CharData: text += std::string(e.items).substr(0, std::string(e.items).find('|')); break;
      case ParamKind::String: case ParamKind::Text: text += "'x'"; break;
      case ParamKind::List: text += "1,2"; break;
      case ParamKind::None: break;
    }
  }
  return text;
}

// The long form in upper case, every optional part given.
std::string LongForm(std::string_view pattern) {
  std::string out;
  // Dropping the brackets keeps the optional nodes, and dropping the hash signs leaves suffixes at
  // their default of 1. "TRIGger[:SEQuence]:SOURce" becomes "TRIGGER:SEQUENCE:SOURCE".
  for (char c : pattern)
    if (c != '[' && c != ']' && c != '#') out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

TEST(ScpiParser, EveryRowIsReachedWithParametersOfItsDescription) {
  CommandHandlerTable recording;
  // A command's number is its row in the table, which the comparison of the parsed id with the
  // index below confirms for each row.
  for (std::size_t i = 0; i < kCommandCount; ++i) recording.Replace(static_cast<CommandId>(i), &RecordCommand);
  CScpiParser parser(recording);
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = kCommandRows[i];
    const std::string message = LongForm(row.pattern) + " " + SampleParameters(row.parameters);
    SCOPED_TRACE(message);
    gHandlerRan = false;
    ParsedUnit unit;
    std::string path;
    // The unit is also parsed on its own because the flag shows only that some handler ran, not
    // that it belonged to this row. A pattern hidden by an earlier match would be caught here.
    ASSERT_EQ(ParseProgramUnit(message, true, path, unit), 0);
    EXPECT_EQ(static_cast<std::size_t>(unit.id), i);
    parser.ProcessMessage(message);
    EXPECT_TRUE(gHandlerRan);
    EXPECT_TRUE(parser.Status().Errors().Empty());
  }
}

}  // namespace scpi_parser_test
}  // namespace orbel

namespace orbel {
namespace scpi_parser_test {

// Random program text built from the pieces that trouble a parser (quotes, brackets,
// separators, suffixes, based numbers, units, real headers) must only ever queue errors.
TEST(ScpiParser, HostileTextOnlyQueuesErrors) {
  const char* pieces[] = {"'", "\"", "(", ")", ";", ":", ",", "#", "#H", "#B1", "?", "*", " ", "\t",
                          "1", "99", "100", "0", "E", "E-", "9999999999999999999999", "GHZ", "MA",
                          "SENS", "FREQ", "STAR", "CALC", "SEL", "TRAC", "MARK", "X", "FORM", "DATA",
                          "REAL", "*ESE", "SYST:ERR?", "[", "]", "\x01", "\xff", "\xc3", "ON", "MIN"};
  // The fixed seed makes each run produce the same messages, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short cycles, so the lowest eight are thrown
    // away.
    return seed >> 8;
  };
  CScpiParser parser;
  std::size_t responses = 0;
  parser.SetOutputCallback([&](std::string_view r) {
    ++responses;
    EXPECT_LE(r.size(), ScpiResponseBuffer::kCapacity);
  });
  for (int m = 0; m < 3000; ++m) {
    std::string message;
    const unsigned count = next() % 40;
    // The pieces are joined without spaces, so they also form new tokens, such as a number running
    // into a unit. A count of 0 sends an empty message.
    for (unsigned i = 0; i < count; ++i) message += pieces[next() % std::size(pieces)];
    parser.ProcessMessage(message);
    EXPECT_LE(parser.Status().Errors().Size(), ScpiErrorQueue::kCapacity + 1);
    // Clearing only every hundredth message gives the queue time to fill, so the size limit above
    // is tested with many errors waiting.
    if (m % 100 == 0) parser.Status().ClearErrorQueue();
  }
  // The length check sits in the callback, so at least one response is needed for it to have run.
  EXPECT_GT(responses, 0u);
}

}  // namespace scpi_parser_test
}  // namespace orbel

namespace orbel {
namespace scpi_parser_test {

TEST(ScpiParser, AnErrorWhileTheProgramClosesDropsTheResponse) {
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  CommandHandlerTable handlers = CommandHandlers();
  handlers.Replace(CommandId::CommonWai, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {
    // The same exception is thrown in both halves of the test. What happens to it depends on
    // whether the installed main loop is finalizing.
    throw EAbort(kFinalizedMessage);
  });
  CScpiParser parser(handlers);
  std::vector<std::string> responses;
  parser.SetOutputCallback([&](std::string_view r) { responses.emplace_back(r); });
  parser.ProcessMessage("*ESE?;*WAI;*ESE?");
  EXPECT_EQ(responses, std::vector<std::string>{"0;0\n"});  // not closing: an error, and on
  EXPECT_EQ(parser.Status().Errors().Size(), 1u);
  loop.setFinalizing();  // this loop's flag only, not the process's
  responses.clear();
  parser.ProcessMessage("*ESE?;*WAI;*ESE?");
  // The first *ESE? had been answered before the exception, and that answer is dropped along with
  // the rest of the message.
  EXPECT_TRUE(responses.empty());
  EXPECT_TRUE(parser.Aborted());
  // The size is still 1 from the first half, so while closing the exception marks the message as
  // aborted without queuing an error.
  EXPECT_EQ(parser.Status().Errors().Size(), 1u);
  // The loop is a local variable, so it must be deregistered before it goes out of scope.
  platform::installMainLoop(nullptr);
}

}  // namespace scpi_parser_test
}  // namespace orbel
