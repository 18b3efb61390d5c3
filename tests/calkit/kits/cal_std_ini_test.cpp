// The section of a standard in kit files and the number formats of its data lines.
#include "calkit/kits/cal_std.h"
#include "foundation/settings/fast_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel::test {
namespace {

// Standards are saved to an in-memory store and the resulting lines are compared word for word,
// then read back or replaced by damaged input. The model values go into the standard's own section
// and the table rows into a subsection named with "\\Data". Since the text is compared exactly,
// key order and number format are part of what the tests hold fixed. Reading is more lenient than
// the setters: it takes values as stored and drops only rows it cannot use.
std::vector<std::string> Lines(const TFastIni& store, const std::string& section) {
  std::vector<std::string> lines;
  store.ReadSectionValues(section, lines);
  return lines;
}

TEST(StdSection, ModelStandardWritesNineteenKeysInOrder) {
  auto s = CreateFObject<TCalStd>(nullptr);
  s->StdType = 0;
  s->Label = "Open -M-";
  s->No = 8;
  s->C0 = 8.9939E-14;
  s->C1 = 2.5368E-24;
  s->C2 = -2.6499E-34;
  s->C3 = 1.34E-44;
  s->OffsetDelay = 40.8688e-12;
  s->OffsetLoss = 930e6;
  TFastIni store;
  s->Save(store, "STD08");
  // Numbers use a short form that reads back to the same double, so 40.8688e-12 appears as
  // 4.08688E-11 and 930e6 as 930000000.
  EXPECT_EQ(Lines(store, "STD08"),
            (std::vector<std::string>{"StdType=0", "StdMedia=0", "Label=Open -M-", "No=8", "HWRatio=0.5", "Fmin=0",
                                      "Fmax=999000000000", "C0=8.9939E-14", "C1=2.5368E-24", "C2=-2.6499E-34",
                                      "C3=1.34E-44", "L0=0", "L1=0", "L2=0", "L3=0", "OffsetDelay=4.08688E-11",
                                      "OffsetZ0=50", "OffsetLoss=930000000", "ArbImpedance=50"}));
  // Without a table there is no data subsection, and the keys ReversePorts and ViewFormat are not
  // written either.
  EXPECT_FALSE(store.SectionExists("STD08\\Data"));

  auto back = CreateFObject<TCalStd>(nullptr);
  back->Load(store, "STD08");
  // Compared without a tolerance, because the written text must restore the identical value.
  EXPECT_EQ(back->C2, -2.6499E-34);
  EXPECT_EQ(back->OffsetDelay, 40.8688e-12);
  EXPECT_EQ(back->Label, "Open -M-");
  EXPECT_FALSE(back->ReversePorts);  // only read with a data table
  EXPECT_EQ(back->ViewFormat, 2);
}

TEST(StdSection, DataLinesAndTheirNumberFormats) {
  auto s = CreateFObject<TCalStd>(nullptr);
  // The leading 2 is the port count. Nine numbers per row follow: the frequency, then real and
  // imaginary parts of S11, S21, S12 and S22.
  s->SetDataArray({2, 1e9, 0, 0, 1, 0, 1, 0, 0, 0, 2e9, 0, 0, 1, 0, 1, 0, 0, 0});
  TFastIni store;
  s->Save(store, "STD03");
  // Values of exactly 0 and 1 are written as a single digit; a non-zero frequency gets eleven
  // decimals.
  EXPECT_EQ(Lines(store, "STD03\\Data"), (std::vector<std::string>{"1.00000000000E+09 0 0 1 0 1 0 0 0",
                                                                    "2.00000000000E+09 0 0 1 0 1 0 0 0"}));
  EXPECT_EQ(store.ReadString("STD03", "ReversePorts", "?"), "0");
  EXPECT_EQ(store.ReadString("STD03", "ViewFormat", "?"), "2");

  s->SetDataArray({1, 0, 0.5, -0.00123456789, 1.5e9, -1, 1});
  TFastIni one;
  s->Save(one, "STD01");
  // Other values carry a sign and nine decimals. The short form covers 1 but not -1, which is
  // written out as -1.000000000E+00, and a frequency of 0 is just "0".
  EXPECT_EQ(Lines(one, "STD01\\Data"), (std::vector<std::string>{"0 +5.000000000E-01 -1.234567890E-03",
                                                                  "1.50000000000E+09 -1.000000000E+00 1"}));
}

TEST(StdSection, TablesReadBackEqual) {
  auto s = CreateFObject<TCalStd>(nullptr);
  s->SetDataArray({2, 1.25e9, 0.123456789, -0.5, 0.75, 0.25, 0.7, 0.2, -0.1, 0.05, 3e9, 0, 1, 1, 0, -1, 0, 0, -1});
  s->SetReversePorts(true);
  // Neither this nor the reversal is the default, so equality after loading proves that both keys
  // were read.
  s->ViewFormat = 1;
  TFastIni store;
  s->Save(store, "STD02");
  auto back = CreateFObject<TCalStd>(nullptr);
  back->Load(store, "STD02");
  EXPECT_EQ(back->GetDataArray(), s->GetDataArray());  // ten digits of these values are exact
  EXPECT_TRUE(back->ReversePorts);
  EXPECT_EQ(back->ViewFormat, 1);
}

TEST(StdSection, ReadingTakesValuesAsStored) {
  TFastIni store;
  // A decimal comma is accepted like a point, and a line is split at its first equals sign, so the
  // label keeps the second one.
  store.Parse(std::vector<std::string>{"[STD01]", "OffsetZ0=0", "No=150", "Fmin=1,5", "C0=2,5E-15", "Label=A=B"});
  auto s = CreateFObject<TCalStd>(nullptr);
  s->Load(store, "STD01");
  EXPECT_EQ(s->OffsetZ0, 0);  // no clamp on reading
  // The setter would stop at 99; loading bypasses it, so code that uses a loaded standard can meet
  // values outside the setters' ranges.
  EXPECT_EQ(s->No, 150);
  EXPECT_EQ(s->Fmin, 1.5);
  EXPECT_EQ(s->C0, 2.5e-15);
  EXPECT_EQ(s->Label, "A=B");
  EXPECT_EQ(s->StdType, -1);  // missing keys keep the standard's values
  // Passing the loaded 0 through the setter applies the lower limit of 0.001.
  s->SetOffsetZ0(s->OffsetZ0);
  EXPECT_EQ(s->OffsetZ0, 0.001);
}

TEST(StdSection, DamagedDataLines) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<double> array;
  };
  // In the second case "1e9 0.1 0.2 x 7" still yields a row, because three numbers precede the bad
  // text, while "1e9 0.1" is too short. Three rows remain, two of them equal. In the mixed case
  // the short row is filled up with zeros.
  const Case cases[] = {
      // Lines of 3 numbers give a one-port table.
      {{"1e9 0.1 0.2", "2e9 0.3 0.4"}, {1, 1e9, 0.1, 0.2, 2e9, 0.3, 0.4}},
      // Damaged lines are dropped; rows stay in file order, unsorted and duplicate rows accepted.
      {{"2e9 0.3 0.4", "garbage", "1e9 0.1", "", "1e9 0.1 0.2 x 7", "1e9 0.1 0.2"}, {1, 2e9, 0.3, 0.4, 1e9, 0.1, 0.2, 1e9, 0.1, 0.2}},
      // A mix of one- and two-port lines gives a two-port table.
      {{"1e9 1 0", "2e9 1 2 3 4 5 6 7 8"}, {2, 1e9, 1, 0, 0, 0, 0, 0, 0, 0, 2e9, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    TFastIni store;
    store.WriteInteger("STD01", "StdType", 6);
    // Set in each case, so the one-port results show that loading itself clears the flag.
    store.WriteBool("STD01", "ReversePorts", true);
    for (const std::string& line : c.lines) store.AddLine("STD01\\Data", line);
    auto s = CreateFObject<TCalStd>(nullptr);
    // An old table is put in first; its 5 GHz row must not survive the load.
    s->SetDataArray({1, 5e9, 1, 1});
    s->Load(store, "STD01");
    EXPECT_EQ(s->GetDataArray(), c.array) << c.lines.front();
    EXPECT_EQ(s->ReversePorts, c.array[0] == 2) << "a reversal needs S22 data";
  }
}

}  // namespace
}  // namespace orbel::test
