/*
 * Each call writes the prelude and the script to a file in a temporary directory, runs it through
 * a shell pipe and parses the captured standard output. A missing interpreter, a failed pipe, a
 * non-zero exit and a word that is no number all end as nullopt, so a caller cannot tell them
 * apart.
 */
#include "python_ref.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace orbel::test {

namespace {
// Output is diverted while skrf loads, so text printed by the import cannot get among the numbers.
const char* kPrelude =
    "import warnings\nwarnings.filterwarnings('ignore')\n"
    "import numpy as np\n"
    "for _n, _t in (('complex', complex), ('float', float), ('int', int), ('bool', bool), ('object', object)):\n"
    "    if not hasattr(np, _n): setattr(np, _n, _t)\n"
    "import logging\nlogging.disable(logging.CRITICAL)\n"
    "import sys, io\n_e, _o = sys.stderr, sys.stdout\nsys.stderr = sys.stdout = io.StringIO()\n"
    "import skrf as rf\nsys.stderr, sys.stdout = _e, _o\n";

std::optional<std::string> Run(const std::string& script) {
  if (!std::filesystem::exists("/usr/bin/python3")) return std::nullopt;
  TempDir dir("orbel-py");
  const auto path = dir / "ref.py";
  writeFile(path, std::string(kPrelude) + script);
  const std::string cmd = "/usr/bin/python3 '" + path.string() + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (pclose(p) != 0) return std::nullopt;
  return out;
}
}  // namespace

bool HaveScikitRf() {
  // The probe starts a Python process, so its answer is kept for the rest of the run.
  static const bool have = [] {
    auto out = Run("print(1)\n");
    return out && out->find('1') != std::string::npos;
  }();
  return have;
}

std::optional<std::vector<double>> RunPythonNumbers(const std::string& script) {
  auto out = Run(script);
  if (!out) return std::nullopt;
  std::istringstream in(*out);
  std::vector<double> v;
  std::string word;
  while (in >> word) {
    double x = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
    if (ec != std::errc()) return std::nullopt;
    v.push_back(x);
  }
  return v;
}

}  // namespace orbel::test
