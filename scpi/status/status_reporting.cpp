/*
 * Keeps the error queue, the event status register and the status byte in step. A pushed error
 * sets its class bit in the event status, and a change of that register's summary under its enable
 * mask moves one bit of the status byte. Changes made by the setters of the status byte and of its
 * enable mask meet in StoreStatusByte, which works out bit 6 and runs the callback on a rise. Each
 * setter therefore takes the old summary before it changes its field.
 */
#include "scpi/status/status_reporting.h"

#include "scpi/parser/response_buffer.h"

namespace orbel {

using namespace status_bits;

void ScpiStatusReporting::PushError(int number, std::string_view message) {
  const ScpiErrorInfo info = ReportedError(number);
  SetEventStatus(eventStatus_ | static_cast<std::uint8_t>(info.errorClass));
  if (errors_.Push(info.number, message.empty() ? std::string(info.text) : std::string(message)))
    SetStatusBits(kErrorQueue);
}

std::string ScpiStatusReporting::PopError() {
  if (errors_.Empty()) return "0," + QuoteScpiString("No error");
  const ScpiErrorEntry e = errors_.Pop();
  if (errors_.Empty()) ClearStatusBits(kErrorQueue);
  return std::to_string(e.number) + "," + QuoteScpiString(e.text);
}

void ScpiStatusReporting::ClearErrorQueue() {
  errors_.Clear();
  ClearStatusBits(kErrorQueue);
}

void ScpiStatusReporting::StoreStatusByte(std::uint8_t value, bool summaryBefore) {
  statusByte_ = value & static_cast<std::uint8_t>(~kRequestService);
  const bool summaryAfter = (statusByte_ & serviceRequestEnable_) != 0;
  const bool rise = !summaryBefore && summaryAfter;
  if (rise || !summaryAfter) requestServiceCleared_ = false;
  // Bit 6 follows the summary until a poll clears it. With enable 4 and byte 0, setting 4 stores
  // 68 and runs the callback; after a poll the byte is 4, and adding 32 gives 36 with no new
  // request.
  if (summaryAfter && !requestServiceCleared_) statusByte_ |= kRequestService;
  // Runs last, so a callback that reads the status byte already sees bit 6.
  if (rise && serviceRequest_) serviceRequest_();
}

void ScpiStatusReporting::ClearRequestService() {
  if ((statusByte_ & kRequestService) == 0) return;
  statusByte_ &= static_cast<std::uint8_t>(~kRequestService);
  requestServiceCleared_ = true;
}

void ScpiStatusReporting::SetStatusByte(std::uint8_t value) {
  value &= static_cast<std::uint8_t>(~kRequestService);
  if (value == (statusByte_ & static_cast<std::uint8_t>(~kRequestService))) return;
  const bool before = (statusByte_ & serviceRequestEnable_ & ~kRequestService) != 0;
  StoreStatusByte(value, before);
}

void ScpiStatusReporting::SetServiceRequestEnable(std::uint8_t value) {
  value &= static_cast<std::uint8_t>(~kRequestService);
  if (value == serviceRequestEnable_) return;
  // Taken with the old mask: with byte 4, a mask going from 0 to 4 counts as a rise.
  const bool before = (statusByte_ & serviceRequestEnable_ & ~kRequestService) != 0;
  serviceRequestEnable_ = value;
  StoreStatusByte(statusByte_, before);
}

void ScpiStatusReporting::EventSummaryChanged(bool before) {
  const bool after = (eventStatus_ & eventStatusEnable_) != 0;
  if (after == before) return;
  if (after)
    SetStatusBits(kEventSummary);
  else
    ClearStatusBits(kEventSummary);
}

void ScpiStatusReporting::SetEventStatus(std::uint8_t value) {
  if (value == eventStatus_) return;
  const bool before = (eventStatus_ & eventStatusEnable_) != 0;
  eventStatus_ = value;
  EventSummaryChanged(before);
}

void ScpiStatusReporting::SetEventStatusEnable(std::uint8_t value) {
  if (value == eventStatusEnable_) return;
  const bool before = (eventStatus_ & eventStatusEnable_) != 0;
  eventStatusEnable_ = value;
  EventSummaryChanged(before);
}

}  // namespace orbel
