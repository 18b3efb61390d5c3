/*
 * Runs a Python script on a list of doubles and returns the doubles it produces. Script, input and
 * output pass through files in a temporary folder, whose paths the script gets as its first and
 * second argument. The numbers travel as raw doubles in the machine's byte order, without a
 * header. A failed run gives no value rather than an empty list, and HaveNumpy tells beforehand
 * whether the needed modules can be imported.
 */
#include "numpy_runner.h"

#include "support/temp_dir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orbel::test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

int RunScript(const std::filesystem::path& dir, const std::string& script) {
  if (!std::filesystem::exists(kPython)) return -1;
  // The unnamed stream closes at the end of the statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(dir / "script.py") << script;
  // The temporary folder's name holds no quote, so plain single quotes are enough.
  const std::string d = dir.string();
  const std::string command = std::string(kPython) + " '" + d + "/script.py' '" + d + "/in.bin' '" +
                              d + "/out.bin' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A shell that could not be started or was ended by a signal has no exit code and gives -1,
  // which callers treat like any nonzero code.
  return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool HaveNumpy() {
  // Python is started once per process and the answer kept.
  static const bool have = [] {
    TempDir dir("orbel-numpy");
    return RunScript(dir.path(), "import numpy, scipy.special\n") == 0;
  }();
  return have;
}

std::optional<std::vector<double>> RunNumpy(const std::string& script,
                                            const std::vector<double>& input) {
  TempDir dir("orbel-numpy");
  {
    std::ofstream in(dir / "in.bin", std::ios::binary);
    in.write(reinterpret_cast<const char*>(input.data()),
             static_cast<std::streamsize>(input.size() * sizeof(double)));
  }
  if (RunScript(dir.path(), script) != 0) return std::nullopt;
  std::ifstream out(dir / "out.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  // The division rounds down, so leftover bytes that do not fill a double are dropped.
  std::vector<double> result(bytes.size() / sizeof(double));
  std::memcpy(result.data(), bytes.data(), result.size() * sizeof(double));
  return result;
}

}  // namespace orbel::test
