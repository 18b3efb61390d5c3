#pragma once
// The poppler tools that read printed PDFs back (pdfinfo, pdftotext, pdfimages): whether one is
// installed, and what a command line prints. A suite skips its PDF checks without them.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orbel::test {

inline bool PrintToolPresent(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string PrintToolOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace orbel::test
