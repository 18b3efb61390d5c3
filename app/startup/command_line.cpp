/*
 * Turns the program's command line into start-up options. The arguments are joined into one text,
 * split into words and matched against the option table, whose row decides which fields change.
 * ReadCommandLine does this without showing anything; ParseCommandLine wraps it, hands the options
 * back and calls the usage callback. Words apply from left to right, so of two contradicting
 * switches the later one wins.
 */
#include "app/startup/command_line.h"

#include "foundation/text/ascii_case.h"
#include "foundation/text/text_format.h"

#include <array>

namespace orbel {
namespace {

enum class OptionEffect {
  None,
  HideMainWindow,
  SocketServerOn,
  SocketServerOff,
  SocketPort,
  HislipServerOn,
  HislipServerOff,
  HislipPort,
  SerialNumber,
  SimulateOn,
  SimulateOff,
  Usage,
};

struct OptionRow {
  std::string_view text;
  OptionEffect effect;
};

// Tried in this order; the first whose text begins the word decides.
constexpr std::array<OptionRow, 13> kOptions{{
    {"/visible:on", OptionEffect::None},
    {"/visible:off", OptionEffect::HideMainWindow},
    {"-CONF=", OptionEffect::None},
    {"/socketserver:on", OptionEffect::SocketServerOn},
    {"/socketserver:off", OptionEffect::SocketServerOff},
    {"/socketport:", OptionEffect::SocketPort},
    {"/hislipserver:on", OptionEffect::HislipServerOn},
    {"/hislipserver:off", OptionEffect::HislipServerOff},
    {"/hislipport:", OptionEffect::HislipPort},
    {"/serialnumber:", OptionEffect::SerialNumber},
    {"/simulate:on", OptionEffect::SimulateOn},
    {"/simulate:off", OptionEffect::SimulateOff},
    {"/?", OptionEffect::Usage},
}};

// The words with which the automation system starts the program as its server; they set nothing.
constexpr std::array<std::string_view, 2> kAutomationWords{"/Automation", "-Embedding"};

// A word that begins so never becomes the resource name, even when no row matches it: "/foo" is
// simply dropped.
bool IsOptionWord(std::string_view word) { return !word.empty() && (word.front() == '/' || word.front() == '-'); }

void Apply(const OptionRow& row, std::string_view word, CommandLine& line) {
  StartupOptions& o = line.options;
  // The caller has already matched row.text at the start of the word, so substr cannot begin past
  // its end; "/socketport:5026" leaves "5026".
  const std::string_view rest = word.substr(row.text.size());
  switch (row.effect) {
    case OptionEffect::None: break;
    case OptionEffect::HideMainWindow: o.hideMainWindow = true; break;
    case OptionEffect::SocketServerOn: o.socketServerGiven = true, o.socketServerOn = true; break;
    case OptionEffect::SocketServerOff: o.socketServerGiven = true, o.socketServerOn = false; break;
    case OptionEffect::SocketPort:
      // A refused port sets neither field: after "/socketport:5026 /socketport:80" the port is
      // still 5026.
      if (ReadOptionPort(rest, o.socketPort)) o.socketPortGiven = true;
      break;
    case OptionEffect::HislipServerOn: o.hislipServerGiven = true, o.hislipServerOn = true; break;
    case OptionEffect::HislipServerOff: o.hislipServerGiven = true, o.hislipServerOn = false; break;
    case OptionEffect::HislipPort:
      if (ReadOptionPort(rest, o.hislipPort)) o.hislipPortGiven = true;
      break;
    // Unlike a port, any value counts as given: "/serialnumber:abc" gives the number 0.
    case OptionEffect::SerialNumber:
      o.serialNumberGiven = true;
      o.serialNumber = ReadOptionNumber(rest);
      break;
    case OptionEffect::SimulateOn: o.simulateGiven = true, o.simulate = true; break;
    case OptionEffect::SimulateOff: o.simulateGiven = true, o.simulate = false; break;
    case OptionEffect::Usage: line.usageWanted = true; break;
  }
}

}  // namespace

std::string CommandLineText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

std::int32_t ReadOptionNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  // Only one sign is consumed; in "+-5" the digit loop then stops at the minus and the result is
  // 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Unsigned arithmetic wraps by definition; the conversion to signed is modular in C++20.
  std::uint32_t value = 0;
  // Too many digits raise no error: 4294967297 wraps to 1, and 4294967295 comes back as -1.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + std::uint32_t(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

bool ReadOptionPort(std::string_view text, std::uint16_t& port) {
  // The range is tested after the cut to 16 bits: "70000" becomes 70000 - 65536 = 4464 and is
  // accepted, while "-1" becomes 65535 and is refused.
  const auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadOptionNumber(text)) & 0xFFFFu);
  if (low < 1025 || low > 65534) return false;
  port = low;
  return true;
}

CommandLine ReadCommandLine(std::string_view text, StartupOptions start) {
  CommandLine line{std::move(start), false};
  // A flag rather than a test for an empty name, since the given options may already carry a
  // resource name, which the first plain word must replace.
  bool resourceTaken = false;
  for (const std::string& word : SplitWords(text)) {
    if (word.empty()) continue;
    bool automation = false;
    for (std::string_view fixed : kAutomationWords) automation = automation || SameTextAscii(word, fixed);
    if (automation) continue;
    const OptionRow* row = nullptr;
    // The test of row keeps the first match although the loop runs on. Only the beginning counts,
    // so "/visible:offline" hides the window too.
    for (const OptionRow& r : kOptions)
      if (!row && StartsWithTextAscii(word, r.text)) row = &r;
    if (row) {
      Apply(*row, word, line);
    } else if (!IsOptionWord(word) && !resourceTaken) {
      line.options.resourceName = word;
      resourceTaken = true;
    }
  }
  return line;
}

bool ParseCommandLine(std::string_view text, StartupOptions& options, const std::function<void()>& showUsage) {
  CommandLine line = ReadCommandLine(text, std::move(options));
  // Put back before the usage callback runs, so that the callback can already see the new options.
  options = std::move(line.options);
  if (!line.usageWanted) return true;
  // Without a callback the result is still false.
  if (showUsage) showUsage();
  return false;
}

}  // namespace orbel
