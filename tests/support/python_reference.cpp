/*
 * Each script is written to a temporary file and run by the system's Python through the shell.
 * RunPythonScript does every run; the other functions add a prelude or data files around it, take
 * a nonzero status as failure and read results from the files they named as arguments.
 */
#include "support/python_reference.h"

#include <sys/wait.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/temp_dir.h"

namespace orbel::test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

constexpr const char* kNumpyAliases =
    "import warnings\nwarnings.filterwarnings('ignore')\n"
    "import numpy\n"
    "for _n, _t in (('complex', complex), ('float', float), ('int', int), ('bool', bool),"
    " ('object', object), ('str', str)):\n"
    "    if not hasattr(numpy, _n): setattr(numpy, _n, _t)\n";

std::string Quoted(const std::string& s) {
  // A single quote inside the path closes the string, adds an escaped quote and opens it again:
  // it's becomes 'it'\''s'.
  std::string q = "'";
  for (char ch : s) q += (ch == '\'') ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

}  // namespace

int RunPythonScript(const std::string& script, const std::vector<std::filesystem::path>& args) {
  if (!std::filesystem::exists(kPython)) return -1;
  TempDir dir("orbel-python");
  const auto scriptPath = writeFile(dir / "script.py", script);
  std::string command = std::string(kPython) + " " + Quoted(scriptPath.string());
  for (const auto& a : args) command += " " + Quoted(a.string());
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: on Linux sys.exit(3) comes back as 768,
  // which WEXITSTATUS turns into 3. A failed start or an abnormal end gives -1.
  return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

bool PythonHasModule(const std::string& module) {
  static std::map<std::string, bool> known;
  auto it = known.find(module);
  if (it != known.end()) return it->second;
  // A failed import ends Python with a nonzero status; that answer is remembered as well.
  const bool ok = RunPythonScript(std::string(kNumpyAliases) + "import " + module + "\n", {}) == 0;
  known[module] = ok;
  return ok;
}

std::optional<std::vector<double>> RunPythonNumbers(const std::string& script) {
  TempDir dir("orbel-python-out");
  const auto out = dir / "numbers.txt";
  // What the imports print lands in a StringIO. The result file takes over just before the script
  // starts, so that it holds the script's output alone.
  const std::string prelude = std::string(kNumpyAliases) +
                              "import logging\nlogging.disable(logging.CRITICAL)\n"
                              "import sys, io\n_o = sys.stdout\nsys.stdout = io.StringIO()\n"
                              "import numpy as np\nimport skrf as rf\n"
                              "sys.stdout = open(sys.argv[1], 'w')\n";
  if (RunPythonScript(prelude + script + "\nsys.stdout.close()\n", {out}) != 0) return std::nullopt;
  std::istringstream in(readFile(out));
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    double x = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
    // The whole word must parse: 1.5 passes, but 1.5 with a comma behind it stops early and voids
    // the result.
    if (ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
    v.push_back(x);
  }
  return v;
}

std::optional<std::vector<double>> RunPythonOnDoubles(const std::string& script, const std::vector<double>& input) {
  TempDir dir("orbel-python-doubles");
  {
    // The inner scope closes this stream, so that the buffered doubles are written out before
    // Python opens the file.
    std::ofstream in(dir / "in.bin", std::ios::binary);
    in.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * sizeof(double)));
  }
  if (RunPythonScript(script, {dir / "in.bin", dir / "out.bin"}) != 0) return std::nullopt;
  const std::string bytes = readFile(dir / "out.bin");
  std::vector<double> result(bytes.size() / sizeof(double));
  std::memcpy(result.data(), bytes.data(), result.size() * sizeof(double));
  return result;
}

}  // namespace orbel::test
