#pragma once
// The program's command line: its words, read into StartupOptions.
#include "app/startup/startup_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// The command-line text of argv (without the program name): the arguments joined by blanks,
// so that a quoted argument with blanks falls apart into words just as on the original system.
std::string CommandLineText(int argc, const char* const* argv);

// A number of an option: white space skipped, one optional sign, decimal digits up to the
// first other character (none: 0); the value wraps modulo 2^32 into a signed 32-bit integer.
std::int32_t ReadOptionNumber(std::string_view text);

// A port of an option: the low 16 bits of the number, accepted from 1025 to 65534.
bool ReadOptionPort(std::string_view text, std::uint16_t& port);

struct CommandLine {
  StartupOptions options;
  // "/?" was among the words: the usage is shown and the program ends.
  bool usageWanted = false;
};

// Splits the text into words at blanks and tabs and applies every option word to the options
// given (options are matched case-insensitively by their beginning, first row first); the first
// remaining plain word becomes the resource name, further ones are ignored. Unknown options
// and ports out of range are dropped without a message.
CommandLine ReadCommandLine(std::string_view text, StartupOptions start = {});

// Fills the options from the text. With "/?" it calls showUsage and returns false (the other
// options are applied all the same); true otherwise.
bool ParseCommandLine(std::string_view text, StartupOptions& options,
                      const std::function<void()>& showUsage);

}  // namespace orbel
