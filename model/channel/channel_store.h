#pragma once
// The four in-memory channel registers "A" to "D": each holds the whole state of one channel
// window (its keys, the channel, its scan range and traces as the save type selects) in a
// settings store that is never saved. They live as long as the program or until cleared.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "foundation/settings/fast_ini.h"

namespace orbel {

class ChannelWindow;

inline constexpr int kChannelRegisterCount = 4;

class TChannelStore {
public:
  TChannelStore() = default;
  TChannelStore(const TChannelStore&) = delete;
  TChannelStore& operator=(const TChannelStore&) = delete;

  // index is clamped to 0..3; a register written before is emptied first.
  void Store(int index, const ChannelWindow& view, int saveType);
  // "A" to "D" in any case; any other name does nothing.
  void StoreByName(std::string_view name, const ChannelWindow& view, int saveType);
  // Loads with the save type the register was written with; an empty register does nothing.
  void Recall(int index, ChannelWindow& view) const;
  void RecallByName(std::string_view name, ChannelWindow& view) const;
  void ClearAll();

  // Null while the register is empty.
  const TFastIni* Register(int index) const;
  bool IsFilled(int index) const { return Register(index) != nullptr; }

  // After a store and after ClearAll (never after a recall).
  std::function<void(TChannelStore&)> OnChange;

private:
  std::array<std::unique_ptr<TFastIni>, kChannelRegisterCount> registers_;
};

// The register index of "A" to "D" (any case), else -1.
int ChannelRegisterIndex(std::string_view name);

}  // namespace orbel
