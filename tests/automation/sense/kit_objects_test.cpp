// The CKIT leaves through automation: the slot, label and reset of the selected kit, its
// standards' fields in their units as the SCPI queries read them (and the other way), the
// standards a put appends and a refused one does not, the class entries with their port
// checks (the pair getters refusing equal ports, unlike SCPI) and the refused numbers.
#include "automation/sense/kit_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "automation/calculate/calculate_tree.h"
#include "calkit/kits/cal_kits_dm.h"
#include "scpi/command_cases.h"

namespace orbel::automation::test {
namespace kit_objects_test {
namespace {

using orbel::test::ScpiReal;

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

class KitObjectsTest : public CalculateTree {
 protected:
  // Slot 41 holds no built-in kit: after its reset, two standards.
  KitObjectsTest() {
    // SetSelectedKit counts from 0, so 40 is the slot that SELect reads as 41. It comes first
    // because the reload and the two AddStd calls work on whichever kit is selected.
    kits.SetSelectedKit(40);
    kits.ReloadSelectedKit();
    kits.SelectedKit().AddStd(0);
    kits.SelectedKit().AddStd(1);
  }
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_CKIT> Ckit(std::int32_t ch = 1) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    const auto correction = Child<ISCPI_SENSe_CORRection>([&](auto** r) { return sense->get_CORRection(r); });
    const auto collect = Child<ISCPI_SENSe_CORRection_COLLect>([&](auto** r) { return correction->get_COLLect(r); });
    return Child<ISCPI_SENSe_CORRection_COLLect_CKIT>([&](auto** r) { return collect->get_CKIT(r); });
  }
  // std is the number from 1, as in STAN1. Taking the object appends nothing: Stan(5) is handed
  // out while the kit has two standards.
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_CKIT_STAN> Stan(std::int32_t std) {
    return Child<ISCPI_SENSe_CORRection_COLLect_CKIT_STAN>([&](auto** r) { return Ckit()->get_STAN(std, r); });
  }
  // The strings are captured by value because the check runs later, when RunMemberRows reaches its
  // row, and the arguments are gone by then.
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  // StdCount is read when the check runs, not when the row is built, so n is the count after that
  // row's call.
  RowCheck Count(int n) {
    return [this, n](const com::Variant&) { EXPECT_EQ(kits.SelectedKit().StdCount(), n); };
  }
  TCalKitsDM kits;
};

// The rows build on each other in order: RESet empties the kit of its two standards, SELect moves
// to slot 3, and the refused slots 0, 65 and the two 32-bit extremes must leave 3 selected.
TEST_F(KitObjectsTest, SlotLabelAndReset) {
  const std::string k = "SENS:CORR:COLL:CKIT";
  const MemberRow rows[] = {
      Reads("SELect", I4(41)),
      Writes("LABel", Str("Bench kit \xc3\xa9"), Replies(k + ":LAB?", "\"Bench kit \xc3\xa9\"")),
      Reads("LABel", Str("Bench kit \xc3\xa9")),
      Runs("RESet", {}, Count(0)),
      Writes("SELect", I4(3), Replies(k + "?", "3")),
      Reads("SELect", I4(3)),
      Refuses(Call::Put, "SELect", {I4(0)}, 222, u"Data out of range", Replies(k + "?", "3")),
      Refuses(Call::Put, "SELect", {I4(65)}, 222, u"Data out of range", Replies(k + "?", "3")),
      Refuses(Call::Put, "SELect", {I4(kMin32)}, 222, u"Data out of range", Replies(k + "?", "3")),
      Refuses(Call::Put, "SELect", {I4(kMax32)}, 222, u"Data out of range", Replies(k + "?", "3")),
  };
  // Each through the same channel-less library, whichever channel the object came from.
  RunMemberRows(*Ckit(9).Get(), ISCPI_SENSe_CORRection_COLLect_CKIT::kInfo, rows);
  // Four puts were refused above, yet the error list stays empty: a refusal goes back to the
  // caller and is not queued for SCPI.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(KitObjectsTest, StandardFieldsInTheirUnits) {
  const std::string s = "SENS:CORR:COLL:CKIT:STAN1:";
  struct Field {
    const char* member;
    const char* header;
    double value;
    double read;  // what the member and the query give back
  };
  // The values all differ, so two members crossed over would be noticed. Z0 is the row where value
  // and read part: a put of 0 succeeds and is kept as 0.001.
  const Field fields[] = {
      {"C0", "C0", 10, 10},
      {"C1", "C1", -2, -2},
      {"C2", "C2", 3, 3},
      {"C3", "C3", 4, 4},
      {"L0", "L0", 5, 5},
      {"L1", "L1", 6, 6},
      {"L2", "L2", 7, 7},
      {"L3", "L3", 8, 8},
      {"Delay", "DEL", 3e-11, 3e-11},
      {"LOSS", "LOSS", 1.2, 1.2},
      {"ARBitrary", "ARB", 75, 75},
      {"Z0", "Z0", 0, 0.001},
      {"FMINimum", "FMIN", 1e6, 1e6},
      {"FMAXimum", "FMAX", 9e9, 9e9},
  };
  std::vector<MemberRow> rows;
  for (const Field& f : fields) {
    rows.push_back(Writes(f.member, R8(f.value), Replies(s + f.header + "?", ScpiReal(f.read))));
    rows.push_back(Reads(f.member, R8(f.read)));
  }
  rows.push_back(Writes("LABel", Str("Open A"), Replies(s + "LAB?", "\"Open A\"")));
  rows.push_back(Reads("LABel", Str("Open A")));
  for (const char* token : {"short", "SHORt", "shoRTED"})
    rows.push_back(Writes("TYPE", Str(token), Replies(s + "TYPE?", "SHOR")));
  rows.push_back(Writes("TYPE", Str("NONE"), Replies(s + "TYPE?", "NONE")));
  rows.push_back(Reads("TYPE", Str("NONE")));
  rows.push_back(
      Refuses(Call::Put, "TYPE", {Str("xyz")}, 216, u"Invalid standard type specifier", Replies(s + "TYPE?", "NONE")));
  RunMemberRows(*Stan(1).Get(), ISCPI_SENSe_CORRection_COLLect_CKIT_STAN::kInfo, rows);
  // Standard 1 is index 0. The kit keeps scaled values: C0 put as 10 is stored as 10e-15, and L3
  // put as 8 is stored as 8e-42. The scaling may round, hence EXPECT_DOUBLE_EQ, while the limited
  // Z0 is compared exactly.
  EXPECT_DOUBLE_EQ(kits.SelectedKit().GetStd(0).C0, 10e-15);
  EXPECT_DOUBLE_EQ(kits.SelectedKit().GetStd(0).L3, 8e-42);
  EXPECT_EQ(kits.SelectedKit().GetStd(0).OffsetZ0, 0.001);

  // SCPI's settings read through the members.
  ASSERT_EQ(Ask(s + "L2 2.5;:SYST:ERR?"), "0,\"No error\"");
  const MemberRow back[] = {Reads("L2", R8(2.5))};
  RunMemberRows(*Stan(1).Get(), ISCPI_SENSe_CORRection_COLLect_CKIT_STAN::kInfo, back);
}

// A put appends up to its standard; a get of a missing one, a refused TYPE and a number out of
// 1..30 append nothing.
TEST_F(KitObjectsTest, StandardsAppendedAndRefused) {
  // The order matters: the three refused calls are counted against the two standards of the
  // fixture, and only then does the put of C0 append standards 3, 4 and 5.
  const MemberRow five[] = {
      Refuses(Call::Get, "C0", {}, 200, u"Invalid standard index", Count(2)),
      Refuses(Call::Put, "TYPE", {Str("xyz")}, 216, u"Invalid standard type specifier", Count(2)),
      Refuses(Call::Get, "TYPE", {}, 200, u"Invalid standard index", Count(2)),
      Writes("C0", R8(1), Count(5)),
  };
  // The lambda takes the kit back to two standards by deleting index 2 until nothing follows the
  // second; from five that is three deletions. The row for standard 6 still counts five, so the
  // lambda must not run after the last put.
  RunMemberRows(*Stan(5).Get(), ISCPI_SENSe_CORRection_COLLect_CKIT_STAN::kInfo, five, [this] {
    while (kits.SelectedKit().StdCount() > 2) kits.SelectedKit().DeleteStd(2);
  });
  const MemberRow six[] = {Refuses(Call::Get, "C0", {}, 200, u"Invalid standard index", Count(5))};
  RunMemberRows(*Stan(6).Get(), ISCPI_SENSe_CORRection_COLLect_CKIT_STAN::kInfo, six);
  // The getter checks its number before anything is made; an omitted one is standard 1.
  const auto ckit = Ckit();
  // 0 and 31 lie just outside 1..30. The plain pointer set to null shows that a refused getter
  // hands out no object.
  for (const std::int32_t std : {0, 31, kMin32, kMax32}) {
    ISCPI_SENSe_CORRection_COLLect_CKIT_STAN* raw = nullptr;
    EXPECT_EQ(ckit->get_STAN(std, &raw), Fails(114)) << std;
    EXPECT_EQ(raw, nullptr);
  }
  com::Variant got;
  // The lower-case name finds STAN, so names are matched without regard to case, and the empty
  // argument list leaves the number to its default.
  ASSERT_EQ(CallByName(*ckit.Get(), u"stan", com::kDispatchPropertyGet, {}, &got), com::S_OK);
  com::Variant label;
  // The label is set in the kit after the object was taken, so reading it back shows both that
  // this is standard 1 and that the object reads the live kit.
  kits.SelectedKit().GetStd(0).SetLabel("first");
  ASSERT_EQ(CallByName(*got.DispatchValue(), u"LABel", com::kDispatchPropertyGet, {}, &label), com::S_OK);
  ExpectSameValue(label, Str("first"));
  EXPECT_EQ(kits.SelectedKit().StdCount(), 5);
}

TEST_F(KitObjectsTest, ClassEntriesAndTheirPorts) {
  const auto order = Child<ISCPI_SENSe_CORRection_COLLect_CKIT_ORDer>([&](auto** r) { return Ckit()->get_ORDer(r); });
  const std::string o = "SENS:CORR:COLL:CKIT:ORD:";
  // Writes fills in the value alone. The port numbers go in front of it, since a put takes its
  // indexes first and its value last: THRU with ports 2 and 1 and value 2 becomes 2, 1, 2.
  const auto port = [](std::string member, std::vector<com::Variant> args, std::int32_t v, RowCheck check) {
    MemberRow row = Writes(std::move(member), I4(v), std::move(check));
    row.args.insert(row.args.begin(), args.begin(), args.end());
    return row;
  };
  std::vector<MemberRow> rows = {
      port("OPEN", {I4(1)}, 2, Replies(o + "OPEN? 1", "2")),
      Reads("OPEN", I4(2), {I4(1)}),
      port("SHORt", {I4(2)}, 1, Replies(o + "SHOR? 2", "1")),
      port("LOAD", {I4(2)}, 2, Replies(o + "LOAD? 2", "2")),
      port("TRLReflect", {I4(1)}, 1, Replies(o + "TRLR? 1", "1")),
      port("THRU", {I4(2), I4(1)}, 2, Replies(o + "THRU? 2,1", "2")),
      Reads("THRU", I4(2), {I4(2), I4(1)}),
      port("TRLLine", {I4(1), I4(2)}, 1, Replies(o + "TRLL? 1,2", "1")),
      port("TRLThru", {I4(1), I4(2)}, 2, Replies(o + "TRLT? 1,2", "2")),
      port("LOAD", {I4(1)}, 30, Replies(o + "LOAD? 1", "0")),  // stored, names no standard yet
      port("LOAD", {I4(1)}, 0, Replies(o + "LOAD? 1", "0")),
      Writes("SELect", I4(8), Replies(o + "SEL?", "8")),
      Reads("SELect", I4(8)),
      Refuses(Call::Put, "SELect", {I4(9)}, 222, u"Data out of range", Replies(o + "SEL?", "8")),
      Refuses(Call::Put, "SELect", {I4(0)}, 222, u"Data out of range", Replies(o + "SEL?", "8")),
      Refuses(Call::Put, "SELect", {I4(kMin32)}, 222, u"Data out of range", Replies(o + "SEL?", "8")),
  };
  // Ports 0 and 3 and equal pairs are no ports: 221, nothing stored; a number beyond 30: 222.
  for (const std::int32_t bad : {0, 3, kMin32, kMax32}) {
    // A bad number is tried in a get, in a put, and as the second port of a pair whose first port
    // is good, so checking the first port alone would not be enough.
    rows.push_back(Refuses(Call::Get, "OPEN", {I4(bad)}, 221, u"Invalid port index"));
    rows.push_back(Refuses(Call::Put, "LOAD", {I4(bad), I4(1)}, 221, u"Invalid port index"));
    rows.push_back(Refuses(Call::Put, "TRLLine", {I4(1), I4(bad), I4(1)}, 221, u"Invalid port index"));
  }
  rows.push_back(Refuses(Call::Get, "THRU", {I4(1), I4(1)}, 221, u"Invalid port index"));
  rows.push_back(
      Refuses(Call::Put, "THRU", {I4(2), I4(2), I4(1)}, 221, u"Invalid port index", Replies(o + "THRU? 2,2", "0")));
  // OPEN for port 1 was set to 2 in the first row, but SELect has since moved to 8, where the
  // entry is still 0. The expected 0 therefore depends on the order of the rows: asked before the
  // move, the query would answer 2.
  rows.push_back(Refuses(Call::Put, "OPEN", {I4(1), I4(31)}, 222, u"Data out of range", Replies(o + "OPEN? 1", "0")));
  rows.push_back(Refuses(Call::Put, "OPEN", {I4(1), I4(-1)}, 222, u"Data out of range", Replies(o + "OPEN? 1", "0")));
  RunMemberRows(*order.Get(), ISCPI_SENSe_CORRection_COLLect_CKIT_ORDer::kInfo, rows);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kit_objects_test
}  // namespace orbel::automation::test
