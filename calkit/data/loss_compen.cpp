/*
 * Keeps frequency and loss in two parallel vectors that grow and shrink together, in
 * non-decreasing frequency order, and interpolates between their points. Single edits through the
 * setters notify only when a value really moves. Whole-table changes come in two ways: Load
 * rebuilds the points row by row with the listener detached, while SetDataList fills a second
 * table and swaps it in through TakePoints. The file routines add a path and a fixed section name
 * around Save and Load.
 */
#include "calkit/data/loss_compen.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/row_table.h"
#include "model/plan/model_limits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace orbel {

namespace {
constexpr const char* kFileSection = "Loss Compensation";

// Values within max(1e-12 x the smaller magnitude, 1e-12) count as unchanged.
bool Unchanged(double a, double b) { return IsSameWithTolerance(a, b, 1e-12); }

struct LossPoint {
  double frequency = 0, loss = 0;
};

// The points, after their count.
const RowTable<LossPoint, TLossCompen>& LossRowTable() {
  using S = LossPoint;
  using T = TLossCompen;
  // Built on the first call and shared afterwards. The columns are bound to the setters, so a
  // loaded frequency meets the limits of SetFrequency.
  static const RowTable<S, T> table =
      RowTable<S, T>("Count", [](const T& t, int i) { return S{t.GetFrequency(i), t.GetLoss(i)}; })
          .Add("Frequency", &S::frequency, &T::SetFrequency)
          .Add("Loss", &S::loss, &T::SetLoss);
  return table;
}
}  // namespace

void TLossCompen::Notify() {
  if (OnChange) OnChange(*this);
}

void TLossCompen::SetFrequency(int i, double f) {
  if (std::isnan(f)) return;  // no frequency at all: the point keeps its own
  const auto at = static_cast<std::size_t>(i);
  // A frequency may equal its neighbour but not pass it: between points at 1 GHz and 3 GHz, a
  // request for 5 GHz becomes 3 GHz. GetLossAt relies on this order.
  if (i > 0 && !(f > Frequencies[at - 1])) f = Frequencies[at - 1];
  if (at + 1 < Frequencies.size() && !(f < Frequencies[at + 1])) f = Frequencies[at + 1];
  const ModelLimits limits = CurrentModelLimits();
  // The analyzer's range is applied last, so it wins over the neighbours.
  f = std::clamp(f, limits.minFrequency, limits.maxFrequency);
  if (Unchanged(Frequencies[at], f)) return;
  Frequencies[at] = f;
  Notify();
}

void TLossCompen::SetLoss(int i, double loss) {
  double& stored = Losses[static_cast<std::size_t>(i)];
  if (Unchanged(stored, loss)) return;
  stored = loss;
  Notify();
}

void TLossCompen::SetEnabled(bool on) {
  if (Enabled == on) return;
  Enabled = on;
  Notify();
}

void TLossCompen::AddPoint(int i) {
  if (Losses.empty()) {
    Frequencies.assign(1, CurrentModelLimits().minFrequency);
    Losses.assign(1, 0.0);
  } else {
    // An index out of range picks the nearest point, so -1 inserts after the first. Copying that
    // point's frequency keeps the order intact.
    const auto at = static_cast<std::size_t>(std::clamp(i, 0, Count() - 1));
    Frequencies.insert(Frequencies.begin() + static_cast<std::ptrdiff_t>(at + 1), Frequencies[at]);
    Losses.insert(Losses.begin() + static_cast<std::ptrdiff_t>(at + 1), 0.0);
  }
  Notify();
}

void TLossCompen::DeletePoint(int i) {
  if (i < 0 || i >= Count()) return;
  Frequencies.erase(Frequencies.begin() + i);
  Losses.erase(Losses.begin() + i);
  Notify();
}

void TLossCompen::Clear() {
  Frequencies.clear();
  Losses.clear();
  Notify();
}

double TLossCompen::GetLossAt(double f) const {
  const int n = Count();
  if (n == 0) return 0.0;
  if (f < Frequencies.front()) return Losses.front();
  if (f >= Frequencies.back()) return Losses.back();
  // The first point above f closes the segment. With 0 dB at 1 GHz and 1 dB at 2 GHz, 1.5 GHz
  // gives 0 + 1 * 0.5 / 1 = 0.5 dB. Where two points share a frequency, the strict comparison
  // passes over the zero-width segment, so nothing divides by zero and the later point's loss
  // applies there.
  for (std::size_t i = 1; i < Losses.size(); ++i)
    if (f < Frequencies[i])
      return Losses[i - 1] + (Losses[i] - Losses[i - 1]) * (f - Frequencies[i - 1]) / (Frequencies[i] - Frequencies[i - 1]);
  return 0.0;  // f is not a number
}

void TLossCompen::Save(TFastIni& store, const std::string& section) const {
  if (!IsEmpty()) LossRowTable().Save(store, section, *this, Count());
}

void TLossCompen::Load(const TFastIni& store, const std::string& section) {
  const RowTable<LossPoint, TLossCompen>& table = LossRowTable();
  const int n = store.ReadInteger(section, table.CountKey(), 0);
  if (n < 0 || n > kMaxLossCompenPoints) throw ExecutionError("Invalid loss table point count " + std::to_string(n));
  // AddPoint and the setters would notify for every row, so the listener is set aside and called
  // once when the table is whole.
  auto handler = std::exchange(OnChange, nullptr);
  Frequencies.clear();
  Losses.clear();
  Frequencies.reserve(static_cast<std::size_t>(n));
  Losses.reserve(static_cast<std::size_t>(n));
  RowKeys keys;
  for (int i = 0; i < n; ++i) {
    // The new point is the last one, so only its predecessor and the analyzer's range limit it: a
    // row below the one before is raised to it.
    AddPoint(i);
    table.LoadRow(store, section, i, *this, keys);
  }
  OnChange = std::move(handler);
  Notify();
}

// Enabled and OnChange stay with their own tables, and only this table notifies.
void TLossCompen::TakePoints(TLossCompen& from) {
  Frequencies.swap(from.Frequencies);
  Losses.swap(from.Losses);
  Notify();
}

void TLossCompen::SaveToFile(const std::string& fileName) const {
  const std::string path = GetDataFilePath(DataFolder::LossCompensation, fileName, ".lct", true);
  TFastIni store(path);
  store.Clear();  // the file holds this table alone
  Save(store, kFileSection);
  store.Save();
}

void TLossCompen::LoadFromFile(const std::string& fileName) {
  const std::string path = GetDataFilePath(DataFolder::LossCompensation, fileName, ".lct", false);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw FileNotFound.Named(path);
  const TFastIni store(path);
  // Without this check a missing count would read as 0 and Load would empty the table.
  if (!store.SectionExists(kFileSection)) throw ExecutionError("Not a loss compensation file: " + path);
  Load(store, kFileSection);
}

std::vector<double> TLossCompen::GetDataList() const {
  std::vector<double> out;
  out.reserve(1 + 2 * Losses.size());
  out.push_back(Count());
  for (int i = 0; i < Count(); ++i) out.insert(out.end(), {GetFrequency(i), GetLoss(i)});
  return out;
}

void TLossCompen::SetDataList(const std::vector<double>& values) {
  auto fail = [] { throw ExecutionError(); };
  if (values.empty() || !std::isfinite(values[0])) fail();
  const double count = std::trunc(values[0]);
  // The count must fit the list before it becomes an integer.
  if (count < 0 || count > static_cast<double>(values.size())) fail();
  const auto n = static_cast<std::size_t>(count);
  if (values.size() != 2 * n + 1) fail();
  // The whole list is checked and the table built aside, then taken over in one change: a
  // frequency below its predecessor, or a value that is not finite, leaves the table as it was.
  const ModelLimits limits = CurrentModelLimits();
  TLossCompen table;
  table.Frequencies.reserve(n);
  table.Losses.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double f = values[1 + 2 * i], loss = values[2 + 2 * i];
    if (!std::isfinite(f) || !std::isfinite(loss)) fail();
    // Compares with the preceding frequency as sent, before clamping; equal frequencies pass.
    if (i > 0 && f < values[2 * i - 1]) fail();
    table.Frequencies.push_back(std::clamp(f, limits.minFrequency, limits.maxFrequency));
    table.Losses.push_back(loss);
  }
  TakePoints(table);
}

}  // namespace orbel
