#pragma once
// Tables of automation member calls: a row names a member as a client spells it (any case),
// its arguments (a put's value last; optional ones may be left out) and what it must give:
// a value, or a failure with the error information's interface and description. Each row
// runs twice, through the member's slot (the interface's own member table, as a compiled
// client calls it) and by Invoke by name (as a late-binding client), with the table's reset
// before each run so that both start from the same model.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation_fixture.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/text_encoding.h"
#include "platform/com/error_info.h"
#include "platform/com/variant_coerce.h"

namespace orbel::automation::test {

enum class Call { Get, Put, Method };

// The child a node getter hands out (the getter must succeed): `get` takes the out argument.
template <class I, class Get>
com::ComPtr<I> Child(Get&& get) {
  I* raw = nullptr;
  EXPECT_EQ(get(&raw), com::S_OK);
  return com::ComPtr<I>::Adopt(raw);
}

struct MemberRow {
  std::string member;
  Call call = Call::Get;
  std::vector<com::Variant> args;
  com::HRESULT hr = com::S_OK;
  std::optional<com::Variant> value;  // a get's or method's result, compared when given
  std::u16string description;         // a failure's text
  std::function<void(const com::Variant&)> check = {};  // after the call, with its result
};

using RowCheck = std::function<void(const com::Variant&)>;

// A get (or a method with a result) that gives value.
inline MemberRow Reads(std::string member, com::Variant value, std::vector<com::Variant> args = {}) {
  MemberRow row;
  row.member = std::move(member);
  row.args = std::move(args);
  row.value = std::move(value);
  return row;
}
// A get whose result check looks at (an array).
inline MemberRow ReadsAs(std::string member, RowCheck check) {
  MemberRow row;
  row.member = std::move(member);
  row.check = std::move(check);
  return row;
}
inline MemberRow Writes(std::string member, com::Variant value, RowCheck check = {}) {
  MemberRow row;
  row.member = std::move(member);
  row.call = Call::Put;
  row.args = {std::move(value)};
  row.check = std::move(check);
  return row;
}
inline MemberRow Runs(std::string member, std::vector<com::Variant> args = {}, RowCheck check = {}) {
  MemberRow row;
  row.member = std::move(member);
  row.call = Call::Method;
  row.args = std::move(args);
  row.check = std::move(check);
  return row;
}
// A call that fails with the error number and text; check then sees that nothing changed.
inline MemberRow Refuses(Call call, std::string member, std::vector<com::Variant> args, int number,
                         std::u16string text, RowCheck check = {});

inline com::Variant I4(std::int32_t v) { return com::Variant::I4(v); }
inline com::Variant R8(double v) { return com::Variant::R8(v); }
inline com::Variant Flag(std::int16_t v) { return com::Variant::Bool(v); }
inline com::Variant Str(std::string_view text) { return Text(Utf8ToUtf16(text)); }

// The HRESULT of an error number.
inline com::HRESULT Fails(int number) { return com::MakeHresult(0x80040000u | static_cast<std::uint32_t>(number + 512)); }

inline MemberRow Refuses(Call call, std::string member, std::vector<com::Variant> args, int number,
                         std::u16string text, RowCheck check) {
  MemberRow row;
  row.member = std::move(member);
  row.call = call;
  row.args = std::move(args);
  row.hr = Fails(number);
  row.description = std::move(text);
  row.check = std::move(check);
  return row;
}

inline void ExpectSameValue(const com::Variant& got, const com::Variant& want) {
  ASSERT_EQ(got.Type(), want.Type());
  switch (want.Type()) {
    case com::VT_R8:
      if (std::isnan(want.R8Value()))
        EXPECT_TRUE(std::isnan(got.R8Value()));
      else
        EXPECT_DOUBLE_EQ(got.R8Value(), want.R8Value());
      break;
    case com::VT_BSTR: EXPECT_EQ(Utf16ToUtf8(got.TextValue().Units()), Utf16ToUtf8(want.TextValue().Units())); break;
    default: EXPECT_EQ(got.IntValue(), want.IntValue()); break;
  }
}

// ---- the one calling core of the row tables (this file's and shown_member_rows.h's)

// One call of a row's member, through its slot or by Invoke by name: its HRESULT, its result
// and the error information it left.
struct MemberCall {
  com::HRESULT hr = com::E_FAIL;
  com::Variant result;
  std::optional<com::ErrorInfo> error;
};

namespace member_rows_detail {

inline typelib::MemberKind KindOf(Call call) {
  return call == Call::Get ? typelib::MemberKind::Get
         : call == Call::Put ? typelib::MemberKind::Put
                             : typelib::MemberKind::Method;
}

inline std::uint16_t FlagsOf(Call call) {
  return call == Call::Get   ? com::kDispatchPropertyGet
         : call == Call::Put ? com::kDispatchPropertyPut
                             : com::kDispatchMethod;
}

// A value as the slot's parameter type takes it, converted as Invoke converts it.
inline Argument ArgumentOf(typelib::ValueType type, const com::Variant& v) {
  Argument a;
  bool on = false;
  switch (type) {
    case typelib::ValueType::I4: EXPECT_EQ(com::CoerceToI4(v, a.i4), com::S_OK); break;
    case typelib::ValueType::R8: EXPECT_EQ(com::CoerceToR8(v, a.r8), com::S_OK); break;
    case typelib::ValueType::Bool:
      EXPECT_EQ(com::CoerceToBool(v, on), com::S_OK);
      a.boolean = v.Type() == com::VT_BOOL ? static_cast<std::int16_t>(v.IntValue()) : (on ? -1 : 0);
      break;
    case typelib::ValueType::Bstr: a.text = v.TextValue(); break;
    default: a.variant = v; break;
  }
  return a;
}

// Through the slot: the member's thunk (any case of its name) with the arguments as their own
// types; optional parameters left out take their defaults.
inline com::HRESULT CallSlot(com::IDispatch& node, const InterfaceInfo& info, const std::string& name, Call call,
                             const std::vector<com::Variant>& given, com::Variant* result) {
  for (int m = 0; m < info.memberCount; ++m) {
    const MemberInfo& member = info.members[m];
    if (member.kind != KindOf(call) || !SameTextAscii(member.name, name)) continue;
    std::vector<Argument> args;
    const std::size_t params = given.size() - (call == Call::Put ? 1 : 0);
    for (int p = 0; p < member.paramCount; ++p) {
      const ParamInfo& param = member.params[p];
      args.push_back(ArgumentOf(param.type, static_cast<std::size_t>(p) < params ? given[static_cast<std::size_t>(p)]
                                                                                  : com::Variant::I4(param.defaultValue)));
    }
    if (call == Call::Put) args.push_back(ArgumentOf(member.value, given.back()));
    return member.thunk(node, args.data(), result);
  }
  ADD_FAILURE() << "no member " << name;
  return com::E_FAIL;
}

}  // namespace member_rows_detail

inline MemberCall CallMember(com::IDispatch& node, const InterfaceInfo& info, const std::string& name, Call call,
                             const std::vector<com::Variant>& args, bool byName) {
  com::TakeErrorInfo();
  MemberCall out;
  out.hr = byName ? CallByName(node, Utf8ToUtf16(name), member_rows_detail::FlagsOf(call), args, &out.result)
                  : member_rows_detail::CallSlot(node, info, name, call, args, &out.result);
  out.error = com::TakeErrorInfo();
  return out;
}

// Runs every row both ways; the library must be registered for the calls by name.
inline void RunMemberRows(com::IDispatch& node, const InterfaceInfo& info, std::span<const MemberRow> rows,
                          const std::function<void()>& reset = {}) {
  for (const MemberRow& row : rows) {
    for (const bool byName : {false, true}) {
      SCOPED_TRACE(row.member + (byName ? " by name" : " through its slot") + " (row with " +
                   std::to_string(row.args.size()) + " arguments)");
      if (reset) reset();
      const MemberCall call = CallMember(node, info, row.member, row.call, row.args, byName);
      const com::Variant& result = call.result;
      EXPECT_EQ(call.hr, row.hr);
      const auto& error = call.error;
      if (com::Failed(row.hr)) {
        if (!error) {
          ADD_FAILURE() << "no error information";
        } else {
          EXPECT_EQ(error->guid, info.iid);
          EXPECT_EQ(Utf16ToUtf8(error->description), Utf16ToUtf8(row.description));
        }
      } else if (row.value) {
        ExpectSameValue(result, *row.value);
      }
      if (row.check) row.check(result);
    }
  }
}

}  // namespace orbel::automation::test
