/*
 * Opens the FPGA interface library and fills a table of typed function pointers from its exported
 * names. The handle passes to a NiFpgaLibrary object before the first lookup, so a failed lookup
 * and a normal release both close it in the destructor. Pointers taken from api() or FindSymbol()
 * are usable only while that object lives.
 */
#include "platform/fpga/nifpga_library.h"

#include "platform/library_switch.h"

#include <dlfcn.h>

#include <cstdlib>

namespace orbel::platform::fpga {

namespace {

template <typename Fn>
bool bind(void* handle, const char* name, Fn& slot, std::string& error) {
  // The slot's own type picks the cast; only the name is looked up, so a differing signature in
  // the library goes unnoticed here.
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!slot) error = std::string("missing entry point ") + name;
  return slot != nullptr;
}

}  // namespace

std::string NiFpgaLibrary::DefaultPath() {
  const char* env = std::getenv(kNiFpgaLibraryEnv);
  // A variable that is set but empty counts as unset.
  return (env && *env) ? std::string(env) : std::string(kVendorNiFpgaLibrary);
}

NiFpgaLibrary::LoadResult NiFpgaLibrary::Load() { return Load(DefaultPath()); }

NiFpgaLibrary::LoadResult NiFpgaLibrary::Load(const std::string& path) {
  LoadResult result;
  void* handle = OpenVendorLibrary(path, result.error);
  if (!handle) return result;
  auto lib = std::make_unique<NiFpgaLibrary>(Token{}, handle, path);
  NiFpgaEntryPoints& a = lib->api_;
  std::string& e = result.error;
  // Bound in this order; the first missing name ends the load.
  bool ok = bind(handle, kNiFpgaOpenName, a.open, e) && bind(handle, kNiFpgaCloseName, a.close, e) &&
            bind(handle, kNiFpgaResetName, a.reset, e) && bind(handle, kNiFpgaRunName, a.run, e) &&
            bind(handle, kNiFpgaWriteBoolName, a.writeBool, e) && bind(handle, kNiFpgaReadBoolName, a.readBool, e) &&
            bind(handle, kNiFpgaWriteU32Name, a.writeU32, e) && bind(handle, kNiFpgaReadU32Name, a.readU32, e) &&
            bind(handle, kNiFpgaConfigureFifo2Name, a.configureFifo2, e) &&
            bind(handle, kNiFpgaWriteFifoU32Name, a.writeFifoU32, e) &&
            bind(handle, kNiFpgaReadFifoU32Name, a.readFifoU32, e);
  // The && chain leaves e naming the first entry point that was missing; library stays null in
  // that case.
  if (ok) result.library = std::move(lib);
  return result;  // a failed load releases the handle with lib
}

NiFpgaLibrary::~NiFpgaLibrary() {
  if (handle_) dlclose(handle_);
}

void* NiFpgaLibrary::FindSymbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace orbel::platform::fpga
