#pragma once
// Tables of commands sent over the raw socket: each message, the reply it gives (none for a
// setting) and the error it queues, read back with SYST:ERR? as the client sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/remote_clients/line_client.h"

namespace orbel::test {

struct CommandCase {
  std::string message;
  std::string reply;  // "" for none
  std::string error;  // the queued error, "" for none
};

// A real as the response writer forms it.
inline std::string ScpiReal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.10E", v);
  return buf;
}

inline std::string ScpiReals(const std::vector<double>& v) {
  std::string out;
  for (double x : v) out += (out.empty() ? "" : ",") + ScpiReal(x);
  return out;
}

// The reals of an ASCII list reply.
inline std::vector<double> ParseScpiReals(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    out.push_back(std::strtod(p, &end));
    if (end == p) break;
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

inline void RunCommandCases(LineClient& c, const std::vector<CommandCase>& cases) {
  for (const CommandCase& k : cases) {
    SCOPED_TRACE(k.message);
    if (!k.reply.empty()) {
      EXPECT_EQ(c.Query(k.message), k.reply);
    } else {
      ASSERT_TRUE(c.Send(k.message + "\n"));
    }
    EXPECT_EQ(c.Query("SYST:ERR?"), k.error.empty() ? "0,\"No error\"" : k.error);
    EXPECT_EQ(c.Query("SYST:ERR?"), "0,\"No error\"");
  }
}

inline const std::string kChannelRangeError = "-201,\"Channel index out of range\"";
inline const std::string kParameterError = "-220,\"Parameter error\"";
inline const std::string kPortIndexError = "-221,\"Invalid port index\"";
inline const std::string kIllegalValueError = "-224,\"Illegal parameter value\"";
inline const std::string kDataTypeError = "-104,\"Data type error\"";

}  // namespace orbel::test
