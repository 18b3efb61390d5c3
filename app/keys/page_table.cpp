#include "app/keys/page_table.h"

#include <algorithm>

namespace orbel {
namespace {

template <class Entry, std::size_t N>
auto FindInNameIndex(const std::array<Entry, N>& index, std::string_view name) -> std::optional<decltype(Entry::id)> {
  const auto it = std::lower_bound(index.begin(), index.end(), name,
                                   [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
  if (it == index.end() || std::string_view(it->name) != name) return std::nullopt;
  return it->id;
}

}  // namespace

const PageRow& PageRowOf(PageId id) { return kPageRows.at(static_cast<std::size_t>(id)); }
const KeyRow& KeyRowOf(KeyId id) { return kKeyRows.at(static_cast<std::size_t>(id)); }
const KeyActionRow& KeyActionRowOf(KeyAction action) { return kKeyActionRows.at(static_cast<std::size_t>(action)); }

std::span<const KeyRow> PageKeys(PageId id) {
  const PageRow& page = PageRowOf(id);
  return std::span<const KeyRow>(kKeyRows).subspan(page.firstKey, page.keyCount);
}

KeyId KeyIdOf(const KeyRow& row) { return static_cast<KeyId>(&row - kKeyRows.data()); }

std::optional<PageId> FindPage(std::string_view name) { return FindInNameIndex(kPageNameIndex, name); }
std::optional<KeyId> FindKey(std::string_view name) { return FindInNameIndex(kKeyNameIndex, name); }

std::optional<KeyAction> FindKeyAction(std::string_view name) {
  // Few lookups by action name (tests, diagnostics): a scan is enough.
  for (std::size_t i = 0; i < kKeyActionRows.size(); ++i)
    if (name == kKeyActionRows[i].name) return static_cast<KeyAction>(i);
  return std::nullopt;
}

const char* PageName(PageId id) { return PageRowOf(id).name; }
const char* KeyName(KeyId id) { return KeyRowOf(id).name; }
const char* KeyActionName(KeyAction action) { return KeyActionRowOf(action).name; }
const char* KeyFeatureName(KeyFeature feature) { return kKeyFeatureNames.at(static_cast<std::size_t>(feature)); }

}  // namespace orbel
