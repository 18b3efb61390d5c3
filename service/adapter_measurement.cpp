#include "service/adapter_measurement.h"

#include <cmath>
#include <string>
#include <vector>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/root_choice.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "service/service.h"
#include "trace/export/touchstone_write.h"

namespace orbel {

namespace {

constexpr const char* kAdapterMeasureError = "Adapter measure error";
// Below this the three equations count as singular (|det| against the size of its terms).
constexpr double kSingularRatio = 1e-12;

double Size(Complex z) { return std::hypot(z.re, z.im); }

Complex Det3(const std::array<std::array<Complex, 3>, 3>& a) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

}  // namespace

std::optional<OnePortTerms> SolveOnePortTerms(const std::array<Complex, 3>& models,
                                              const std::array<Complex, 3>& measured) {
  // Rows [1, G m, -G] (e00, e11, D) = m.
  std::array<std::array<Complex, 3>, 3> a{};
  double scale = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    a[k] = {Complex{1, 0}, models[k] * measured[k], -models[k]};
    for (const Complex& z : a[k]) scale = std::max(scale, Size(z));
  }
  const Complex det = Det3(a);
  if (!IsFinite(det) || !(Size(det) > kSingularRatio * scale * scale * scale)) return std::nullopt;
  std::array<Complex, 3> x{};
  for (std::size_t c = 0; c < 3; ++c) {
    auto m = a;
    for (std::size_t k = 0; k < 3; ++k) m[k][c] = measured[k];
    x[c] = Det3(m) / det;
  }
  OnePortTerms t{x[0], x[1], x[0] * x[1] - x[2]};
  if (!IsFinite(t.e00) || !IsFinite(t.e11) || !IsFinite(t.e01)) return std::nullopt;
  return t;
}

void TService::SaveAdapterFile(const std::string& path) {
  TChannel& channel = GetActiveChannel(Channels());
  TCalData& cal = GetTCalData(channel);
  const int p = cal.Setup().F1Port;
  const auto refuse = [this] {
    ShowMessageBoxUntranslated(kAdapterMeasureError, "", MB_OK);
    EndAdapterCal();
  };
  TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits || !cal.IsShortMeasured(p) || !cal.IsOpenMeasured(p) || !cal.IsLoadMeasured(p)) return refuse();
  const TCalKit& kit = kits->SelectedKit();
  const TScanRange& range = *channel.ScanRange;
  const int n = range.Plan().Count();
  std::vector<double> f(static_cast<std::size_t>(n));
  std::vector<Complex> e00(f.size()), e11(f.size()), e01(f.size());
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    f[k] = range.Plan().GetPointFrequency(i);
    const std::array<Complex, 3> models{kit.CalcOnePortStdGamma(p, cal.GetMeasuredShortStd(p, i), f[k]),
                                        kit.CalcOnePortStdGamma(p, cal.GetMeasuredOpenStd(p, i), f[k]),
                                        kit.CalcOnePortStdGamma(p, cal.GetMeasuredLoadStd(p, i), f[k])};
    const std::array<Complex, 3> measured{cal.GetMeasuredShortData(p, i), cal.GetMeasuredOpenData(p, i),
                                          cal.GetMeasuredLoadData(p, i)};
    // Singular standards would write NaN: nothing is written, the data stay for another try.
    const std::optional<OnePortTerms> t = SolveOnePortTerms(models, measured);
    if (!t) return refuse();
    e00[k] = t->e00;
    e11[k] = t->e11;
    e01[k] = t->e01;
  }
  ComplexSqrtWithRootChoice(e01, f, false, 0, 0);
  WriteTouchstone2Port(path, kits->GetSystemZ0(p), f, e00, e01, e01, e11);
  cal.ClearOnePortData(p);
  EndAdapterCal();
}

}  // namespace orbel
