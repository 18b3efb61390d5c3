/*
 * Checks that a late-binding client, which looks members up by name and calls Invoke, gets the
 * same results as one calling the interface directly. Arguments pass through conversion, defaults
 * and count checks before the member runs, and failures come back either as the member's own code
 * with thread error information or through excepInfo. The fixture keeps the type library
 * registered for as long as its node lives, because name lookup and Invoke depend on it; the tests
 * without the fixture control the registration themselves. Object lifetime is followed through the
 * module's lock count.
 */
#include "automation/dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "automation_fixture.h"
#include "automation/fixture_node.h"
#include "platform/com/error_info.h"
#include "platform/com/com_object.h"

namespace orbel::automation {
namespace {

using com::Variant;
using test::CallByName;
using test::NewNode;

using test::Text;

class AutomationDispatch : public ::testing::Test {
protected:
  // Declared before the node and so destroyed after it: the library stays registered for the
  // node's whole life.
  test::RegisteredLibraryCopy registered{kOrbelTestLibInfo, ORBEL_FIXTURE_LIBRARY};
  com::ComPtr<ITestNode> node = NewNode<TTestNodeImpl, ITestNode>();
  // The object behind the interface, used to set and inspect its state without going through the
  // members under test. It is valid only as long as the node holds its reference.
  TTestNodeImpl& impl = static_cast<TTestNodeImpl&>(*node.Get());
};

// One table, each row run by direct call (where a direct call can express it) and by Invoke by
// name in mixed case: both reach the same slot with the same outcome.
TEST_F(AutomationDispatch, DirectCallAndInvokeByNameAgree) {
  using Direct = std::function<com::HRESULT(ITestNode&, Variant&)>;
  struct Case {
    const char* name;
    const char16_t* member;
    std::uint16_t flags;
    std::vector<Variant> args;
    com::HRESULT result;
    Variant value;            // what a get answers
    // Automation stores arguments last to first, so with two of them the first is at position 1
    // and the second at 0.
    std::uint32_t argError;   // the position Invoke names for a refused argument
    Direct direct;            // empty: only Invoke can make this call
  };
  const auto get = com::kDispatchPropertyGet;
  const auto put = com::kDispatchPropertyPut;
  const auto method = com::kDispatchMethod;
  // With the level at 2.5, Scaled multiplies it by its argument, 1 if omitted, and Sum adds two
  // numbers, the second being 2 if omitted. Text "3" and True give 3 + (-1) = 2, since True
  // converts to -1. An index of 3e9 is a number but exceeds a 32-bit integer, so it overflows
  // instead of being a type mismatch. Rows without a direct call use things only Invoke has:
  // names, flags, missing markers and argument lists of the wrong length.
  const Case cases[] = {
      {"omitted optional argument is 1", u"sCALED", get, {}, com::S_OK, Variant::R8(2.5), 0,
       [](ITestNode& n, Variant& v) { double d = 0; const auto hr = n.get_Scaled(1, &d); v = Variant::R8(d); return hr; }},
      {"given optional argument", u"Scaled", get, {Variant::I4(4)}, com::S_OK, Variant::R8(10), 0,
       [](ITestNode& n, Variant& v) { double d = 0; const auto hr = n.get_Scaled(4, &d); v = Variant::R8(d); return hr; }},
      {"optional marked as missing", u"scaled", get, {Variant::Error(com::DISP_E_PARAMNOTFOUND)}, com::S_OK,
       Variant::R8(2.5), 0, {}},
      {"a get called as a method", u"LEVEL", method, {}, com::S_OK, Variant::R8(2.5), 0,
       [](ITestNode& n, Variant& v) { double d = 0; const auto hr = n.get_Level(&d); v = Variant::R8(d); return hr; }},
      {"numeric text coerced", u"sum", get, {Text(u"3"), Variant::Bool(com::kVariantTrue)}, com::S_OK, Variant::R8(2), 0,
       [](ITestNode& n, Variant& v) { double d = 0; const auto hr = n.get_Sum(3, -1, &d); v = Variant::R8(d); return hr; }},
      {"optional default other than 1", u"Sum", get, {Variant::I4(3)}, com::S_OK, Variant::R8(5), 0, {}},
      {"too many arguments", u"Level", get, {Variant::I4(1)}, com::DISP_E_BADPARAMCOUNT, Variant(), 0, {}},
      {"too few arguments", u"Sum", get, {}, com::DISP_E_BADPARAMCOUNT, Variant(), 0, {}},
      {"first argument does not convert", u"Sum", get, {Text(u"x"), Variant::R8(1)}, com::DISP_E_TYPEMISMATCH, Variant(),
       1, {}},
      {"second argument does not convert", u"Sum", get, {Variant::I4(1), Variant::Null()}, com::DISP_E_TYPEMISMATCH,
       Variant(), 0, {}},
      {"index out of I4", u"Scaled", get, {Variant::R8(3e9)}, com::DISP_E_OVERFLOW, Variant(), 0, {}},
      {"put on a read-only property", u"count", put, {Variant::I4(1)}, com::DISP_E_MEMBERNOTFOUND, Variant(), 0, {}},
      {"a method taken as a put", u"Fail", put, {Variant::I4(1)}, com::DISP_E_MEMBERNOTFOUND, Variant(), 0, {}},
      {"unknown name", u"Levels", get, {}, com::DISP_E_UNKNOWNNAME, Variant(), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, as the expected values are multiples of it.
    impl.level = 2.5;
    Variant byName;
    // No row expects 99, so a position that Invoke failed to write is noticed.
    std::uint32_t argError = 99;
    EXPECT_EQ(CallByName(*node.Get(), c.member, c.flags, c.args, &byName, &argError), c.result);
    // The position is compared only where an argument was refused for its type or range; a wrong
    // count or an unknown name points at no single argument.
    if (c.result == com::DISP_E_TYPEMISMATCH || c.result == com::DISP_E_OVERFLOW) {
      EXPECT_EQ(argError, c.argError);
    }
    if (c.result == com::S_OK) {
      EXPECT_EQ(byName.Type(), c.value.Type());
      EXPECT_EQ(byName.R8Value(), c.value.R8Value());
    }
    if (c.direct) {
      Variant direct;
      EXPECT_EQ(c.direct(*node.Get(), direct), c.result);
      // The direct result is held against the one by name, not only against the table, which is
      // the agreement this test is about.
      EXPECT_EQ(direct.R8Value(), byName.R8Value());
    }
  }
}

TEST_F(AutomationDispatch, PutsReachTheSameSlotsAndBooleansReadOne) {
  struct Case {
    Variant written;
    bool on;
  };
  // Every nonzero number counts as on, 2 included, and so does the text "True".
  const Case cases[] = {{Variant::I4(-1), true}, {Variant::I4(1), true}, {Variant::I4(2), true}, {Variant::I4(0), false},
                        {Variant::Bool(com::kVariantTrue), true}, {Text(u"True"), true}};
  for (const auto& c : cases) {
    ASSERT_EQ(CallByName(*node.Get(), u"ENABLED", com::kDispatchPropertyPut, {c.written}, nullptr), com::S_OK);
    EXPECT_EQ(impl.enabled, c.on);
    Variant read;
    ASSERT_EQ(CallByName(*node.Get(), u"enabled", com::kDispatchPropertyGet, {}, &read), com::S_OK);
    EXPECT_EQ(read.Type(), com::VT_BOOL);
    EXPECT_EQ(read.IntValue(), c.on ? 1 : 0);  // 1, not the -1 of VARIANT_TRUE
  }
  // Conversion works towards text as well: the number 0.5 arrives in the string property as "0.5".
  ASSERT_EQ(CallByName(*node.Get(), u"label", com::kDispatchPropertyPut, {Variant::R8(0.5)}, nullptr), com::S_OK);
  EXPECT_EQ(impl.label, com::Bstr(u"0.5"));
  // The same BOOL puts by direct call.
  for (const std::int16_t raw : {-1, 1, 2}) {
    // Switched off before each put, so each raw value has to switch it on by itself.
    impl.enabled = false;
    EXPECT_EQ(node->put_Enabled(raw), com::S_OK);
    EXPECT_TRUE(impl.enabled) << raw;
  }
  EXPECT_EQ(node->put_Enabled(0), com::S_OK);
  EXPECT_FALSE(impl.enabled);
}

TEST_F(AutomationDispatch, ErrorConventionOnTheInterface) {
  // Fail raises the error it is asked for, which lets the number and message be traced through
  // each way of calling.
  struct Case {
    std::int32_t number;
    std::u16string message;
    com::HRESULT result;
  };
  const Case cases[] = {{201, u"Channel index out of range", com::MakeHresult(0x800402C9)},
                        {220, u"Parameter error", com::MakeHresult(0x800402DC)},
                        {0, u"Finalized", com::MakeHresult(0x80040200)},
                        {114, u"", com::MakeHresult(0x80040272)}};
  // The third way matters because passing an excepInfo changes both the returned code and where
  // the details end up.
  enum class Way { Direct, ByName, ByNameWithExcepInfo };
  for (const auto& c : cases) {
    for (const Way way : {Way::Direct, Way::ByName, Way::ByNameWithExcepInfo}) {
      SCOPED_TRACE(testing::Message() << c.number << " way " << static_cast<int>(way));
      // Drops information left by the previous round; the checks below would otherwise accept it
      // as this call's.
      com::TakeErrorInfo();
      com::ExcepInfo excep;
      const std::vector<Variant> args = {Variant::I4(c.number), Text(c.message)};
      const com::HRESULT hr =
          way == Way::Direct ? node->Fail(c.number, com::Bstr(c.message))
                             : CallByName(*node.Get(), u"FAIL", com::kDispatchMethod, args, nullptr, nullptr,
                                          way == Way::ByNameWithExcepInfo ? &excep : nullptr);
      if (way == Way::ByNameWithExcepInfo) {
        // A late-binding client reads the member's code and information from excepInfo; the
        // thread's information has been handed over.
        EXPECT_EQ(hr, com::DISP_E_EXCEPTION);
        EXPECT_EQ(excep.scode, c.result);
        EXPECT_EQ(excep.description, c.message);
        EXPECT_EQ(excep.source, u"");
        EXPECT_EQ(excep.helpContext, static_cast<std::uint32_t>(c.number));
        EXPECT_FALSE(com::TakeErrorInfo());
        continue;
      }
      // Without an excepInfo the caller gets the member's own code, also through Invoke, and the
      // details stay with the thread.
      EXPECT_EQ(hr, c.result);
      const auto info = com::TakeErrorInfo();
      ASSERT_TRUE(info);
      // The information names the interface whose member failed.
      EXPECT_EQ(info->guid, ITestNode::kIid);
      EXPECT_EQ(info->source, u"");
      EXPECT_EQ(info->description, c.message);
      EXPECT_EQ(info->helpContext, static_cast<std::uint32_t>(c.number));
    }
  }
}

// Invoke hands a caller only what the member it called reported: an earlier failure's
// information survives a success and a failure that reports none.
TEST_F(AutomationDispatch, ExcepInfoCarriesOnlyTheCalledMembersReport) {
  // The information of this failure is left waiting on purpose; the calls below must neither pass
  // it on nor remove it.
  ASSERT_EQ(node->Fail(220, com::Bstr(u"Parameter error")), com::MakeHresult(0x800402DC));
  com::ExcepInfo excep;
  Variant result;
  EXPECT_EQ(CallByName(*node.Get(), u"level", com::kDispatchPropertyGet, {}, &result, nullptr, &excep), com::S_OK);
  // The pending failure did not leak into the successful call's excepInfo.
  EXPECT_EQ(excep.scode, com::S_OK);

  const auto unbuilt = NewNode<TTestUnbuiltImpl, ITestUnbuilt>();
  EXPECT_EQ(CallByName(*unbuilt.Get(), u"Level", com::kDispatchPropertyGet, {}, &result, nullptr, &excep),
            com::DISP_E_EXCEPTION);
  // The member returned a code without any information, so only the code is filled in. The empty
  // description shows that the waiting "Parameter error" was not borrowed for it.
  EXPECT_EQ(excep.scode, com::E_NOTIMPL);
  EXPECT_EQ(excep.description, u"");
  EXPECT_EQ(excep.helpContext, 0u);
  // A failure of the dispatch itself is no member's exception.
  EXPECT_EQ(CallByName(*node.Get(), u"fail", com::kDispatchMethod, {Variant::I4(1)}, nullptr, nullptr, &excep),
            com::DISP_E_BADPARAMCOUNT);
  // Still there after a success, a failure without information and a refused argument count.
  const auto earlier = com::TakeErrorInfo();
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->description, u"Parameter error");
}

TEST_F(AutomationDispatch, ArrayArgumentsAndUnbuiltMembers) {
  const double values[] = {1, 2, 3};
  // Passed by reference in the first call below, as script clients often hand over their array
  // variables.
  const Variant array = Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
  ASSERT_EQ(CallByName(*node.Get(), u"store", com::kDispatchMethod, {Variant::Reference(array)}, nullptr), com::S_OK);
  EXPECT_EQ(impl.stored, (std::vector<double>{1, 2, 3}));
  // A plain number gets past the dispatch and is refused by the member itself, hence the code for
  // error 220 and not a type mismatch.
  EXPECT_EQ(CallByName(*node.Get(), u"store", com::kDispatchMethod, {Variant::R8(1)}, nullptr),
            com::MakeHresult(0x800402DC));

  const auto unbuilt = NewNode<TTestUnbuiltImpl, ITestUnbuilt>();
  double level = 0;
  EXPECT_EQ(unbuilt->get_Level(&level), com::E_NOTIMPL);
  Variant result;
  // The same code as by direct call, since no excepInfo was given; with one, Invoke would answer
  // DISP_E_EXCEPTION.
  EXPECT_EQ(CallByName(*unbuilt.Get(), u"Level", com::kDispatchPropertyGet, {}, &result), com::E_NOTIMPL);
}

TEST_F(AutomationDispatch, NodeGettersAndTheLockCount) {
  // Taken as a baseline because the fixture's own node already exists; only differences are
  // checked.
  const std::int32_t before = com::ModuleLockCount();
  {
    ITestNode* raw = nullptr;
    // With nowhere to put the child the getter fails, and the unchanged count shows that no object
    // was left behind.
    EXPECT_EQ(node->get_Child(1, nullptr), com::E_POINTER);
    EXPECT_EQ(com::ModuleLockCount(), before);
    ASSERT_EQ(node->get_Child(5, &raw), com::S_OK);
    // Takes over the reference the getter handed out without adding another, which the count
    // checked at the end of this block relies on.
    const auto child = com::ComPtr<ITestNode>::Adopt(raw);
    EXPECT_EQ(com::ModuleLockCount(), before + 1);
    std::int32_t index = 0;
    EXPECT_EQ(child->get_Count(&index), com::S_OK);
    // The child was asked for with index 5 and reports 4: members count from 1, the node's stored
    // index from 0.
    EXPECT_EQ(index, 4);
    Variant byName;
    // The index is omitted and takes its default. The variant owns the second child, so both stay
    // alive until the block ends.
    ASSERT_EQ(CallByName(*node.Get(), u"child", com::kDispatchPropertyGet, {}, &byName), com::S_OK);
    ASSERT_EQ(byName.Type(), com::VT_DISPATCH);
    EXPECT_EQ(com::ModuleLockCount(), before + 2);
    // The interface map: one pointer for IUnknown, IDispatch and the interface itself.
    void* unknown = nullptr;
    void* other = nullptr;
    // A successful query adds a reference, which the Release at the end of the block gives back;
    // the 1 it returns is the smart pointer's own.
    ASSERT_EQ(child->QueryInterface(com::kIidUnknown, &unknown), com::S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(child.Get()));
    EXPECT_EQ(child->QueryInterface(ITestUnbuilt::kIid, &other), com::E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(child->Release(), 1u);
  }
  // Both children went with the block, and each gave its lock back.
  EXPECT_EQ(com::ModuleLockCount(), before);
}

// Uses no fixture, because the fixture would register the library before the first call.
TEST(AutomationLateBinding, NeedsTheRegisteredCopy) {
  const auto node = NewNode<TTestNodeImpl, ITestNode>();
  Variant result;
  EXPECT_EQ(CallByName(*node.Get(), u"Level", com::kDispatchPropertyGet, {}, &result), com::TYPE_E_LIBNOTREGISTERED);
  com::DispParams none;
  // Calling by number, without a name lookup, needs the library just as much.
  EXPECT_EQ(node->Invoke(1, com::kNullGuid, 0, com::kDispatchPropertyGet, &none, &result, nullptr, nullptr),
            com::TYPE_E_LIBNOTREGISTERED);
  com::ITypeInfo* info = nullptr;
  EXPECT_EQ(node->GetTypeInfo(0, 0, &info), com::TYPE_E_LIBNOTREGISTERED);
  // A direct call needs no type information.
  double level = -1;
  EXPECT_EQ(node->get_Level(&level), com::S_OK);
  {
    test::RegisteredLibraryCopy registered(kOrbelTestLibInfo, ORBEL_FIXTURE_LIBRARY);
    // The node was created before the registration and still finds the library now, so it is
    // looked up at the call and not at construction.
    EXPECT_EQ(CallByName(*node.Get(), u"Level", com::kDispatchPropertyGet, {}, &result), com::S_OK);
    ASSERT_EQ(node->GetTypeInfo(0, 0, &info), com::S_OK);
    EXPECT_EQ(info->InterfaceId(), ITestNode::kIid);
    const std::u16string_view names[] = {u"SUM", u"b", u"c"};
    com::DispId ids[3];
    // The first name is the member, the following ones its parameters. The unknown "c" makes the
    // whole call fail, yet the other ids are filled in: 8 for the member and 1 for "b", its second
    // parameter counted from 0.
    EXPECT_EQ(info->GetIDsOfNames(names, 3, ids), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 8);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], com::kDispIdUnknown);
    // The type information came as a raw pointer with a reference of its own, which has to be
    // given back by hand.
    info->Release();
  }
  // Having worked once does not help: after the registration ends the node refuses again.
  EXPECT_EQ(CallByName(*node.Get(), u"Level", com::kDispatchPropertyGet, {}, &result), com::TYPE_E_LIBNOTREGISTERED);
}

TEST(AutomationLateBinding, NullArgumentsAreRefused) {
  const auto node = NewNode<TTestNodeImpl, ITestNode>();
  // Registered so that the calls below can fail only for their null pointers and not for a missing
  // library.
  test::RegisteredLibraryCopy registered(kOrbelTestLibInfo, ORBEL_FIXTURE_LIBRARY);
  EXPECT_EQ(node->Invoke(1, com::kNullGuid, 0, com::kDispatchPropertyGet, nullptr, nullptr, nullptr, nullptr), com::E_POINTER);
  // Announces two arguments but has no array to read them from.
  com::DispParams claimsArguments{nullptr, 2, nullptr, 0};
  EXPECT_EQ(node->Invoke(1, com::kNullGuid, 0, com::kDispatchPropertyGet, &claimsArguments, nullptr, nullptr, nullptr),
            com::E_POINTER);
  EXPECT_EQ(node->GetIDsOfNames(com::kNullGuid, nullptr, 1, 0, nullptr), com::E_POINTER);
  EXPECT_EQ(node->GetTypeInfoCount(nullptr), com::E_POINTER);
  EXPECT_EQ(node->QueryInterface(ITestNode::kIid, nullptr), com::E_POINTER);
}

}  // namespace
}  // namespace orbel::automation
