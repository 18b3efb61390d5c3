// The row table: rows written under "<key>[<row>]" after their count, a column with a default
// left out where a row holds it; rows loaded column by column through the owner's setters, a
// missing or damaged key reading as the column's default or as what the row holds by then
// (after the setters of the columns before it); the rows a section names a key of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/row_table.h"

namespace orbel {
namespace {

const std::string kRowsSection = "T";
double gDefaultGain = 3;  // a default known only at use

struct Band {
  int code = 0;
  double low = 0, high = 0, gain = 3;
  bool operator==(const Band&) const = default;
};

// Rows kept ordered by their setters: a low edge above the high one raises it; a code is
// kept within 0 .. 9. Every change counts.
struct Bands {
  std::vector<Band> rows;
  int changes = 0;

  const Band& At(int i) const { return rows.at(static_cast<size_t>(i)); }
  void Store(double& field, double v) {
    if (field != v) ++changes;
    field = v;
  }
  void SetCode(int i, int c) {
    const int v = std::clamp(c, 0, 9);
    if (rows[static_cast<size_t>(i)].code != v) ++changes;
    rows[static_cast<size_t>(i)].code = v;
  }
  void SetLow(int i, double v) {
    Band& b = rows[static_cast<size_t>(i)];
    Store(b.low, v);
    b.high = std::max(b.high, v);
  }
  void SetHigh(int i, double v) { Store(rows[static_cast<size_t>(i)].high, v); }
  void SetGain(int i, double v) { Store(rows[static_cast<size_t>(i)].gain, v); }
};

const RowTable<Band, Bands>& BandsTable() {
  static const RowTable<Band, Bands> table =
      RowTable<Band, Bands>("Count", &Bands::At)
          .Add("Code", &Band::code, &Bands::SetCode)
          .Add("Low", &Band::low, &Bands::SetLow)
          .Add("High", &Band::high, &Bands::SetHigh)
          .AddWithDefault<double>("Gain", &Band::gain, [] { return gDefaultGain; }, &Bands::SetGain);
  return table;
}

std::vector<std::string> RowsLines(const TFastIni& store) {
  std::vector<std::string> lines;
  store.ReadSectionValues(kRowsSection, lines);
  return lines;
}

TEST(RowTable, RowsRoundTripWithTheDefaultColumnLeftOutWhereItHoldsItsDefault) {
  const Bands saved{{{2, 1e9, 2.5e9, 3}, {9, -0.125, 7, 0.1 + 0.2}}};
  TFastIni store;
  BandsTable().Save(store, kRowsSection, saved, 2);
  EXPECT_EQ(RowsLines(store), (std::vector<std::string>{"Count=2", "Code[0]=2", "Low[0]=1000000000", "High[0]=2500000000",
                                                    "Code[1]=9", "Low[1]=-0.125", "High[1]=7", "Gain[1]=0.3"}));
  Bands back{{{5, 5, 5, 5}, {5, 5, 5, 5}}};
  BandsTable().LoadRows(store, kRowsSection, store.ReadInteger(kRowsSection, BandsTable().CountKey(), 0), back);
  EXPECT_EQ(back.rows[0], saved.rows[0]);
  EXPECT_EQ(back.rows[1], (Band{9, -0.125, 7, 0.3}));  // the gain as its fifteen digits give it
  EXPECT_EQ(back.changes, 8);  // one per column that differed

  // The default is the one at the moment of the save: the same row now writes its gain.
  gDefaultGain = 4;
  TFastIni later;
  BandsTable().Save(later, kRowsSection, saved, 1);
  EXPECT_EQ(RowsLines(later).back(), "Gain[0]=3");
  gDefaultGain = 3;
}

// Rows of a damaged or hand-edited section, loaded onto the row {1, 10, 20, 8}.
TEST(RowTable, MissingAndDamagedKeysReadAsTheRowOrTheDefault) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Band want;
    int changes;
  };
  const Case cases[] = {
      {"a row without keys keeps its values and takes the default gain", {}, {1, 10, 20, 3}, 1},
      {"damaged values read as missing ones", {"Code[0]=x", "Low[0]=", "High[0]=abc", "Gain[0]=?"}, {1, 10, 20, 3}, 1},
      {"a missing high edge keeps the one the low edge's setter left", {"Low[0]=50"}, {1, 50, 50, 3}, 2},
      {"setters apply their rules to stored values", {"Code[0]=12", "High[0]=30", "Gain[0]=8"}, {9, 10, 30, 8}, 2},
      {"the last line of a key wins, other rows' keys are not this row's",
       {"Code[0]=4", "Code[0]=5", "Code[1]=6", "Code[00]=7"}, {5, 10, 20, 3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFastIni store;
    for (const std::string& l : c.lines) store.AddLine(kRowsSection, l);
    Bands b{{{1, 10, 20, 8}}};
    RowKeys keys;
    BandsTable().LoadRow(store, kRowsSection, 0, b, keys);
    EXPECT_EQ(b.rows[0], c.want);
    EXPECT_EQ(b.changes, c.changes);
  }
}

// Only the rows a section names a key of are read; the others take every column as missing,
// whatever the section holds under keys that merely look like theirs.
TEST(RowTable, ListedRowsAreTheRowsTheSectionNamesAKeyOf) {
  TFastIni store;
  for (const char* l : {"Count=5", "High[3]=9", "Low[200000]=1", "Gain[03]=2", "Code[1", "Lowest[2]=1", "Code=4",
                        "Code[-1]=2", "Low[1]=4"})
    store.AddLine(kRowsSection, l);
  EXPECT_EQ(BandsTable().ListedRows(store, kRowsSection), (std::vector<int>{1, 3, 200000}));

  Bands b{std::vector<Band>(4, Band{1, 10, 20, 8})};
  RowKeys keys;
  for (int i = 0; i < 4; ++i) BandsTable().LoadRow(store, kRowsSection, i, b, keys, i == 1 || i == 3);
  EXPECT_EQ(b.rows[0], (Band{1, 10, 20, 3}));
  EXPECT_EQ(b.rows[1], (Band{1, 4, 20, 3}));
  EXPECT_EQ(b.rows[3], (Band{1, 10, 9, 3}));
  BandsTable().LoadCell(store, kRowsSection, 2, 1, b, keys);
  EXPECT_EQ(b.rows[2], (Band{1, 10, 20, 3}));  // "Lowest[2]" is no key of the low column
}

}  // namespace
}  // namespace orbel
