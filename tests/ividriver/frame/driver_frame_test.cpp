/*
 * Checks the driver's common ground, from its lookup tables and text parsers to its session
 * handling and its list of exports. The table and parser tests call their functions directly and
 * need no server. The session tests share a fixture whose server records the texts it receives: a
 * test may set a script of replies, calls exports on the handle, then compares the status, the
 * stored error and the record. Where a command has no reply, a later query makes sure it has
 * arrived before the record is read. The last test compares the built library's symbols with the
 * listed names.
 */
#include "ividriver/zelna.h"

#include "ividriver/null_argument_cases.h"
#include "ividriver/session/options.h"
#include "ividriver/frame/selector.h"
#include "ividriver/session/session.h"
#include "ividriver/tables/status_table.h"
#include "platform/ivi/ivi_sessions.h"
#include "support/platform/recording_hislip_server.h"
#include "ividriver/recorded_session.h"
#include "ividriver/status_code.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace orbel::test {
namespace {

namespace ivi = platform::ivi;

using DriverSessionTest = RecordedSessionTest;

// Walks the whole table through the export, with no session, and requires each status to occur
// once. A new row has to change the count here too.
TEST(StatusTableTest, EveryRowByErrorMessage) {
  const auto rows = zelna::StatusRows();
  EXPECT_EQ(rows.size(), 135u);
  std::set<std::int32_t> seen;
  for (const auto& row : rows) {
    EXPECT_TRUE(seen.insert(row.status).second) << std::hex << StatusCode(row.status);
    ViChar text[256];
    ASSERT_EQ(ZelNA_error_message(VI_NULL, row.status, text), 0);
    // The caller's buffer holds 256 characters, so a longer text is expected cut to 255 and its
    // terminator.
    EXPECT_EQ(std::string(text), std::string(row.text).substr(0, 255));
  }
  struct Case {
    std::uint32_t status;
    const char* text;
  };
  // The loop above takes its expected texts from the table itself; these literal ones would catch
  // a wrong text in a row. The last holds a dash outside ASCII, which must come through byte for
  // byte.
  for (const Case& c : {Case{0, "Success."}, Case{0xBFFA5221, "Invalid port index"},
                        Case{0xBFFF0015, "VISA: Timeout expired before operation completed."},
                        Case{0xBFFA5300, "Device\u2013specific error"}}) {
    ViChar text[256];
    ZelNA_error_message(VI_NULL, static_cast<ViStatus>(c.status), text);
    EXPECT_STREQ(text, c.text);
  }
}

// The sign is dropped and the three decimal digits become the last three hex digits: -221 and 221
// both give 0xBFFA5221. The shorter and longer numbers tested are added to 0xBFFA5000 as they are,
// so -5 gives 0xBFFA4FFB and -1000 gives 0xBFFA4C18.
TEST(StatusTableTest, AnalyzerErrorsGetTheTablesCode) {
  struct Case {
    long number;
    std::uint32_t status;
  };
  for (const Case& c : {Case{-221, 0xBFFA5221}, Case{221, 0xBFFA5221}, Case{-114, 0xBFFA5114}, Case{-100, 0xBFFA5100},
                        Case{-999, 0xBFFA5999}, Case{-5, 0xBFFA5000 - 5}, Case{-1000, 0xBFFA5000 - 1000}})
    EXPECT_EQ(StatusCode(zelna::AnalyzerErrorStatus(c.number)), c.status) << c.number;
}

TEST(SelectorTest, KeywordsNumbersAndRanges) {
  struct Case {
    const char* text;
    int channel, trace, marker, standard, port;  // 0 missing, -1 out of range
  };
  // The keyword starts after 990 other characters, so the search must not stop at some fixed
  // length.
  const std::string long1000 = std::string(990, 'x') + "Channel7";
  // Measurement goes before Trace when it has a number, so Measurement4 with Trace3 gives 4, while
  // a bare Measurement leaves the number to Trace2. Keywords are case sensitive, the first Channel
  // wins, a space before the number is skipped and reading stops at the first character that is no
  // digit. A minus sign makes the number out of range, not missing.
  const Case cases[] = {
      {"", 0, 0, 0, 0, 0},
      {nullptr, 0, 0, 0, 0, 0},
      {"Channel2Trace3", 2, 3, 0, 0, 0},
      {"Channel2,Measurement4,Trace3", 2, 4, 0, 0, 0},
      {"MeasurementTrace2", 0, 2, 0, 0, 0},
      {"channel1", 0, 0, 0, 0, 0},
      {"Channel0", -1, 0, 0, 0, 0},
      {"Channel17", -1, 0, 0, 0, 0},
      {"Channel1Trace17", 1, -1, 0, 0, 0},
      {"Standard31", 0, 0, 0, -1, 0},
      {"Standard30Port4Marker16", 0, 0, 16, 30, 4},
      {"Port5", 0, 0, 0, 0, -1},
      {"Channel 3x", 3, 0, 0, 0, 0},
      {"Channel-2", -1, 0, 0, 0, 0},
      {"Channel1Channel2", 1, 0, 0, 0, 0},
      {long1000.c_str(), 7, 0, 0, 0, 0},
  };
  // Missing and out of range exclude each other, and the number is compared only when the part is
  // present and in range.
  auto check = [](const zelna::SelectorPart& p, int want, const char* text, const char* what) {
    EXPECT_EQ(p.missing, want == 0) << (text ? text : "null") << " " << what;
    EXPECT_EQ(p.outOfRange, want < 0) << (text ? text : "null") << " " << what;
    if (want > 0) EXPECT_EQ(p.number, want) << what;
  };
  for (const Case& c : cases) {
    const auto s = zelna::ParseRepCapSelector(c.text);
    check(s.channel, c.channel, c.text, "channel");
    check(s.trace, c.trace, c.text, "trace");
    check(s.marker, c.marker, c.text, "marker");
    check(s.standard, c.standard, c.text, "standard");
    check(s.port, c.port, c.text, "port");
  }
}

TEST(OptionsTest, BooleanWordsOnly) {
  const zelna::SessionOptions none = zelna::ReadSessionOptions("");
  EXPECT_FALSE(none.queryInstrStatus || none.simulate || none.cache || none.interchangeCheck || none.rangeCheck ||
               none.recordCoercions || none.visible);
  // These two are on unless the text turns them off, unlike the options above.
  EXPECT_TRUE(none.waitReady && none.tcpNoDelay);
  struct Case {
    const char* text;
    bool simulate;
  };
  // The value may be in any case, but the key must match exactly and no space may stand around the
  // equals sign.
  for (const Case& c : {Case{"Simulate=true", true}, Case{"Simulate=TRUE", true}, Case{"Cache=false, Simulate=True", true},
                        Case{"Simulate=1", false}, Case{"Simulate = true", false}, Case{"simulate=true", false},
                        Case{"Simulate=tru", false}, Case{"Simulate=falsehood", false}})
    EXPECT_EQ(zelna::ReadSessionOptions(c.text).simulate, c.simulate) << c.text;
  // The default passed is true, so a false result can come only from the word in the text.
  EXPECT_FALSE(zelna::GetBoolOption("WaitReady=False", "WaitReady", true));
}

TEST_F(DriverSessionTest, NullArgumentsGiveTheirRowsStatusAndSendNothing) {
  for (const NullArgumentCase& c : kNullArgumentCases) {
    // Record and stored error are emptied before each call, because all rows share one session and
    // a leftover from the row before could hide a failure.
    server.ClearRecord();
    ivi::ClearError(vi);
    EXPECT_EQ(StatusCode(c.call(vi)), c.status) << c.function << " " << c.parameter;
    EXPECT_EQ(description(), c.description) << c.function << " " << c.parameter;
    EXPECT_TRUE(server.Texts().empty()) << c.function << " " << c.parameter;
  }
}

TEST_F(DriverSessionTest, MadeUpClosedAndRecordlessHandles) {
  // A session that exists but was not opened by the driver has no driver record, and that gives a
  // different status from a handle that is no session.
  ViSession recordless = 0;
  ivi::NewSession(&recordless);
  ViInt32 code = 0;
  ViChar text[256];
  EXPECT_EQ(StatusCode(ZelNA_ClearError(recordless)), 0xBFFA4003u);
  EXPECT_EQ(StatusCode(ZelNA_error_query(recordless, &code, text)), 0xBFFA4003u);
  EXPECT_EQ(StatusCode(ZelNA_reset(recordless)), 0xBFFA4003u);
  EXPECT_EQ(StatusCode(ZelNA_WriteString(recordless, "*RST\n")), 0xBFFA4003u);
  ivi::DisposeSession(recordless);
  // The third handle is the one that gave 0xBFFA4003 above; once disposed, it must count as
  // unknown like the made-up ones.
  for (ViSession bad : {ViSession{0}, ViSession{0x7FFF0001}, recordless}) {
    EXPECT_EQ(StatusCode(ZelNA_reset(bad)), 0xBFFA1190u);
    EXPECT_EQ(StatusCode(ZelNA_Printf(bad, "*RST\n")), 0xBFFA1190u);
    EXPECT_EQ(StatusCode(ZelNA_ReadString(bad, 10, text)), 0xBFFA1190u);
    EXPECT_EQ(StatusCode(ZelNA_LockSession(bad, nullptr)), 0xBFFA1190u);
    EXPECT_EQ(StatusCode(ZelNA_close(bad)), 0xBFFA1190u);
  }
  EXPECT_TRUE(server.Texts().empty());
}

// Every export on a handle that is none, or was disposed, and on a session without its record:
// 0xBFFA1190 and 0xBFFA4003, nothing sent. The status texts need no session, and VI_NULL asks
// for the thread's stored error; a lock and unlock, a stored error and a close need no record.
TEST_F(DriverSessionTest, EveryExportOnBadHandles) {
  // The ViSession attribute pair accepts any call.
  const auto withoutSession = [](const std::string& function, ViSession vi) {
    return function == "ZelNA_error_message" || (function == "ZelNA_GetError" && vi == VI_NULL) ||
           function == "ZelNA_SetAttributeViSession" || function == "ZelNA_GetAttributeViSession";
  };
  const std::set<std::string> withoutRecord = {"ZelNA_error_message",         "ZelNA_GetError",
                                               "ZelNA_LockSession",           "ZelNA_UnlockSession",
                                               "ZelNA_close",                 "ZelNA_SetAttributeViSession",
                                               "ZelNA_GetAttributeViSession"};
  ViSession disposed = 0;
  ivi::NewSession(&disposed);
  ivi::DisposeSession(disposed);
  for (const SessionCall& c : kSessionCalls) {
    for (ViSession bad : {ViSession{0}, ViSession{0x7FFF0001}, disposed}) {
      const ViStatus status = c.call(bad);
      // Success may be positive: ZelNA_GetError returns the size needed when its buffer is too
      // small.
      if (withoutSession(c.function, bad)) EXPECT_GE(status, 0) << c.function;
      else EXPECT_EQ(StatusCode(status), 0xBFFA1190u) << c.function << " " << bad;
    }
    // Each call gets a fresh session, since the table includes calls that lock, store an error or
    // close, and these would affect the calls after them.
    ViSession recordless = 0;
    ivi::NewSession(&recordless);
    const ViStatus status = c.call(recordless);
    if (withoutRecord.count(c.function)) EXPECT_GE(status, 0) << c.function;
    else EXPECT_EQ(StatusCode(status), 0xBFFA4003u) << c.function;
    ivi::DisposeSession(recordless);
  }
  EXPECT_TRUE(server.Texts().empty());
}

TEST_F(DriverSessionTest, ErrorQueryGivesTheTableCodeThenZero) {
  int asked = 0;
  // Only the first error query finds an error. An empty optional leaves the text to the server's
  // own answer, as for the identification query below.
  server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
    if (t != ":SYST:ERR?\n") return std::nullopt;
    return HislipReply::Text(asked++ == 0 ? "-114,\"Header suffix out of range\"\n" : "0,\"No error\"\n");
  });
  ViInt32 code = 0;
  ViChar text[256];
  ASSERT_EQ(ZelNA_error_query(vi, &code, text), 0);
  // The code is the table's status for -114, not the raw number, and the text comes without its
  // quotation marks.
  EXPECT_EQ(StatusCode(code), 0xBFFA5114u);
  EXPECT_STREQ(text, "Header suffix out of range");
  ASSERT_EQ(ZelNA_error_query(vi, &code, text), 0);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(ZelNA_ClearError(vi), 0);
  ViChar id[256];
  ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", id);  // answered once the server has taken *CLS
  const auto texts = server.Texts();
  ASSERT_GE(texts.size(), 2u);
  // The identification query is the last text, so the clear must be the one just before it.
  EXPECT_EQ(texts[texts.size() - 2], "*CLS\n");
}

TEST_F(DriverSessionTest, StatusCheckStoresTheAnalyzersTextForTheThread) {
  ivi::DisposeSession(vi);
  // The function below checks the instrument status only because this option is on.
  vi = makeSession("QueryInstrStatus=true");
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-221,\"Invalid port index\"\n");
    return std::nullopt;
  });
  EXPECT_EQ(StatusCode(ZelNA_Disable(vi)), 0xBFFA5221u);
  EXPECT_EQ(description(), "Invalid port index");
  ViStatus code = 0;
  ViChar text[256];
  // With VI_NULL the error is read from the calling thread, which shows that it was stored there
  // as well as in the session.
  ZelNA_GetError(VI_NULL, &code, sizeof text, text);  // the thread's, too
  EXPECT_EQ(StatusCode(code), 0xBFFA5221u);
  const auto texts = server.Texts();
  // Three commands and one error query: the status is asked for once, after the last command, not
  // after each.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], ":OUTPut 0\n");
  EXPECT_EQ(texts[1], ":TRIGger:EXTernal:ROUte SMB\n");
  EXPECT_EQ(texts[2], ":TRIGger:OUTPut:ROUte SMB\n");
}

TEST_F(DriverSessionTest, GetErrorWithSmallBuffers) {
  const std::string forty = "0123456789012345678901234567890123456789";
  ivi::SetError(vi, -5, forty);
  ViStatus code = 0;
  // With size 0 and no buffer the return value is the size needed, 40 characters and the
  // terminator.
  EXPECT_EQ(ZelNA_GetError(vi, &code, 0, nullptr), 41);
  ViChar ten[10];
  std::memset(ten, 'x', sizeof ten);
  // A short buffer gets nine characters and a terminator, and the return value is still 41. Such a
  // call leaves the error stored, so the next one can fetch it whole.
  EXPECT_EQ(ZelNA_GetError(vi, &code, 10, ten), 41);
  EXPECT_EQ(code, -5);
  EXPECT_STREQ(ten, "012345678");
  ViChar whole[64];
  EXPECT_EQ(ZelNA_GetError(vi, &code, sizeof whole, whole), 0);
  EXPECT_EQ(std::string(whole), forty);
  // A negative size is an error, whereas 0 asks for the size.
  EXPECT_EQ(StatusCode(ZelNA_GetError(vi, &code, -1, whole)), 0xBFFA000Fu);
}

TEST_F(DriverSessionTest, PassThroughReadsAndWrites) {
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "SYSTem:TEST?\n") return HislipReply::Text("Hello World\n");
    if (t == ":SENSe1:FREQuency:DATA?\n") return HislipReply::Text("");
    return std::nullopt;
  });
  ASSERT_EQ(ZelNA_WriteString(vi, "SYSTem:TEST?\n"), 0);
  ViChar five[5];
  // Five bytes are taken from the reply and the fifth, the o, is overwritten by the terminator. It
  // is lost, so the next read starts at the space.
  ASSERT_EQ(ZelNA_ReadString(vi, 5, five), 0);
  EXPECT_STREQ(five, "Hell");
  ViChar rest[64];
  ASSERT_EQ(ZelNA_ReadString(vi, 64, rest), 0);
  EXPECT_STREQ(rest, " World");  // the last byte of a filled buffer became its terminator
  ASSERT_EQ(ZelNA_Printf(vi, ":SENSe1:FREQuency:DATA?\n"), 0);
  // The buffer starts full of letters, so an empty string afterwards proves that the terminator
  // was written for an empty reply.
  ViChar empty[8] = "xxxxxxx";
  ASSERT_EQ(ZelNA_ReadString(vi, 8, empty), 0);
  EXPECT_STREQ(empty, "");
  ViChar id[256];
  ASSERT_EQ(ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", id), 0);
  EXPECT_STREQ(id, "Stellwicktech,Orbel Test,1234,1.0");
  // A read of size 0 is refused, as there is no room even for the terminator.
  EXPECT_EQ(StatusCode(ZelNA_ReadString(vi, 0, rest)), 0xBFFA000Fu);
}

TEST_F(DriverSessionTest, ATimeOutInALockingFunctionClearsTheLink) {
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "*TST?\n") return HislipReply::Silence();
    return std::nullopt;
  });
  // The time-out is in milliseconds; 200 keeps the wait for the silent self-test short.
  record()->link->SetAttribute(platform::visa::VI_ATTR_TMO_VALUE, 200);
  ViInt16 result = 0;
  ViChar message[256];
  EXPECT_EQ(StatusCode(ZelNA_self_test(vi, &result, message)), 0xBFFF0015u);
  // The clear drops what is left of the unanswered query, so that a late reply is not taken for
  // the answer to the next one.
  EXPECT_EQ(server.DeviceClears(), 1);
  EXPECT_EQ(description(), "VISA: Timeout expired before operation completed.");
}

TEST(BadResourceNameTest, RefusedBeforeAnythingStarts) {
  const std::string big(300, 'A');
  const char* names[] = {"", "-x", "../x", "a b", "a\tb", big.c_str(), "caf\xc3\xa9", "a/b"};
  for (const char* name : names) {
    // The start value is not 0, so the check below proves that a refused name also resets the
    // caller's handle.
    ViSession vi = 77;
    // Simulation is asked for here, and the name is still checked first.
    EXPECT_EQ(StatusCode(ZelNA_InitWithOptions(const_cast<ViChar*>(name), VI_TRUE, VI_TRUE, "Simulate=true", &vi)), 0xBFFA4008u)
        << name;
    EXPECT_EQ(vi, 0u);
  }
  EXPECT_EQ(StatusCode(ZelNA_init(nullptr, VI_FALSE, VI_FALSE, nullptr)), 0xBFFA000Fu);
}

TEST(ExportTableTest, TheLibraryExportsExactlyTheListedFunctions) {
  const std::string library = std::string(ORBEL_BINARY_DIR) + "/lib/libzelna.so";
  const std::string command = "nm -D --defined-only " + library;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    // The symbol's name is the last column of the line, and the line end kept by fgets is cut off
    // below.
    const auto space = s.find_last_of(' ');
    std::string name = s.substr(space + 1);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    // The sanitizer's and the coverage counters' own names are set aside.
    if (name.rfind("__", 0) == 0 || name.rfind("_fini", 0) == 0 || name.rfind("_init", 0) == 0 || name.empty()) continue;
    exported.insert(name);
  }
  // popen starts a shell and succeeds even if nm is missing or fails, so only the exit status
  // shows that the list is complete.
  ASSERT_EQ(::pclose(pipe), 0);
  const std::set<std::string> listed(std::begin(kExportedFunctions), std::end(kExportedFunctions));
  // Comparing the sets catches both a listed function that is not exported and a helper that has
  // become visible by mistake.
  EXPECT_EQ(exported, listed);
  // The driver's whole interface.
  EXPECT_EQ(listed.size(), 172u);
}

}  // namespace
}  // namespace orbel::test
