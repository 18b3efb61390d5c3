#pragma once
// Settings declared once. A table lists, per settings value, each key with its default and
// the member it binds, in the order the keys go into a file; the table then drives saving
// (each key written unless it equals its default, foundation/write_ini.h), loading (every key
// read with its default into a whole value, which the owner takes over at once).
//
//   static const SettingsTable<PlanSettings> table = SettingsTable<PlanSettings>()
//       .Add("Points", &PlanSettings::Points, 201)
//       .AddElement("FixedPower", &PlanSettings::FixedPower, 0, 0.0);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/fast_ini.h"
#include "foundation/text_format.h"
#include "foundation/write_ini.h"

namespace orbel {

// How one type of value is written (unless equal to its default) and read.
template <class T>
struct SettingsCodec;

template <>
struct SettingsCodec<bool> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, bool def, bool v) { WriteIniBool(s, sec, key, def, v); }
  static bool Read(const TFastIni& s, std::string_view sec, std::string_view key, bool def) { return s.ReadBool(sec, key, def); }
};

template <>
struct SettingsCodec<std::int32_t> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, std::int32_t def, std::int32_t v) {
    WriteIniInteger(s, sec, key, def, v);
  }
  static std::int32_t Read(const TFastIni& s, std::string_view sec, std::string_view key, std::int32_t def) {
    return s.ReadInteger(sec, key, def);
  }
};

// The same 32 bits as the signed form, so values from 2^31 up round-trip.
template <>
struct SettingsCodec<std::uint32_t> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, std::uint32_t def, std::uint32_t v) {
    WriteIniInteger(s, sec, key, def, v);
  }
  static std::uint32_t Read(const TFastIni& s, std::string_view sec, std::string_view key, std::uint32_t def) {
    return static_cast<std::uint32_t>(s.ReadInteger(sec, key, static_cast<std::int32_t>(def)));
  }
};

template <>
struct SettingsCodec<double> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, double def, double v) { WriteIniDouble(s, sec, key, def, v); }
  static double Read(const TFastIni& s, std::string_view sec, std::string_view key, double def) { return s.ReadFloat(sec, key, def); }
};

template <>
struct SettingsCodec<std::string> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, const std::string& def, const std::string& v) {
    WriteIniString(s, sec, key, def, v);
  }
  static std::string Read(const TFastIni& s, std::string_view sec, std::string_view key, const std::string& def) {
    return s.ReadString(sec, key, def);
  }
};

template <class Value>
class SettingsTable {
public:
  struct Entry {
    std::string key;
    std::function<void(TFastIni&, std::string_view, const Value&)> save;
    std::function<void(const TFastIni&, std::string_view, Value&)> load;
  };

  // A member with a fixed default.
  template <class T, class D>
  SettingsTable& Add(std::string key, T Value::*member, D def) {
    return Bind(std::move(key), Fixed<T>(def), [member](auto& v) -> auto& { return v.*member; });
  }
  // A member whose default is known only at use (the analyzer model's limits, for instance).
  template <class T>
  SettingsTable& AddWithDefault(std::string key, T Value::*member, std::function<T()> def) {
    return Bind(std::move(key), std::move(def), [member](auto& v) -> auto& { return v.*member; });
  }
  // Element i of an array member, under the key "key[i]".
  template <class T, std::size_t N, class D>
  SettingsTable& AddElement(const std::string& key, T (Value::*member)[N], std::size_t i, D def) {
    return Bind(IndexedKey(key, static_cast<int>(i)), Fixed<T>(def),
                                 [member, i](auto& v) -> auto& { return (v.*member)[i]; });
  }
  template <class T, std::size_t N>
  SettingsTable& AddElementWithDefault(const std::string& key, T (Value::*member)[N], std::size_t i,
                                        std::function<T()> def) {
    return Bind(IndexedKey(key, static_cast<int>(i)), std::move(def),
                                 [member, i](auto& v) -> auto& { return (v.*member)[i]; });
  }
  // Any part of the value that `at` reaches (a member of a nested value), with a fixed default.
  template <class T, class At>
  SettingsTable& AddAt(std::string key, T def, At at) {
    return this->template Bind<T>(std::move(key), Fixed<T>(def), at);
  }
  // The same with a default known only at use.
  template <class T, class At>
  SettingsTable& Bind(std::string key, std::function<T()> def, At at) {
    Entry e;
    e.key = key;
    e.save = [key, def, at](TFastIni& s, std::string_view sec, const Value& v) {
      SettingsCodec<T>::Write(s, sec, key, def(), at(v));
    };
    e.load = [key, def, at](const TFastIni& s, std::string_view sec, Value& v) {
      at(v) = SettingsCodec<T>::Read(s, sec, key, def());
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  // The keys in table order; keys equal to their default are erased.
  void Save(TFastIni& store, std::string_view section, const Value& v) const {
    for (const Entry& e : entries_) e.save(store, section, v);
  }
  // Every key of the table from the store, its default where the key is missing or unreadable;
  // members the table does not name keep what `start` holds.
  Value Load(const TFastIni& store, std::string_view section, Value start = Value{}) const {
    for (const Entry& e : entries_) e.load(store, section, start);
    return start;
  }
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  template <class T, class D>
  static std::function<T()> Fixed(D def) {
    const T value = static_cast<T>(def);
    return [value] { return value; };
  }

  std::vector<Entry> entries_;
};

}  // namespace orbel
