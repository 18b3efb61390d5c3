#include "platform/com/bridge_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/safe_array.h"

namespace orbel::com {
namespace {

// One argument through an Invoke request and back.
Variant Crossed(const Variant& value) {
  BridgeRequestFrame q;
  q.kind = BridgeRequest::Invoke;
  q.handle = 7;
  q.args = {value};
  const std::vector<std::uint8_t> bytes = EncodeRequest(q);
  EXPECT_EQ(*PeekFrameLength(bytes.data(), bytes.size()), bytes.size() - 4);
  DecodeFault fault;
  const auto back = DecodeRequest(bytes.data() + 4, bytes.size() - 4, fault);
  EXPECT_TRUE(back.has_value()) << fault.what;
  return back && back->args.size() == 1 ? back->args[0] : Variant::Error(E_FAIL);
}

TEST(BridgeFrames, ValuesCrossAsTheyAre) {
  const Variant i4 = Crossed(Variant::I4(-5));
  EXPECT_EQ(i4.Type(), VT_I4);
  EXPECT_EQ(i4.IntValue(), -5);
  EXPECT_EQ(Crossed(Variant::Unsigned(VT_UI8, ~0ull)).UnsignedValue(), ~0ull);
  EXPECT_EQ(Crossed(Variant::R8(-0.125)).R8Value(), -0.125);
  EXPECT_EQ(Crossed(Variant::R4(2.5f)).R4Value(), 2.5f);
  EXPECT_EQ(Crossed(Variant::Bool(kVariantTrue)).IntValue(), kVariantTrue);
  EXPECT_EQ(Crossed(Variant::Error(DISP_E_PARAMNOTFOUND)).ErrorValue(), DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(Crossed(Variant::Null()).Type(), VT_NULL);
  EXPECT_EQ(Crossed(Variant()).Type(), VT_EMPTY);
  // A null text stays null, an empty one empty, NULs inside stay.
  EXPECT_TRUE(Crossed(Variant::Text(Bstr())).TextValue().IsNull());
  const Variant empty = Crossed(Variant::Text(Bstr(u"")));
  EXPECT_FALSE(empty.TextValue().IsNull());
  EXPECT_EQ(Crossed(Variant::Text(Bstr(std::u16string(u"a\0b", 3)))).TextValue().Units(), std::u16string_view(u"a\0b", 3));
  // Handles, and arrays of numbers, texts and values with their bounds.
  const Variant handle = Crossed(HandleVariant(VT_DISPATCH, 42));
  EXPECT_EQ(handle.Type(), VT_DISPATCH);
  EXPECT_EQ(HandleOf(handle), 42u);
  auto grid = SafeArray::Create(VT_I2, {{-1, 2}, {3, 2}});
  ASSERT_TRUE(grid.has_value());
  const std::int32_t at[] = {0, 4};
  ASSERT_EQ(grid->PutElement(at, Variant::Integer(VT_I2, -7)), S_OK);
  const Variant crossed = Crossed(Variant::Array(std::make_shared<SafeArray>(*grid)));
  ASSERT_EQ(crossed.Type(), VT_ARRAY | VT_I2);
  ASSERT_EQ(crossed.ArrayValue()->Dimensions(), 2u);
  EXPECT_EQ(crossed.ArrayValue()->Bound(0).lowerBound, -1);
  EXPECT_EQ(crossed.ArrayValue()->Bound(1).count, 2u);
  Variant element;
  ASSERT_EQ(crossed.ArrayValue()->GetElement(at, element), S_OK);
  EXPECT_EQ(element.IntValue(), -7);
  auto mixed = SafeArray::Create(VT_VARIANT, {{0, 2}});
  const std::int32_t first[] = {0};
  mixed->PutElement(first, Variant::Text(Bstr(u"x")));
  const Variant both = Crossed(Variant::Array(std::make_shared<SafeArray>(*mixed)));
  ASSERT_EQ(both.ArrayValue()->GetFlat(0, element), S_OK);
  EXPECT_EQ(element.TextValue().Units(), u"x");
}

// Bytes from text such as "08 00 01": two hex digits a byte, blanks between.
std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3)
    out.push_back(static_cast<std::uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
  return out;
}

// Where the one argument of an Invoke request begins: header, handle, DISPID, flags, count.
constexpr std::size_t kRequestValueAt = 8 + 4 + 4 + 2 + 4;
// Where the result of an Invoke reply begins: header, HRESULT.
constexpr std::size_t kReplyValueAt = 8 + 4;

BridgeRequestFrame InvokeWith(const Variant& argument) {
  BridgeRequestFrame q;
  q.kind = BridgeRequest::Invoke;
  q.handle = 7;
  q.dispid = 2;
  q.flags = kDispatchPropertyGet;
  q.args = {argument};
  return q;
}

BridgeReplyFrame ReplyWith(const Variant& result) {
  BridgeReplyFrame r;
  r.kind = BridgeRequest::Invoke;
  r.result = result;
  return r;
}

// The value's bytes in an Invoke request: what follows it is the u32 count of named arguments.
std::vector<std::uint8_t> ValueBytes(const Variant& value) {
  const auto frame = EncodeRequest(InvokeWith(value));
  return {frame.begin() + kRequestValueAt, frame.end() - 4};
}

// The largest text a frame of the bound holds as an Invoke request's one argument: the frame's
// other bytes, the type, the flag and the count, then two bytes a unit. (A reply's result holds
// as many: its other bytes are fewer.)
std::size_t UnitsAtTheBound() {
  const std::size_t fixed = EncodeRequest(InvokeWith(Variant::Text(Bstr(u"")))).size();
  return (kDefaultMaxFrameSize + 4 - fixed) / 2;
}

// Unit for unit, as one block (the long text's units are many).
bool SameUnits(const Bstr& a, const Bstr& b) {
  return a.Length() == b.Length() && std::memcmp(a.Units().data(), b.Units().data(), a.Length() * 2) == 0;
}

// A text through the frames in both directions: exactly the document's bytes, and read back
// null where it was null and unit for unit where it was not.
TEST(BridgeFrames, TextsCrossBothWaysAsTheDocumentWritesThem) {
  struct Case {
    const char* what;
    Bstr text;
    std::string bytes;  // the value as the document writes it; for the long text its start
  };
  const std::u16string nonAscii = u"\u03A9 \u20AC \U0001D11E";  // a surrogate pair at the end
  const Case cases[] = {
      {"null", Bstr(), "08 00 00"},
      {"empty", Bstr(u""), "08 00 01 00 00 00 00"},
      {"ASCII", Bstr(u"MEAS"), "08 00 01 04 00 00 00 4d 00 45 00 41 00 53 00"},
      {"non-ASCII", Bstr(nonAscii), "08 00 01 06 00 00 00 a9 03 20 00 ac 20 20 00 34 d8 1e dd"},
      {"a NUL inside", Bstr(std::u16string(u"a\0b", 3)), "08 00 01 03 00 00 00 61 00 00 00 62 00"},
      {"at the size bound", Bstr(std::u16string(UnitsAtTheBound(), u'x')), "08 00 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool bound = std::string_view(c.what) == "at the size bound";
    const std::vector<std::uint8_t> expected = Hex(c.bytes);
    const Variant value = Variant::Text(c.text);
    // Client to server: an Invoke's argument.
    const auto request = EncodeRequest(InvokeWith(value));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), request.begin() + kRequestValueAt));
    if (!bound) EXPECT_EQ(request.size(), kRequestValueAt + expected.size() + 4);
    const std::uint32_t requestLength = *PeekFrameLength(request.data(), request.size());
    EXPECT_LE(requestLength, kDefaultMaxFrameSize);
    // At the bound: one unit more would pass it.
    if (bound) EXPECT_GT(requestLength + 2, kDefaultMaxFrameSize);
    DecodeFault fault;
    const auto q = DecodeRequest(request.data() + 4, request.size() - 4, fault);
    ASSERT_TRUE(q.has_value()) << fault.what;
    ASSERT_EQ(q->args.size(), 1u);
    EXPECT_EQ(q->args[0].Type(), VT_BSTR);
    EXPECT_EQ(q->args[0].TextValue().IsNull(), c.text.IsNull());
    EXPECT_TRUE(SameUnits(q->args[0].TextValue(), c.text));
    // Server to client: an Invoke's result.
    const auto reply = EncodeReply(ReplyWith(value));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reply.begin() + kReplyValueAt));
    const std::uint32_t replyLength = *PeekFrameLength(reply.data(), reply.size());
    EXPECT_LE(replyLength, kDefaultMaxFrameSize);
    const auto r = DecodeReply(reply.data() + 4, reply.size() - 4, fault);
    ASSERT_TRUE(r.has_value()) << fault.what;
    EXPECT_EQ(r->result.Type(), VT_BSTR);
    EXPECT_EQ(r->result.TextValue().IsNull(), c.text.IsNull());
    EXPECT_TRUE(SameUnits(r->result.TextValue(), c.text));
  }
}

// Every value type the document lists, byte for byte as it gives them.
TEST(BridgeFrames, EveryValueTypeIsWrittenAsTheDocumentSays) {
  auto texts = SafeArray::Create(VT_BSTR, {{1, 2}});
  const std::int32_t second[] = {2};
  texts->PutElement(second, Variant::Text(Bstr(u"a")));  // the first stays a null text
  auto values = SafeArray::Create(VT_VARIANT, {{0, 2}});
  const std::int32_t first[] = {0};
  values->PutElement(first, Variant::I4(-2));
  auto shorts = SafeArray::Create(VT_BOOL, {{0, 2}, {-3, 2}});
  const std::int32_t corner[] = {1, -3};
  shorts->PutElement(corner, Variant::Bool(kVariantTrue));
  const auto array = [](std::optional<SafeArray>& a) { return Variant::Array(std::make_shared<SafeArray>(*a)); };
  struct Case {
    const char* what;
    Variant value;
    const char* bytes;
  };
  const Case cases[] = {
      {"EMPTY", Variant(), "00 00"},
      {"NULL", Variant::Null(), "01 00"},
      {"I1 -1", Variant::Integer(VT_I1, -1), "10 00 ff ff ff ff ff ff ff ff"},
      {"I2 -2", Variant::Integer(VT_I2, -2), "02 00 fe ff ff ff ff ff ff ff"},
      {"I4 1", Variant::I4(1), "03 00 01 00 00 00 00 00 00 00"},
      {"I8 min", Variant::Integer(VT_I8, INT64_MIN), "14 00 00 00 00 00 00 00 00 80"},
      {"INT -1", Variant::Integer(VT_INT, -1), "16 00 ff ff ff ff ff ff ff ff"},
      {"UI1 255", Variant::Unsigned(VT_UI1, 255), "11 00 ff 00 00 00 00 00 00 00"},
      {"UI2 65535", Variant::Unsigned(VT_UI2, 65535), "12 00 ff ff 00 00 00 00 00 00"},
      {"UI4 max", Variant::Unsigned(VT_UI4, 0xFFFFFFFFu), "13 00 ff ff ff ff 00 00 00 00"},
      {"UI8 max", Variant::Unsigned(VT_UI8, ~0ull), "15 00 ff ff ff ff ff ff ff ff"},
      {"UINT 1", Variant::Unsigned(VT_UINT, 1), "17 00 01 00 00 00 00 00 00 00"},
      {"BOOL true", Variant::Bool(kVariantTrue), "0b 00 ff ff ff ff ff ff ff ff"},
      {"BOOL false", Variant::Bool(0), "0b 00 00 00 00 00 00 00 00 00"},
      {"ERROR", Variant::Error(DISP_E_PARAMNOTFOUND), "0a 00 04 00 02 80 ff ff ff ff"},
      {"R4", Variant::R4(2.5f), "04 00 00 00 20 40"},
      {"R8", Variant::R8(-0.125), "05 00 00 00 00 00 00 00 c0 bf"},
      {"DISPATCH", HandleVariant(VT_DISPATCH, 0x01020304), "09 00 04 03 02 01 00 00 00 00"},
      {"UNKNOWN none", HandleVariant(VT_UNKNOWN, 0), "0d 00 00 00 00 00 00 00 00 00"},
      {"BSTR array", array(texts), "08 20 01 00 01 00 00 00 02 00 00 00 00 01 01 00 00 00 61 00"},
      {"VARIANT array", array(values), "0c 20 01 00 00 00 00 00 02 00 00 00 03 00 fe ff ff ff ff ff ff ff 00 00"},
      {"BOOL array, first index fastest", array(shorts),
       "0b 20 02 00 00 00 00 00 02 00 00 00 fd ff ff ff 02 00 00 00 00 00 ff ff 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes = ValueBytes(c.value);
    EXPECT_EQ(bytes, Hex(c.bytes));
    // And they read back to the same bytes.
    EXPECT_EQ(ValueBytes(Crossed(c.value)), bytes);
  }
}

// A VARIANT array holding the value, `levels` arrays deep (the value itself at level levels + 1).
Variant Nested(Variant value, int levels) {
  for (int i = 0; i < levels; ++i) {
    auto a = SafeArray::Create(VT_VARIANT, {{0, 1}});
    const std::int32_t at[] = {0};
    a->PutElement(at, value);
    value = Variant::Array(std::make_shared<SafeArray>(std::move(*a)));
  }
  return value;
}

// What the frames carry is what their reader reads back: a result beyond it is answered
// DISP_E_BADVARTYPE instead of a reply that the client could not read.
TEST(BridgeFrames, OnlyValuesTheReaderTakesAreCarried) {
  const Variant target = Variant::I4(1);
  struct Case {
    const char* what;
    Variant value;
    bool carried;
  };
  const Case cases[] = {
      {"a number", Variant::I4(1), true},
      {"a null text", Variant::Text(Bstr()), true},
      {"values 8 deep", Nested(Variant::Text(Bstr(u"x")), 7), true},
      {"values 9 deep", Nested(Variant::Text(Bstr(u"x")), 8), false},
      {"no object inside an array", Nested(HandleVariant(VT_DISPATCH, 0), 1), true},
      {"a handle inside an array", Nested(HandleVariant(VT_DISPATCH, 3), 1), false},
      {"an array without its data", Variant::Array(nullptr), false},
      {"an array claiming more than it holds",
       Variant::Array(std::make_shared<SafeArray>(SafeArray::FromParts(VT_I4, {{0, 2}}, std::vector<std::byte>(4)))),
       false},
      {"a reference", Variant::Reference(target), false},
      {"a type the bridge does not carry", Variant::Integer(6, 0), false},  // CY
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FramesCarry(c.value), c.carried);
    const auto bytes = EncodeRequest(InvokeWith(c.value));
    DecodeFault fault;
    EXPECT_EQ(DecodeRequest(bytes.data() + 4, bytes.size() - 4, fault).has_value(), c.carried) << fault.what;
  }
}

// A request whose header is sound but whose body is not: the fault names the request's kind
// (so that it can be answered) and the code of its answer; a header that is not sound names
// no kind.
TEST(BridgeFrames, AnUnreadableBodyKeepsItsKindAndTheCodeItIsAnsweredWith) {
  const std::string invoke = "01 00 08 00 07 00 00 00 02 00 00 00 02 00 01 00 00 00 ";  // one argument
  struct Case {
    const char* what;
    std::string body;  // after the length field
    std::optional<BridgeRequest> kind;
    HRESULT hr;
  };
  const Case cases[] = {
      {"a null text followed by an empty one, as earlier writers sent it", invoke + "08 00 00 00 00 00 00 00 00 00 00",
       BridgeRequest::Invoke, E_INVALIDARG},
      {"a text's flag of 2", invoke + "08 00 02 00 00 00 00 00 00 00 00", BridgeRequest::Invoke, E_INVALIDARG},
      {"a text cut short", invoke + "08 00 01 05 00 00 00 41 00", BridgeRequest::Invoke, E_INVALIDARG},
      {"an I2 beyond 16 bits", invoke + "02 00 00 00 01 00 00 00 00 00 00 00 00 00", BridgeRequest::Invoke,
       E_INVALIDARG},
      {"a UI1 with its sign extended", invoke + "11 00 ff ff ff ff ff ff ff ff 00 00 00 00", BridgeRequest::Invoke,
       E_INVALIDARG},
      {"an unknown type", invoke + "30 00 00 00 00 00", BridgeRequest::Invoke, DISP_E_BADVARTYPE},
      {"a reference", invoke + "03 40 00 00 00 00 00 00 00 00 00 00 00 00", BridgeRequest::Invoke,
       DISP_E_BADVARTYPE},
      {"a vector beside the array flag", invoke + "05 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00",
       BridgeRequest::Invoke, DISP_E_BADVARTYPE},
      {"an array of handles", invoke + "09 20 01 00 00 00 00 00 00 00 00 00 00 00 00 00", BridgeRequest::Invoke,
       DISP_E_BADVARTYPE},
      {"a handle inside an array", invoke + "0c 20 01 00 00 00 00 00 01 00 00 00 09 00 01 00 00 00 00 00 00 00 00 00 00 00",
       BridgeRequest::Invoke, DISP_E_BADVARTYPE},
      {"names past the frame", "01 00 07 00 01 00 00 00 05 00 00 00", BridgeRequest::GetIDsOfNames, E_INVALIDARG},
      {"a wrong version", "02 00 08 00", std::nullopt, E_INVALIDARG},
      {"a reply's code", "01 00 08 80", std::nullopt, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> body = Hex(c.body);
    DecodeFault fault;
    EXPECT_FALSE(DecodeRequest(body.data(), body.size(), fault).has_value());
    EXPECT_FALSE(fault.what.empty());
    EXPECT_EQ(fault.kind, c.kind);
    if (c.kind) EXPECT_EQ(fault.hr, c.hr) << fault.what;
  }
}

TEST(BridgeFrames, RepliesCarryTheirErrorInformation) {
  BridgeReplyFrame r;
  r.kind = BridgeRequest::Invoke;
  r.hr = MakeHresult(0x80040272);
  r.count = 2;
  r.error = ErrorInfo{kIidDispatch, u"Orbel.Application", u"Port index out of range", 114};
  const auto bytes = EncodeReply(r);
  DecodeFault fault;
  const auto back = DecodeReply(bytes.data() + 4, bytes.size() - 4, fault);
  ASSERT_TRUE(back.has_value()) << fault.what;
  EXPECT_EQ(back->hr, r.hr);
  EXPECT_EQ(back->count, 2u);
  ASSERT_TRUE(back->error.has_value());
  EXPECT_EQ(back->error->guid, kIidDispatch);
  EXPECT_EQ(back->error->source, u"Orbel.Application");
  EXPECT_EQ(back->error->description, u"Port index out of range");
  EXPECT_EQ(back->error->helpContext, 114u);
  // A reply is no request, and a request cut anywhere is refused.
  EXPECT_FALSE(DecodeRequest(bytes.data() + 4, bytes.size() - 4, fault).has_value());
  BridgeRequestFrame q;
  q.kind = BridgeRequest::GetIDsOfNames;
  q.handle = 1;
  q.names = {u"NAME", u"Ready"};
  const auto request = EncodeRequest(q);
  for (std::size_t cut = 4; cut < request.size(); ++cut)
    EXPECT_FALSE(DecodeRequest(request.data() + 4, cut - 4, fault).has_value()) << cut;
}

}  // namespace
}  // namespace orbel::com
