#pragma once
// A program run as a child of the test, without a shell, that the test talks to line by line:
// lines go to its standard input, its answers come from its standard output (its standard
// error goes to /dev/null).
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

class PipedChild {
public:
  // Starts argv (argv[0] a path) with this process's environment; Running() tells whether it
  // started.
  explicit PipedChild(const std::vector<std::string>& argv);
  ~PipedChild();
  PipedChild(const PipedChild&) = delete;
  PipedChild& operator=(const PipedChild&) = delete;

  bool Running() const { return pid_ > 0; }
  // Sends one line and reads the one line it answers (without its LF); nothing when the child
  // closed its output.
  std::optional<std::string> Ask(const std::string& line);
  // Ends its input and waits for it: its exit code, or -1.
  int Finish();

private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;   // its standard input
  FILE* out_ = nullptr;  // its standard output
};

}  // namespace orbel::test
