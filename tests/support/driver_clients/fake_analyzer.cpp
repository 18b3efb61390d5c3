// The stand-in analyzer program of the driver library's tests (fake_analyzer.h).
#include "support/driver_clients/fake_analyzer.h"

#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/ipc/named_mutex.h"
#include "platform/unique_fd.h"
#include "support/platform/recording_hislip_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orbel;

// Without the environment variable nothing is recorded. O_APPEND puts each start's line after
// those of earlier starts, and a line goes out in one write.
void appendRecord(const std::string& line) {
  const char* path = std::getenv(test::kFakeAnalyzerRecordEnv);
  if (!path) return;
  const platform::UniqueFd fd = platform::openFd(path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd) {
    [[maybe_unused]] const ssize_t n = ::write(fd.get(), line.data(), line.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM is taken through a descriptor: blocked before the server's thread starts.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &term, nullptr);
  // Becomes readable once a SIGTERM is pending, so the poll below can wait for the signal and the
  // pipe together.
  const platform::UniqueFd signals(::signalfd(-1, &term, SFD_CLOEXEC));

  std::string line = "words";
  for (int i = 0; i < argc; ++i) line += std::string("\t") + argv[i];
  // Recorded before the words are checked, so a start with too few of them still leaves its line.
  appendRecord(line + "\n");
  if (argc < 3) return 2;
  const std::string name = argv[1];
  const bool simulate = std::string(argv[2]) == "/simulate:on";
  const char* behaviourText = std::getenv(test::kFakeAnalyzerBehaviourEnv);
  const std::string behaviour = behaviourText ? behaviourText : "register";

  platform::UniqueFd wake, wakeSend;
  platform::makePipe(wake, wakeSend, true);
  test::RecordingHislipServer server([&](const std::string& text) -> std::optional<test::HislipReply> {
    if (behaviour == "bad-identity" && text == "*IDN?\n") return test::HislipReply::Text("\n");
    if (behaviour == "drop-identity" && text == "*IDN?\n") return test::HislipReply{std::nullopt, {}, true};
    return std::nullopt;
  });
  // The callback only writes a byte to the pipe; the shutdown itself runs in main, which the byte
  // wakes from its poll.
  server.SetOnText([&](const std::string& text) {
    if (text == ":SYST:TERM\n") {
      [[maybe_unused]] const ssize_t n = ::write(wakeSend.get(), "t", 1);
    }
  });

  // Declared outside the branch so that the lock is held until the reset below; with "never" it
  // stays empty.
  std::optional<platform::NamedMutex> running;
  platform::AnalyzerInstanceTable table(platform::SystemInstanceTableHooks());
  if (behaviour != "never") {
    // The running lock is taken before the table entry is made, and a failure of either ends the
    // program with its own exit code.
    running = platform::NamedMutex::tryCreate(platform::RunningLockName(name, simulate));
    if (!running || !table.RegisterAnalyzerInstance(name, server.Resource(), simulate))
      return test::kFakeCouldNotRegister;
  }
  pollfd polls[2] = {{signals.get(), POLLIN, 0}, {wake.get(), POLLIN, 0}};
  // The poll has no timeout, so it returns below zero only on an error such as an interrupting
  // signal, and is then repeated.
  while (::poll(polls, 2, -1) < 0) {
  }
  // When both descriptors are ready, the command wins over SIGTERM.
  const bool terminated = polls[1].revents != 0;
  // Leaving reverses the order of entering: first the table entry goes, then the lock.
  table.UnregisterAnalyzerInstance(name);
  running.reset();
  if (!terminated) return test::kFakeEndedBySigterm;
  return server.WaitForNoOpenConnection(std::chrono::seconds(20)) ? test::kFakeEndedByTerm
                                                                    : test::kFakeEndedByTermLinkOpen;
}
