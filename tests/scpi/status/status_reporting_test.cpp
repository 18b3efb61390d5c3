// The error queue and a connection's status bytes, through the parser's commands.
#include <gtest/gtest.h>

#include "scpi/parser/engine_hooks.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {
namespace status_reporting_test {

struct Connection {
  Connection() {
    parser.SetOutputCallback([this](std::string_view r) { responses.emplace_back(r); });
    parser.SetServiceRequestCallback([this] { ++serviceRequests; });
  }
  std::string Ask(std::string_view message) {
    responses.clear();
    parser.ProcessMessage(message);
    // A message gives one response however many queries it holds, with the answers joined by
    // semicolons, so the first response is the whole reply.
    return responses.empty() ? std::string("<none>") : responses.front();
  }
  CScpiParser parser;
  std::vector<std::string> responses;
  int serviceRequests = 0;
};

// A number in the table reports itself, an unlisted one falls back to the generic error of its
// hundred, as 405 does to 400, and one outside the four classes counts as 200.
TEST(ErrorTable, NumbersTextsAndClasses) {
  const struct {
    int given;
    int reported;
    const char* text;
    ScpiErrorClass errorClass;
  } cases[] = {
      {101, 101, "Unmatched quote", ScpiErrorClass::Command},
      {102, 102, "Unmatched bracket", ScpiErrorClass::Command},
      {103, 103, "Invalid value in numeric list", ScpiErrorClass::Command},
      {104, 104, "Data type error", ScpiErrorClass::Command},
      {106, 106, "Numeric parameter overflow", ScpiErrorClass::Command},
      {107, 107, "Wrong units in numeric data", ScpiErrorClass::Command},
      {108, 108, "Parameter not allowed", ScpiErrorClass::Command},
      {109, 109, "Missing parameter", ScpiErrorClass::Command},
      {110, 110, "Command header error", ScpiErrorClass::Command},
      {105, 100, "Command error", ScpiErrorClass::Command},
      {221, 221, "Invalid port index", ScpiErrorClass::Execution},
      {250, 200, "Execution error", ScpiErrorClass::Execution},
      {0, 200, "Execution error", ScpiErrorClass::Execution},
      {999, 200, "Execution error", ScpiErrorClass::Execution},
      {-5, 200, "Execution error", ScpiErrorClass::Execution},
      {302, 302, "Status reporting system error", ScpiErrorClass::DeviceSpecific},
      {350, 300, "Device-specific error", ScpiErrorClass::DeviceSpecific},
      {404, 404, "Query truncated", ScpiErrorClass::Query},
      {405, 400, "Query error", ScpiErrorClass::Query},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const ScpiErrorInfo info = ReportedError(c.given);
    EXPECT_EQ(info.number, c.reported);
    EXPECT_STREQ(info.text, c.text);
    EXPECT_EQ(info.errorClass, c.errorClass);
  }
}

TEST(StatusReporting, ErrorQueueOrderAndReadClearsEventStatus) {
  Connection c;
  EXPECT_EQ(c.Ask("SYST:ERR?"), "0,\"No error\"\n");
  EXPECT_EQ(c.Ask("BOGUS"), "<none>");
  c.parser.PushError(201, "Channel index out of range");
  c.parser.PushError(256, "File \"a.sta\" not found");
  EXPECT_EQ(c.Ask("*STB?"), "4\n");
  EXPECT_EQ(c.Ask("SYST:ERR?;:SYST:ERR?"), "-110,\"Command header error\";-201,\"Channel index out of range\"\n");
  EXPECT_EQ(c.Ask("SYST:ERR?"), "-256,\"File \"\"a.sta\"\" not found\"\n");  // quotes doubled
  EXPECT_EQ(c.Ask("*STB?"), "0\n");
  // Emptying the queue took bit 4 out of the status byte but left the event status alone: -110 set
  // 32 and the two execution errors set 16, which stay until *ESR? reads them.
  EXPECT_EQ(c.Ask("*ESR?"), "48\n");  // command and execution error bits
  EXPECT_EQ(c.Ask("*ESR?"), "0\n");
}

TEST(StatusReporting, QueueOverflowKeepsTheFirstHundred) {
  Connection c;
  for (int i = 0; i < 105; ++i) c.parser.PushError(i < 100 ? 221 : 404, {});
  // The first hundred errors and one overflow entry; the five 404s are not queued.
  EXPECT_EQ(c.parser.Status().Errors().Size(), 101u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(c.Ask("SYST:ERR?"), "-221,\"Invalid port index\"\n");
  EXPECT_EQ(c.Ask("SYST:ERR?"), "-350,\"Error queue overflow\"\n");
  EXPECT_EQ(c.Ask("SYST:ERR?"), "0,\"No error\"\n");
  // 16 comes from the execution errors and 4 from the dropped ones; the overflow entry adds no
  // device-specific bit, which would be 8.
  EXPECT_EQ(c.Ask("*ESR?"), "20\n");  // the dropped query errors still left their bit
}

TEST(StatusReporting, ServiceRequestFromTheEventSummary) {
  Connection c;
  EXPECT_EQ(c.Ask("*SRE 32;*ESE 1"), "<none>");
  // Event bit 1 passes *ESE 1 and raises the summary bit 32, which passes *SRE 32 and adds 64 with
  // one request, hence the 96 below.
  c.parser.Status().SetEventStatus(c.parser.Status().EventStatus() | status_bits::kOperationComplete);
  EXPECT_EQ(c.serviceRequests, 1);
  EXPECT_EQ(c.Ask("*STB?;*SRE?;*ESE?"), "96;32;1\n");
  c.parser.Status().SetEventStatus(1);  // unchanged: nothing
  EXPECT_EQ(c.serviceRequests, 1);
  EXPECT_EQ(c.Ask("*CLS;*STB?;*ESR?"), "0;0\n");
  EXPECT_EQ(c.serviceRequests, 1);
}

TEST(StatusReporting, EnablingWithAnErrorQueuedRequestsServiceAtOnce) {
  Connection c;
  c.parser.PushError(220, {});
  EXPECT_EQ(c.serviceRequests, 0);
  EXPECT_EQ(c.Ask("*SRE 4"), "<none>");
  EXPECT_EQ(c.serviceRequests, 1);
  EXPECT_EQ(c.Ask("*SRE 68;*SRE?"), "4\n");  // bit 6 of the enable is ignored
  EXPECT_EQ(c.Ask("*STB?"), "68\n");
  // Reading the only error drops bit 4, and with it 64, before the next query of the same message
  // runs, so *STB? already answers 0.
  EXPECT_EQ(c.Ask("SYST:ERR?;*STB?"), "-220,\"Parameter error\";0\n");
  EXPECT_EQ(c.Ask("*ESE 300;*ESE?"), "44\n");  // the low 8 bits
}

TEST(StatusReporting, ClearStatusClearsTheGlobalEventsToo) {
  int cleared = 0;
  // The hook is shared beyond this connection and the lambda refers to a local variable, so it has
  // to be removed before the test returns. The checks in between are EXPECT ones, which carry on
  // after a failure; an ASSERT would return with the hook still set.
  EngineHooks().clearGlobalEvents = [&] { ++cleared; };
  Connection c;
  // The bit is set directly and the hook only counts, so the 0 shows that *CLS itself drops the
  // bit from the connection's status byte.
  c.parser.Status().SetStatusBits(status_bits::kOperation);
  EXPECT_EQ(c.Ask("*CLS;*STB?"), "0\n");
  EXPECT_EQ(cleared, 1);
  EngineHooks().clearGlobalEvents = nullptr;
}

}  // namespace status_reporting_test
}  // namespace orbel
