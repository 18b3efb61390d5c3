// Failed calibrations: an incomplete or degenerate standard set installs nothing, keeps the
// calibration installed before and the standards, and reports in the box or the exception the
// call asks for; a partly non-finite set is installed with one warning; port lists the tables
// cannot hold are refused before anything changes.
#include "calsolve/channel_calibration.h"

#include "foundation/text/str_mult.h"

#include <cmath>

namespace orbel::test {
namespace {

class ApplyFailureTest : public ChannelCalibrationTest {
protected:
  // A full one-port calibration of port 0 installed from good standards, then the standards
  // measured again for the next attempt.
  const TCorrRange* InstallPrevious() {
    Prepare(9, true);
    MeasureOnePortStandards();
    MeasureThru();
    MeasureIsolation();
    Apply(3, {0});
    MeasureOnePortStandards();
    return Range().Corrections().GetCorrRange(0, 0);
  }
  // The short class of both ports taken by the open standard, measured again: the short and
  // the open cannot be told apart at any point.
  void MeasureOpenAsShort() {
    for (int p = 0; p < 2; ++p) Kit().SetShortStd(p, 0, openStd);
    Range().SetCorrectionEnabled(false);
    FeedReflections([&](int i) { return Model(openStd, 0, i); }, [&](int i) { return Model(openStd, 1, i); });
    for (int p = 0; p < 2; ++p) Store().StoreShort(p, Range(), 0);
  }
  static Complex Lost() { return {std::nan(""), std::nan("")}; }
};

TEST_F(ApplyFailureTest, AnIncompleteSetKeepsThePreviousCalibration) {
  const struct Row {
    const char* name;
    int method;
    std::vector<int> ports;
    const char* caption;
    const char* message;
  } rows[] = {
      {"full one-port", 3, {0}, "Full 1-Port Cal", "SOL Cal: Not Complete Set of the Standard Measurements at Port 1\n"},
      {"enhanced response", 4, {1, 0}, "Enhanced Response Cal",
       "SOL Cal: Not Complete Set of the Standard Measurements at Port 1\n"},
      {"two-port", 5, {0, 1}, "Full 2-Port Cal", "SOL Cal: Not Complete Set of the Standard Measurements at Port 1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    const TCorrRange* previous = InstallPrevious();
    ASSERT_NE(previous, nullptr);
    Store().ClearShortLoad(0);  // the short and load of port 0 are missing
    boxes_shown.clear();
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Apply(row.method, row.ports); }, &message), 238);
    EXPECT_EQ(message + "\n", row.message);  // raised as one line, shown as the box's lines
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
    EXPECT_TRUE(Store().IsOpenMeasured(0));
    EXPECT_TRUE(Store().IsThruMeasured(1, 0));

    EXPECT_EQ(Apply(row.method, row.ports, true), "");
    ASSERT_EQ(boxes_shown.size(), 1u);
    EXPECT_EQ(boxes_shown[0].caption, row.caption);
    EXPECT_EQ(boxes_shown[0].text, row.message);
    EXPECT_EQ(boxes_shown[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  }
}

TEST_F(ApplyFailureTest, TheSameStandardTwiceIsAFailedSolve) {
  const TCorrRange* previous = InstallPrevious();
  MeasureOpenAsShort();
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Apply(3, {0}); }, &message), 238);
  EXPECT_EQ(message, "Degenerate Standard Measurements at Port 1");  // one line for the error queue
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_TRUE(Store().IsShortMeasured(0));
  EXPECT_EQ(ErrorOf([&] { Apply(5, {0, 1}); }), 238);
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 1), nullptr);
}

TEST_F(ApplyFailureTest, TheEnhancedResponseKeepsItsOnePortTableWhenTheThruFails) {
  Prepare(9, true);
  MeasureOnePortStandards();
  // A thru whose match was lost at every point.
  FeedReflections([](int) { return Lost(); }, [](int) { return Lost(); });
  Store().StoreThru(1, 0, 0, Range());
  EXPECT_EQ(ErrorOf([&] { Apply(4, {1, 0}); }), 238);
  ASSERT_NE(Range().Corrections().GetCorrRange(0, 0), nullptr);  // installed before the thru step
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0)->Type, 4);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_TRUE(Store().IsShortMeasured(0));
  EXPECT_TRUE(Store().IsThruMeasured(1, 0));
}

TEST_F(ApplyFailureTest, APartlyNonFiniteSetIsInstalledWithOneWarning) {
  Prepare(9, true);
  MeasureOnePortStandards();
  // The load's readings at points 4 and 6 were lost: no terms there.
  FeedReflections([&](int i) { return i == 4 || i == 6 ? Lost() : Model(loadStd, 0, i); },
                  [&](int i) { return Model(loadStd, 1, i); });
  Store().StoreLoad(0, Range(), 0, 0);
  const std::string warning = Apply(3, {0});
  EXPECT_NE(warning.find(Str_Mult(Frequency(4)) + "Hz"), std::string::npos) << warning;
  ASSERT_NE(Range().Corrections().GetCorrRange(0, 0), nullptr);
  EXPECT_TRUE(boxes_shown.empty());  // a remote call only returns it

  MeasureOnePortStandards();
  FeedReflections([&](int i) { return i == 4 ? Lost() : Model(loadStd, 0, i); },
                  [&](int i) { return Model(loadStd, 1, i); });
  Store().StoreLoad(0, Range(), 0, 0);
  EXPECT_EQ(Apply(3, {0}, true), warning);
  ASSERT_EQ(boxes_shown.size(), 1u);
  EXPECT_EQ(boxes_shown[0].text, warning);
}

TEST_F(ApplyFailureTest, ErrorsOnTheWayReachTheCallerOrTheErrorBox) {
  const TCorrRange* previous = InstallPrevious();
  Store().GetIsolationVector(1, 0) = DataVector(3);  // another length than the sweep
  EXPECT_EQ(ErrorOf([&] { Apply(0, {1, 0}); }), 200);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_EQ(Apply(0, {1, 0}, true), "");
  ASSERT_EQ(boxes_shown.size(), 1u);
  EXPECT_EQ(boxes_shown[0].caption, "Error");
  EXPECT_EQ(boxes_shown[0].text, "Execution error");

  Range().Raw().SetFomState(true);
  EXPECT_EQ(ErrorOf([&] { Apply(3, {0}); }), 200);
  Range().Raw().SetFomState(false);
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
}

TEST_F(ApplyFailureTest, AnUnknownThruRecordedWithAnotherStandardPerDirection) {
  Prepare(9, false, kStdUnknownThru, 30e-12);
  MeasureOnePortStandards();
  const TCorrRange* previous = nullptr;
  // Each direction in its own subclass, of its own unknown thru.
  const int second = AddStd(kStdUnknownThru);
  Kit().SetThruStd(0, 1, 1, second);
  FeedTwoPort([&](int i) { return ThruModel(i); });
  Store().StoreThru(1, 0, 0, Range());
  Store().StoreThru(0, 1, 1, Range());
  Store().StoreThruCorrected(1, 0, 0, Range());
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Apply(5, {0, 1}); }, &message), 238);
  EXPECT_EQ(message, "Differ Forward and Reverse Thru between Ports 1 and 2");
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_TRUE(Store().IsShortMeasured(0));
}

TEST_F(ApplyFailureTest, ATrlLineEqualToTheThru) {
  const TCorrRange* previous = InstallPrevious();
  PrepareTrl(0);
  // At point 5 the line measures as the thru: that point alone has no terms.
  MeasureTrlStandards([&](int i) { return i == 5 ? TrlThruModel(i) : ExampleLine(i); });
  const std::string warning = Apply(6, {0, 1});
  EXPECT_NE(warning.find(Str_Mult(Frequency(5)) + "Hz"), std::string::npos) << warning;
  EXPECT_NE(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0)->Type, 5);

  // Equal at every point: a failed solve; the set installed before stays, the standards too.
  previous = Range().Corrections().GetCorrRange(0, 0);
  MeasureTrlStandards([&](int i) { return TrlThruModel(i); });
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Apply(6, {0, 1}); }, &message), 238);
  EXPECT_EQ(message, "Degenerate Standard Measurements between Ports 1 and 2");
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_TRUE(Store().IsTRLLineMeasured(1, 0));

  Store().Standards().Get(PortKey(StdClass::TRLRefl, 1)).Clear();
  EXPECT_EQ(Apply(6, {0, 1}, true), "");
  ASSERT_EQ(boxes_shown.size(), 1u);
  EXPECT_EQ(boxes_shown[0].caption, "2-Port TRL");
  EXPECT_EQ(boxes_shown[0].text, "TRL Cal: not complete set of the standard measurements between ports 1 and 2\n");
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
}

TEST_F(ApplyFailureTest, MultilineTrlNeedsThreeLengthsAndBothReflects) {
  const TCorrRange* previous = InstallPrevious();
  PrepareTrl(0);
  MeasureTrlStandards([&](int i) { return ExampleLine(i); });
  MeasureMoreLines({20e-12});  // the same length as the first line: dropped
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Apply(6, {0, 1}); }, &message), 238);
  EXPECT_EQ(message, "Multiline TRL: not enough LINE measurements between ports 1 and 2");
  Store().Standards().Get(PortKey(StdClass::TRLRefl, 1)).Clear();
  EXPECT_EQ(ErrorOf([&] { Apply(6, {0, 1}); }, &message), 238);
  EXPECT_EQ(message, "Multiline TRL: missed reflection measurement at the port 2");
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
}

// Methods over three or four ports and lists the two-port tables cannot hold: 221 before
// any table exists, nothing cleared; method 11 and unknown codes change nothing.
TEST_F(ApplyFailureTest, PortListsBeyondTheTablesAreRefused) {
  const TCorrRange* previous = InstallPrevious();
  const struct Row {
    int method;
    std::vector<int> ports;
  } rows[] = {{7, {0, 1}}, {7, {0, 1, 2}}, {8, {0, 1, 2, 3}}, {9, {0, 1}}, {10, {0, 1, 2, 3}},
              {12, {0, 1}}, {13, {0, 1}},   {3, {}},           {3, {2}},     {5, {0}},
              {5, {0, 0}},  {0, {1, -1}},  {4, {0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    EXPECT_EQ(ErrorOf([&] { Apply(row.method, row.ports); }), 221);
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
    EXPECT_TRUE(Store().IsOpenMeasured(0));
  }
  for (int method : {11, 14, -1}) {
    EXPECT_EQ(Apply(method, {0, 1}), "");
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  }
  EXPECT_TRUE(Store().IsThruMeasured(1, 0));
}

}  // namespace
}  // namespace orbel::test
