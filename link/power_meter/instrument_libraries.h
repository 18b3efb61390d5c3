#pragma once
// The vendor libraries of the external power meters, each loaded by file name when first needed
// and never linked: one load attempt per program run, one message when it fails, and every
// operation that needs the library then fails quietly. The entry points are our own declarations
// (platform/visa, platform/powersensor); the files come from their switches
// (ORBEL_VISA_LIBRARY, ORBEL_RSNRPZ_LIBRARY, ORBEL_NI568X_LIBRARY, ORBEL_LADYBUG_LIBRARY) or the
// vendors' Linux names.
#include "foundation/instance/library_procs.h"
#include "platform/powersensor/ladybug.h"
#include "platform/powersensor/ni568x.h"
#include "platform/powersensor/rsnrpz.h"
#include "platform/visa/visa.h"

#include <string>
#include <vector>

namespace orbel {

// What the four wrappers share: the handle, the loaded flag and the one attempt.
class TRunTimeLibrary {
public:
  TRunTimeLibrary(const TRunTimeLibrary&) = delete;
  TRunTimeLibrary& operator=(const TRunTimeLibrary&) = delete;

  bool Loaded() const { return loaded_; }
  bool Tried() const { return tried_; }

protected:
  TRunTimeLibrary() = default;
  ~TRunTimeLibrary() = default;
  // True at once when loaded; otherwise, unless tried before, binds procs from path and shows
  // message (translated) on failure. Later calls after a failure answer false without a message.
  bool LoadOnce(const std::string& path, const std::vector<TProcSlot>& procs, const char* message);
  // Releases the handle (whenever one is held) and clears the loaded flag.
  void Free();
  // Marks a bound library as not loaded after all, freeing it (the LadyBug server).
  void Refuse(const char* message);

private:
  TLibraryRecord record_;
  bool loaded_ = false;
  bool tried_ = false;
};

// VISA: stays loaded until the process ends.
class TVisa : public TRunTimeLibrary {
public:
  static constexpr const char* kLoadError = "Error loading module: visa32.dll";
  TVisa() = default;
  bool Load();
  platform::visa::VisaEntryPoints api;
};

// The NRP-Z sensor driver, released with the object.
class Trsnrpz32dll : public TRunTimeLibrary {
public:
  static constexpr const char* kLoadError = "Error loading module: rsnrpz_32.dll";
  Trsnrpz32dll() = default;
  ~Trsnrpz32dll() { Free(); }
  bool Load();
  platform::powersensor::RsnrpzEntryPoints api;
};

// The NI 568x driver: stays loaded until the process ends.
class Tni568xDll : public TRunTimeLibrary {
public:
  static constexpr const char* kLoadError =
      "Error loading module: ni568x.dll.\nEnsure the NI USB-568x driver is installed.";
  Tni568xDll() = default;
  bool Load();
  platform::powersensor::Ni568xEntryPoints api;
};

// The LadyBug library with its socket server, started once bound; the server is stopped and the
// library released with the object. The library is loaded by its switch or name only, never
// from a data folder (remote commands can place files there); the server is told the System
// folder's "PowerSensor/LadyBug Technologies LLC/necessities_v1.1/".
class Tlb_api2dll : public TRunTimeLibrary {
public:
  static constexpr const char* kLoadError = "Error loading module: LB_API2_32_64.dll.";
  static constexpr const char* kServerError = "Error starting LB server.";
  Tlb_api2dll() = default;
  ~Tlb_api2dll();
  bool Load();
  static std::string ServerFolder();
  platform::powersensor::LadyBugEntryPoints api;
};

}  // namespace orbel
