/*
 * Keeps one trim value in step with the analyzer: read from device memory when the form shows,
 * sent to the engine on each change, stored on request. Typed text ends in SetCoefficient, so it
 * meets the same range and change test as a direct call. The written flag lasts only until the
 * next change, write or showing.
 */
#include "service/freq_cal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "foundation/alerts/message_boxes.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TFreqCal::FormShow() {
  coefficient_ = 0;
  written_ = false;
  if (!engine_) return;
  std::array<std::uint8_t, 2> block{};
  std::uint32_t address = kBlockAddress;
  if (engine_->Memory().ReadDeviceMemory(address, block)) coefficient_ = static_cast<std::int8_t>(block[0]);
}

void TFreqCal::EditChanged(const std::string& text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range && end == text.data() + text.size() && !text.empty()) {
    // Beyond every integer: the clamp's end on its side.
    SetCoefficient(text.front() == '-' ? kMinCoefficient : kMaxCoefficient);
    return;
  }
  // The whole text must be a number: "12x" leaves the coefficient alone, while "300" becomes 127
  // below.
  if (ec != std::errc() || end != text.data() + text.size()) return;
  SetCoefficient(static_cast<int>(std::clamp<long long>(value, kMinCoefficient, kMaxCoefficient)));
}

void TFreqCal::SetCoefficient(int value) {
  value = std::clamp(value, kMinCoefficient, kMaxCoefficient);
  if (value == coefficient_) return;
  coefficient_ = value;
  written_ = false;
  if (engine_) engine_->SendFreqAdjust(static_cast<std::int8_t>(value));
}

void TFreqCal::WriteClick() {
  written_ = false;
  if (engine_) {
    engine_->AbortSweep();
    // The byte is two's complement: -5 is stored as 251, and FormShow's signed cast turns it back
    // into -5.
    const std::array<std::uint8_t, 2> block{static_cast<std::uint8_t>(static_cast<std::int8_t>(coefficient_)), 0};
    std::uint32_t address = kBlockAddress;
    written_ = engine_->Memory().WriteDeviceMemory(address, block);
    // Reached after a failed write too, and before the error box, so the sweep doesn't stay held
    // while the box is open.
    engine_->ResumeSweep();
  }
  if (!written_) ShowErrorBox("Error writing EEPROM");
}

}  // namespace orbel
