// Where the scan range keeps its points' corrected values: each path's values in point order,
// the same values the points show, through every way the values change hands or size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"

namespace orbel {
namespace point_values_test {

const std::string kSection = "Channel1";
constexpr int kState = 0, kDataState = 2;

// A value of path (r, s) at point i that no other path or point shares, exact in binary.
Complex Value(int r, int s, int i, double base) { return Complex{base + 0.25 * i, -(2 * r + s + 1) * 0.5 - 0.125 * i}; }

void FillEveryPath(TScanRange& range, double base) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      std::vector<double> flat;
      for (int i = 0; i < range.Plan().Count(); ++i) {
        flat.push_back(Value(r, s, i, base).re);
        flat.push_back(Value(r, s, i, base).im);
      }
      range.SetMeasuredData(r, s, flat);
    }
}

// Every path read in point order equals want(r, s, i), and so does what each point shows.
template <class Want>
void ExpectEveryPath(const TScanRange& range, Want want, const std::string& what) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const Complex* path = range.PathValues(r, s);
      for (int i = 0; i < range.Plan().Count(); ++i) {
        ASSERT_EQ(path[i], want(r, s, i)) << what << " path " << r << s << " point " << i;
        ASSERT_EQ(range.ScanPoint(i)->Data[r][s], want(r, s, i)) << what << " path " << r << s << " point " << i;
      }
    }
}

// A sweep of the given points measuring every S-parameter.
void MakeSweep(TScanRange& range, int points) {
  range.Plan().BeginUpdate();
  range.Plan().SetPoints(points);
  range.Plan().SetStartFrequency(1e9);
  range.Plan().SetStopFrequency(3e9);
  range.Plan().EndUpdate();
  const int requests[2][2] = {{kMeasSParameter, kMeasSParameter}, {kMeasSParameter, kMeasSParameter}};
  range.Raw().SetMeasurementRequests(requests);
}

TEST(PointValues, EachPathHoldsItsOwnValuesWhicheverWayTheyAreWritten) {
  TScanRange range;
  MakeSweep(range, 11);
  FillEveryPath(range, 3.0);
  ExpectEveryPath(range, [](int r, int s, int i) { return Value(r, s, i, 3.0); }, "remote data");

  // Written through a point, read through the path, and the other way round.
  range.ScanPoint(7)->Data[1][0] = Complex{-9, 9};
  EXPECT_EQ(range.PathValues(1, 0)[7], (Complex{-9, 9}));
  EXPECT_EQ(range.PathValues(0, 1)[7], Value(0, 1, 7, 3.0));
  const TScanPoint& point = *range.ScanPoint(7);
  EXPECT_EQ(point.Data[0][1], Value(0, 1, 7, 3.0));

  // The raw ratios of an arrival, per source, land on that source's column only.
  TRawPointData record;
  record.ref[0] = record.ref[1] = Complex{1, 0};
  record.test[0] = Complex{0.5, 0.25};
  record.test[1] = Complex{-0.75, 0.5};
  range.PointArrived(1, 4, record);
  EXPECT_EQ(range.PathValues(0, 1)[4], record.test[0]);
  EXPECT_EQ(range.PathValues(1, 1)[4], record.test[1]);
  EXPECT_EQ(range.PathValues(0, 0)[4], Value(0, 0, 4, 3.0));
  EXPECT_EQ(range.PathValues(1, 0)[4], Value(1, 0, 4, 3.0));
  EXPECT_THROW(range.PathValues(2, 0), EAbort);
  EXPECT_THROW(range.PathValues(0, -1), EAbort);
}

TEST(PointValues, ANewPointListStartsFromZeroAndCoversEveryPoint) {
  TScanRange range;
  // Growing, shrinking (the store keeps the larger room) and growing again.
  for (int points : {11, 40, 5, 23}) {
    MakeSweep(range, points);
    ASSERT_EQ(range.Plan().Count(), points);
    ExpectEveryPath(range, [](int, int, int) { return Complex{}; }, "new list of " + std::to_string(points));
    FillEveryPath(range, points);
    ExpectEveryPath(range, [&](int r, int s, int i) { return Value(r, s, i, points); }, "filled " + std::to_string(points));
  }
}

TEST(PointValues, AStateLoadHandsOverThePointsWithTheirValues) {
  TScanRange saved;
  MakeSweep(saved, 9);
  FillEveryPath(saved, 1.0);
  TFastIni store;
  saved.Save(store, kSection, kDataState);

  struct Case {
    int points;    // of the range that loads: another list, or the same stimuli
    int saveType;  // with the file's values, or without
    double want;   // the base of the values shown after the load; 0: none
    const char* what;
  };
  const Case cases[] = {
      {15, kDataState, 1.0, "values, another point list"},
      {9, kDataState, 1.0, "values, the same point list"},
      {9, kState, 100.0, "no values, the same point list: the points keep theirs"},
      {15, kState, 0.0, "no values, another point list: the file's points, nothing measured"},
  };
  for (const Case& c : cases) {
    TScanRange loaded;
    MakeSweep(loaded, c.points);
    FillEveryPath(loaded, 100.0);
    loaded.Load(store, kSection, c.saveType);
    ASSERT_EQ(loaded.Plan().Count(), 9) << c.what;
    ExpectEveryPath(
        loaded, [&](int r, int s, int i) { return c.want == 0 ? Complex{} : Value(r, s, i, c.want); }, c.what);
    // The values are the range's own: writing them later reaches both reads.
    FillEveryPath(loaded, 7.0);
    ExpectEveryPath(loaded, [](int r, int s, int i) { return Value(r, s, i, 7.0); }, c.what);
  }
}

}  // namespace point_values_test
}  // namespace orbel
