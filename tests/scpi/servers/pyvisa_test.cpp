// pyvisa-py (Debian's python3) against both servers while the loop runs; skipped when the
// packages are missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/ipc/process.h"
#include "platform/poll_event_loop.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/socket_server.h"
#include "support/scpi/server_fixture.h"
#include "support/oracle.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

bool PythonRuns(const std::string& code) {
  auto p = platform::ChildProcess::spawn("/usr/bin/python3", {"python3", "-c", code}, false);
  return p && p->wait() == 0;
}
bool PyvisaInstalled() { return PythonRuns("import pyvisa, pyvisa_py"); }
// pyvisa-py speaks HiSLIP from its version 0.6 on (Debian 12 ships 0.5.1).
bool PyvisaSpeaksHislip() { return PythonRuns("import pyvisa_py.protocols.hislip"); }

TEST(PyvisaTest, SocketAndHislipResourcesAnswer) {
  ORBEL_REQUIRE_ORACLE(PyvisaInstalled(), "python3-pyvisa or python3-pyvisa-py is not installed");
  platform::PollEventLoop loop;
  platform::installMainLoop(&loop);
  const std::uint16_t rawPort = FreeLoopbackPort(), hislipPort = FreeLoopbackPort();
  {
    TSocketSvr raw(loop);
    raw.SetPort(rawPort);
    raw.SetEnabled(true);
    THislipSvr hislip(loop, {});
    hislip.SetPort(hislipPort);
    hislip.Start();
    TempDir dir;
    const std::string out = (dir / "answers").string();
    const std::string script =
        "import sys, pyvisa\n"
        "rm = pyvisa.ResourceManager('@py')\n"
        "s = rm.open_resource('TCPIP::127.0.0.1::" + std::to_string(rawPort) + "::SOCKET', read_termination='\\n', write_termination='\\n', timeout=5000)\n"
        "a = s.query('*ESE 5;*ESE?').strip()\n"
        "b = '-'\n"
        "if len(sys.argv) > 2:\n"
        "    h = rm.open_resource('TCPIP::127.0.0.1::hislip0," + std::to_string(hislipPort) + "::INSTR', timeout=5000)\n"
        "    b = h.query('*ESE 6;*ESE?').strip()\n"
        "open(sys.argv[1], 'w').write(a + ' ' + b)\n";
    const bool viaHislip = PyvisaSpeaksHislip();
    std::vector<std::string> args = {"python3", "-c", script, out};
    if (viaHislip) args.push_back("hislip");
    auto child = platform::ChildProcess::spawn("/usr/bin/python3", args, false);
    ASSERT_TRUE(child);
    const auto deadline = loop.now() + std::chrono::seconds(60);
    while (child->running() && loop.now() < deadline) loop.processEvents(std::chrono::milliseconds(10));
    if (child->running()) child->terminate();
    EXPECT_EQ(readFile(out), viaHislip ? "5 6" : "5 -");
  }
  platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace orbel::test
