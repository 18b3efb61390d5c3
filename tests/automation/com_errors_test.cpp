/*
 * Runs member bodies that fail in different ways through GuardMember and checks the two things a
 * COM caller gets: the returned result and the thread's error information. Taking the information
 * also removes it, so a test can clear what an earlier call left, run the body and then see
 * exactly what it reported. A second test covers a named source and what a successful call does to
 * information that is already waiting.
 */
#include "automation/com_errors.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/com/error_info.h"

namespace orbel::automation {
namespace {

// The value has no meaning of its own; it only has to come back unchanged in the error
// information.
const com::Guid kFailingInterface{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// Every kind of failure a member body can meet, and what the caller sees of it.
TEST(ComErrors, EveryFailureBecomesAResultAndNoneEscapes) {
  struct Case {
    const char* name;
    std::function<com::HRESULT()> body;
    com::HRESULT result;
    bool hasInfo;
    std::u16string description;
    std::uint32_t helpContext;  // the program's error number travels beside the code
  };
  // A numbered error becomes 0x80040200 plus its number: 201 is 0xC9 and gives 0x800402C9. Without
  // a number the base stands alone, as it does for 0x10000, which does not fit the 16-bit code
  // field but still arrives whole as the help context.
  const Case cases[] = {
      {"success", [] { return com::S_OK; }, com::S_OK, false, u"", 0},
      {"numbered 201", [] () -> com::HRESULT { throw EAbort("Channel index out of range", 201); },
       com::MakeHresult(0x800402C9), true, u"Channel index out of range", 201},
      {"numbered 220", [] () -> com::HRESULT { throw EAbort("Parameter error", 220); }, com::MakeHresult(0x800402DC),
       true, u"Parameter error", 220},
      {"no number", [] () -> com::HRESULT { throw EAbort(kFinalizedMessage); }, com::MakeHresult(0x80040200), true,
       u"Finalized", 0},
      {"empty message", [] () -> com::HRESULT { throw EAbort("", 114); }, com::MakeHresult(0x80040272), true, u"", 114},
      {"a number beyond the code field", [] () -> com::HRESULT { throw EAbort("x", 0x10000); },
       com::MakeHresult(0x80040200), true, u"x", 0x10000},
      {"a runtime result", [] () -> com::HRESULT { throw EComResult(com::E_INVALIDARG); }, com::E_INVALIDARG, false,
       u"", 0},
      {"no memory", [] () -> com::HRESULT { throw std::bad_alloc(); }, com::E_OUTOFMEMORY, false, u"", 0},
      {"another exception", [] () -> com::HRESULT { throw std::out_of_range("map at"); }, com::E_FAIL, true,
       u"map at", 0},
      {"not even an exception", [] () -> com::HRESULT { throw 5; }, com::E_FAIL, true, u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that information found afterwards belongs to this
    // body.
    com::TakeErrorInfo();
    EXPECT_EQ(GuardMember(kFailingInterface, c.body), c.result);
    const auto info = com::TakeErrorInfo();
    ASSERT_EQ(info.has_value(), c.hasInfo);
    // Success, a bare runtime result and lack of memory report a code only, so there is nothing
    // more to compare.
    if (!info) continue;
    EXPECT_EQ(info->guid, kFailingInterface);
    EXPECT_EQ(info->source, u"");
    EXPECT_EQ(info->description, c.description);
    EXPECT_EQ(info->helpContext, c.helpContext);
  }
}

TEST(ComErrors, ApplicationInterfacesNameTheirSourceAndSuccessKeepsEarlierInfo) {
  EXPECT_EQ(GuardMember(kFailingInterface, [] () -> com::HRESULT { throw EAbort("x", 1); }, u"Orbel.Application"),
            com::MakeHresult(0x80040201));
  // The success must not clear the failure's information, which the client may still want to
  // fetch.
  EXPECT_EQ(GuardMember(kFailingInterface, [] { return com::S_OK; }), com::S_OK);
  const auto info = com::TakeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->source, u"Orbel.Application");
  EXPECT_EQ(info->description, u"x");
}

}  // namespace
}  // namespace orbel::automation
