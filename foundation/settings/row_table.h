#pragma once
// Row tables declared once, beside SettingsTable (foundation/settings/settings_table.h). A table
// lists, per column of its rows, the row key, the member it binds, its default where it has one
// and the owner's setter through which a load stores it, in the order the keys go into a file.
// Row i's keys are "<key>[i]"; a whole table writes its row count under the count key first (or
// each row is a section of its own, under the plain keys). The table then drives
//   saving: a column with a default is left out where the row holds it (erased, as
//     foundation/settings/write_ini.h writes), a column without one is always written;
//   loading: column by column, each key read and handed to the owner's setter (so a stored row
//     is rounded, clamped and ordered as when entered, and each change fires as an edit does);
//     a missing or unreadable key reads as the column's default, or, for a column without one,
//     as the value the row holds at that moment, after the columns before it;
//   the scan of the rows that a section names a key of.
//
//   static const RowTable<LimitSegment, TLimitLine> table =
//       RowTable<LimitSegment, TLimitLine>("LimitCount", &TLimitLine::Segment)
//           .Add("LimitType", &LimitSegment::type, &TLimitLine::SetSegmentType)
//           .Add("LimitStimulusBeg", &LimitSegment::beginStimulus, &TLimitLine::SetStimulusBegin);
//
// Row keys are formed in one buffer (RowKeys) that a whole table's save or load reuses, so a
// table of 200001 rows makes no string per key.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"

namespace orbel {

// How a column without a default is written: always, in the store's own form.
template <class T>
struct RowCodec;
template <>
struct RowCodec<int> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, int v) { s.WriteInteger(sec, key, v); }
};
template <>
struct RowCodec<double> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, double v) { s.WriteFloat(sec, key, v); }
};

// The buffer in which row keys "<key>[<row>]" are formed, one at a time.
class RowKeys {
public:
  const std::string& Of(std::string_view key, int row) {
    text_.assign(key);
    text_ += '[';
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    text_.append(digits, end);
    text_ += ']';
    return text_;
  }

private:
  std::string text_;
};

template <class Row, class Owner>
class RowTable {
public:
  // Row i of the owner as it stands, the present values a load's missing keys keep.
  using RowOf = std::function<Row(const Owner&, int)>;

  // Rows under indexed keys in one section, their count under `countKey`.
  template <class RowAt>
  RowTable(std::string countKey, RowAt rowAt)
      : countKey_(std::move(countKey)), rowOf_([rowAt](const Owner& o, int i) -> Row { return std::invoke(rowAt, o, i); }) {}
  // Rows that are sections of their own, under the plain keys (SaveSection, LoadSection).
  template <class RowAt>
  explicit RowTable(RowAt rowAt) : RowTable(std::string(), std::move(rowAt)) {}

  // A column always written; a missing or unreadable key keeps the row's present value.
  template <class T, class Set>
  RowTable& Add(std::string key, T Row::*member, Set set) {
    Column c;
    c.key = std::move(key);
    c.save = [member](TFastIni& s, std::string_view sec, std::string_view key, const Row& r) {
      RowCodec<T>::Write(s, sec, key, r.*member);
    };
    c.load = [member, set, rowOf = rowOf_](const TFastIni& s, std::string_view sec, const std::string* key, Owner& o,
                                           int i) {
      const T present = rowOf(o, i).*member;
      std::invoke(set, o, i, key ? SettingsCodec<T>::Read(s, sec, *key, present) : present);
    };
    columns_.push_back(std::move(c));
    return *this;
  }
  // A column left out when it holds its default, the member's initialiser in the row's
  // declaration; a missing or unreadable key reads as the default.
  template <class T, class Set>
  RowTable& AddWithDefault(std::string key, T Row::*member, Set set) {
    const T def = Row{}.*member;
    return AddWithDefault<T>(std::move(key), member, std::function<T()>([def] { return def; }), std::move(set));
  }
  // The same with a default known only at use (the analyzer model's limits, for instance).
  template <class T, class Set>
  RowTable& AddWithDefault(std::string key, T Row::*member, std::function<T()> def, Set set) {
    Column c;
    c.key = std::move(key);
    c.save = [member, def](TFastIni& s, std::string_view sec, std::string_view key, const Row& r) {
      SettingsCodec<T>::Write(s, sec, key, def(), r.*member);
    };
    c.load = [def, set](const TFastIni& s, std::string_view sec, const std::string* key, Owner& o, int i) {
      const T d = def();
      std::invoke(set, o, i, key ? SettingsCodec<T>::Read(s, sec, *key, d) : d);
    };
    columns_.push_back(std::move(c));
    return *this;
  }

  const std::string& CountKey() const { return countKey_; }

  // The count, then rows 0 .. count-1 of the owner.
  void Save(TFastIni& store, std::string_view section, const Owner& owner, int count) const {
    store.WriteInteger(section, countKey_, count);
    RowKeys keys;
    for (int i = 0; i < count; ++i) SaveRow(store, section, i, rowOf_(owner, i), keys);
  }
  // Row i of the owner, which holds it already, from its keys; a row the section names no key
  // of (`listed` false) takes every column as a missing key gives it, unread.
  void LoadRow(const TFastIni& store, std::string_view section, int i, Owner& owner, RowKeys& keys,
               bool listed = true) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) LoadCell(store, section, i, c, owner, keys, listed);
  }
  // Rows 0 .. count-1, which the owner holds already.
  void LoadRows(const TFastIni& store, std::string_view section, int count, Owner& owner) const {
    RowKeys keys;
    for (int i = 0; i < count; ++i) LoadRow(store, section, i, owner, keys);
  }
  // Column `column` of row i alone.
  void LoadCell(const TFastIni& store, std::string_view section, int i, std::size_t column, Owner& owner,
                RowKeys& keys, bool listed = true) const {
    const Column& c = columns_.at(column);
    c.load(store, section, listed ? &keys.Of(c.key, i) : nullptr, owner, i);
  }

  // Row i of the owner, in a section of its own.
  void SaveSection(TFastIni& store, std::string_view section, int i, const Owner& owner) const {
    const Row row = rowOf_(owner, i);
    for (const Column& c : columns_) c.save(store, section, c.key, row);
  }
  // Row i of the owner, which holds it already, from a section of its own.
  void LoadSection(const TFastIni& store, std::string_view section, int i, Owner& owner) const {
    for (const Column& c : columns_) c.load(store, section, &c.key, owner, i);
  }

  // The rows that name a key of their own in the section, ascending (a few more at most: an
  // index written with leading zeros counts too, and reads as absent). One pass over the lines,
  // so a huge row count costs no lookups for the rows the section doesn't list.
  std::vector<int> ListedRows(const TFastIni& store, std::string_view section) const {
    std::vector<int> rows;
    for (const std::string& line : store.SectionLines(section)) {
      const std::string_view name = std::string_view(line).substr(0, line.find('='));
      for (const Column& c : columns_) {
        const std::string_view key = c.key;
        if (!name.starts_with(key) || name.size() == key.size() || name[key.size()] != '[') continue;
        int index = -1;
        const auto [end, ec] = std::from_chars(name.data() + key.size() + 1, name.data() + name.size(), index);
        if (ec == std::errc() && index >= 0 && end != name.data() + name.size() && *end == ']') rows.push_back(index);
        break;
      }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
  }

private:
  struct Column {
    std::string key;
    std::function<void(TFastIni&, std::string_view, std::string_view, const Row&)> save;
    // key null: the row names no key, the column reads as a missing key.
    std::function<void(const TFastIni&, std::string_view, const std::string*, Owner&, int)> load;
  };

  void SaveRow(TFastIni& store, std::string_view section, int i, const Row& row, RowKeys& keys) const {
    for (const Column& c : columns_) c.save(store, section, keys.Of(c.key, i), row);
  }

  std::string countKey_;
  RowOf rowOf_;
  std::vector<Column> columns_;
};

}  // namespace orbel
