#pragma once
// Loads libusb-1.0 at run time and binds the entry points that the calibration modules need,
// by name, with the types of Debian's <libusb.h>. The library is $ORBEL_LIBUSB_LIBRARY when
// that is set (the emulated modules, see emulator_control.h), else the system's
// libusb-1.0.so.0. A missing library or entry point makes the load fail with a reason.
#include <libusb.h>

#include <memory>
#include <string>

namespace orbel::platform::usb {

inline constexpr const char* kLibusbLibraryEnv = "ORBEL_LIBUSB_LIBRARY";
inline constexpr const char* kSystemLibusbLibrary = "libusb-1.0.so.0";

// Every bound entry point, in binding order.
#define ORBEL_LIBUSB_ENTRY_POINTS(X)                                                         \
  X(init) X(exit) X(get_device_list) X(free_device_list) X(ref_device) X(unref_device)      \
  X(get_device_descriptor) X(open) X(close) X(claim_interface) X(release_interface)         \
  X(control_transfer) X(bulk_transfer) X(has_capability) X(hotplug_register_callback)       \
  X(hotplug_deregister_callback) X(get_pollfds) X(free_pollfds)                             \
  X(handle_events_timeout_completed) X(error_name)

struct LibusbEntryPoints {
#define ORBEL_LIBUSB_SLOT(name) decltype(&::libusb_##name) name = nullptr;
  ORBEL_LIBUSB_ENTRY_POINTS(ORBEL_LIBUSB_SLOT)
#undef ORBEL_LIBUSB_SLOT
};

// One loaded library; released (dlclose) with the object. Every entry point is bound.
class LibusbLibrary {
public:
  struct LoadResult {
    std::unique_ptr<LibusbLibrary> library;  // null when the load failed
    std::string error;                       // why: the loader's text or the missing name
  };

  // The file that Load() opens: $ORBEL_LIBUSB_LIBRARY, else the system's library.
  static std::string DefaultPath();
  static LoadResult Load();
  static LoadResult Load(const std::string& path);

  ~LibusbLibrary();
  LibusbLibrary(const LibusbLibrary&) = delete;
  LibusbLibrary& operator=(const LibusbLibrary&) = delete;

  const LibusbEntryPoints& api() const { return api_; }
  const std::string& path() const { return path_; }
  // Any further symbol of the library (the emulator's steering functions); null when absent.
  void* FindSymbol(const char* name) const;

  struct Token {};  // keeps construction inside Load()
  LibusbLibrary(Token, void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

private:
  void* handle_;
  std::string path_;
  LibusbEntryPoints api_;
};

}  // namespace orbel::platform::usb
