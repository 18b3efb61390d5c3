// The status record's rule and the kit's conversion between its codes and request results.
#include <gtest/gtest.h>

#include "platform/rio/nt_status.h"
#include "platform/rio/status.h"

namespace orbel::rio::test {
namespace {

// Checks by table how a status record takes in new codes and how kit codes map to request results
// and back. In the record a failure is final and a warning yields only to a failure, so the first
// cause of trouble survives. The conversion is not symmetric, as several request results share one
// kit code.
TEST(StatusRecordTest, AFailureIsKeptAWarningGivesWayAndOnlyAReplacingCodeNamesItsPlace) {
  struct Case {
    std::int32_t kept, next, result;
    bool replaced;
  } cases[] = {
      {0, 0, 0, false},          {0, 52011, 52011, true},  {0, -52005, -52005, true},
      {52011, 52012, 52011, false}, {52011, -52000, -52000, true}, {52011, 0, 52011, false},
      {-52005, -52000, -52005, false}, {-52005, 52011, -52005, false}, {-52005, 0, -52005, false},
  };
  for (const auto& c : cases) {
    tStatus s(c.kept);
    // A marker that only a replacing code may overwrite. It shows that a rejected code leaves the
    // recorded place alone too.
    s.file = "before";
    EXPECT_EQ(s.setCode(c.next, "Korvex", "here", 7), c.replaced) << c.kept << " " << c.next;
    EXPECT_EQ(s.code, c.result);
    EXPECT_EQ(s.file, c.replaced ? "here" : "before");
    EXPECT_EQ(s.component, c.replaced ? "Korvex" : "");
    EXPECT_EQ(s.line, c.replaced ? 7 : 0);
  }
  tStatus fresh;
  EXPECT_EQ(fresh.capacity, 164u);
  EXPECT_TRUE(fresh.isNotFatal());
}

TEST(StatusConversionTest, EachKitCodeGivesItsRequestResultAndTheReverseRowsNeverWinThatWay) {
  // Codes outside the table are decided by sign: -1 gives 0xC0000001 and 52999 gives 0x00000101.
  const std::pair<std::int32_t, NtStatus> rows[] = {
      {0, 0},
      {52011, 0x00000103},     {-52000, 0xC0000017}, {-52002, 0xC00000BB}, {-52003, 0xC0000183},
      {-52005, 0xC000000D},    {-52006, 0xC000000E}, {-52024, 0xC0000185}, {-52007, 0xC00000B5},
      {-52008, 0xC00000E5},    {-52023, 0xC0000120}, {-52009, 0xC0000056}, {-52010, 0xC00000A3},
      {-52020, 0xC00002B6},    {-52021, 0xC00002DE}, {-52012, 0xC0000011}, {-52019, 0xC0000023},
      {-52013, 0xC0000035},    {-52031, 0xC0000708},
      {-52022, 0xC0000001},  // not in the table: unsuccessful
      {-1, 0xC0000001},        {52999, 0x00000101},  {1, 0x00000101},
  };
  for (const auto& [code, nt] : rows) EXPECT_EQ(ConvertStatusToNt(code), nt) << code;

  // Going there and back need not return the same value: 0xC000009A gives -52000, which converts
  // to 0xC0000017.
  const std::pair<NtStatus, std::int32_t> reverse[] = {
      {0xC000009A, -52000}, {0xC0000010, -52002}, {0xC0000001, -52003}, {0xC000009C, -52024},
      {0xC000009D, -52024}, {0xC00000F0, -52005}, {0x80000011, -52031}, {0xC0000017, -52000},
      {0xC00002B6, -52020}, {0, 0},
  };
  for (const auto& [nt, code] : reverse) EXPECT_EQ(ConvertNtToStatus(nt), code) << std::hex << nt;
}

}  // namespace
}  // namespace orbel::rio::test
