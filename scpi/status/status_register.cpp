/*
 * Applies each change of a status register in one place and carries its summary upwards. The
 * setters replace one value and call Update only if it differs; Update latches events from
 * condition changes, and a changed summary sets or clears this register's bit in the parent, which
 * repeats the process.
 */
#include "scpi/status/status_register.h"

namespace orbel {

void StatusRegister::Update(std::uint16_t enable, std::uint16_t event, std::uint16_t condition,
                            std::uint16_t negativeFilter, std::uint16_t positiveFilter) {
  // Must be read before the fields below are overwritten.
  const bool summaryBefore = Summary();
  const std::uint16_t oldCondition = condition_;
  enable_ = enable;
  positiveFilter_ = positiveFilter;
  negativeFilter_ = negativeFilter;
  condition_ = condition;
  // With condition going from 2 to 4, positive filter 0xFFFF and negative filter 0, rose is 4 and
  // fell is 0.
  const unsigned rose = condition & ~oldCondition & positiveFilter;
  const unsigned fell = oldCondition & ~condition & negativeFilter;
  event_ = static_cast<std::uint16_t>(event | rose | fell);
  const bool summary = Summary();
  if (summary == summaryBefore) return;
  if (parent_) {
    const std::uint16_t parentCondition = summary ? static_cast<std::uint16_t>(parent_->condition_ | bitInParent_)
                                                  : static_cast<std::uint16_t>(parent_->condition_ & ~bitInParent_);
    parent_->SetCondition(parentCondition);
  }
  if (summaryChanged_) summaryChanged_(summary);
}

void StatusRegister::SetEnable(std::uint16_t v) {
  if (v != enable_) Update(v, event_, condition_, negativeFilter_, positiveFilter_);
}
void StatusRegister::SetEvent(std::uint16_t v) {
  if (v != event_) Update(enable_, v, condition_, negativeFilter_, positiveFilter_);
}
void StatusRegister::SetCondition(std::uint16_t v) {
  // An unchanged condition latches nothing, so an event cleared while its condition persists stays
  // cleared.
  if (v != condition_) Update(enable_, event_, v, negativeFilter_, positiveFilter_);
}
void StatusRegister::SetNegativeFilter(std::uint16_t v) {
  if (v != negativeFilter_) Update(enable_, event_, condition_, v, positiveFilter_);
}
void StatusRegister::SetPositiveFilter(std::uint16_t v) {
  if (v != positiveFilter_) Update(enable_, event_, condition_, negativeFilter_, v);
}

}  // namespace orbel
