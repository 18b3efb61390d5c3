#pragma once
// One connection's IEEE 488.2 status: the error queue, the standard event status register
// with its enable and the status byte with the service request enable. A rise of the
// request-service summary calls the service-request callback.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "scpi/status/error_queue.h"

namespace orbel {

namespace status_bits {
inline constexpr std::uint8_t kErrorQueue = 4;
inline constexpr std::uint8_t kQuestionable = 8;
inline constexpr std::uint8_t kMessageAvailable = 16;
inline constexpr std::uint8_t kEventSummary = 32;
inline constexpr std::uint8_t kRequestService = 64;
inline constexpr std::uint8_t kOperation = 128;
inline constexpr std::uint8_t kOperationComplete = 1;
}  // namespace status_bits

class ScpiStatusReporting {
public:
  void SetServiceRequestCallback(std::function<void()> callback) { serviceRequest_ = std::move(callback); }

  // Records one error: number mapped by the error table, message replacing the default text
  // when not empty, the class's event bit set even when the queue is full.
  void PushError(int number, std::string_view message);
  // The SYSTem:ERRor? answer: -110,"Command header error" (quotes doubled), or 0,"No error".
  std::string PopError();
  void ClearErrorQueue();
  const ScpiErrorQueue& Errors() const { return errors_; }

  std::uint8_t StatusByte() const { return statusByte_; }
  std::uint8_t ServiceRequestEnable() const { return serviceRequestEnable_; }
  std::uint8_t EventStatus() const { return eventStatus_; }
  std::uint8_t EventStatusEnable() const { return eventStatusEnable_; }

  void SetStatusByte(std::uint8_t value);
  void SetStatusBits(std::uint8_t mask) { SetStatusByte(statusByte_ | mask); }
  void ClearStatusBits(std::uint8_t mask) { SetStatusByte(statusByte_ & static_cast<std::uint8_t>(~mask)); }
  void SetEventStatus(std::uint8_t value);
  void SetEventStatusEnable(std::uint8_t value);
  void SetServiceRequestEnable(std::uint8_t value);
  // A serial poll: bit 6 reads 0 from now until the summary next rises (a new request).
  void ClearRequestService();

private:
  void StoreStatusByte(std::uint8_t value, bool summaryBefore);
  void EventSummaryChanged(bool before);

  ScpiErrorQueue errors_;
  std::uint8_t statusByte_ = 0;
  std::uint8_t serviceRequestEnable_ = 0;
  std::uint8_t eventStatus_ = 0;
  std::uint8_t eventStatusEnable_ = 0;
  bool requestServiceCleared_ = false;  // polled while the summary holds
  std::function<void()> serviceRequest_;
};

}  // namespace orbel
