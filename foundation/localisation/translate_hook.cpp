/*
 * Keeps one replaceable translation function behind a mutex and applies it to texts; while none is
 * set, a text comes back unchanged.
 */
#include "foundation/localisation/translate_hook.h"

#include <mutex>
#include <utility>

namespace orbel {
namespace {

struct Translator {
  std::mutex mutex;
  std::function<std::string(const std::string&)> fn;
};

Translator& translator() {
  static Translator t;
  return t;
}

}  // namespace

void SetTextTranslator(std::function<std::string(const std::string&)> fn) {
  Translator& t = translator();
  std::lock_guard lock(t.mutex);
  t.fn = std::move(fn);
}

std::string TranslateText(const std::string& text) {
  std::function<std::string(const std::string&)> fn;
  {
    Translator& t = translator();
    std::lock_guard lock(t.mutex);
    // Copied under the lock but called outside it, so a translator may itself use these functions
    // without a deadlock.
    fn = t.fn;
  }
  return fn ? fn(text) : text;
}

std::string TranslateWithName(const std::string& text, const std::string& name) {
  // Translated before the name goes in, so the lookup key still contains "%s"; only the first "%s"
  // is replaced.
  std::string s = TranslateText(text);
  if (const auto at = s.find("%s"); at != std::string::npos) s.replace(at, 2, name);
  return s;
}

}  // namespace orbel
