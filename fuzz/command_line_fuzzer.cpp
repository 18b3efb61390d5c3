// The program's command line of any bytes: the options it sets stay within their ranges, the
// resource name is one plain word, and reading the same text again gives the same options.
#include <string>
#include <string_view>

#include "app/startup/command_line.h"
#include "fuzz_support.h"

ORBEL_FUZZ_TARGET(command_line, data, size) {
  using namespace orbel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CommandLine line = ReadCommandLine(text);
  const StartupOptions& o = line.options;
  fuzz::Check(!o.socketPortGiven || (o.socketPort >= 1025 && o.socketPort <= 65534), "socket port in range");
  fuzz::Check(!o.hislipPortGiven || (o.hislipPort >= 1025 && o.hislipPort <= 65534), "HiSLIP port in range");
  fuzz::Check(o.socketPortGiven || o.socketPort == 0, "no socket port without the option");
  const std::string& name = o.resourceName;
  fuzz::Check(name.find_first_of(" \t") == std::string::npos, "the name is one word");
  fuzz::Check(name.empty() || (name.front() != '/' && name.front() != '-'), "the name is no option");
  fuzz::Check(text.find(name) != std::string_view::npos, "the name comes from the text");
  const CommandLine again = ReadCommandLine(text);
  fuzz::Check(again.options == o && again.usageWanted == line.usageWanted, "reading is repeatable");
}
