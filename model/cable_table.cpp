#include "model/cable_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/files/data_folders.h"
#include "foundation/numerics/numeric.h"
#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/row_table.h"
#include "model/channel/channel.h"

namespace orbel {
namespace {

constexpr double kDefaultVelocityFactor = 1;
constexpr double kDefaultLoss = 0;
constexpr double kDefaultFrequency = 1e9;

double Ranged(double v, double lo, double hi, double fallback) {
  if (std::isnan(v)) return fallback;
  return RoundToSignificant(6, std::clamp(v, lo, hi));
}

std::string SectionOf(int i) { return "Cable" + std::to_string(i + 1); }

// An entry is a section of its own; each key is left out at its default, the entry's
// initialiser (model/channel/channel_services.h).
const RowTable<CableEntry, TCableTable>& CableRowTable() {
  using S = CableEntry;
  using T = TCableTable;
  static const RowTable<S, T> table = RowTable<S, T>(&T::Entry)
                                          .AddWithDefault("Type", &S::name, &T::SetType)
                                          .AddWithDefault("VelocityFactor", &S::velocityFactor, &T::SetVelocityFactor)
                                          .AddWithDefault("Loss", &S::loss, &T::SetLoss)
                                          .AddWithDefault("Frequency", &S::lossFrequency, &T::SetFrequency);
  return table;
}

// Every channel's selection moves with its entry: by `shift` from `from` on; a channel whose
// entry is `gone` keeps its values, unselected.
void ShiftSelections(const ChannelViews* views, int from, int shift, int gone) {
  if (!views) return;
  for (TChannel* channel : views->Views()) {
    if (!channel || channel->SelectedCable < 0) continue;
    if (channel->SelectedCable == gone)
      channel->SelectedCable = -1;
    else if (channel->SelectedCable >= from)
      channel->SelectedCable += shift;
  }
}

}  // namespace

double ClampedCableVelocityFactor(double v) { return Ranged(v, 0, 1, kDefaultVelocityFactor); }
double ClampedCableLoss(double v) { return Ranged(v, 0, kCableLossMax, kDefaultLoss); }
double ClampedCableFrequency(double v) { return Ranged(v, 0, kCableFrequencyMax, kDefaultFrequency); }

TCableTable::TCableTable() { Load(); }

std::filesystem::path TCableTable::UserFilePath() {
  return std::filesystem::path(GetDataFolder(DataFolder::System, true)) / "CableTable.dat";
}

void TCableTable::Load() {
  const std::filesystem::path path = UserFilePath();
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    modified_ = true;
    LoadFromFile(path);
    return;
  }
  // The built-in table is parsed where it lies, so no file of the user's is ever touched.
  TResourceFile resource("CableTable");
  TFastIni store;
  store.Parse(resource.ReadLines());
  ReadStore(store);
  modified_ = false;
}

void TCableTable::Save() {
  if (modified_) SaveToFile(UserFilePath());
}

void TCableTable::Reset() {
  std::error_code error;
  std::filesystem::remove(UserFilePath(), error);
  Load();
}

void TCableTable::LoadFromFile(const std::filesystem::path& path) {
  const TFastIni store(path);
  ReadStore(store);
}

void TCableTable::ReadStore(const TFastIni& store) {
  int count = 0;
  while (store.SectionExists(SectionOf(count))) ++count;
  // Through the setters onto entries at their defaults, so values are clamped and rounded as
  // when entered; one change event at the end, and the modified mark as it was.
  auto handler = std::exchange(OnChange, nullptr);
  const bool modified = modified_;
  entries_.assign(static_cast<std::size_t>(count), CableEntry{});
  for (int i = 0; i < count; ++i) CableRowTable().LoadSection(store, SectionOf(i), i, *this);
  modified_ = modified;
  OnChange = std::move(handler);
  if (OnChange) OnChange(*this);
}

void TCableTable::SaveToFile(const std::filesystem::path& path) const {
  TFastIni store(path);
  store.Clear();  // what the file held before does not survive
  for (int i = 0; i < Count(); ++i) {
    const std::string section = SectionOf(i);
    CableRowTable().SaveSection(store, section, i, *this);
    // An entry at every default still needs its section, or the numbering would have a gap.
    if (!store.SectionExists(section)) store.AddLine(section, "");
  }
  store.Save();
}

void TCableTable::Changed() {
  modified_ = true;
  if (OnChange) OnChange(*this);
}

void TCableTable::SetType(int index, const std::string& text) {
  if (index < 0 || index >= Count()) return;
  std::string& name = entries_[static_cast<std::size_t>(index)].name;
  if (name == text) return;
  name = text;
  Changed();
}

void TCableTable::SetValue(int index, double CableEntry::*field, double x) {
  if (index < 0 || index >= Count()) return;
  double& stored = entries_[static_cast<std::size_t>(index)].*field;
  if (x == stored) return;
  stored = x;
  Changed();
}

void TCableTable::SetVelocityFactor(int index, double v) {
  SetValue(index, &CableEntry::velocityFactor, ClampedCableVelocityFactor(v));
}
void TCableTable::SetLoss(int index, double v) { SetValue(index, &CableEntry::loss, ClampedCableLoss(v)); }
void TCableTable::SetFrequency(int index, double v) { SetValue(index, &CableEntry::lossFrequency, ClampedCableFrequency(v)); }

void TCableTable::InsertEntry(int index) {
  if (index < 0 || index > Count()) return;
  entries_.insert(entries_.begin() + index, CableEntry{"", kDefaultVelocityFactor, kDefaultLoss, kDefaultFrequency});
  ShiftSelections(channels_, index, 1, -1);
  Changed();
}

void TCableTable::DeleteEntry(int index) {
  if (index < 0 || index >= Count()) return;
  entries_.erase(entries_.begin() + index);
  ShiftSelections(channels_, index + 1, -1, index);
  Changed();
}

}  // namespace orbel
