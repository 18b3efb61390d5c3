#pragma once
// The soft-key page table: every page and every key of the soft-key panel as rows, generated
// at build time from app/keys/pages.txt (tools/page_table_generator.cpp). The rows keep the
// untranslated texts; the pages translate them when they are built. Code names pages and keys
// by their ids; the name lookups serve the hooks that still find them by name.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/keys/page_ids.h"

namespace orbel {

enum class KeyKind : std::uint8_t { Click, Value, Text };
enum class KeyBreak : std::uint8_t { None, Top, Bottom, Both };

// The settings a key row carries as flags.
inline constexpr unsigned kKeyRadio = 1;
inline constexpr unsigned kKeyChecked = 2;
inline constexpr unsigned kKeyDisabled = 4;
inline constexpr unsigned kKeyNoExport = 8;
inline constexpr unsigned kKeyNoSuffixes = 16;  // value keys: plain numbers, no SI prefixes
inline constexpr unsigned kKeyBigValue = 32;
inline constexpr unsigned kKeyDelayedIncrement = 64;

// The actions of a page's events and its title key (None where the page has none).
struct PageEvents {
  KeyAction show, hide, enter, click, titleClick, titleEnter;
};

struct PageRow {
  const char* name;
  std::optional<PageId> parent;  // the title key's link
  const char* title;
  const char* subtitle;  // the title's default second line
  PageEvents events;
  std::uint16_t firstKey;  // index of the page's first key in kKeyRows
  std::uint16_t keyCount;
};

struct KeyRow {
  const char* name;
  PageId page;
  std::uint16_t position;  // counted from 0, top to bottom
  KeyKind kind;
  const char* caption;
  const char* subCaption;
  const char* shortSubCaption;
  int tag;
  std::optional<PageId> link;
  KeyBreak breakLines;
  unsigned flags;
  const char* glyph;  // the picture's resource name, or empty
  KeyAction action;     // click handler, value triple or text handler
  KeyAction mouseDown;  // value keys' mouse-down handler
  bool Has(unsigned flag) const { return (flags & flag) != 0; }
};

struct KeyActionRow {
  const char* name;
  KeyFeature feature;
};

struct PageNameEntry {
  const char* name;
  PageId id;
};
struct KeyNameEntry {
  const char* name;
  KeyId id;
};

// The generated rows (page_table_data.cpp). The name indexes are sorted by name.
extern const std::array<PageRow, kPageCount> kPageRows;
extern const std::array<KeyRow, kKeyCount> kKeyRows;
extern const std::array<KeyActionRow, kKeyActionCount> kKeyActionRows;
extern const std::array<const char*, kKeyFeatureCount> kKeyFeatureNames;
extern const std::array<PageNameEntry, kPageCount> kPageNameIndex;
extern const std::array<KeyNameEntry, kKeyCount> kKeyNameIndex;

const PageRow& PageRowOf(PageId id);
const KeyRow& KeyRowOf(KeyId id);
const KeyActionRow& KeyActionRowOf(KeyAction action);
// The keys of a page, top to bottom.
std::span<const KeyRow> PageKeys(PageId id);
// The id of a key row (its index in kKeyRows).
KeyId KeyIdOf(const KeyRow& row);

// By component name, through the sorted indexes; none for a name the table does not hold.
std::optional<PageId> FindPage(std::string_view name);
std::optional<KeyId> FindKey(std::string_view name);
std::optional<KeyAction> FindKeyAction(std::string_view name);

const char* PageName(PageId id);
const char* KeyName(KeyId id);
const char* KeyActionName(KeyAction action);
const char* KeyFeatureName(KeyFeature feature);

}  // namespace orbel
