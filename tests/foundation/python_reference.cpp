/*
 * Runs Python scripts through the shell and reports how they exited. PythonHasModule builds on
 * RunPythonScript: it runs a small import script, takes status 0 as present and remembers the
 * answer per module for the life of the process.
 */
#include "foundation/python_reference.h"

#include "support/temp_dir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <map>

namespace orbel::test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Single-quotes a shell word; a quote inside closes, escapes and reopens it: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& s) {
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
  // The wait status is unpacked: exit code 3 arrives as 768.
  return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

bool PythonHasModule(const std::string& module) {
  static std::map<std::string, bool> known;
  auto it = known.find(module);
  if (it != known.end()) return it->second;
  // scikit-rf 0.15 still uses numpy's removed aliases.
  const std::string script =
      "import numpy\n"
      "for n, t in (('complex', complex), ('float', float), ('int', int), ('bool', bool),"
      " ('object', object), ('str', str)):\n"
      "    if not hasattr(numpy, n): setattr(numpy, n, t)\n"
      "import " + module + "\n";
  const bool ok = RunPythonScript(script, {}) == 0;
  // Failures are remembered too, so a missing module costs one Python start.
  known[module] = ok;
  return ok;
}

}  // namespace orbel::test
