#include "ividriver/session/options.h"

namespace orbel::zelna {

namespace {
bool wordIs(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}
}  // namespace

bool GetBoolOption(std::string_view options, std::string_view name, bool fallback) {
  const std::string key = std::string(name) + "=";
  const std::size_t at = options.find(key);
  if (at == std::string_view::npos) return fallback;
  const std::string_view value = options.substr(at + key.size(), 4);
  if (wordIs(value, "true")) return true;
  if (wordIs(value, "fals")) return false;
  return fallback;
}

SessionOptions ReadSessionOptions(std::string_view options) {
  SessionOptions o;
  o.queryInstrStatus = GetBoolOption(options, "QueryInstrStatus", false);
  o.simulate = GetBoolOption(options, "Simulate", false);
  o.cache = GetBoolOption(options, "Cache", false);
  o.interchangeCheck = GetBoolOption(options, "InterchangeCheck", false);
  o.rangeCheck = GetBoolOption(options, "RangeCheck", false);
  o.recordCoercions = GetBoolOption(options, "RecordCoercions", false);
  o.visible = GetBoolOption(options, "Visible", false);
  o.waitReady = GetBoolOption(options, "WaitReady", true);
  o.tcpNoDelay = GetBoolOption(options, "TCPNoDelay", true);
  return o;
}

}  // namespace orbel::zelna
