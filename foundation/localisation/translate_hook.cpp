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
    fn = t.fn;
  }
  return fn ? fn(text) : text;
}

}  // namespace orbel
