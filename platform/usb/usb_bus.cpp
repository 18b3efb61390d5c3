/*
 * Drives the calibration modules through a loaded libusb: Start loads the library, creates a
 * context, registers for hotplug and lists the modules. A number from Refresh names a plugged
 * module, while a handle from Open names an open one, which Control, Bulk and Close look up in one
 * map. Hotplug runs from a watched descriptor through libusb's event handling into
 * HotplugCallback, which posts a Refresh and onChange to the loop.
 */
#include "platform/usb/usb_bus.h"

#include "platform/usb/descriptors.h"
#include "platform/usb/module_ids.h"

#include <algorithm>
#include <poll.h>
#include <sys/time.h>

namespace orbel::platform::usb {

UsbBus::StartResult UsbBus::Start(Options options) {
  StartResult result;
  auto loaded = LibusbLibrary::Load(options.libraryPath);
  if (!loaded.library) {
    result.error = loaded.error;
    return result;
  }
  libusb_context* context = nullptr;
  const int rc = loaded.library->api().init(&context);
  if (rc != LIBUSB_SUCCESS || !context) {
    result.error = std::string("libusb_init: ") + loaded.library->api().error_name(rc);
    return result;
  }
  result.bus = std::make_unique<UsbBus>(Token{}, std::move(loaded.library), context, std::move(options));
  // Registration comes before the first listing, so a module plugged in between is caught by one
  // or the other. Modules already present are found by Refresh alone, as no enumerate flag is
  // passed.
  result.bus->WatchDescriptors();
  result.bus->Refresh();
  return result;
}

// api_ refers into the object that library_ owns, so library_ must stay declared before it.
UsbBus::UsbBus(Token, std::unique_ptr<LibusbLibrary> library, libusb_context* context, Options options)
    : library_(std::move(library)), api_(library_->api()), context_(context), options_(std::move(options)) {}

UsbBus::~UsbBus() {
  *alive_ = false;
  // The loop lets go of the descriptors first, and handles and device references are given back
  // before exit ends their context. The library is unloaded after this body, when library_ is
  // destroyed.
  for (WatchId w : watches_) options_.loop->unwatchFd(w);
  if (hotplugRegistered_) api_.hotplug_deregister_callback(context_, hotplug_);
  for (auto& [handle, m] : open_) {
    api_.release_interface(m.device, 0);
    api_.close(m.device);
  }
  for (libusb_device* d : slots_)
    if (d) api_.unref_device(d);
  api_.exit(context_);
}

void UsbBus::WatchDescriptors() {
  if (!options_.loop || !api_.has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return;
  const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
  if (api_.hotplug_register_callback(context_, events, 0, kCalModuleVendor, LIBUSB_HOTPLUG_MATCH_ANY,
                                     LIBUSB_HOTPLUG_MATCH_ANY, &UsbBus::HotplugCallback, this,
                                     &hotplug_) != LIBUSB_SUCCESS)
    return;
  hotplugRegistered_ = true;
  const libusb_pollfd** fds = api_.get_pollfds(context_);
  for (std::size_t i = 0; fds && fds[i]; ++i) {
    if (!(fds[i]->events & POLLIN)) continue;
    watches_.push_back(options_.loop->watchFd(fds[i]->fd, IoReady::Read, [this](IoReady) {
      // A zero timeout handles what is ready and returns without making the main loop wait.
      timeval zero{};
      api_.handle_events_timeout_completed(context_, &zero, nullptr);
    }));
  }
  if (fds) api_.free_pollfds(fds);
}

int UsbBus::HotplugCallback(libusb_context*, libusb_device* device, libusb_hotplug_event, void* self) {
  auto* bus = static_cast<UsbBus*>(self);
  libusb_device_descriptor d{};
  const bool ours = bus->api_.get_device_descriptor(device, &d) == LIBUSB_SUCCESS && IsCalModuleProduct(d.idProduct);
  // libusb must not be re-entered from here: the list is read again on the loop.
  if (ours)
    bus->options_.loop->post([bus, alive = std::weak_ptr<bool>(bus->alive_)] {
      // The flag is gone once the bus is destroyed and false once its destructor has begun, so bus
      // may be touched only after this test.
      const auto live = alive.lock();
      if (!live || !*live) return;
      bus->Refresh();
      if (bus->options_.onChange) bus->options_.onChange();
    });
  return 0;  // stay registered
}

std::vector<int> UsbBus::Refresh() {
  libusb_device** list = nullptr;
  // Devices are compared by pointer below, which works because libusb gives the same pointer for a
  // device while a reference to it is held. A failed listing has a negative count and reads as no
  // modules present.
  const ssize_t count = api_.get_device_list(context_, &list);
  std::vector<libusb_device*> present;
  for (ssize_t i = 0; list && i < count; ++i) {
    libusb_device_descriptor d{};
    if (api_.get_device_descriptor(list[i], &d) == LIBUSB_SUCCESS && d.idVendor == kCalModuleVendor &&
        IsCalModuleProduct(d.idProduct))
      present.push_back(list[i]);
  }
  // Slots are emptied but not erased, so the other numbers stay put: with modules at 0, 1 and 2,
  // pulling 1 leaves 0 and 2, and the next arrival becomes 1.
  for (auto& slot : slots_) {
    if (slot && std::find(present.begin(), present.end(), slot) == present.end()) {
      api_.unref_device(slot);
      slot = nullptr;
    }
  }
  for (libusb_device* d : present) {
    if (std::find(slots_.begin(), slots_.end(), d) != slots_.end()) continue;
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free == slots_.end()) free = slots_.insert(slots_.end(), nullptr);
    *free = api_.ref_device(d);
  }
  // The 1 drops the list's own references; devices in slots_ live on through the reference taken
  // above.
  if (list) api_.free_device_list(list, 1);
  std::vector<int> numbers;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]) numbers.push_back(static_cast<int>(i));
  return numbers;
}

int UsbBus::Open(int number, int* code) {
  auto fail = [&](int rc) {
    if (code) *code = rc;
    return -1;
  };
  if (number < 0 || static_cast<std::size_t>(number) >= slots_.size() || !slots_[number])
    return fail(LIBUSB_ERROR_NOT_FOUND);
  libusb_device_handle* device = nullptr;
  int rc = api_.open(slots_[number], &device);
  if (rc != LIBUSB_SUCCESS || !device) return fail(rc != LIBUSB_SUCCESS ? rc : LIBUSB_ERROR_OTHER);
  rc = api_.claim_interface(device, 0);
  if (rc != LIBUSB_SUCCESS) {
    api_.close(device);
    return fail(rc);
  }
  // Handles count up and are not reused, so a closed one finds nothing in open_ instead of
  // reaching a module opened later. The entry must exist before ReadEndpoints, whose Control calls
  // look it up.
  const int handle = nextHandle_++;
  open_[handle].device = device;
  ReadEndpoints(handle);
  if (code) *code = LIBUSB_SUCCESS;
  return handle;
}

// The bulk endpoints come from the configuration descriptor as the device sends it; a broken
// one leaves the module without bulk transfers.
void UsbBus::ReadEndpoints(int handle) {
  // The 9-byte header gives the total length, then a second request fetches the whole descriptor.
  // The value 0x0200 means type configuration, index 0. After a short or failed read both
  // endpoints stay 0, which Bulk takes as no endpoint.
  std::uint8_t head[9] = {};
  const int got = Control(handle, 0x80, LIBUSB_REQUEST_GET_DESCRIPTOR, LIBUSB_DT_CONFIG << 8, 0, head, 9, 1000);
  const auto total = got < 0 ? std::nullopt : ConfigurationTotalLength(head, static_cast<std::size_t>(got));
  if (!total) return;
  std::vector<std::uint8_t> bytes(*total);
  const int all = Control(handle, 0x80, LIBUSB_REQUEST_GET_DESCRIPTOR, LIBUSB_DT_CONFIG << 8, 0, bytes.data(), *total, 1000);
  if (all != *total) return;
  if (const auto eps = FindBulkEndpoints(bytes.data(), bytes.size())) {
    open_[handle].bulkOut = eps->out;
    open_[handle].bulkIn = eps->in;
  }
}

void UsbBus::Close(int handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return;
  api_.release_interface(it->second.device, 0);
  api_.close(it->second.device);
  open_.erase(it);
}

int UsbBus::Control(int handle, std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                    std::uint16_t index, std::uint8_t* data, std::uint16_t length, unsigned timeoutMs) {
  auto it = open_.find(handle);
  if (it == open_.end()) return LIBUSB_ERROR_NO_DEVICE;
  const int rc = api_.control_transfer(it->second.device, requestType, request, value, index, data, length, timeoutMs);
  // A library that claims more than it was given room for has not moved the data asked for.
  return rc > length ? LIBUSB_ERROR_OVERFLOW : rc;
}

int UsbBus::Bulk(int handle, bool in, std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) {
  if (transferred) *transferred = 0;
  auto it = open_.find(handle);
  if (it == open_.end()) return LIBUSB_ERROR_NO_DEVICE;
  const std::uint8_t endpoint = in ? it->second.bulkIn : it->second.bulkOut;
  if (!endpoint || length < 0) return LIBUSB_ERROR_NOT_FOUND;
  int moved = 0;
  const int rc = api_.bulk_transfer(it->second.device, endpoint, data, length, &moved, timeoutMs);
  // A transfer that times out may still have moved bytes, so the count is given beside the error
  // code.
  if (transferred) *transferred = std::clamp(moved, 0, length);
  return moved > length ? LIBUSB_ERROR_OVERFLOW : rc;
}

std::string UsbBus::ErrorName(int code) const {
  const char* name = api_.error_name(code);
  return name ? name : "LIBUSB_ERROR_OTHER";
}

}  // namespace orbel::platform::usb
