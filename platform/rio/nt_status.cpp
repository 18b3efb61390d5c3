#include "platform/rio/nt_status.h"

#include "platform/rio/status.h"

#include <array>

namespace orbel::rio {

namespace {

struct Row {
  std::int32_t code;
  NtStatus nt;
};

// In the kit's order. The rows after the first block serve only the NTSTATUS-to-code direction:
// each of their codes appears earlier, so they never win the other way.
constexpr std::array<Row, 25> kRows = {{
    {52011, kNtPending},
    {-52000, kNtNoMemory},
    {-52002, kNtNotSupported},
    {-52003, kNtDriverInternalError},
    {-52005, kNtInvalidParameter},
    {-52006, kNtNoSuchDevice},
    {-52024, kNtIoDeviceError},
    {-52007, kNtIoTimeout},
    {-52008, kNtInternalError},
    {-52023, kNtCancelled},
    {-52009, kNtDeletePending},
    {-52010, kNtDeviceNotReady},
    {-52020, kNtDeviceRemoved},
    {-52021, kNtInsufficientPower},
    {-52012, kNtEndOfFile},
    {-52019, kNtBufferTooSmall},
    {-52013, kNtObjectNameCollision},
    {-52031, kNtKitBusy},
    {-52000, kNtInsufficientResources},
    {-52002, kNtInvalidDeviceRequest},
    {-52003, kNtUnsuccessful},
    {-52024, kNtDeviceDataError},
    {-52024, kNtDeviceNotConnected},
    {-52005, kNtInvalidParameter2},
    {-52031, kNtDeviceBusy},
}};

}  // namespace

NtStatus ConvertStatusToNt(std::int32_t code) {
  if (code == 0) return kNtSuccess;
  for (const Row& r : kRows)
    if (r.code == code) return r.nt;
  return code < 0 ? kNtUnsuccessful : kNtUnknownWarning;
}

std::int32_t ConvertNtToStatus(NtStatus status) {
  if (status == kNtSuccess) return kStatusSuccess;
  for (const Row& r : kRows)
    if (r.nt == status) return r.code;
  return NtSuccess(status) ? kStatusSuccess : kStatusSoftwareFault;
}

}  // namespace orbel::rio
