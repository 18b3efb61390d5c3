/*
 * Checks the value types that calls pass around: conversions between Variant types, null and
 * counted texts, GUID text, the per-thread error information and the type library registry. The
 * conversions return an HRESULT and write their result through a reference, so the tests look at
 * the output only after S_OK. Error information and registrations outlive a single call, which is
 * why those tests depend on the order of their steps and end with the state emptied again.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/guid.h"
#include "platform/com/type_library_lookup.h"
#include "platform/com/variant_coerce.h"

namespace orbel::com {
namespace {

// The number conversions, one row per source value: what R8, I4 and BOOL give (an HRESULT
// other than S_OK where the conversion refuses).
TEST(ComVariant, NumberConversionsRefuseInsteadOfWrapping) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Each number is compared only where the HRESULT beside it is S_OK; in a refusing row it has no
  // meaning.
  struct Case {
    const char* name;
    Variant value;
    HRESULT r8Result;
    double r8;
    HRESULT i4Result;
    std::int32_t i4;
    HRESULT boolResult;
    bool boolean;
  };
  // The I4 range is judged after truncation toward zero: 2147483647.9 becomes 2147483647 and fits,
  // while 2147483648.0 is one too many. Truth is judged on the source value and not on its I4
  // form, so 0.5 gives I4 0 yet true, and NaN is true although it has no I4. A BOOL keeps its
  // stored number, so kVariantTrue reads as -1 and 2 stays 2.
  const Case cases[] = {
      {"empty", Variant(), S_OK, 0, S_OK, 0, S_OK, false},
      {"I4", Variant::I4(-7), S_OK, -7, S_OK, -7, S_OK, true},
      {"I8 above I4", Variant::Integer(VT_I8, 1LL << 31), S_OK, 2147483648.0, DISP_E_OVERFLOW, 0, S_OK, true},
      {"I8 at the I4 minimum", Variant::Integer(VT_I8, -(1LL << 31)), S_OK, -2147483648.0, S_OK,
       std::numeric_limits<std::int32_t>::min(), S_OK, true},
      {"UI4 above I4", Variant::Unsigned(VT_UI4, 0x80000000u), S_OK, 2147483648.0, DISP_E_OVERFLOW, 0, S_OK, true},
      {"UI1", Variant::Unsigned(VT_UI1, 200), S_OK, 200, S_OK, 200, S_OK, true},
      {"R8 truncates", Variant::R8(-2.9), S_OK, -2.9, S_OK, -2, S_OK, true},
      {"R8 just inside", Variant::R8(2147483647.9), S_OK, 2147483647.9, S_OK, 2147483647, S_OK, true},
      {"R8 beyond", Variant::R8(2147483648.0), S_OK, 2147483648.0, DISP_E_OVERFLOW, 0, S_OK, true},
      {"R8 below", Variant::R8(-2147483649.0), S_OK, -2147483649.0, DISP_E_OVERFLOW, 0, S_OK, true},
      {"R8 NaN", Variant::R8(kNaN), S_OK, kNaN, DISP_E_OVERFLOW, 0, S_OK, true},
      {"R4", Variant::R4(0.5f), S_OK, 0.5, S_OK, 0, S_OK, true},
      {"R8 zero", Variant::R8(0.0), S_OK, 0, S_OK, 0, S_OK, false},
      {"BOOL true", Variant::Bool(kVariantTrue), S_OK, -1, S_OK, -1, S_OK, true},
      {"BOOL 2", Variant::Bool(2), S_OK, 2, S_OK, 2, S_OK, true},
      {"null", Variant::Null(), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, false},
      {"error", Variant::Error(DISP_E_PARAMNOTFOUND), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0,
       DISP_E_TYPEMISMATCH, false},
      {"text (read a layer above)", Variant::Text(Bstr(u"1")), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0,
       DISP_E_TYPEMISMATCH, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row runs twice, directly and through one reference, and must give the same results both
    // ways.
    for (const bool byReference : {false, true}) {
      const Variant arg = byReference ? Variant::Reference(c.value) : c.value;
      double r8 = 0;
      std::int32_t i4 = 0;
      bool boolean = false;
      EXPECT_EQ(CoerceToR8(arg, r8), c.r8Result);
      if (c.r8Result == S_OK) {
        // NaN compares unequal even to itself, so that row needs its own test.
        EXPECT_TRUE(std::isnan(c.r8) ? std::isnan(r8) : r8 == c.r8) << r8;
      }
      EXPECT_EQ(CoerceToI4(arg, i4), c.i4Result);
      if (c.i4Result == S_OK) {
        EXPECT_EQ(i4, c.i4);
      }
      EXPECT_EQ(CoerceToBool(arg, boolean), c.boolResult);
      if (c.boolResult == S_OK) {
        EXPECT_EQ(boolean, c.boolean);
      }
    }
  }
}

TEST(ComVariant, ReferencesDeeperThanTheBoundAreRefused) {
  // Element i is i references away from the number, so the last one lies one step past the bound.
  // The vector has its full size before the loop, so no element moves while later ones are built
  // from it.
  std::vector<Variant> chain(kMaxVariantDepth + 2);
  chain[0] = Variant::I4(5);
  for (std::size_t i = 1; i < chain.size(); ++i) chain[i] = Variant::Reference(chain[i - 1], true);
  std::int32_t out = 0;
  EXPECT_EQ(CoerceToI4(chain[kMaxVariantDepth], out), S_OK);
  EXPECT_EQ(out, 5);
  EXPECT_EQ(CoerceToI4(chain[kMaxVariantDepth + 1], out), E_INVALIDARG);
  // The second argument of true makes this a reference to a VARIANT, even though the element it
  // refers to holds an I4.
  EXPECT_EQ(chain[1].Type(), VT_BYREF | VT_VARIANT);
}

TEST(ComVariant, NullTextReadsAsEmptyAndCountsKeepNuls) {
  const Bstr null;
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.Length(), 0u);
  // Null and empty compare equal, so code that must tell them apart has to ask IsNull.
  EXPECT_EQ(null, Bstr(u""));
  // The explicit count of 3 is needed: built from the bare literal, the string would end at the
  // NUL and hold just the a.
  const Bstr withNul(std::u16string(u"a\0b", 3));
  EXPECT_EQ(withNul.Length(), 3u);
  EXPECT_EQ(Variant::Text(withNul).TextValue().Units()[2], u'b');
}

TEST(ComGuid, BracedTextBothWays) {
  const Guid libid{0x6DF23ADF, 0x467C, 0x416A, {0x9E, 0x3C, 0xBD, 0x8C, 0xBF, 0x41, 0x24, 0x23}};
  EXPECT_EQ(GuidToBracedText(libid), "{6DF23ADF-467C-416A-9E3C-BD8CBF412423}");
  // Lower-case digits are accepted on reading, while writing gives upper case.
  EXPECT_EQ(GuidFromBracedText("{6df23adf-467c-416a-9e3c-bd8cbf412423}"), libid);
  EXPECT_EQ(GuidToBracedText(kIidDispatch), "{00020400-0000-0000-C000-000000000046}");
  // In turn: no braces, one digit short, a plus where a hyphen belongs, and a G among the hex
  // digits.
  for (const char* bad : {"6DF23ADF-467C-416A-9E3C-BD8CBF412423", "{6DF23ADF-467C-416A-9E3C-BD8CBF41242}",
                          "{6DF23ADF+467C-416A-9E3C-BD8CBF412423}", "{6DF23ADF-467C-416A-9E3C-BD8CBF41242G}"}) {
    EXPECT_FALSE(GuidFromBracedText(bad)) << bad;
  }
}

TEST(ComErrorInfo, KeptPerThreadAndTakenOnRead) {
  SetErrorInfo(ErrorInfo{kIidDispatch, u"", u"here"});
  // Starts out holding a value, so finding it empty afterwards proves that the other thread's read
  // came back with nothing. The join completes that write before the check.
  std::optional<ErrorInfo> seenElsewhere = ErrorInfo{};
  std::thread([&] { seenElsewhere = TakeErrorInfo(); }).join();
  EXPECT_FALSE(seenElsewhere);
  const auto info = TakeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->description, u"here");
  // The first read on this thread removed the entry, so a second one finds nothing.
  EXPECT_FALSE(TakeErrorInfo());
}

TEST(ComTypeLibraryLookup, FindsOnlyWhatWasRegistered) {
  const Guid libid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_FALSE(RegisteredTypeLibraryPath(libid, 1, 0));
  RegisterTypeLibrary(libid, 1, 0, "/tmp/x.tlb");
  EXPECT_EQ(RegisteredTypeLibraryPath(libid, 1, 0), "/tmp/x.tlb");
  // Both numbers belong to the key: an entry for 1, 0 does not answer a lookup for 1, 1.
  EXPECT_FALSE(RegisteredTypeLibraryPath(libid, 1, 1));
  UnregisterTypeLibrary(libid, 1, 0);
  EXPECT_FALSE(RegisteredTypeLibraryPath(libid, 1, 0));
}

}  // namespace
}  // namespace orbel::com
