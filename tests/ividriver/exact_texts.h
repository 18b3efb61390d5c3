#pragma once
// A table of calls on a recording server: each call's status, the exact texts the analyzer got,
// and what a getter wrote, the server answering each query text as the case says; every text
// the analyzer's parser takes whole.
#include "ividriver/zelna.h"

#include "ividriver/recorded_session.h"
#include "ividriver/status_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

constexpr double kUntouched = -777;

// One call; a getter reports the value it wrote (kUntouched when it wrote none).
using Call = std::function<ViStatus(ViSession, double& got)>;

// A call of f with the session and these arguments.
template <typename F, typename... A>
Call Do(F f, A... args) {
  return [=](ViSession s, double&) { return f(s, args...); };
}

struct Case {
  const char* what;
  Call call;
  std::uint32_t status;
  std::vector<std::string> texts;
  std::map<std::string, std::string> replies = {};  // query text to its reply (a line or a block)
  std::optional<double> value = std::nullopt;       // what a getter wrote
  const char* description = nullptr;                // the stored description, when it matters
};

class ExactTextsTest : public RecordedSessionTest {
protected:
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      server.SetScript([&c](const std::string& t) -> std::optional<HislipReply> {
        const auto it = c.replies.find(t);
        if (it == c.replies.end()) return std::nullopt;
        // A reply line gets its line end; a block brings its own.
        return HislipReply::Text(it->second.ends_with('\n') ? it->second : it->second + "\n");
      });
      server.ClearRecord();
      double got = kUntouched;
      EXPECT_EQ(StatusCode(c.call(vi, got)), c.status) << c.what;
      if (c.description) EXPECT_EQ(description(), c.description) << c.what;
      if (c.value) EXPECT_EQ(got, *c.value) << c.what;
      ViChar text[256];
      ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", text);  // the texts before it have all arrived
      auto texts = server.Texts();
      texts.pop_back();
      EXPECT_EQ(texts, c.texts) << c.what;
      for (const std::string& text : texts) EXPECT_TRUE(IsKnownProgramMessage(text)) << c.what;
    }
  }
};

}  // namespace orbel::test
