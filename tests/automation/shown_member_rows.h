#pragma once
// Tables of automation members whose results are compared as shown text (the display branch),
// called by member_rows.h's core: a row calls one member of a node with its arguments, twice,
// through the member's own slot and by Invoke by name as a late-binding client calls it. Each
// way must give the row's HRESULT (a failure with the interface's error information) and, for
// a get, the row's value; a row may also name a SCPI query whose reply shows the change.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/dispatch.h"
#include "automation_fixture.h"
#include "member_rows.h"
#include "platform/com/error_info.h"
#include "platform/com/safe_array.h"

namespace orbel::automation::test {

inline constexpr std::int32_t kMinI4 = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMaxI4 = std::numeric_limits<std::int32_t>::max();

struct ShownRow {
  std::u16string name;
  Call call;
  std::vector<com::Variant> args;  // a put's value last
  com::HRESULT hr = com::S_OK;
  std::string value = {};  // a get's result as Shown gives it; empty: not compared
  std::string query = {};  // a SCPI query after the call, and its reply
  std::string reply = {};
};

// The HRESULT of a member that fails with the error number.
inline com::HRESULT Refused(int number) { return com::MakeHresult(0x80040000u | static_cast<std::uint32_t>(number + 512)); }

inline com::Variant True() { return com::Variant::Bool(com::kVariantTrue); }
inline com::Variant False() { return com::Variant::Bool(0); }
inline com::Variant Utf8(const std::string& text) { return com::Variant::Text(Utf8ToBstr(text)); }

// A one-dimensional R8 array with lower bound 0.
inline com::Variant DoubleArray(std::vector<double> values) {
  return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
}

inline std::string ShownNumber(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

// "i4:5", "bool:1", "r8:37.5", "text:NORM", "i4[0,0,320,240]", "r8[255,12,0]"; an array that
// is not one-dimensional from 0 shows as "shape?".
inline std::string Shown(const com::Variant& v) {
  switch (v.Type()) {
    case com::VT_I4: return "i4:" + std::to_string(v.IntValue());
    case com::VT_BOOL: return "bool:" + std::to_string(v.IntValue());
    case com::VT_R8: return "r8:" + ShownNumber(v.R8Value());
    case com::VT_BSTR: return "text:" + BstrToUtf8(v.TextValue());
    default: break;
  }
  const com::SafeArray* a = v.ArrayValue();
  if (!(v.Type() & com::VT_ARRAY) || !a) return "type " + std::to_string(v.Type());
  if (a->Dimensions() != 1 || a->Bound(0).lowerBound != 0) return "shape?";
  std::string out = a->ElementType() == com::VT_I4 ? "i4[" : a->ElementType() == com::VT_R8 ? "r8[" : "?[";
  for (std::uint32_t i = 0; i < a->Bound(0).count; ++i) {
    com::Variant e;
    if (com::Failed(a->GetFlat(i, e))) return "unreadable";
    out += (i ? "," : "") + (e.Type() == com::VT_R8 ? ShownNumber(e.R8Value()) : std::to_string(e.IntValue()));
  }
  return out + "]";
}

// Every row both ways, in order; `ask` answers a SCPI query on the same session.
inline void RunRows(const InterfaceInfo& info, com::IDispatch& node, const std::vector<ShownRow>& rows,
                    const std::function<std::string(const std::string&)>& ask) {
  for (const ShownRow& row : rows) {
    for (const bool named : {false, true}) {
      SCOPED_TRACE(BstrToUtf8(com::Bstr(row.name)) + (named ? " by name" : " direct") + " " +
                   (row.args.empty() ? std::string() : Shown(row.args.back())));
      const MemberCall call = CallMember(node, info, BstrToUtf8(com::Bstr(row.name)), row.call, row.args, named);
      EXPECT_EQ(call.hr, row.hr);
      if (com::Failed(row.hr) && !named) {
        EXPECT_TRUE(call.error && call.error->guid == info.iid) << "the interface's error information";
      }
      if (!row.value.empty()) EXPECT_EQ(Shown(call.result), row.value);
      if (!row.query.empty()) EXPECT_EQ(ask(row.query), row.reply) << row.query;
    }
  }
  EXPECT_EQ(ask("SYST:ERR?"), "0,\"No error\"") << "automation failures stay out of the SCPI error queue";
}

}  // namespace orbel::automation::test
