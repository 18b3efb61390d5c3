#pragma once
// What the calibration data tests share: the kit library with an emptied selected kit that a
// test fills with the standards it needs, and scan ranges fed with double-precision waves
// through the raw point records, as the sweep engine delivers them.
#include "calkit/data/cal_data.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit_fixture.h"
#include "model/scan_range.h"

#include <functional>
#include <memory>

namespace orbel::test {

// The waves of one point for one source port: reference and test wave of both receivers.
struct PointWaves {
  Complex ref[2];
  Complex test[2];
};

// An S value that names its element and point, so a wrong element or point shows.
inline Complex Tag(int row, int col, int i) { return Complex{0.1 * row + 0.01 * col + 0.3, 0.001 * i - 0.2}; }

class CalDataTest : public KitTest {
protected:
  void SetUp() override {
    KitTest::SetUp();
    kits = std::make_unique<TCalKitsDM>();
    Kit().Reset();
    data.OnChange = [this] { ++changes; };
  }
  void TearDown() override {
    kits.reset();
    KitTest::TearDown();
  }

  TCalKit& Kit() const { return kits->SelectedKit(); }
  // A standard of the type, valid from fmin to fmax Hz; its index in the kit.
  int AddStd(int type, double fmin = 0, double fmax = 999e9, int media = kMediaCoaxial) {
    TCalStd* s = Kit().AddStd(Kit().StdCount());
    s->SetStdType(type);
    s->SetFmin(fmin);
    s->SetFmax(fmax);
    s->SetStdMedia(media);
    return Kit().StdCount() - 1;
  }

  // n linear points from start to stop, every path measured.
  static std::unique_ptr<TScanRange> MakeRange(int n, double start, double stop) {
    auto r = std::make_unique<TScanRange>();
    r->Plan().BeginUpdate();
    r->Plan().SetPoints(n);
    r->Plan().SetStartFrequency(start);
    r->Plan().SetStopFrequency(stop);
    r->Plan().EndUpdate();
    const int req[2][2] = {{1, 1}, {1, 1}};
    r->Raw().SetMeasurementRequests(req);
    return r;
  }
  // Feeds every point of both source ports with the waves that fn gives (source, point).
  static void Feed(TScanRange& r, const std::function<PointWaves(int s, int i)>& fn) {
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < r.Plan().Count(); ++i) {
        const PointWaves w = fn(s, i);
        TRawPointData rec;
        for (int p = 0; p < 2; ++p) {
          rec.ref[p] = w.ref[p];
          rec.test[p] = w.test[p];
        }
        r.PointArrived(s, i, rec);
      }
  }
  // A network S(i) measured with a reference wave of 1 at the source and none at the other
  // port, so the ratios are S itself.
  static void FeedS(TScanRange& r, const std::function<Complex(int row, int col, int i)>& s) {
    Feed(r, [&](int src, int i) {
      PointWaves w;
      w.ref[src] = Complex{1, 0};
      for (int p = 0; p < 2; ++p) w.test[p] = s(p, src, i);
      return w;
    });
  }

  std::unique_ptr<TCalKitsDM> kits;
  TCalData data;
  int changes = 0;
};

}  // namespace orbel::test
