/*
 * Joins two pipes to a spawned child and wraps the parent's ends as stdio streams, over which Ask
 * trades one line for one line. Finish closes the streams and collects the exit code; the
 * destructor calls it too, so no child is left unwaited.
 */
#include "support/piped_child.h"

#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbel::test {

PipedChild::PipedChild(const std::vector<std::string>& argv) {
  int toChild[2], fromChild[2];
  if (argv.empty() || ::pipe2(toChild, O_CLOEXEC) != 0) return;
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies at 0 and 1 survive the exec, while the close-on-exec originals vanish. The child
  // thus holds no write end of its own input and sees its end once Finish closes in_.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = SpawnChild(argv, actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = ::fdopen(toChild[1], "w");
  out_ = ::fdopen(fromChild[0], "r");
  pid_ = pid;
}

PipedChild::~PipedChild() { Finish(); }

std::optional<std::string> PipedChild::Ask(const std::string& line) {
  if (!in_ || !out_) return std::nullopt;
  std::fputs((line + "\n").c_str(), in_);
  std::fflush(in_);
  // The whole line, however long: a part left behind would be taken for the next answer.
  std::string text;
  for (int c = std::fgetc(out_); c != '\n'; c = std::fgetc(out_)) {
    // Output that ends without a LF still counts as an answer if it has text.
    if (c == EOF) return text.empty() ? std::nullopt : std::optional<std::string>(text);
    text += static_cast<char>(c);
  }
  return text;
}

int PipedChild::Finish() {
  if (in_) std::fclose(in_);
  in_ = nullptr;
  if (out_) std::fclose(out_);
  out_ = nullptr;
  // A repeated call stops here with -1, since pid_ is cleared after the first wait.
  if (pid_ <= 0) return -1;
  int status = 0;
  const pid_t ended = ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orbel::test
