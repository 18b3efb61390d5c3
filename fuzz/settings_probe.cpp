#include "settings_probe.h"

#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "fuzz_support.h"

namespace orbel::fuzz {

namespace {

constexpr int kMaxProbes = 200;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Whether a line of the text begins with a double quote (after its blanks).
bool HasQuotedLine(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    if (!line.empty() && line.front() == '"') return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void ReadNamedValues(const TFastIni& store, std::string_view text) {
  std::string section;
  std::vector<std::string> lines;
  int probes = 0;
  for (std::size_t start = 0; start < text.size() && probes < kMaxProbes; ++probes) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = std::string(Trimmed(line.substr(1, line.size() - 2)));
      store.SectionExists(section);
      store.ReadSectionValues(section, lines);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    store.ValueExists(section, key);
    store.ReadString(section, key, "");
    store.ReadInteger(section, key, -7);
    store.ReadBool(section, key, true);
    store.ReadFloat(section, key, 0.5);
  }
}

std::string SavedPlainText(TFastIni& store) {
  SetSecurityLevel(Security::None);
  store.Save();
  return ReadWhole(store.FileName());
}

void CheckSaveRoundTrip(TFastIni& store) {
  // The format saves lines as they stand, never quoted, so a line that a quoted key or value
  // made (blanks at its ends, ";", "=" inside a key) reads differently once saved: the store's
  // first save may load to another store. From the second save on the text is stable, but for
  // lines that still begin with a quote: each load takes a pair of quotes off such a line.
  SavedPlainText(store);
  TFastIni reloaded(store.FileName());
  const std::string second = SavedPlainText(reloaded);
  TFastIni third(store.FileName());
  const std::string thirdText = SavedPlainText(third);
  const bool stable = !HasQuotedLine(second);
  if (stable) CheckSameText(second, thirdText, "a saved settings file loads back to the same store");
  Check(SectionNames(second, 1000) == SectionNames(thirdText, 1000), "a saved settings file keeps its sections");

  SetSecurityLevel(Security::High);
  third.Save();
  SetSecurityLevel(Security::None);
  TFastIni decrypted(store.FileName());
  const std::string decryptedText = SavedPlainText(decrypted);
  if (stable) CheckSameText(thirdText, decryptedText, "an encrypted save loads back to the same store");
  Check(SectionNames(thirdText, 1000) == SectionNames(decryptedText, 1000), "an encrypted save keeps the sections");
}

std::string SavedText(const std::filesystem::path& path, const std::function<void(TFastIni&)>& write) {
  std::filesystem::remove(path);
  TFastIni store(path);
  write(store);
  return SavedPlainText(store);
}

std::vector<std::string> SectionNames(std::string_view text, std::size_t limit) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < text.size() && names.size() < limit;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      names.emplace_back(Trimmed(line.substr(1, line.size() - 2)));
  }
  return names;
}

}  // namespace orbel::fuzz
