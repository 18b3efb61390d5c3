// A standard's fields, setters, kind tokens and its data table.
#include "calkit/kits/cal_std.h"
#include "calkit/calkit_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orbel::test {
namespace {

// A standard is changed through its setters, its data array or a Touchstone import, and the tests
// check the stored fields together with the number of change events. A change that is refused or
// has no effect must leave fields and count alone. The data table is kept as a frequency column
// and one column per S-parameter, which have to stay equally long; a one-port table leaves three
// of them empty. The port reversal does not move that data, it only redirects the accessors and
// the interpolation.
struct StdWithEvents {
  // The handler captures this object's address, so an instance has to stay where it was built and
  // must not be copied or moved.
  StdWithEvents() { s->OnChange = [this](TCalStd&) { ++events; }; }
  FObjectPtr<TCalStd> s = CreateFObject<TCalStd>(nullptr);
  int events = 0;
};

TEST(CalStd, NewStandardDefaults) {
  auto s = CreateFObject<TCalStd>(nullptr);
  // The unset kind -1 gives the same token as kind 7, so the token alone does not tell them apart.
  EXPECT_EQ(s->GetTypeToken(), "NONE");
  EXPECT_EQ(s->Label, "No Name");
  EXPECT_EQ(s->Fmax, 999e9);
  EXPECT_EQ(s->ViewFormat, 2);
  EXPECT_EQ(s->OffsetZ0, 50);
  EXPECT_EQ(s->StdType, -1);
}

TEST(CalStd, SettersClampAndFireOnlyOnChange) {
  StdWithEvents t;
  t.s->SetNo(0);
  EXPECT_EQ(t.s->No, 1);
  t.s->SetNo(150);
  EXPECT_EQ(t.s->No, 99);
  t.s->SetOffsetZ0(0);
  EXPECT_EQ(t.s->OffsetZ0, 0.001);
  t.s->SetOffsetZ0(5000);
  EXPECT_EQ(t.s->OffsetZ0, 1000);
  // All four calls changed a value, including SetNo(0), so clamping does not suppress the event.
  EXPECT_EQ(t.events, 4);
  // The value is clamped first and compared afterwards: 7000 becomes 1000, which is already
  // stored, so nothing fires.
  t.s->SetOffsetZ0(7000);  // clamps to the stored value
  t.s->SetNo(99);
  t.s->SetC0(0);
  EXPECT_EQ(t.events, 4);
  // The smallest positive double differs from 0, and without a tolerance that is enough for an
  // event.
  t.s->SetC0(std::nextafter(0.0, 1.0));  // reals compare exactly
  EXPECT_EQ(t.events, 5);
}

TEST(CalStd, ReversePortsNeedsS22Data) {
  StdWithEvents t;
  // No table exists yet, so the request is ignored without an error.
  t.s->SetReversePorts(true);
  t.s->SetDataArray({1, 1e9, 0.5, 0});
  const int afterTable = t.events;
  t.s->SetReversePorts(true);
  EXPECT_FALSE(t.s->ReversePorts);
  EXPECT_EQ(t.events, afterTable);
  // Turning the table into a two-port one creates the S22 column, and the same call is then
  // accepted.
  t.s->SetTwoPortPointCount(1);
  t.s->SetReversePorts(true);
  EXPECT_TRUE(t.s->ReversePorts);
}

TEST(CalStd, TypeTokens) {
  struct Case {
    const char* text;
    int kind;  // -1: refused
  };
  // Case does not matter, and both the short and the long form are taken. "OP" is refused because
  // it is shorter than the short form.
  for (const Case& c : {Case{"thru", 3}, Case{"UTHR", 4}, Case{"UTHRU", 4}, Case{"short", 1}, Case{"sliding", 5},
                        Case{"DATA", 6}, Case{"NONE", 7}, Case{"none", 7}, Case{"OP", -1}, Case{"", -1}}) {
    auto s = CreateFObject<TCalStd>(nullptr);
    // Kind 2 is not the result of any text in the list, so an accepted token must visibly change
    // it and a refused one must leave it.
    s->SetStdType(2);
    const int error = ErrorOf([&] { s->SetTypeByToken(c.text); });
    if (c.kind < 0) {
      EXPECT_EQ(error, 216) << c.text;
      EXPECT_EQ(s->StdType, 2) << c.text;
    } else {
      EXPECT_EQ(error, -1) << c.text;
      EXPECT_EQ(s->StdType, c.kind) << c.text;
    }
  }
  auto s = CreateFObject<TCalStd>(nullptr);
  s->SetStdType(7);
  EXPECT_EQ(s->GetTypeToken(), "NONE");
  s->SetStdType(5);
  EXPECT_EQ(s->GetTypeToken(), "SLID");
}

TEST(CalStd, AssignCopiesAnIndependentTable) {
  auto source = CreateFObject<TCalStd>(nullptr);
  source->SetLabel("Line");
  source->SetOffsetDelay(12e-12);
  source->SetDataArray({2, 1e9, 0.1, 0.2, 0.9, 0, 0.9, 0, 0.3, 0.4});
  // Has to follow the two-port table, since the setter ignores a reversal without S22 data.
  source->SetReversePorts(true);
  auto copy = CreateFObject<TCalStd>(nullptr);
  copy->Assign(*source);
  EXPECT_EQ(copy->Label, "Line");
  EXPECT_EQ(copy->OffsetDelay, 12e-12);
  EXPECT_TRUE(copy->ReversePorts);
  EXPECT_EQ(copy->GetDataArray(), source->GetDataArray());
  // Writing into the copy's column would show up in the source if the two shared their storage.
  copy->DataS11[0] = {9, 9};
  EXPECT_EQ(source->DataS11[0], (Complex{0.1, 0.2}));
}

TEST(StdDataTable, RemoteArrayForms) {
  StdWithEvents t;
  // An empty table still reports its port count, so the array is never empty.
  EXPECT_EQ(t.s->GetDataArray(), std::vector<double>{1});
  t.s->SetDataArray({1, 1e9, 0.5, 0});
  EXPECT_EQ(t.s->GetDataArray(), (std::vector<double>{1, 1e9, 0.5, 0}));

  // Refused arrays leave the table as it was.
  std::string message;
  // After the port count come eight numbers, but a two-port row needs nine.
  EXPECT_EQ(ErrorOf([&] { t.s->SetDataArray({2, 1, 2, 3, 4, 5, 6, 7, 8}); }, &message), 200);
  EXPECT_EQ(message, "Invalid array size");
  // Three numbers would make a complete one-port row, so it is the port count 3 that is refused
  // here.
  EXPECT_EQ(ErrorOf([&] { t.s->SetDataArray({3, 1, 2, 3}); }, &message), 200);
  EXPECT_EQ(message, "First element of array is invalid (must be 1 or 2)");
  EXPECT_EQ(ErrorOf([&] { t.s->SetDataArray({NAN, 1, 2, 3}); }), 200);
  // The interpolation searches the frequencies in order: each must be finite and above the
  // one before.
  const std::vector<double> badFrequencies[] = {
      {1, NAN, 0.5, 0},
      {1, INFINITY, 0.5, 0},
      {1, 2e9, 0.5, 0, 1e9, 0.5, 0},
      {1, 1e9, 0.5, 0, 1e9, 0.5, 0},
      {2, 1e9, 1, 2, 3, 4, 5, 6, 7, 8, NAN, 1, 2, 3, 4, 5, 6, 7, 8},
  };
  for (const auto& values : badFrequencies) {
    EXPECT_EQ(ErrorOf([&] { t.s->SetDataArray(values); }, &message), 200) << values.size();
    EXPECT_EQ(message, "Frequencies of the data must be finite and increasing");
  }
  // This is the table set before the refused calls, so each array was checked in full before
  // anything was stored.
  EXPECT_EQ(t.s->GetDataArray(), (std::vector<double>{1, 1e9, 0.5, 0}));

  const std::vector<double> twoPort{2, 1e9, 1, 2, 3, 4, 5, 6, 7, 8, 2e9, -1, -2, -3, -4, -5, -6, -7, -8};
  t.s->SetDataArray(twoPort);
  EXPECT_EQ(t.s->GetDataArray(), twoPort);
  // With one column shorter than the others, GetDataArray raises an error instead of reading past
  // its end.
  t.s->DataS12.pop_back();  // inconsistent table
  EXPECT_EQ(ErrorOf([&] { t.s->GetDataArray(); }), 200);
}

TEST(StdDataTable, AccessorsReadThroughTheReversal) {
  auto s = CreateFObject<TCalStd>(nullptr);
  // Each value spells its own parameter, 21 for S21 and so on, so a wrong swap shows directly in
  // the number.
  s->SetDataArray({2, 1e9, 11, 0, 21, 0, 12, 0, 22, 0});
  s->SetReversePorts(true);
  EXPECT_EQ(s->GetS11(0).re, 22);
  // Turning the ports round exchanges S21 with S12 as well as S11 with S22.
  EXPECT_EQ(s->GetS21(0).re, 12);
  EXPECT_EQ(s->GetS12(0).re, 21);
  EXPECT_EQ(s->GetS22(0).re, 11);
  s->SetS11(0, {5, 0});
  // Writing follows the reversal too, so what goes in through S11 lands in the stored S22 and
  // reads back through S11.
  EXPECT_EQ(s->DataS22[0].re, 5);
  // Index 2 is the real part of the stored S11, after the port count and the frequency. It is
  // still 11, so the array ignores the reversal.
  EXPECT_EQ(s->GetDataArray()[1 + 1], 11);  // stored order
  EXPECT_EQ(s->GetS11(3), Complex{});        // outside the table
  EXPECT_EQ(s->GetFrequency(-1), 0);
}

TEST(StdDataTable, Interpolation) {
  auto s = CreateFObject<TCalStd>(nullptr);
  s->SetDataArray({1, 1e9, 0.7, 0.1});
  // Interpolation needs a segment between two rows, so one row gives zero even at its own
  // frequency.
  EXPECT_EQ(s->InterpolateS11(1e9), Complex{});  // one row

  s->SetDataArray({1, 1e9, 1, 0, 2e9, -1, 0});
  // From 1 to -1 the magnitude stays 1 and the phase turns by 180 degrees, so the middle lies at
  // 90 degrees, which is i. Averaging real and imaginary parts would give 0.
  const Complex half = s->InterpolateS11(1.5e9);  // magnitude and phase
  EXPECT_NEAR(half.re, 0, 1e-15);
  EXPECT_NEAR(half.im, 1, 1e-15);

  s->SetDataArray({1, 1e9, 0, 0, 2e9, 1, 0});
  // Zero has no phase to interpolate, so this segment switches to the plain average.
  EXPECT_EQ(s->InterpolateS11(1.5e9), (Complex{0.5, 0}));  // a zero end: real and imaginary

  s->SetDataArray({1, 1e9, 1, 0, 2e9, 2, 0, 3e9, 3, 0});
  // The last segment is extended by its own length at most: it rises by 1 per GHz from 3 at 3 GHz,
  // so the value stops at 4 from 4 GHz onwards, also at 5 GHz.
  EXPECT_NEAR(s->InterpolateS11(5e9).re, 4, 1e-12);  // held at one segment beyond the end
  EXPECT_NEAR(s->InterpolateS11(0.5e9).re, 0.5, 1e-12);

  s->SetDataArray({2, 1e9, 0.1, 0, 0.9, 0, 0.8, 0, 0.2, 0, 2e9, 0.3, 0, 0.7, 0, 0.6, 0, 0.4, 0});
  s->SetReversePorts(true);
  const TStdSParams p = s->InterpolateS(1.5e9);
  EXPECT_NEAR(p.S11.re, 0.3, 1e-15);  // S22 of the stored table
  // The reversed S21 comes from the stored S12, and halfway between 0.8 and 0.6 is 0.7.
  EXPECT_NEAR(p.S21.re, 0.7, 1e-15);
}

// A long zigzag table read at its rows and between them: each point in its own segment.
TEST(StdDataTable, InterpolationOverManyRowsFindsEachSegment) {
  auto s = CreateFObject<TCalStd>(nullptr);
  // The values climb from 1 to 7 and then drop back to 1. They are never zero, so magnitude and
  // phase are used, and with a constant phase the result stays linear.
  const auto value = [](int k) { return 1.0 + k % 7; };
  std::vector<double> rows = {1};
  for (int k = 1; k <= 1000; ++k) rows.insert(rows.end(), {k * 1e6, value(k), 0});
  s->SetDataArray(rows);
  // The rows cover the first segments, the middle and segment 999, the last one, where a search is
  // most easily off by one.
  for (int k : {1, 2, 499, 500, 777, 999})
    for (double u : {0.0, 0.25, 0.5, 0.75}) {
      const double want = value(k) + u * (value(k + 1) - value(k));
      EXPECT_NEAR(s->InterpolateS11((k + u) * 1e6).re, want, 1e-9) << k << " " << u;
    }
  // The last row starts no segment of its own, so it is read as the upper end of the one before.
  EXPECT_NEAR(s->InterpolateS11(1000e6).re, value(1000), 1e-9);
}

TEST(StdDataTable, InsertAndDeleteRows) {
  StdWithEvents t;
  // Deleting from an empty table is ignored and fires nothing.
  t.s->DeletePoint(0);
  EXPECT_EQ(t.events, 0);
  t.s->InsertPoint(0);  // empty table: without a presenter the box answers Yes (one port)
  EXPECT_EQ(t.s->RowCount(), 1);
  EXPECT_TRUE(t.s->DataS22.empty());

  t.s->SetDataArray({1, 1, 0, 0, 2, 0, 0, 3, 0, 0});
  // A position past the end is taken as the last row, and the new row gets frequency 0.
  t.s->InsertPoint(10);
  EXPECT_EQ(t.s->RowCount(), 4);
  EXPECT_EQ(t.s->GetFrequency(3), 0);
  // The new row goes after the given one: row 0 keeps frequency 1 and the zero row becomes row 1.
  t.s->InsertPoint(0);
  EXPECT_EQ(t.s->GetFrequency(0), 1);
  EXPECT_EQ(t.s->GetFrequency(1), 0);
  // -1 is therefore the way to insert before the first row.
  t.s->InsertPoint(-1);
  EXPECT_EQ(t.s->GetFrequency(0), 0);
  // The S11 column must grow with the frequencies, or the table would become inconsistent.
  EXPECT_EQ(t.s->DataS11.size(), 6u);

  const int before = t.events;
  // Unlike inserting, deleting does not fall back to the last row; a position outside the table
  // changes nothing.
  t.s->DeletePoint(99);
  EXPECT_EQ(t.s->RowCount(), 6);
  EXPECT_EQ(t.events, before);
  t.s->DeletePoint(0);
  EXPECT_EQ(t.s->RowCount(), 5);
  EXPECT_EQ(t.s->DataS11.size(), 5u);
}

// Import tests need real files in the folder where bare names are looked up, so the helper writes
// them there and hands back the name for use in a case table.
class StdTouchstoneImport : public KitTest {
protected:
  std::string Write(const std::string& name, const std::string& text) {
    test::writeFile(GetDataFolder(DataFolder::StandardData, true) + name, text);
    return name;
  }
};

TEST_F(StdTouchstoneImport, FailuresKeepTheTableAndItsImpedance) {
  auto s = CreateFObject<TCalStd>(nullptr);
  s->SetDataArray({1, 1e9, 0.5, 0});
  s->SetOffsetZ0(60);
  int events = 0;
  s->OnChange = [&](TCalStd&) { ++events; };
  // The written files declare 75 ohms while the standard has 60, so an import that took the
  // impedance before checking the rows would be caught.
  const struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"missing file", "missing.s1p"},
      {"neither one nor two ports", Write("thru.txt", "# Hz S RI R 75\n1 1 0\n")},
      {"noise rows only", Write("noise.s2p", "# GHz S RI R 75\n1 0.5 0 134.27 0.1159\n")},
      {"one-port rows in a two-port file", Write("short.s2p", "# GHz S RI R 75\n1 -1 0\n2 -1 0\n")},
      {"version 2 without network data", Write("v2.s1p", "[Version] 2.0\n# GHz S RI R 75\n1 -1 0\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { s->ImportTouchstone(c.name); }), 200) << c.what;
    EXPECT_EQ(s->GetDataArray(), (std::vector<double>{1, 1e9, 0.5, 0})) << c.what;
    EXPECT_EQ(s->OffsetZ0, 60) << c.what;
  }
  // Checked after the whole loop: a failed import may not even report a change that it takes back.
  EXPECT_EQ(events, 0);
}

TEST_F(StdTouchstoneImport, ReplacesTableAndTakesTheReferenceImpedance) {
  auto s = CreateFObject<TCalStd>(nullptr);
  s->SetDataArray({1, 5e9, 0.5, 0});
  int events = 0;
  s->OnChange = [&](TCalStd&) { ++events; };
  // A measured adapter: noise rows and a damaged row are skipped.
  Write("adapter.s2p",
        "! adapter\n# MHz S RI R 75\n1000 0.1 0 0.9 0 0.8 0 0.3 0\n1500 0.1 x\n2000 0.2 0 0.7 0 0.6 0 0.4 0\n"
        "! noise\n1000 0.5 0 134.27 0.1159\n");
  s->ImportTouchstone("adapter");  // a bare name: the standards' folder and ".s2p"
  // The frequencies are scaled from MHz. The row at 1500 is dropped for its bad value, and the
  // noise block is recognised where the frequency falls back from 2000 to 1000.
  EXPECT_EQ(s->DataFreq, (std::vector<double>{1e9, 2e9}));
  // A two-port Touchstone row lists S21 before S12, so 0.7 belongs to S21 and 0.6 to S12.
  EXPECT_EQ(s->DataS21[1], (Complex{0.7, 0}));
  EXPECT_EQ(s->DataS12[1], (Complex{0.6, 0}));
  EXPECT_EQ(s->DataS22[1], (Complex{0.4, 0}));
  EXPECT_EQ(s->OffsetZ0, 75);
  EXPECT_EQ(events, 2);  // the impedance, then the table

  // A one-port file empties the two-port columns; a file without an impedance gives 50.
  Write("load.S1P", "# GHz S MA\n1 0.1 90\n");
  // The extension is given in capitals and must be recognised all the same.
  s->ImportTouchstone("load.S1P");
  ASSERT_EQ(s->RowCount(), 1);
  // MA means magnitude and angle: 0.1 at 90 degrees is 0.1 on the imaginary axis.
  EXPECT_NEAR(s->DataS11[0].im, 0.1, 1e-15);
  // Leftover two-port columns would be longer or shorter than the new frequencies and make the
  // table inconsistent.
  EXPECT_TRUE(s->DataS21.empty() && s->DataS12.empty() && s->DataS22.empty());
  EXPECT_EQ(s->OffsetZ0, 50);
}

}  // namespace
}  // namespace orbel::test
