/*
 * Keeps channel window states in memory by letting the window write itself into a register's
 * settings store and read itself back. The save type is kept beside the state, so a recall asks
 * the window for the same selection that was stored. Access by name resolves to an index first and
 * then takes the path by index.
 */
#include "model/channel/channel_store.h"

#include <algorithm>

#include "foundation/text/ascii_case.h"
#include "model/channel/channel_services.h"

namespace orbel {
namespace {

constexpr std::string_view kRegisterSection = "Channel";

// Out-of-range indexes land on the nearest register: -1 gives 0, 7 gives 3.
std::size_t ClampedRegister(int index) {
  return static_cast<std::size_t>(std::clamp(index, 0, kChannelRegisterCount - 1));
}

}  // namespace

int ChannelRegisterIndex(std::string_view name) {
  constexpr std::array<std::string_view, kChannelRegisterCount> names{"A", "B", "C", "D"};
  for (int i = 0; i < kChannelRegisterCount; ++i)
    if (SameTextAscii(name, names[static_cast<std::size_t>(i)])) return i;
  return -1;
}

void TChannelStore::Store(int index, const ChannelWindow& view, int saveType) {
  auto& slot = registers_[ClampedRegister(index)];
  // An existing store is emptied in place, so a pointer from Register stays valid over a new
  // Store, though not over ClearAll.
  if (slot)
    slot->Clear();
  else
    slot = std::make_unique<TFastIni>();
  slot->WriteInteger(kRegisterSection, "SaveType", saveType);
  view.Save(*slot, std::string(kRegisterSection), saveType);
  if (OnChange) OnChange(*this);
}

void TChannelStore::StoreByName(std::string_view name, const ChannelWindow& view, int saveType) {
  if (const int i = ChannelRegisterIndex(name); i >= 0) Store(i, view, saveType);
}

void TChannelStore::Recall(int index, ChannelWindow& view) const {
  TFastIni* slot = registers_[ClampedRegister(index)].get();
  if (!slot) return;
  const int saveType = slot->ReadInteger(kRegisterSection, "SaveType", 0);
  view.Load(*slot, std::string(kRegisterSection), saveType);
}

void TChannelStore::RecallByName(std::string_view name, ChannelWindow& view) const {
  if (const int i = ChannelRegisterIndex(name); i >= 0) Recall(i, view);
}

void TChannelStore::ClearAll() {
  for (auto& slot : registers_) slot.reset();
  if (OnChange) OnChange(*this);
}

const TFastIni* TChannelStore::Register(int index) const {
  // Unlike in Store and Recall, a bad index is not clamped but answers like an empty register.
  if (index < 0 || index >= kChannelRegisterCount) return nullptr;
  return registers_[static_cast<std::size_t>(index)].get();
}

}  // namespace orbel
