#include "link/transports/point_info.h"

namespace orbel {

void TPointInfoBoard::Publish(std::shared_ptr<const TSweepEntrySnapshot> entry) {
  std::lock_guard lock(mutex_);
  entry_ = std::move(entry);
}

bool TPointInfoBoard::GetPointInfo(std::uint16_t code, std::uint16_t word, TPointInfo& info) const {
  if (code >= 0xFF00) return false;
  std::shared_ptr<const TSweepEntrySnapshot> entry;
  {
    std::lock_guard lock(mutex_);
    entry = entry_;
  }
  if (!entry) return false;
  const std::uint32_t index = (std::uint32_t{word} << 8) | (code & 0xFFu);
  if (index >= entry->Points.size()) return false;
  const auto& p = entry->Points[index];
  info.Delay = p.Delay;
  info.SourcePort = (code >> 8) & 0xF;
  info.IFBW = p.IFBW;
  info.Frequency = p.Frequency;
  return true;
}

}  // namespace orbel
