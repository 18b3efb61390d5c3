#pragma once
// A driver session on a recording HiSLIP server, made in process the way an open leaves it.
// Whatever the server received the analyzer's parser takes whole.
#include "ividriver/session/options.h"
#include "ividriver/session/session.h"
#include "ividriver/zelna.h"
#include "platform/ivi/ivi_sessions.h"
#include "known_commands.h"
#include "support/platform/recording_hislip_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace orbel::test {

class RecordedSessionTest : public testing::Test {
protected:
  void SetUp() override { vi = makeSession(); }
  void TearDown() override {
    if (vi) platform::ivi::DisposeSession(vi);
    for (const std::string& text : server.Texts()) EXPECT_TRUE(IsKnownProgramMessage(text));
  }
  ViSession makeSession(const std::string& options = "") {
    ViSession s = 0;
    platform::ivi::NewSession(&s);
    auto record = std::make_shared<zelna::SessionData>();
    record->optionString = options;
    record->options = zelna::ReadSessionOptions(options);
    EXPECT_EQ(platform::visa::VisaSession::Open(server.Resource(), record->link), 0);
    platform::ivi::SetDataPtr(s, record);
    return s;
  }
  // A fresh session in place of the fixture's (time-out 200 ms) on a server that answers every
  // text holding part with reply.
  void RenewSessionAnswering(const std::string& part, const HislipReply& reply) {
    if (vi) platform::ivi::DisposeSession(vi);
    vi = makeSession();
    record()->link->SetAttribute(platform::visa::VI_ATTR_TMO_VALUE, 200);
    server.SetScript([part, reply](const std::string& t) -> std::optional<HislipReply> {
      if (t.find(part) != std::string::npos) return reply;
      return std::nullopt;
    });
  }
  // The record of the session.
  std::shared_ptr<zelna::SessionData> record() {
    std::shared_ptr<void> data;
    platform::ivi::GetDataPtr(vi, data);
    return std::static_pointer_cast<zelna::SessionData>(data);
  }
  // The session's stored description.
  std::string description() {
    ViStatus code = 0;
    ViChar text[1024] = {};
    ZelNA_GetError(vi, &code, sizeof text, text);
    return text;
  }
  RecordingHislipServer server;
  ViSession vi = 0;
};

}  // namespace orbel::test
