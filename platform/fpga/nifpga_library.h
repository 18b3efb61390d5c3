#pragma once
// Loads the FPGA interface library at run time and binds its entry points by name. The library
// is $ORBEL_NIFPGA_LIBRARY when that is set (the emulated module, see emulator_control.h), else
// the vendor's Linux library. A missing library or entry point makes the load fail with a reason;
// callers show their own message ("Error loading module: NiFpga.dll").
#include "platform/fpga/nifpga.h"

#include <memory>
#include <string>

namespace orbel::platform::fpga {

inline constexpr const char* kNiFpgaLibraryEnv = "ORBEL_NIFPGA_LIBRARY";
inline constexpr const char* kVendorNiFpgaLibrary = "libNiFpga.so";

struct NiFpgaEntryPoints {
  NiFpgaOpenFn open = nullptr;
  NiFpgaCloseFn close = nullptr;
  NiFpgaResetFn reset = nullptr;
  NiFpgaRunFn run = nullptr;
  NiFpgaWriteBoolFn writeBool = nullptr;
  NiFpgaReadBoolFn readBool = nullptr;
  NiFpgaWriteU32Fn writeU32 = nullptr;
  NiFpgaReadU32Fn readU32 = nullptr;
  NiFpgaConfigureFifo2Fn configureFifo2 = nullptr;
  NiFpgaWriteFifoU32Fn writeFifoU32 = nullptr;
  NiFpgaReadFifoU32Fn readFifoU32 = nullptr;
};

// One loaded library; released (dlclose) with the object. Every entry point is bound.
class NiFpgaLibrary {
public:
  struct LoadResult {
    std::unique_ptr<NiFpgaLibrary> library;  // null when the load failed
    std::string error;                       // why: the loader's text or the missing name
  };

  // The file that Load() opens: $ORBEL_NIFPGA_LIBRARY, else the vendor's library name.
  static std::string DefaultPath();
  static LoadResult Load();
  static LoadResult Load(const std::string& path);

  ~NiFpgaLibrary();
  NiFpgaLibrary(const NiFpgaLibrary&) = delete;
  NiFpgaLibrary& operator=(const NiFpgaLibrary&) = delete;

  const NiFpgaEntryPoints& api() const { return api_; }
  const std::string& path() const { return path_; }
  // Any further symbol of the library (the emulator's control functions); null when absent.
  void* FindSymbol(const char* name) const;

  struct Token {};  // keeps construction inside Load()
  NiFpgaLibrary(Token, void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

private:
  void* handle_;
  std::string path_;
  NiFpgaEntryPoints api_;
};

}  // namespace orbel::platform::fpga
