/*
 * Turns a bitfile's text into a checked BitfileInfo by plain text search, without an XML parser.
 * ReadBitfile loads the file and hands it to ParseBitfile, and a failure at either stage gives the
 * same nullopt.
 */
#include "platform/fpga/emulator/bitfile.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace orbel::platform::fpga::emu {

namespace {

// The text of the first <tag>...</tag>, trimmed; nullopt when absent.
std::optional<std::string> element(const std::string& text, const std::string& tag) {
  auto open = text.find("<" + tag + ">");
  if (open == std::string::npos) return std::nullopt;
  // The 2 counts the angle brackets, so tags match only when written without attributes. An
  // element with nothing in it yields an empty value, not nullopt.
  auto begin = open + tag.size() + 2;
  auto end = text.find("</" + tag + ">", begin);
  if (end == std::string::npos) return std::nullopt;
  std::string value = text.substr(begin, end - begin);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(value.begin());
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  return value;
}

}  // namespace

std::optional<BitfileInfo> ParseBitfile(const std::string& text) {
  if (text.find("<Bitfile>") == std::string::npos) return std::nullopt;
  auto design = element(text, "Design");
  auto signature = element(text, "SignatureRegister");
  if (!design || !signature || signature->size() != 32) return std::nullopt;
  BitfileInfo info;
  info.design = *design;
  for (char c : *signature) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // EmulatedModule::open compares signatures as strings, so a single letter case lets two
    // spellings of one signature attach to the same design.
    info.signature += char(std::toupper(static_cast<unsigned char>(c)));
  }
  if (info.design == "main") {
    auto revision = element(text, "Revision");
    // Compared as text: "01" or a missing element is refused. A boot design keeps revision 0,
    // whatever its text says.
    if (revision == std::optional<std::string>("1")) info.revision = 1;
    else if (revision == std::optional<std::string>("2")) info.revision = 2;
    else return std::nullopt;
  } else if (info.design != "boot") {
    return std::nullopt;
  }
  return info;
}

std::optional<BitfileInfo> ReadBitfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseBitfile(text.str());
}

}  // namespace orbel::platform::fpga::emu
