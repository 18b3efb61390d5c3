// The entry points of the emulated modules' library: the part of libusb-1.0 that
// platform/usb binds, and the steering functions of emulator_control.h. A build with
// ORBEL_USB_EMU_OMIT_BULK leaves out libusb_bulk_transfer, standing in for a broken library.
#include "platform/usb/emulator/module_bus.h"
#include "platform/usb/emulator_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using orbel::platform::usb::emu::ModuleBus;
using orbel::platform::usb::emu::Setup;

extern "C" {

int libusb_init(libusb_context** ctx) {
  if (!ctx) return LIBUSB_ERROR_INVALID_PARAM;  // the default context is not emulated
  *ctx = ModuleBus::Instance().newContext();
  return LIBUSB_SUCCESS;
}

void libusb_exit(libusb_context* ctx) {
  // Null stands for libusb's default context, which libusb_init never hands out here, so there is
  // nothing to delete.
  if (ctx) ModuleBus::Instance().deleteContext(ctx);
}

ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list) {
  const auto devices = ModuleBus::Instance().devices();
  // The extra slot, zeroed by calloc, is the null pointer that ends a libusb device list; the
  // returned count leaves it out. The caller owns the array but not the devices in it.
  auto* out = static_cast<libusb_device**>(std::calloc(devices.size() + 1, sizeof(libusb_device*)));
  if (!out) return LIBUSB_ERROR_NO_MEM;
  std::copy(devices.begin(), devices.end(), out);
  *list = out;
  return static_cast<ssize_t>(devices.size());
}

// The second argument asks for the devices to be unreferenced too; without reference counts it has
// no effect.
void libusb_free_device_list(libusb_device** list, int) { std::free(list); }

// Devices live as long as the library: references need no count.
libusb_device* libusb_ref_device(libusb_device* dev) { return dev; }
void libusb_unref_device(libusb_device*) {}

int libusb_get_device_descriptor(libusb_device* dev, libusb_device_descriptor* desc) {
  *desc = ModuleBus::Instance().descriptor(dev);
  return LIBUSB_SUCCESS;
}

int libusb_open(libusb_device* dev, libusb_device_handle** handle) {
  // A caller may still hold the pointer of a module that has been unplugged, so the bus is asked
  // at each open.
  if (!ModuleBus::Instance().plugged(dev)) return LIBUSB_ERROR_NO_DEVICE;
  // Zeroed memory leaves the handle unclaimed until libusb_claim_interface.
  auto* h = static_cast<libusb_device_handle*>(std::calloc(1, sizeof(libusb_device_handle)));
  if (!h) return LIBUSB_ERROR_NO_MEM;
  h->device = dev;
  *handle = h;
  return LIBUSB_SUCCESS;
}

void libusb_close(libusb_device_handle* handle) { std::free(handle); }

int libusb_claim_interface(libusb_device_handle* handle, int interface) {
  // Tested before the number, so a module that is gone gives NO_DEVICE whatever interface is asked
  // for.
  if (!ModuleBus::Instance().plugged(handle->device)) return LIBUSB_ERROR_NO_DEVICE;
  if (interface != 0) return LIBUSB_ERROR_NOT_FOUND;
  handle->claimed = true;
  return LIBUSB_SUCCESS;
}

// The bus is not asked here, so a handle can still give up its claim after its module was
// unplugged.
int libusb_release_interface(libusb_device_handle* handle, int interface) {
  if (interface != 0 || !handle->claimed) return LIBUSB_ERROR_NOT_FOUND;
  handle->claimed = false;
  return LIBUSB_SUCCESS;
}

int libusb_control_transfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request, uint16_t value,
                            uint16_t index, unsigned char* data, uint16_t length, unsigned int) {
  // Null data is fine only for a request without a data stage; otherwise the module would copy
  // through it.
  if (length && !data) return LIBUSB_ERROR_INVALID_PARAM;
  return ModuleBus::Instance().control(handle->device, Setup{requestType, request, value, index, length}, data);
}

#ifndef ORBEL_USB_EMU_OMIT_BULK
// No bulk data is moved and the buffer is never touched; the call only leaves a log line. A write
// of 512 bytes to 0x02 reports all 512 as sent, while a read from 0x86 reports 0 bytes and a
// timeout, at once and whatever time limit was given. Calls on an unplugged module return before
// the log line.
int libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char*, int length,
                         int* transferred, unsigned int) {
  auto& bus = ModuleBus::Instance();
  if (!bus.plugged(handle->device)) return LIBUSB_ERROR_NO_DEVICE;
  char line[80];
  std::snprintf(line, sizeof line, "%s bulk 0x%02x %d", handle->device->module->id().c_str(), endpoint, length);
  bus.logLine(line);
  if (transferred) *transferred = (endpoint & 0x80) ? 0 : length;
  return (endpoint & 0x80) ? LIBUSB_ERROR_TIMEOUT : LIBUSB_SUCCESS;
}
#endif

int libusb_has_capability(uint32_t capability) { return capability == LIBUSB_CAP_HAS_HOTPLUG ? 1 : 0; }

// Flags and device class are ignored: only events, vendor and product are passed on for matching.
// A caller that gives no handle pointer has nothing to hand to libusb_hotplug_deregister_callback
// later.
int libusb_hotplug_register_callback(libusb_context* ctx, int events, int, int vendor, int product, int,
                                     libusb_hotplug_callback_fn fn, void* user,
                                     libusb_hotplug_callback_handle* handle) {
  if (!ctx || !fn) return LIBUSB_ERROR_INVALID_PARAM;
  const int h = ModuleBus::Instance().addCallback(ctx, {0, events, vendor, product, fn, user});
  if (handle) *handle = h;
  return LIBUSB_SUCCESS;
}

void libusb_hotplug_deregister_callback(libusb_context* ctx, libusb_hotplug_callback_handle handle) {
  if (ctx) ModuleBus::Instance().removeCallback(ctx, handle);
}

const libusb_pollfd** libusb_get_pollfds(libusb_context* ctx) {
  if (!ctx) return nullptr;
  auto** copy = static_cast<const libusb_pollfd**>(std::calloc(3, sizeof(libusb_pollfd*)));
  // Copies the pointers, not the entries they point to, so libusb_free_pollfds frees this array
  // alone. When memory runs out the result is null.
  if (copy) std::copy(std::begin(ctx->pollList), std::end(ctx->pollList), copy);
  return copy;
}

void libusb_free_pollfds(const libusb_pollfd** pollfds) { std::free(pollfds); }

// The time limit and the completion flag are both ignored; one call is one handleEvents on the
// bus.
int libusb_handle_events_timeout_completed(libusb_context* ctx, struct timeval*, int*) {
  if (!ctx) return LIBUSB_ERROR_INVALID_PARAM;
  ModuleBus::Instance().handleEvents(ctx);
  return LIBUSB_SUCCESS;
}

// The names are string literals, so the caller must not free them. A code without a case, a
// positive byte count included, reads as LIBUSB_ERROR_OTHER.
const char* libusb_error_name(int code) {
  switch (code) {
    case LIBUSB_SUCCESS: return "LIBUSB_SUCCESS";
    case LIBUSB_ERROR_IO: return "LIBUSB_ERROR_IO";
    case LIBUSB_ERROR_INVALID_PARAM: return "LIBUSB_ERROR_INVALID_PARAM";
    case LIBUSB_ERROR_ACCESS: return "LIBUSB_ERROR_ACCESS";
    case LIBUSB_ERROR_NO_DEVICE: return "LIBUSB_ERROR_NO_DEVICE";
    case LIBUSB_ERROR_NOT_FOUND: return "LIBUSB_ERROR_NOT_FOUND";
    case LIBUSB_ERROR_TIMEOUT: return "LIBUSB_ERROR_TIMEOUT";
    case LIBUSB_ERROR_PIPE: return "LIBUSB_ERROR_PIPE";
    case LIBUSB_ERROR_NO_MEM: return "LIBUSB_ERROR_NO_MEM";
    default: return "LIBUSB_ERROR_OTHER";
  }
}

// Gives -1 both for null and for a line the bus turns down.
int OrbelUsbEmu_Command(const char* command) {
  if (!command) return -1;
  return ModuleBus::Instance().command(command) ? 0 : -1;
}

// Returns the log's full length even when less was copied, so a caller can ask with a null buffer
// first and then pass that length plus 1. With 25 characters logged and a capacity of 10, 9 are
// copied, a 0 ends them, and 25 comes back. The log may have grown between the two calls, so the
// second result needs checking too.
std::size_t OrbelUsbEmu_CallLog(char* buffer, std::size_t capacity) {
  const std::string log = ModuleBus::Instance().callLog();
  if (buffer && capacity) {
    const std::size_t n = std::min(log.size(), capacity - 1);
    std::memcpy(buffer, log.data(), n);
    buffer[n] = 0;
  }
  return log.size();
}

}  // extern "C"
