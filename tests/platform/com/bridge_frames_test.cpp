#include "platform/com/bridge_frames.h"

#include <gtest/gtest.h>

#include <memory>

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
