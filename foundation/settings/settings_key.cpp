/*
 * Picks the key for the settings files afresh at each call, keeping no state between calls.
 * SettingsKey finds the path, reads a bounded amount of text and has ParseKeyText turn it into
 * bytes; every failure on the way ends in the built-in key, so the caller always gets a usable
 * one.
 */
#include "foundation/settings/settings_key.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace orbel {

namespace {

// The key with which the settings files of earlier installations were encrypted.
constexpr RC5Key kBuiltInSettingsKey = {0xBF, 0x1F, 0xD1, 0x22, 0xAD, 0x55, 0x8D, 0x07,
                                        0x32, 0xF4, 0x63, 0x87, 0xC0, 0xC3, 0xB6, 0x0B};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<RC5Key> ParseKeyText(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  // Blanks between digits count towards the length and so make the text unusable. Past this check
  // every index below stays inside the text.
  if (text.size() - start != 2 * RC5Key{}.size()) return std::nullopt;
  RC5Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int high = HexDigit(text[start + 2 * i]);
    const int low = HexDigit(text[start + 2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit of a pair is the high half: "7f" gives 7 * 16 + 15 = 127.
    key[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return key;
}

void ReportUnusable(const std::string& path, const char* reason) {
  std::fprintf(stderr, "orbel: settings key file \"%s\" %s; the built-in key is used\n", path.c_str(), reason);
}

}  // namespace

RC5Key SettingsKey() {
  const char* variable = std::getenv(kSettingsKeyFileVariable);
  // A variable set to an empty text counts as not set.
  const bool named = variable != nullptr && *variable != '\0';
  const std::string path = named ? variable : kSettingsKeyFileDefaultPath;
  std::error_code ec;
  // A missing default file is the normal case and passes silently; a missing file that the
  // variable names goes on to be reported.
  if (!named && !std::filesystem::exists(path, ec)) return kBuiltInSettingsKey;

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportUnusable(path, "cannot be read");
    return kBuiltInSettingsKey;
  }
  // A key file is a line of text; anything longer than this is not one.
  constexpr std::size_t kMaxKeyFileBytes = 256;
  // One byte more than allowed, so that a file of exactly 256 bytes can be told from a longer one.
  std::string text(kMaxKeyFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short file ends the read early and sets the stream's fail state, yet gcount still gives the
  // bytes that arrived.
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::optional<RC5Key> key = text.size() <= kMaxKeyFileBytes ? ParseKeyText(text) : std::nullopt;
  if (!key) {
    ReportUnusable(path, "does not hold 32 hexadecimal digits");
    return kBuiltInSettingsKey;
  }
  return *key;
}

}  // namespace orbel
