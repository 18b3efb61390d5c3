/*
 * Opens a libusb shared library at run time and fills a table of its functions, all or nothing.
 * Load takes a path or the default one, gives the handle to a LibusbLibrary and binds every listed
 * name, so the caller gets either a complete table or an error text.
 */
#include "platform/usb/libusb_library.h"

#include "platform/library_switch.h"

#include <dlfcn.h>

namespace orbel::platform::usb {

std::string LibusbLibrary::DefaultPath() { return LibraryFromSwitch(kLibusbLibraryEnv, kSystemLibusbLibrary); }

LibusbLibrary::LoadResult LibusbLibrary::Load() { return Load(DefaultPath()); }

LibusbLibrary::LoadResult LibusbLibrary::Load(const std::string& path) {
  LoadResult result;
  void* handle = OpenVendorLibrary(path, result.error);
  if (!handle) return result;
  auto lib = std::make_unique<LibusbLibrary>(Token{}, handle, path);
  LibusbEntryPoints& a = lib->api_;
  // The first missing name ends the load; the library is released with lib.
#define ORBEL_LIBUSB_BIND(name)                                                       \
  a.name = reinterpret_cast<decltype(a.name)>(dlsym(handle, "libusb_" #name));        \
  if (!a.name) {                                                                      \
    result.error = "missing entry point libusb_" #name;                              \
    return result;                                                                    \
  }
  // The header's list expands to one lookup per name, so a name added there gets both its slot and
  // its check; init, for example, is looked up as libusb_init.
  ORBEL_LIBUSB_ENTRY_POINTS(ORBEL_LIBUSB_BIND)
#undef ORBEL_LIBUSB_BIND
  result.library = std::move(lib);
  return result;
}

LibusbLibrary::~LibusbLibrary() {
  if (handle_) dlclose(handle_);
}

void* LibusbLibrary::FindSymbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace orbel::platform::usb
