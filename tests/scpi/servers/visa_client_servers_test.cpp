// The driver library's VISA client against the analyzer's two servers, on a thread of its own
// while this one runs the servers' loop: the same calls on a HiSLIP and a SOCKET resource.
#include "platform/visa/visa_session.h"
#include "platform/visa/visa_status.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/socket_server.h"
#include "support/scpi/server_fixture.h"
#include "scpi/test_commands.h"

#include <memory>
#include <string>

namespace orbel::test {
namespace {

namespace visa = platform::visa;

class VisaClientServersTest : public ServerFixture {
protected:
  VisaClientServersTest() {
    TestCommands() = {};
    hislip.SetPort(hislipPort);
    hislip.Start();
    socket.SetPort(socketPort);
    socket.SetEnabled(true);
  }
  std::uint16_t hislipPort = FreeLoopbackPort();
  std::uint16_t socketPort = FreeLoopbackPort();
  THislipSvr hislip{loop, {}, TestHandlers()};
  TSocketSvr socket{loop, TestHandlers()};
};

TEST_F(VisaClientServersTest, TheSameCallsOnBothResources) {
  for (const std::string& resource : {"TCPIP0::127.0.0.1::hislip0," + std::to_string(hislipPort) + "::INSTR",
                                      "TCPIP0::127.0.0.1::" + std::to_string(socketPort) + "::SOCKET"}) {
    SCOPED_TRACE(resource);
    std::string identification, raw;
    int ese = 0;
    visa::ViStatus read = -1;
    RunBesideLoop([&] {
      std::unique_ptr<visa::VisaSession> s;
      ASSERT_EQ(visa::VisaSession::Open(resource, s), 0);
      char text[256] = {};
      EXPECT_EQ(s->Queryf("*IDN?\n", "%255[^\n]", text), 0);
      identification = text;
      EXPECT_EQ(s->Printf("*ESE 4\n"), 0);
      EXPECT_EQ(s->Queryf("*ESE?\n", "%d", &ese), 0);
      // A raw read after a formatted one gets the next reply whole.
      EXPECT_EQ(s->Write("*ESE?\n", 6, nullptr), 0);
      char bytes[64];
      visa::ViUInt32 got = 0;
      read = s->Read(bytes, sizeof bytes, &got);
      raw.assign(bytes, got);
      EXPECT_EQ(s->Clear(), 0);
      s->Close();
    });
    EXPECT_EQ(identification, "ORBEL");
    EXPECT_EQ(ese, 4);
    EXPECT_EQ(raw, "4\n");
    EXPECT_TRUE(read == 0 || read == visa::VI_SUCCESS_TERM_CHAR) << read;
  }
}

}  // namespace
}  // namespace orbel::test
