#pragma once
// Settings declared once. A table lists, per settings value, each key with its default and the
// member it binds, in the order the keys go into a file; the table then drives saving (each key
// written unless it equals its default, foundation/settings/write_ini.h), loading (every key
// read with its default into a whole value, which the owner takes over at once).
//
//   static const SettingsTable<PlanSettings> table = SettingsTable<PlanSettings>()
//       .Add("Points", &PlanSettings::Points)
//       .AddElement("FixedPower", &PlanSettings::FixedPower, 0);
//
// A member's default is what the value's own initialiser gives it (read from `Value{}`), so it
// is written once, in the value's declaration; the forms with a default argument serve values
// whose stored default differs from the initial one, or is known only at use.
//
// A table over an owner (`SettingsTable<Value, Owner>`) may hand members to the owner's
// setters: the Via forms bind one, and LoadInto reads the whole value, then calls each bound
// setter in table order (so a stored value is clamped and ordered as when entered, and each
// change fires as an edit does). ApplyVia places a member's setter elsewhere than its key where
// a setter must follow others (a coupling after the sizes it overrides).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/text_format.h"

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

template <class Value, class Owner = void>
class SettingsTable {
  struct NoOwner {};
  using OwnerType = std::conditional_t<std::is_void_v<Owner>, NoOwner, Owner>;

public:
  struct Entry {
    std::string key;
    std::function<void(TFastIni&, std::string_view, const Value&)> save;
    std::function<void(const TFastIni&, std::string_view, Value&)> load;
    std::function<void(OwnerType&, const Value&)> apply;  // the owner's setter, for LoadInto
  };

  // A member whose default is its initialiser, loaded into the owner through `set`.
  template <class T, class Set>
  SettingsTable& AddVia(std::string key, T Value::*member, Set set) {
    Add(std::move(key), member);
    return Via(member, std::move(set));
  }
  // A member whose default is known only at use, loaded into the owner through `set`.
  template <class T, class Set>
  SettingsTable& AddWithDefaultVia(std::string key, T Value::*member, std::function<T()> def, Set set) {
    AddWithDefault(std::move(key), member, std::move(def));
    return Via(member, std::move(set));
  }

  // Element i of an array member under "key[i]", its default the initialiser's, loaded into
  // the owner through `set(owner, i, value)`.
  template <class T, std::size_t N, class Set>
  SettingsTable& AddElementVia(const std::string& key, T (Value::*member)[N], std::size_t i, Set set) {
    AddElement(key, member, i);
    entries_.back().apply = [member, i, set](OwnerType& o, const Value& v) {
      std::invoke(set, o, static_cast<int>(i), (v.*member)[i]);
    };
    return *this;
  }
  // A member whose key is listed elsewhere, handed to the owner's setter at this point of a
  // load instead of at its key's.
  template <class T, class Set>
  SettingsTable& ApplyVia(T Value::*member, Set set) {
    entries_.emplace_back();
    return Via(member, std::move(set));
  }

  // A member whose default is its initialiser in the value's declaration.
  template <class T>
  SettingsTable& Add(std::string key, T Value::*member) {
    return Add(std::move(key), member, Value{}.*member);
  }
  // The same, written and read by another codec than its type's.
  template <class Codec, class T>
  SettingsTable& AddCoded(std::string key, T Value::*member) {
    const T def = Value{}.*member;
    Entry e;
    e.key = key;
    e.save = [key, def, member](TFastIni& s, std::string_view sec, const Value& v) { Codec::Write(s, sec, key, def, v.*member); };
    e.load = [key, def, member](const TFastIni& s, std::string_view sec, Value& v) { v.*member = Codec::Read(s, sec, key, def); };
    entries_.push_back(std::move(e));
    return *this;
  }
  // Element i of an array member under the key "key[i]", its default the initialiser's.
  template <class T, std::size_t N>
  SettingsTable& AddElement(const std::string& key, T (Value::*member)[N], std::size_t i) {
    return AddElement(key, member, i, (Value{}.*member)[i]);
  }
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
  // A member whose default follows from the value's other members: when saving, the saved
  // value's; when loading, what the entries before it have read.
  template <class T>
  SettingsTable& AddWithValueDefault(std::string key, T Value::*member, std::function<T(const Value&)> def) {
    Entry e;
    e.key = key;
    e.save = [key, def, member](TFastIni& s, std::string_view sec, const Value& v) {
      SettingsCodec<T>::Write(s, sec, key, def(v), v.*member);
    };
    e.load = [key, def, member](const TFastIni& s, std::string_view sec, Value& v) {
      v.*member = SettingsCodec<T>::Read(s, sec, key, def(v));
    };
    entries_.push_back(std::move(e));
    return *this;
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
  // Any part of the value that `at` reaches (a member of a nested value), its default what the
  // initialisers give that part.
  template <class At>
  SettingsTable& AddAt(std::string key, At at) {
    Value initial{};
    using T = std::remove_cvref_t<decltype(at(initial))>;
    return this->template Bind<T>(std::move(key), Fixed<T>(at(initial)), at);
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
    for (const Entry& e : entries_)
      if (e.save) e.save(store, section, v);
  }
  // Every key of the table from the store, its default where the key is missing or unreadable;
  // members the table does not name keep what `start` holds.
  Value Load(const TFastIni& store, std::string_view section, Value start = Value{}) const {
    for (const Entry& e : entries_)
      if (e.load) e.load(store, section, start);
    return start;
  }
  // The whole value from the store (as Load), then handed to the owner (as Apply).
  void LoadInto(const TFastIni& store, std::string_view section, OwnerType& owner) const {
    Apply(Load(store, section), owner);
  }
  // Each member bound to a setter handed to the owner's setter, in table order.
  void Apply(const Value& v, OwnerType& owner) const {
    for (const Entry& e : entries_)
      if (e.apply) e.apply(owner, v);
  }
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  template <class T, class Set>
  SettingsTable& Via(T Value::*member, Set set) {
    entries_.back().apply = [member, set](OwnerType& o, const Value& v) { std::invoke(set, o, v.*member); };
    return *this;
  }

  template <class T, class D>
  static std::function<T()> Fixed(D def) {
    const T value = static_cast<T>(def);
    return [value] { return value; };
  }

  std::vector<Entry> entries_;
};

}  // namespace orbel
