/*
 * Turns one line of text into an EmuCommand without touching a module. ParseEmuCommand splits the
 * line into words, picks the command by the first word and the number of words, and leaves plug
 * and cable to parsers of their own. Those read options by position, with an index that moves past
 * each word taken, and a word left over at the end refuses the line. The words are views into the
 * caller's line, so the text a command keeps is copied into strings.
 */
#include "platform/usb/emulator/emu_command.h"

#include "platform/usb/emulator/cal_module.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace orbel::platform::usb::emu {
namespace {

// There is no quoting: a file name with a space becomes two words, and the line is then refused
// for the extra one.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The whole text must be used up and fit T: "12x" fails, and so does "70000" for a 16-bit value.
// from_chars knows no 0x prefix, so it is cut off here first.
template <typename T>
bool Number(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return false;
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Real(std::string_view text, double& value) {
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan"; a NaN would slip through the caller's range
  // comparisons.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
}

// "key=value" with that key: the value.
std::optional<std::string_view> Keyed(std::string_view word, std::string_view key) {
  // The size is tested first so that word[key.size()] exists. An empty value still matches:
  // "image=" gives an empty view, not nullopt.
  if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=') return std::nullopt;
  return word.substr(key.size() + 1);
}

bool IsSerialText(std::string_view s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::optional<EmuCommand> ParsePlug(const std::vector<std::string_view>& w) {
  EmuCommand c;
  c.kind = EmuCommand::Kind::Plug;
  // Relies on ParseEmuCommand having refused lines of fewer than two words.
  c.id = std::string(w[1]);
  if (w.size() < 4) return std::nullopt;
  const auto type = Keyed(w[2], "type");
  const auto serial = Keyed(w[3], "serial");
  if (!type || !Number(*type, c.type) || c.type < 0 || c.type > 19 || !serial || !IsSerialText(*serial))
    return std::nullopt;
  c.serial = std::string(*serial);
  // The optional words must keep the order product, release, image. With release first, a later
  // product= is left unread and the line is refused.
  std::size_t at = 4;
  if (at < w.size() && Keyed(w[at], "product")) {
    if (!Number(*Keyed(w[at], "product"), c.product, 16)) return std::nullopt;
    ++at;
  }
  if (at < w.size() && Keyed(w[at], "release")) {
    if (!Number(*Keyed(w[at], "release"), c.release, 16)) return std::nullopt;
    ++at;
  }
  if (at < w.size() && Keyed(w[at], "image")) c.image = std::string(*Keyed(w[at++], "image"));
  if (at != w.size()) return std::nullopt;
  return c;
}

// "none", or A=..D= in this order (each 1 or 2, no analyzer port twice), then resource=; or
// inline=<1|2> resource=<PXI resource>.
std::optional<EmuCommand> ParseCable(const std::vector<std::string_view>& w) {
  EmuCommand c;
  c.kind = EmuCommand::Kind::Cable;
  c.id = std::string(w[1]);
  if (w.size() == 3 && w[2] == "none") return c;
  std::size_t at = 2;
  bool any = false;
  // The caller passes at least three words, so w[2] exists. This form must name a resource, while
  // the A to D form may go without.
  if (const auto port = Keyed(w[at], "inline")) {
    if (!Number(*port, c.inLinePort) || (c.inLinePort != 1 && c.inLinePort != 2)) return std::nullopt;
    ++at;
    if (at < w.size() && Keyed(w[at], "resource")) c.resource = std::string(*Keyed(w[at++], "resource"));
    if (at != w.size() || c.resource.empty()) return std::nullopt;
    return c;
  }
  static constexpr std::string_view kPorts[] = {"A", "B", "C", "D"};
  // A missing port moves m on but not at: "B=1 D=2" gives 0, 1, 0, 2, while "D=2 B=1" leaves the
  // second word unread and fails below.
  for (std::size_t m = 0; m < 4 && at < w.size(); ++m) {
    const auto port = Keyed(w[at], kPorts[m]);
    if (!port) continue;
    int analyzer = 0;
    if (!Number(*port, analyzer) || (analyzer != 1 && analyzer != 2)) return std::nullopt;
    for (int other : c.cabling)
      if (other == analyzer) return std::nullopt;  // an analyzer port takes one cable
    c.cabling[m] = analyzer;
    any = true;
    ++at;
  }
  if (at < w.size() && Keyed(w[at], "resource")) c.resource = std::string(*Keyed(w[at++], "resource"));
  if (!any || at != w.size()) return std::nullopt;
  return c;
}

}  // namespace

std::optional<EmuCommand> ParseEmuCommand(std::string_view line) {
  const auto w = Words(line);
  // A default EmuCommand already has the kind LogClear.
  if (w.size() == 2 && w[0] == "log" && w[1] == "clear") return EmuCommand{};
  if (w.size() < 2) return std::nullopt;
  if (w[0] == "plug") return ParsePlug(w);
  EmuCommand c;
  c.id = std::string(w[1]);
  if (w[0] == "unplug" && w.size() == 2) {
    c.kind = EmuCommand::Kind::Unplug;
    return c;
  }
  if (w[0] == "temperature" && w.size() == 3) {
    c.kind = EmuCommand::Kind::Temperature;
    // The module sends degrees times 256 in two bytes; 128 would become 32768, past the signed
    // 16-bit range.
    if (!Real(w[2], c.temperature) || c.temperature <= -128 || c.temperature >= 128) return std::nullopt;
    return c;
  }
  if (w[0] == "standards" && w.size() == 3 && Keyed(w[2], "file")) {
    c.kind = EmuCommand::Kind::Standards;
    c.file = std::string(*Keyed(w[2], "file"));
    return c;
  }
  if (w[0] == "cable" && w.size() >= 3) return ParseCable(w);
  if (w[0] == "busy" && w.size() == 3) {
    c.kind = EmuCommand::Kind::Busy;
    if (!Number(w[2], c.count) || c.count < 0) return std::nullopt;
    return c;
  }
  if (w[0] == "fault" && w.size() >= 3 && w.size() <= 5) {
    c.kind = EmuCommand::Kind::Fault;
    c.fault = std::string(w[2]);
    if (!CalModule::isFaultName(c.fault)) return std::nullopt;
    // Without a count word the fault has no end, as with "on": "fault m1 refuse after=5" lets 5
    // requests pass, then refuses each one. A typed negative count is turned down.
    c.count = -1;
    std::size_t at = 3;
    if (at < w.size() && !Keyed(w[at], "after")) {
      if (w[at] == "off") c.count = 0;
      else if (w[at] != "on" && (!Number(w[at], c.count) || c.count < 0)) return std::nullopt;
      ++at;
    }
    if (at < w.size()) {
      const auto after = Keyed(w[at++], "after");
      if (!after || !Number(*after, c.after) || c.after < 0) return std::nullopt;
    }
    if (at != w.size()) return std::nullopt;
    return c;
  }
  return std::nullopt;
}

}  // namespace orbel::platform::usb::emu
