// The STATus registers through the generated STATus getters: fields read as signed 16-bit
// numbers, writes keeping the low word, the per-channel registers by CHANnel(Ch), and the same
// registers the SCPI STATus commands reach.
#include "automation/status_objects.h"

#include <gtest/gtest.h>

#include <limits>

#include "automation/root_object.h"
#include "automation_fixture.h"
#include "member_rows.h"
#include "scpi/parser/engine_hooks.h"
#include "scpi/status/gpib.h"
#include "support/scpi/sweep_host.h"

namespace orbel::automation::test {
namespace status_objects_test {
namespace {

class StatusTree : public orbel::test::SweepHost {
protected:
  StatusTree() {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    status = Child<ISCPI_STATus>([&](auto** r) { return root->get_STATus(r); });
    questionable = Child<ISCPI_STATus_QUEStionable>([&](auto** r) { return status->get_QUEStionable(r); });
    limit = Child<ISCPI_STATus_QUEStionable_LIMit>([&](auto** r) { return questionable->get_LIMit(r); });
    ripple = Child<ISCPI_STATus_QUEStionable_RLIMit>([&](auto** r) { return questionable->get_RLIMit(r); });
  }
  com::ComPtr<ISCPI_STATus_QUEStionable_LIMit_CHANnel> LimitChannel(std::int32_t ch) {
    return Child<ISCPI_STATus_QUEStionable_LIMit_CHANnel>([&](auto** r) { return limit->get_CHANnel(ch, r); });
  }
  com::ComPtr<ISCPI_STATus_QUEStionable_RLIMit_CHANnel> RippleChannel(std::int32_t ch) {
    return Child<ISCPI_STATus_QUEStionable_RLIMit_CHANnel>([&](auto** r) { return ripple->get_CHANnel(ch, r); });
  }

  TGPIB gpib;
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_STATus> status;
  com::ComPtr<ISCPI_STATus_QUEStionable> questionable;
  com::ComPtr<ISCPI_STATus_QUEStionable_LIMit> limit;
  com::ComPtr<ISCPI_STATus_QUEStionable_RLIMit> ripple;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

// The same rows on each register: the field's value as read back and as stored.
std::vector<MemberRow> FieldRows(StatusRegister& reg) {
  return {
      Reads("PTRansition", I4(-1)),  // all ones before any write
      Reads("NTRansition", I4(0)),
      Writes("ENABle", I4(65535), [&](auto&) { EXPECT_EQ(reg.Enable(), 0xFFFF); }),
      Writes("ENABle", I4(-1), [&](auto&) { EXPECT_EQ(reg.Enable(), 0xFFFF); }),
      Reads("ENABle", I4(-1)),
      Writes("ENABle", I4(65536), [&](auto&) { EXPECT_EQ(reg.Enable(), 0); }),
      Writes("ENABle", I4(-65536), [&](auto&) { EXPECT_EQ(reg.Enable(), 0); }),
      Writes("ENABle", I4(0x12345), [&](auto&) { EXPECT_EQ(reg.Enable(), 0x2345); }),
      Reads("ENABle", I4(0x2345)),
      Writes("NTRansition", I4(0x8001), [&](auto&) { EXPECT_EQ(reg.NegativeFilter(), 0x8001); }),
      Reads("NTRansition", I4(-32767)),
      Writes("PTRansition", I4(4), [&](auto&) { EXPECT_EQ(reg.PositiveFilter(), 4); }),
      Reads("PTRansition", I4(4)),
  };
}

TEST_F(StatusTree, EachRegisterReadsAndWritesItsOwnFields) {
  const auto operation = Child<ISCPI_STATus_OPERation>([&](auto** r) { return status->get_OPERation(r); });
  const auto reset = [&] { gpib.Preset(); };
  struct Case {
    const char* name;
    com::IDispatch* node;
    const InterfaceInfo& info;
    StatusRegister& reg;
  };
  const auto limit14 = LimitChannel(14);
  const auto ripple1 = RippleChannel(1);
  const Case cases[] = {
      {"OPERation", operation.Get(), ISCPI_STATus_OPERation::kInfo, gpib.Operation()},
      {"QUEStionable", questionable.Get(), ISCPI_STATus_QUEStionable::kInfo, gpib.Questionable()},
      {"LIMit", limit.Get(), ISCPI_STATus_QUEStionable_LIMit::kInfo, gpib.QuestionableLimit()},
      {"RLIMit", ripple.Get(), ISCPI_STATus_QUEStionable_RLIMit::kInfo, gpib.QuestionableRippleLimit()},
      {"LIMit:CHANnel14", limit14.Get(), ISCPI_STATus_QUEStionable_LIMit_CHANnel::kInfo,
       gpib.GetLimitChannelRegister(13)},
      {"RLIMit:CHANnel1", ripple1.Get(), ISCPI_STATus_QUEStionable_RLIMit_CHANnel::kInfo,
       gpib.GetRippleLimitChannelRegister(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The rows run in order: each write is seen by the read after it.
    for (const MemberRow& row : FieldRows(c.reg)) {
      RunMemberRows(*c.node, c.info, std::span<const MemberRow>(&row, 1));
    }
    reset();
  }
}

TEST_F(StatusTree, ConditionAndEventAreTheRegistersOwnAndReadingDoesNotClear) {
  StatusRegister& reg = gpib.GetLimitChannelRegister(1);
  reg.SetCondition(0x8004);
  const auto channel2 = LimitChannel(2);
  const MemberRow rows[] = {
      Reads("CONDition", I4(-32764)),
      Reads("EVENt", I4(-32764)),
      Reads("EVENt", I4(-32764)),  // twice the same
  };
  RunMemberRows(*channel2.Get(), ISCPI_STATus_QUEStionable_LIMit_CHANnel::kInfo, rows);
  EXPECT_EQ(reg.Event(), 0x8004);
}

TEST_F(StatusTree, ChannelOutsideOneToFourteenIsRefused) {
  for (const std::int32_t ch : {0, 15, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(ch);
    const MemberRow rows[] = {
        Refuses(Call::Get, "ENABle", {}, 201, u"Channel index out of range"),
        Refuses(Call::Put, "ENABle", {I4(1)}, 201, u"Channel index out of range"),
        Refuses(Call::Get, "CONDition", {}, 201, u"Channel index out of range"),
    };
    RunMemberRows(*LimitChannel(ch).Get(), ISCPI_STATus_QUEStionable_LIMit_CHANnel::kInfo, rows);
    RunMemberRows(*RippleChannel(ch).Get(), ISCPI_STATus_QUEStionable_RLIMit_CHANnel::kInfo, rows);
  }
  for (int i = 0; i < TGPIB::kChannelRegisters; ++i) {
    EXPECT_EQ(gpib.GetLimitChannelRegister(i).Enable(), 0);
    EXPECT_EQ(gpib.GetRippleLimitChannelRegister(i).Enable(), 0);
  }
}

// A failing limit test on channel 2 reaches QUEStionable once the enables written here cover it.
TEST_F(StatusTree, ChannelSummaryReachesTheTreeThroughEnablesWrittenHere) {
  ASSERT_EQ(LimitChannel(2)->put_ENABle(-1), com::S_OK);
  ASSERT_EQ(limit->put_ENABle(4), com::S_OK);
  ASSERT_EQ(questionable->put_ENABle(1024), com::S_OK);
  gpib.GetLimitChannelRegister(1).SetCondition(2);  // trace 1 failed
  std::int32_t value = 0;
  ASSERT_EQ(limit->get_CONDition(&value), com::S_OK);
  EXPECT_EQ(value, 4);
  ASSERT_EQ(questionable->get_CONDition(&value), com::S_OK);
  EXPECT_EQ(value, 1024);
  EXPECT_TRUE(gpib.Questionable().Summary());
}

TEST_F(StatusTree, WithoutRegistersEachMemberFails) {
  TGPIB* none = nullptr;
  std::swap(EngineHooks().globalRegisters, none);
  std::int32_t value = 7;
  EXPECT_EQ(questionable->get_ENABle(&value), Fails(200));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(limit->put_ENABle(1), Fails(200));
  std::swap(EngineHooks().globalRegisters, none);
}

}  // namespace
}  // namespace status_objects_test
}  // namespace orbel::automation::test
