#pragma once
// One SCPI status register: condition, transition filters, event and enable. Its summary
// (enable AND event not zero) goes to a bit of the parent's condition or to a callback.
#include <cstdint>
#include <functional>

namespace orbel {

// A client's value as a register field: the low 16 bits (65536 stores 0, -1 all ones).
inline std::uint16_t LowWord(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
// A field as the clients read it: a signed 16-bit number widened (all ones reads -1).
inline std::int32_t SignedField(std::uint16_t field) { return static_cast<std::int16_t>(field); }

class StatusRegister {
public:
  using SummaryCallback = std::function<void(bool summary)>;

  // Places the register in its tree: its summary drives `bit` of the parent's condition.
  void SetParent(StatusRegister* parent, std::uint16_t bit) {
    parent_ = parent;
    bitInParent_ = bit;
  }
  void SetSummaryCallback(SummaryCallback callback) { summaryChanged_ = std::move(callback); }

  std::uint16_t Enable() const { return enable_; }
  std::uint16_t Event() const { return event_; }
  std::uint16_t Condition() const { return condition_; }
  std::uint16_t NegativeFilter() const { return negativeFilter_; }
  std::uint16_t PositiveFilter() const { return positiveFilter_; }
  bool Summary() const { return (enable_ & event_) != 0; }

  // Every change goes through here: the event gains the rises and falls the filters pass,
  // and a changed summary propagates to the parent or the callback.
  void Update(std::uint16_t enable, std::uint16_t event, std::uint16_t condition, std::uint16_t negativeFilter,
              std::uint16_t positiveFilter);

  // One field each, updating only when the value differs.
  void SetEnable(std::uint16_t v);
  void SetEvent(std::uint16_t v);
  void SetCondition(std::uint16_t v);
  void SetNegativeFilter(std::uint16_t v);
  void SetPositiveFilter(std::uint16_t v);

private:
  std::uint16_t enable_ = 0;
  std::uint16_t event_ = 0;
  std::uint16_t positiveFilter_ = 0xFFFF;
  std::uint16_t negativeFilter_ = 0;
  std::uint16_t condition_ = 0;
  std::uint16_t bitInParent_ = 0;
  StatusRegister* parent_ = nullptr;
  SummaryCallback summaryChanged_;
};

}  // namespace orbel
